// The lobby's text messages as a client and as a server meets them: any
// block a peer sends, the picture exchange's steps included, is read within
// its bounds, and a refused one changes nothing it should not.
//
// The input: a role byte (bit 0 clear: a client, set: a server; on a
// server, bit 1 hands the blocks in as the joined client's texts, and bit 2
// launches the game first, so the picture exchange's rounds run), the local
// player number, then blocks of a u16 little-endian length and that many
// bytes (a length past the input takes the rest).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzDisplay.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGPictureExchange.h"
#include "game/interface/YGPubMarkers.h"
#include "game/menus/YGMenuLevel.h"
#include "network/ConnectionData.h"

namespace {

// The game object and the menus, as the engine makes them, once.
void MakeGame() {
  if (Game != nullptr) {
    return;
  }
  StartFuzzDisplay();
  Game = new YGGame;
  MenuLevel = new YGMenuLevel;
  MenuLevel->GraphicList.reset(MenuLevel->CreateGraphicList());
  SetPubMarkers(new YGPubMarkers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  MakeGame();
  Game->ResetComms();
  const bool server = (data[0] & 1) != 0;
  Game->Server = server;
  Game->Client = !server;
  Game->LocalPlayer = data[1] % 10;
  // The joined client's connection: never opened, only its address names it.
  static ConnectionData clientConnection;
  const bool fromClient = server && (data[0] & 2) != 0;
  if (server) {
    // The server's own player and one client, whose pictures it waits for.
    Game->PlayerSlots[0].Taken = true;
    ycPlayerRecord client;
    client.connection = &clientConnection;
    Game->TakeFreeSlot(&client);
    if ((data[0] & 4) != 0) {
      Game->LaunchMultiPlayerGame();
    }
  }
  size_t at = 2;
  while (at + 2 <= size) {
    size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    length = std::min(length, size - at);
    // A received block has a NUL after its bytes that its length leaves out.
    std::vector<char> bytes(data + at, data + at + length);
    bytes.push_back('\0');
    at += length;
    ycTextBlock block{static_cast<uint32_t>(length), bytes.data()};
    if (fromClient) {
      ReceivePeerTextMessage(&block, &clientConnection);
    } else {
      ReceiveTextMessage(&block);
    }
  }
  Game->ResetComms();
  return 0;
}
