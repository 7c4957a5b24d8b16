/*
 * Feeds a fuzz input to a comms handler through a socket pair, cut into pieces whose sizes are
 * drawn from the input itself, and checks each order package the game receives. The open handler
 * sees the connection before feeding starts; each event then runs the read handler until the close
 * event, which calls the close handler once.
 */
#include "fuzz/CommsStreamFuzz.h"

#include <chrono>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/SocketPairFeed.h"
#include "game/YCommsReader.h"
#include "logic/core/COrderPackage.h"
#include "network/ConnectionData.h"
#include "network/ConnectionLimits.h"
#include "network/NetworkLibrary.h"
#include "platform/Net.h"

// Fails the run on a null or empty package, a payload above the cap, or a package without data.
void CheckDeliveredPackage(COrderPackage* package, uint32_t) {
  FuzzRequire(package != nullptr && package->Length > 0, "a null order was delivered");
  FuzzRequire(static_cast<uint32_t>(package->Length) <= kMostPayloadBytes, "a payload beyond the cap was delivered");
  FuzzRequire(package->Data != nullptr, "a delivered package lost its payload");
}

void RunCommsStream(const uint8_t* data, size_t size, tCommsHandler onOpen, tCommsHandler onRead,
                    tCommsHandler onClose) {
  using namespace std::chrono_literals;
  WSA_Startup();
  ConnectionTimeLimits().read = 100ms;
  ConnectionTimeLimits().close = 200ms;
  SocketPairFeed feed;
  std::vector<size_t> cuts = TakeSizes(data, size, 1, 7);
  ConnectionData* connection = feed.Connection();
  if (onOpen != nullptr) {
    onOpen(connection);
  }
  feed.Start(std::vector<uint8_t>(data, data + size), std::move(cuts));

  // Each read is followed by HandlerDone before the next event is awaited; only the close event
  // ends the loop.
  for (uint32_t event = feed.NextEvent();; event = feed.NextEvent()) {
    if (event == platform::kSocketCloseEvent) {
      onClose(connection);
      break;
    }
    onRead(connection);
    feed.HandlerDone();
  }
}
