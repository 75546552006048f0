#ifndef _INVOKER_H
#define _INVOKER_H

#include <AppDefs.h>
#include <Messenger.h>
#include <OS.h>

class BHandler;
class BLooper;
class BMessage;

// Sends a model message to a target; controls and menu items are invokers.
//
// Targets. SetTarget(handler, looper) with both checks at once that the handler is in the
// looper (B_MISMATCHED_VALUES otherwise); with only a looper it targets the looper's preferred
// handler; with only a handler it follows that handler: the message goes to whatever looper the
// handler is in when Invoke runs, so a view can be made a target before it is attached to its
// window. SetTarget(nullptr, nullptr) clears the target. Invoke without a target, or to a
// target that is gone, gives B_BAD_PORT_ID (B_BAD_HANDLER for a handler that left its looper).
class BInvoker {
public:
	BInvoker();
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	BInvoker(BMessage* message, BMessenger target);
	virtual ~BInvoker();

	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	// Takes ownership of the message (null: none) and deletes the previous one.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const { return fMessage; }
	// The model message's code, or 0 without one.
	uint32 Command() const;

	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	virtual status_t SetTarget(BMessenger messenger);
	bool IsTargetLocal() const { return true; }
	// The target handler (null for a looper's preferred handler or when gone) and its looper.
	BHandler* Target(BLooper** looper = nullptr) const;
	BMessenger Messenger() const;

	// Replies to the invocation messages go to this handler (null: be_app).
	virtual status_t SetHandlerForReply(BHandler* handler);
	BHandler* HandlerForReply() const { return fReplyTo; }

	// Sends a copy of the given message, or else of the model message, to the target.
	// B_BAD_VALUE when there is neither.
	virtual status_t Invoke(BMessage* message = nullptr);
	// Invoke with the kind of notification set for its duration (see InvokeKind): controls
	// report changes while tracking as B_CONTROL_MODIFIED. Only the target is notified.
	status_t InvokeNotify(BMessage* message, uint32 kind = B_CONTROL_INVOKED);

	// The time a send may wait for delivery. Posting never waits, so it is kept, not used.
	status_t SetTimeout(bigtime_t timeout);
	bigtime_t Timeout() const { return fTimeout; }

protected:
	// B_CONTROL_INVOKED, or the kind given to the InvokeNotify that is running; notify is set
	// to whether one is.
	uint32 InvokeKind(bool* notify = nullptr);
	void BeginInvokeNotify(uint32 kind = B_CONTROL_INVOKED);
	void EndInvokeNotify();

private:
	BMessenger _Resolve() const;

	BMessage* fMessage { nullptr };
	BMessenger fMessenger;
	// A handler followed to whatever looper it is in (see SetTarget), or B_NULL_TOKEN.
	int32 fHandlerToken { -1 };
	BHandler* fReplyTo { nullptr };
	bigtime_t fTimeout { B_INFINITE_TIMEOUT };
	uint32 fNotifyKind { 0 };
	bool fNotifying { false };
};

#endif
