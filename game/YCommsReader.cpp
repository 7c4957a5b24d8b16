/*
 * Parses one connection's comms messages byte by byte with a stage machine that survives across
 * read events. Pull draws bytes from the caller's source and hands each to Take, which fills the
 * fixed fields into field_ and the bodies into message_, and answers Message through Finish or
 * Fault through Refuse. An order frame is an 8-byte header (frame number, order count) followed by
 * the orders, each a 6-byte header (u16 kind, u32 payload length) and its payload. Finish only
 * sets done_; the next Pull clears the message, so Message() stays readable until then.
 */
#include "game/YCommsReader.h"

#include "game/CommsBytes.h"

YCommsReader::Status YCommsReader::Pull(const ByteSource& next) {
  // The reset is deferred to here rather than done in Finish, so the caller can read Message()
  // between the Message answer and this call.
  if (done_) {
    done_ = false;
    message_ = YCommsMessage{};
    stage_ = Stage::Type;
    have_ = 0;
  }
  uint8_t byte = 0;
  // The budget is tested before next() is called, so a spent budget leaves the byte in the source
  // instead of losing it. Only StartEvent refills the budget, so Pull answers Pending while bytes
  // still wait once it is spent.
  while (budget_ > 0 && next(byte)) {
    --budget_;
    const Status status = Take(byte);
    if (status != Status::Pending) {
      return status;
    }
  }
  return Status::Pending;
}

YCommsReader::Status YCommsReader::Refuse(const char* reason) {
  fault_ = reason;
  return Status::Fault;
}

YCommsReader::Status YCommsReader::Finish() {
  done_ = true;
  return Status::Message;
}

YCommsReader::Status YCommsReader::Take(uint8_t byte) {
  switch (stage_) {
    case Stage::Type:
      message_.type = byte;
      have_ = 0;
      switch (byte) {
        case kCommsJoin:
        case kCommsLeave:
          stage_ = Stage::Record;
          return Status::Pending;
        case kCommsText:
          stage_ = Stage::TextLength;
          return Status::Pending;
        case kCommsLatency:
          stage_ = Stage::Latency;
          return Status::Pending;
        case kCommsOrderFrame:
          stage_ = Stage::FrameHeader;
          return Status::Pending;
        default:
          // Type 2 and every type above 5 carry nothing.
          return Finish();
      }
    case Stage::Record:
      // The record field is 37 bytes long; the 37th byte completes the message.
      message_.record[have_++] = byte;
      return have_ == kPlayerRecordWireSize ? Finish() : Status::Pending;
    case Stage::TextLength: {
      field_[have_++] = byte;
      if (have_ < 4) {
        return Status::Pending;
      }
      const uint32_t length = LoadU32(field_);
      // The cap is tested before reserve, so a length of, say, 2000 is refused before anything is
      // allocated for it.
      if (length > kMostTextBytes) {
        return Refuse("text longer than any the game sends");
      }
      // An empty text has no body byte that could reach the TextBody stage, so it is finished
      // here.
      if (length == 0) {
        return Finish();
      }
      message_.text.reserve(length);
      want_ = length;
      have_ = 0;
      stage_ = Stage::TextBody;
      return Status::Pending;
    }
    case Stage::TextBody:
      message_.text.push_back(byte);
      return message_.text.size() == want_ ? Finish() : Status::Pending;
    case Stage::Latency:
      field_[have_++] = byte;
      if (have_ < 4) {
        return Status::Pending;
      }
      message_.latency = LoadU32(field_);
      return Finish();
    case Stage::FrameHeader: {
      field_[have_++] = byte;
      if (have_ < 8) {
        return Status::Pending;
      }
      message_.frame.frame = LoadU32(field_);
      ordersLeft_ = LoadU32(field_ + 4);
      // mostOrders_ is 4096 times the frameSenders given to the constructor; a frame with zero
      // orders finishes at once, because no order byte will follow.
      if (ordersLeft_ > mostOrders_) {
        return Refuse("more orders in a frame than allowed");
      }
      frameBytes_ = 0;
      if (ordersLeft_ == 0) {
        return Finish();
      }
      message_.frame.orders.reserve(ordersLeft_);
      have_ = 0;
      stage_ = Stage::OrderHeader;
      return Status::Pending;
    }
    case Stage::OrderHeader: {
      field_[have_++] = byte;
      if (have_ < 6) {
        return Status::Pending;
      }
      // The first two header bytes hold the kind and bytes 2 to 5 hold the payload length.
      const uint32_t length = LoadU32(field_ + 2);
      if (length > kMostPayloadBytes) {
        return Refuse("order payload longer than allowed");
      }
      // Checked before the payload is read: a frame over the cap is
      // refused at the first order that passes it.
      frameBytes_ += 6 + length;
      if (frameBytes_ > mostFrameBytes_) {
        return Refuse("frame larger than a player may hand in");
      }
      message_.frame.orders.emplace_back();
      message_.frame.orders.back().kind = LoadU16(field_);
      have_ = 0;
      if (length > 0) {
        message_.frame.orders.back().payload.reserve(length);
        want_ = length;
        stage_ = Stage::Payload;
        return Status::Pending;
      }
      // An empty payload has no Payload stage; break counts the order as whole right away.
      break;
    }
    case Stage::Payload: {
      std::vector<uint8_t>& payload = message_.frame.orders.back().payload;
      payload.push_back(byte);
      if (payload.size() < want_) {
        return Status::Pending;
      }
      have_ = 0;
      break;
    }
  }
  // An order is whole.
  if (--ordersLeft_ == 0) {
    return Finish();
  }
  stage_ = Stage::OrderHeader;
  return Status::Pending;
}
