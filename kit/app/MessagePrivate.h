#ifndef _MESSAGE_PRIVATE_H
#define _MESSAGE_PRIVATE_H

#include <Message.h>

#include <memory>

namespace BPrivate {

// Handler tokens. Every BHandler gets a token when it is created; tokens are never reused while
// the process runs, so a token that outlives its handler finds nothing.
enum { B_NULL_TOKEN = -1, B_PREFERRED_TOKEN = -2 };

struct ReplyChannel;

}

// Delivery information of a message in transit. Copyable, so that a copy of a message keeps it;
// the looper and messenger code adds to it, the field code only copies it.
struct BMessage::Delivery {
	// The handler to receive the message: a token, B_PREFERRED_TOKEN for the looper's
	// preferred handler, or B_NULL_TOKEN when not yet addressed.
	int32 targetToken { BPrivate::B_NULL_TOKEN };
	// Where replies go: the handler token and the looper token of the sender (null: be_app).
	int32 replyHandlerToken { BPrivate::B_NULL_TOKEN };
	int32 replyLooperToken { BPrivate::B_NULL_TOKEN };
	// A sender waiting in SendMessage(message, reply) listens here.
	std::shared_ptr<BPrivate::ReplyChannel> replyChannel;
	bool wasDelivered { false };
	bool isReply { false };
	bool wasDropped { false };
	BPoint dropPoint;
	BPoint dropOffset;
	// The message this one replies to, if any.
	std::shared_ptr<BMessage> previous;
};

#endif
