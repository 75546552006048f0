// The delivery side of BMessage: what a message knows about its way from sender to receiver,
// and the replies it sends back.

#include <Message.h>

#include <Application.h>
#include <Handler.h>
#include <MessagePrivate.h>
#include <Messenger.h>
#include <ReplyChannel.h>
#include <TokenSpace.h>

using namespace BPrivate;


bool
BMessage::WasDelivered() const
{
	return _Delivery().wasDelivered;
}


bool
BMessage::IsSourceWaiting() const
{
	const Delivery& delivery = _Delivery();
	return delivery.replyChannel != nullptr && !delivery.replyChannel->port->HasAnswer();
}


bool
BMessage::IsReply() const
{
	return _Delivery().isReply;
}


const BMessage*
BMessage::Previous() const
{
	return _Delivery().previous.get();
}


bool
BMessage::WasDropped() const
{
	return _Delivery().wasDropped;
}


BPoint
BMessage::DropPoint(BPoint* offset) const
{
	const Delivery& delivery = _Delivery();
	if (!delivery.wasDropped) {
		if (offset != nullptr)
			*offset = BPoint(0, 0);
		return BPoint(0, 0);
	}
	if (offset != nullptr)
		*offset = delivery.dropOffset;
	return delivery.dropPoint;
}


BMessenger
BMessage::ReturnAddress() const
{
	const Delivery& delivery = _Delivery();
	BMessenger messenger;
	if (!delivery.wasDelivered)
		return messenger;
	if (delivery.replyLooperToken != B_NULL_TOKEN)
		messenger._SetTo(delivery.replyLooperToken, delivery.replyHandlerToken);
	else if (be_app != nullptr)
		messenger = be_app_messenger;
	return messenger;
}


status_t
BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}


status_t
BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	BMessenger replyMessenger;
	if (replyTo != nullptr)
		replyMessenger._SetTo(TokenSpace::LooperTokenOf(replyTo->_Token()), replyTo->_Token());
	return SendReply(reply, replyMessenger, timeout);
}


status_t
BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
	if (reply == nullptr)
		return B_BAD_VALUE;
	const Delivery& delivery = _Delivery();
	if (!delivery.wasDelivered)
		return B_BAD_REPLY;

	// The reply's Previous() is this message as it arrived, without its own reply channel and
	// history: the chain of replies stays one step long and holds no sender's port.
	auto previous = std::make_shared<BMessage>(*this);
	previous->_Delivery().replyChannel.reset();
	previous->_Delivery().previous.reset();

	if (delivery.replyChannel != nullptr) {
		// A sender that waits gets exactly one answer, the first.
		BMessage answer(*reply);
		Delivery& answerDelivery = answer._Delivery();
		answerDelivery = Delivery();
		answerDelivery.wasDelivered = true;
		answerDelivery.isReply = true;
		answerDelivery.previous = std::move(previous);
		answerDelivery.replyLooperToken = replyTo._LooperToken();
		answerDelivery.replyHandlerToken = replyTo._HandlerToken();
		return delivery.replyChannel->port->Deliver(answer) ? B_OK : B_DUPLICATE_REPLY;
	}

	BMessenger target = ReturnAddress();
	if (target._LooperToken() == B_NULL_TOKEN)
		return B_BAD_PORT_ID;
	Envelope envelope;
	envelope.targetToken = target._HandlerToken();
	envelope.isReply = true;
	envelope.previous = std::move(previous);
	if (replyTo._LooperToken() != B_NULL_TOKEN) {
		envelope.replyLooperToken = replyTo._LooperToken();
		envelope.replyHandlerToken = replyTo._HandlerToken();
	}
	return TokenSpace::Deliver(target._LooperToken(), *reply, std::move(envelope));
}
