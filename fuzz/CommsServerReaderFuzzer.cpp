// The server's comms message reader over a socket pair: whatever a client
// sends, cut anywhere, the server reads it, closes on what no peer may send
// and delivers only packages within the caps; a frame beyond the latency
// window closes it, and its texts reach the game as a client's.

#include <cstddef>
#include <cstdint>

#include "fuzz/CommsStreamFuzz.h"
#include "fuzz/FuzzCheck.h"
#include "game/CommsFrontEnd.h"
#include "game/YCommsReader.h"
#include "game/YServerComms.h"
#include "network/NetworkLibrary.h"

namespace {

ConnectionData* peer = nullptr;

void RememberPeer(ConnectionData* connection) { peer = connection; }

// A client's text reaches the game as the peer's, whole, within the cap and
// with its NUL: never as one of the server's own.
void CheckPeerText(ycTextBlock* block, ConnectionData* sender) {
  FuzzRequire(sender == peer, "a client's text came without its sender");
  FuzzRequire(block != nullptr && block->length <= kMostTextBytes, "a text beyond the cap was delivered");
  FuzzRequire(block->text != nullptr && block->text[block->length] == '\0', "a delivered text lost its NUL");
}

void NoOwnText(ycTextBlock*) { FuzzRequire(false, "a client's text was taken for the server's own"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ycOrderCallBacks orders = {nullptr, CheckDeliveredPackage};
  static ycCommsCallBacks callbacks = {nullptr, nullptr, NoOwnText, nullptr, CheckPeerText};
  // A server's comms object before its game starts, so joins are taken,
  // with the game's latency: frames far ahead of it are refused.
  constexpr uint32_t kLatency = 2;
  CommsSetServerCallBacks(&callbacks);
  CommsCreateServer(nullptr, kLatency);
  RunCommsStream(data, size, RememberPeer, CommsServerReceive, CommsServerClosed);
  if (auto* server = dynamic_cast<YServerComms*>(CommsObject())) {
    FuzzRequire(server->LastReceivedFrame() <= kLatency + YServerComms::kFrameMargin,
                "a frame beyond the latency window was taken in the lobby");
  }
  // The game starts and runs: every list the client completed is delivered.
  CommsRun(&orders);
  for (uint32_t frame = 0; frame < 8; ++frame) {
    CommsFlush(frame);
  }
  CommsDestroy();
  CommsSetServerCallBacks(nullptr);
  WSA_Cleanup();
  return 0;
}
