// Read over a socket pair: the input chooses how a peer cuts a byte stream
// into sends and which sizes the game's read handler asks for. Every Read
// that succeeds must give exactly the next bytes in order, and the
// connection must always come to its close event.
//
// Input: a byte n (cuts: n % 16 + 1), the cut lengths (1..256 each), a byte
// m (read sizes: m % 16 + 1), the read sizes (0..255 each), then the bytes
// the peer sends.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/SocketPairFeed.h"
#include "network/ConnectionData.h"
#include "network/ConnectionLimits.h"
#include "network/NetworkLibrary.h"
#include "platform/Net.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace std::chrono_literals;
  WSA_Startup();
  ConnectionTimeLimits().read = 100ms;
  {
    SocketPairFeed feed;
    std::vector<size_t> cuts = TakeSizes(data, size, 1, 8);
    const std::vector<size_t> reads = TakeSizes(data, size, 0, 7);
    const std::vector<uint8_t> stream(data, data + size);
    ConnectionData* connection = feed.Connection();
    feed.Start(stream, std::move(cuts));

    // The game thread: each read event runs a handler that reads until a
    // Read fails.
    size_t offset = 0;
    size_t nextSize = 0;
    std::vector<uint8_t> buffer(256);
    for (uint32_t event = feed.NextEvent(); event != platform::kSocketCloseEvent; event = feed.NextEvent()) {
      for (;;) {
        const size_t asked = reads[nextSize++ % reads.size()];
        if (!Read(connection, buffer.data(), static_cast<uint32_t>(asked))) {
          break;
        }
        FuzzRequire(offset + asked <= stream.size(), "Read gave more bytes than were sent");
        FuzzRequire(std::memcmp(buffer.data(), stream.data() + offset, asked) == 0,
                    "Read gave bytes out of order");
        offset += asked;
        if (asked == 0 && nextSize > 4096) {
          break;
        }
      }
      feed.HandlerDone();
    }
  }
  WSA_Cleanup();
  return 0;
}
