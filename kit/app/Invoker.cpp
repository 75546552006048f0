/*
 * Holds a model message and a target, and sends the message there on request. The target is either
 * a fixed messenger or a handler token, which _Resolve turns into a messenger at each use. Every
 * SetTarget call resets both forms, so that an old token cannot override a newer messenger.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <TokenSpace.h>

using namespace BPrivate;


BInvoker::BInvoker()
{
}


BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	fMessage(message)
{
	// Within a constructor this runs BInvoker's own version, even if a derived class overrides
	// SetTarget.
	SetTarget(handler, looper);
}


BInvoker::BInvoker(BMessage* message, BMessenger target)
	:
	fMessage(message),
	fMessenger(target)
{
}


BInvoker::~BInvoker()
{
	delete fMessage;
}


status_t
BInvoker::SetMessage(BMessage* message)
{
	// Without this test, setting the message already held would delete it and keep a dangling
	// pointer.
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}


uint32
BInvoker::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}


status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	fMessenger = BMessenger();
	fHandlerToken = B_NULL_TOKEN;
	if (handler == nullptr && looper == nullptr)
		return B_OK;
	if (handler != nullptr && looper == nullptr) {
		// Only the token is stored, so B_OK does not mean the handler has a looper yet; that is
		// looked up at each use.
		fHandlerToken = handler->_Token();
		return B_OK;
	}
	return fMessenger.SetTo(handler, looper);
}


status_t
BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	fHandlerToken = B_NULL_TOKEN;
	return B_OK;
}


BMessenger
BInvoker::_Resolve() const
{
	if (fHandlerToken == B_NULL_TOKEN)
		return fMessenger;
	BMessenger messenger;
	int32 looperToken = TokenSpace::LooperTokenOf(fHandlerToken);
	if (looperToken != B_NULL_TOKEN)
		messenger._SetTo(looperToken, fHandlerToken);
	// Still unset if the handler is in no looper at this moment.
	return messenger;
}


BHandler*
BInvoker::Target(BLooper** looper) const
{
	return _Resolve().Target(looper);
}


BMessenger
BInvoker::Messenger() const
{
	return _Resolve();
}


status_t
BInvoker::SetHandlerForReply(BHandler* handler)
{
	fReplyTo = handler;
	return B_OK;
}


status_t
BInvoker::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = fMessage;
	if (message == nullptr)
		return B_BAD_VALUE;
	return _Resolve().SendMessage(message, fReplyTo, fTimeout);
}


status_t
BInvoker::InvokeNotify(BMessage* message, uint32 kind)
{
	BeginInvokeNotify(kind);
	status_t status = Invoke(message);
	EndInvokeNotify();
	return status;
}


status_t
BInvoker::SetTimeout(bigtime_t timeout)
{
	fTimeout = timeout;
	return B_OK;
}


uint32
BInvoker::InvokeKind(bool* notify)
{
	if (notify != nullptr)
		*notify = fNotifying;
	// fNotifyKind keeps its last value after EndInvokeNotify, so the flag decides whether it
	// counts.
	return fNotifying ? fNotifyKind : (uint32)B_CONTROL_INVOKED;
}


void
BInvoker::BeginInvokeNotify(uint32 kind)
{
	fNotifying = true;
	fNotifyKind = kind;
}


void
BInvoker::EndInvokeNotify()
{
	fNotifying = false;
}
