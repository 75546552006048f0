#ifndef _REPLY_CHANNEL_H
#define _REPLY_CHANNEL_H

#include <Message.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace BPrivate {

// Where a sender that waits in BMessenger::SendMessage(message, reply) gets its answer. The
// sender keeps the port; the message in transit keeps the channel (in its delivery struct, so
// that every copy of the message shares it). The first reply through the channel fills the port.
// When the last copy of the message goes away without a reply, the channel's destructor fills the
// port with B_NO_REPLY: a target that drops, detaches and deletes, or never dispatches the message
// (its looper quit first) thus always releases the sender.
class ReplyPort {
public:
	// Stores a copy of the reply unless one came first; false for a second reply.
	bool Deliver(const BMessage& reply);
	// Stores B_NO_REPLY unless a reply came first.
	void Close();
	// Waits until the deadline (system_time(); B_INFINITE_TIMEOUT for none). B_OK with the
	// reply copied out, or B_TIMED_OUT.
	status_t Wait(bigtime_t deadline, BMessage* reply);
	bool HasAnswer() const;

private:
	mutable std::mutex fMutex;
	std::condition_variable fAnswerCame;
	std::unique_ptr<BMessage> fReply;
	bool fAnswered { false };
};

struct ReplyChannel {
	explicit ReplyChannel(std::shared_ptr<ReplyPort> port) : port(std::move(port)) {}
	~ReplyChannel() { port->Close(); }

	ReplyChannel(const ReplyChannel&) = delete;
	ReplyChannel& operator=(const ReplyChannel&) = delete;

	std::shared_ptr<ReplyPort> port;
};

}

#endif
