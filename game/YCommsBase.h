#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/YCommsReader.h"
#include "game/ycOrderListQueue.h"

struct COrderPackage;
struct ConnectionData;

// The game's handlers of a running exchange: start runs once when the
// exchange starts; accept applies one order, with the frame in which it was
// issued.
struct ycOrderCallBacks {
  void (*start)() = nullptr;
  void (*accept)(COrderPackage* package, uint32_t frame) = nullptr;
};

// Every order of a game passes through one comms object: Send hands an
// order in, Flush answers once per frame whether the frame may run and
// delivers the orders due in it.
class YCommsBase {
 public:
  YCommsBase() = default;
  YCommsBase(const YCommsBase&) = delete;
  YCommsBase& operator=(const YCommsBase&) = delete;
  virtual ~YCommsBase() = default;

  // Stores the callbacks, calls start and marks the exchange running.
  virtual void Run(ycOrderCallBacks* callbacks);
  // Queues one order of this player; the package is the comms object's from
  // now on.
  virtual void Send(COrderPackage* package);
  // True when the frame may run now (its due orders were delivered); false:
  // wait and ask again with the same frame.
  virtual bool Flush(uint32_t frame);
  // Forgets the orders sent and not yet delivered.
  virtual void DropQueued() {}
  // The orders sent and not yet delivered, in the order they were sent;
  // they stay the comms object's. None where orders travel to a server.
  virtual std::vector<const COrderPackage*> GetQueued() const { return {}; }
  // An order frame that the connection's reader read whole. False when the
  // peer broke the order of frames: the caller closes the connection.
  virtual bool Receive(ConnectionData* connection, ycOrderFrame& frame);

  bool Running() const { return running != 0; }
  // Expires when the object is destroyed: a caller whose callback may end
  // the object asks it before touching the object again.
  std::weak_ptr<bool> Alive() const { return alive_; }

 protected:
  // Run's steps: stores the callbacks, calls start and marks the exchange
  // running. False when start ended this comms object (a game whose level
  // cannot be loaded returns to the menus, which stops a server): the
  // caller must not touch itself any more.
  bool Begin(ycOrderCallBacks* callbacks);
  // Hands the package to the game's accept callback, when there is one.
  void Deliver(COrderPackage* package, uint32_t frame);
  // Takes the queue's first list off it and delivers its orders, in order,
  // with the frame in which they were issued. The list leaves the queue
  // before the first order is applied, so what the game does meanwhile
  // finds the queue as it will be.
  void DeliverFirstList(ycOrderListQueue& queue);

  void (*start)() = nullptr;
  void (*accept)(COrderPackage* package, uint32_t frame) = nullptr;
  uint8_t running = 0;

 private:
  // Lives as long as the object: a weak copy tells whether it still does.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
