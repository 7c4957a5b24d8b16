#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seeds/Seeds.h"
#include "game/LobbyMessages.h"
#include "game/YGPictureExchange.h"

// Seeds of the lobby's text messages: a client's lobby and picture
// exchange, and a server's, as the game's own writers make the messages.

namespace {

std::string Block(const std::vector<char>& message) {
  const auto length = static_cast<uint16_t>(message.size());
  return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)} +
         std::string(message.begin(), message.end());
}

// The role byte: bit 0 a server, bit 1 the blocks come as a client's texts,
// bit 2 the server launched first.
std::string Feed(uint8_t role, uint8_t player, const std::vector<std::vector<char>>& messages) {
  std::string feed{static_cast<char>(role), static_cast<char>(player)};
  for (const std::vector<char>& message : messages) {
    feed += Block(message);
  }
  return feed;
}

// Picture `index` of the exchange's size travelling as header and chunks.
std::vector<std::vector<char>> PictureMessages(int32_t kind, int32_t index) {
  YGPictureExchange exchange;
  exchange.SetPicture(index, YGPictureExchange::MakeLocalPicture(98, 98), false);
  const auto header = EncodeImageHeader(*exchange.Picture(index));
  std::vector<std::vector<char>> messages = {
      FormatPictureMessage(kind, 1, index, header.data(), static_cast<uint32_t>(header.size()))};
  bool last = false;
  while (!last) {
    const std::vector<uint8_t> chunk = exchange.NextChunk(index, last);
    messages.push_back(FormatPictureMessage(kind, 2, index, chunk.data(), static_cast<uint32_t>(chunk.size())));
  }
  return messages;
}

}  // namespace

void WriteLobbyTextSeeds(const std::filesystem::path& folder) {
  const std::vector<uint8_t> settings(92, 7);
  WriteSeed(folder, "client-lobby",
            Feed(false, 0,
                 {FormatUpdateLevel(2, 4242, ""), FormatLevel(1, "mplevel3.lmp"),
                  FormatGameTypeSettings(1, settings.data(), 92), FormatSlotName(2, "Big Ron"), FormatSlotName(3, ""),
                  FormatPauseState(true), FormatPauseState(false), FormatKick(2)}));
  std::vector<std::vector<char>> client = {FormatPictureMessage(6, 0, 1), FormatPictureMessage(6, 8, 2)};
  for (const auto& message : PictureMessages(7, 1)) {
    client.push_back(message);
  }
  client.push_back(FormatPictureMessage(7, 9, 1));
  WriteSeed(folder, "client-pictures", Feed(false, 2, client));
  std::vector<std::vector<char>> server = {FormatPictureMessage(6, 0, 1)};
  for (const auto& message : PictureMessages(6, 2)) {
    server.push_back(message);
  }
  server.push_back(FormatPictureMessage(6, 9, 2));
  for (int step = 0; step < 40; ++step) {
    server.push_back(FormatPictureMessage(7, 8, 2));
  }
  server.push_back(FormatPictureMessage(7, 9, 1));
  WriteSeed(folder, "server-pictures", Feed(true, 1, server));
  // A launched server fed by its client: the client's picture and
  // acknowledgements, and the texts only a server may send.
  std::vector<std::vector<char>> fromClient = PictureMessages(6, 2);
  for (int step = 0; step < 40; ++step) {
    fromClient.push_back(FormatPictureMessage(7, 8, 2));
  }
  fromClient.push_back(FormatPictureMessage(7, 9, 1));
  fromClient.push_back(FormatPauseState(true));
  fromClient.push_back(FormatLevel(1, "..\\..\\etc\\passwd"));
  fromClient.push_back(FormatPictureMessage(6, 1, 4));
  WriteSeed(folder, "client-texts-to-a-launched-server", Feed(7, 1, fromClient));
}
