// The launch of a network game and the exchange of the players' pictures
// before it: every machine ends with every player's picture as the lobby's
// (and the pub markers') emblem, and the server then starts the level.

#include <cstdio>
#include <string>
#include <vector>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGPictureExchange.h"
#include "game/interface/YGPubMarkers.h"
#include "game/menus/YGMenuLevel.h"

namespace {

// The level actions of the menus: the picture exchange begins on a client,
// the game starts.
constexpr int32_t kStartGameAction = 5;
constexpr int32_t kExchangeAction = 6;
// The size of the player pictures the lobby shows.
constexpr int32_t kPictureSide = 98;

void SendText(const YGGame& game, const std::vector<char>& text) {
  ycTextBlock block{static_cast<uint32_t>(text.size()), const_cast<char*>(text.data())};
  if (game.Server) {
    CommsSendText(&block);
  } else {
    CommsSendClientText(&block);
  }
}

void SendMessage(const YGGame& game, int32_t kind, int32_t step, int32_t index, const uint8_t* payload = nullptr,
                 uint32_t size = 0) {
  SendText(game, FormatPictureMessage(kind, step, index, payload, size));
}

void SendHeader(const YGGame& game, int32_t kind, int32_t index, const tImage& picture) {
  const auto header = EncodeImageHeader(picture);
  SendMessage(game, kind, 1, index, header.data(), static_cast<uint32_t>(header.size()));
}

void Refuse(const PictureMessage& message, const char* reason) {
  DebugPrint("(INT) Comms: picture message %d %d %d refused: %s\n", message.kind, message.step, message.index, reason);
}

LumoGraphicList* PictureGraphics() {
  if (MenuLevel != nullptr && MenuLevel->GraphicList) {
    return MenuLevel->GraphicList.get();
  }
  return Engine != nullptr ? Engine->GraphicList.get() : nullptr;
}

// The size of the menus' player picture; the game's 98 x 98 when there is
// none to tell.
void PlayerPictureSize(uint32_t& width, uint32_t& height) {
  width = kPictureSide;
  height = kPictureSide;
  const LumoGraphicNode* own = MenuLevel != nullptr ? MenuLevel->OwnPicture : nullptr;
  if (own != nullptr && own->Width > 0 && own->Height > 0) {
    width = static_cast<uint32_t>(own->Width);
    height = static_cast<uint32_t>(own->Height);
  }
}

// The local player's picture in the exchange's format: the menus' player
// picture converted, or a blank one when there is none, so the exchange
// still completes.
std::unique_ptr<tImage> LocalPicture() {
  uint32_t width = 0;
  uint32_t height = 0;
  PlayerPictureSize(width, height);
  auto picture = YGPictureExchange::MakeLocalPicture(width, height);
  if (picture == nullptr) {
    return nullptr;
  }
  LumoGraphicNode* own = MenuLevel != nullptr ? MenuLevel->OwnPicture : nullptr;
  if (own == nullptr || own->Graphic() == nullptr || !picture->ConvertGraphic(own->Graphic(), nullptr)) {
    DebugPrint("(INT) Comms: no player picture to send; a blank one goes instead\n");
    return YGPictureExchange::MakeLocalPicture(width, height);
  }
  return picture;
}

// Each complete picture becomes the emblem of its player, as a graphic of
// the menus; the picture itself is freed.
void ShowPictures() {
  YGPictureExchange& exchange = PictureExchange();
  LumoGraphicList* graphics = PictureGraphics();
  for (int32_t index = 0; index < YGPictureExchange::kPictureCount; ++index) {
    if (!exchange.IsComplete(index)) {
      continue;
    }
    std::unique_ptr<tImage> picture = exchange.TakePicture(index);
    LumoGraphicNode* graphic = graphics != nullptr ? graphics->GetBlankGraphic(kPictureSide, kPictureSide) : nullptr;
    if (graphic == nullptr || !graphic->FromImage(*picture)) {
      DebugPrint("(INT) Comms: the picture of player %d cannot be shown\n", index);
      continue;
    }
    if (YGPubMarkers* markers = PubMarkers()) {
      markers->EnablePlayer(index, graphic);
    }
  }
}

}  // namespace

uint32_t YGGame::PictureSenders() const {
  uint32_t senders = 0;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (PlayerSlots[slot].Taken && (slot == 0 || PlayerSlots[slot].Record != nullptr)) {
      senders |= YGPictureExchange::Bit(GetSlotPlayer(slot));
    }
  }
  return senders;
}

int32_t YGGame::CountPictureSlots() const {
  // The server's own slot and the joined clients: computer players send no
  // picture, and counting them would leave the exchange waiting for ever.
  int32_t senders = 0;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    senders += PlayerSlots[slot].Taken && (slot == 0 || PlayerSlots[slot].Record != nullptr) ? 1 : 0;
  }
  return senders;
}

void YGGame::LaunchMultiPlayerGame() {
  GuardedNetworkStep("(INT) Unhandled exception during YGGame::LaunchMultiPlayerGame\n", [&] {
    if (CountPictureSlots() < 2) {
      if (YGPubMarkers* markers = PubMarkers(); markers != nullptr && MenuLevel != nullptr) {
        markers->EnablePlayer(1, MenuLevel->OwnPicture);
      }
      if (MenuLevel != nullptr) {
        MenuLevel->RunLevelAction(kStartGameAction);
      }
      return;
    }
    YGPictureExchange& exchange = PictureExchange();
    exchange.Clear();
    // The exchange counts the players it starts with; a player joining
    // now would never be asked for its picture, and the rounds would wait
    // for it for ever, so joins close here rather than when the game runs.
    exchange.StartRounds(PictureSenders(), LocalPlayer);
    CommsCloseJoins();
    SendMessage(*this, 6, 0, 1);
  });
}

void YGGame::ReceivePictureMessage(const ycTextBlock& block, int32_t sender) {
  PictureMessage message;
  std::string refusal;
  if (!ReadPictureMessage(block.text, block.length, message, refusal)) {
    DebugPrint("(INT) Comms: a picture message is ignored: %s\n", refusal.c_str());
    return;
  }
  if (Server) {
    const int32_t from = sender < 0 ? LocalPlayer : sender;
    message.kind == 6 ? ServerPictureStep(message, from) : ServerDeliveryStep(message, from);
  } else if (Client) {
    message.kind == 6 ? ClientPictureStep(message) : ClientDeliveryStep(message);
  }
}

// Kind 6 on a client: the server asks for the local picture, header first,
// then a chunk at each request.
void YGGame::ClientPictureStep(const PictureMessage& message) {
  YGPictureExchange& exchange = PictureExchange();
  if (message.step == 0) {
    if (MenuLevel != nullptr) {
      MenuLevel->RunLevelAction(kExchangeAction);
    }
    std::unique_ptr<tImage> picture = LocalPicture();
    if (picture == nullptr) {
      Refuse(message, "the local picture cannot be made");
      return;
    }
    exchange.SetPicture(LocalPlayer, std::move(picture), false);
    if (tImage* local = exchange.Picture(LocalPlayer)) {
      SendHeader(*this, 6, LocalPlayer, *local);
    }
  } else if (message.step == 8) {
    bool last = false;
    const std::vector<uint8_t> chunk = exchange.NextChunk(LocalPlayer, last);
    if (chunk.empty()) {
      Refuse(message, "a chunk asked for after the picture's last");
      return;
    }
    SendMessage(*this, 6, 2, LocalPlayer, chunk.data(), static_cast<uint32_t>(chunk.size()));
  }
}

// Kind 6 on the server: the clients' headers and chunks, a round at a time,
// until every client's picture is whole.
void YGGame::ServerPictureStep(const PictureMessage& message, int32_t sender) {
  YGPictureExchange& exchange = PictureExchange();
  std::string refusal;
  if (message.step == 1 || message.step == 2) {
    if (!exchange.Takes(sender) || sender == LocalPlayer) {
      Refuse(message, "not from a player of this exchange");
      return;
    }
    // A header answers the exchange's start, a chunk the request of its
    // round: one out of turn would count for a round not yet begun.
    const auto due = message.step == 1 ? YGPictureExchange::Stage::Headers : YGPictureExchange::Stage::Chunks;
    if (exchange.Round != due) {
      Refuse(message, "out of turn");
      return;
    }
  }
  if (message.step == 1) {
    uint32_t width = 0;
    uint32_t height = 0;
    PlayerPictureSize(width, height);
    if (!exchange.TakeHeader(message.index, message.payload, message.payloadSize, width, height, refusal)) {
      // A picture that will never fit would hold every round: its player
      // goes on without one.
      Refuse(message, refusal.c_str());
      exchange.Withdraw(sender);
    } else {
      exchange.HeadersFrom |= YGPictureExchange::Bit(sender);
    }
    AdvancePictureRounds();
  } else if (message.step == 2) {
    bool last = false;
    if (!exchange.TakeChunk(message.index, message.payload, message.payloadSize, last, refusal)) {
      Refuse(message, refusal.c_str());
      exchange.Withdraw(sender);
    } else {
      exchange.RepliesFrom |= YGPictureExchange::Bit(sender);
      if (last) {
        exchange.LastChunksFrom |= YGPictureExchange::Bit(sender);
      }
    }
    AdvancePictureRounds();
  } else if (message.step == 9) {
    std::unique_ptr<tImage> own = LocalPicture();
    if (own == nullptr) {
      Refuse(message, "the local picture cannot be made");
      return;
    }
    exchange.SetPicture(1, std::move(own), true);
    exchange.Round = YGPictureExchange::Stage::Delivery;
    exchange.AcknowledgementsFrom.fill(0);
    for (int32_t index = 0; index < YGPictureExchange::kPictureCount; ++index) {
      if (!exchange.IsComplete(index)) {
        continue;
      }
      exchange.SetOffset(index, 0);
      SendHeader(*this, 7, index, *exchange.Picture(index));
      ++exchange.Announcements;
    }
    AdvancePictureRounds();
  }
}

void YGGame::AdvancePictureRounds() {
  YGPictureExchange& exchange = PictureExchange();
  using Stage = YGPictureExchange::Stage;
  for (;;) {
    switch (exchange.Round) {
      case Stage::Headers:
        if (!exchange.AllIn(exchange.HeadersFrom)) {
          return;
        }
        exchange.Round = Stage::Chunks;
        exchange.RepliesFrom = YGPictureExchange::Bit(LocalPlayer);
        SendMessage(*this, 6, 8, LocalPlayer);
        break;
      case Stage::Chunks:
        if (!exchange.AllIn(exchange.RepliesFrom)) {
          return;
        }
        exchange.RepliesFrom = YGPictureExchange::Bit(LocalPlayer);
        if (exchange.AllIn(exchange.LastChunksFrom)) {
          // The server's own (6, 9) announces every picture.
          SendMessage(*this, 6, 9, LocalPlayer);
          return;
        }
        SendMessage(*this, 6, 8, LocalPlayer);
        break;
      case Stage::Delivery:
        if (!exchange.AllAcknowledged() || !SendDeliveryRound()) {
          return;
        }
        break;
      default:
        return;
    }
  }
}

void YGGame::LeavePictureExchange(int32_t player) {
  YGPictureExchange& exchange = PictureExchange();
  if (!Server || exchange.Round == YGPictureExchange::Stage::Idle ||
      exchange.Round == YGPictureExchange::Stage::Done || !exchange.Takes(player)) {
    return;
  }
  DebugPrint("(INT) Comms: player %d left during the picture exchange, which goes on without it\n", player);
  exchange.Withdraw(player);
  AdvancePictureRounds();
}

// Kind 7 on a client: every player's picture, header and chunks, each
// acknowledged, until the server says all are there.
void YGGame::ClientDeliveryStep(const PictureMessage& message) {
  YGPictureExchange& exchange = PictureExchange();
  std::string refusal;
  if (message.step == 1) {
    uint32_t width = 0;
    uint32_t height = 0;
    PlayerPictureSize(width, height);
    if (!exchange.TakeHeader(message.index, message.payload, message.payloadSize, width, height, refusal)) {
      Refuse(message, refusal.c_str());
      return;
    }
    SendMessage(*this, 7, 8, message.index);
  } else if (message.step == 2) {
    bool last = false;
    if (!exchange.TakeChunk(message.index, message.payload, message.payloadSize, last, refusal)) {
      Refuse(message, refusal.c_str());
      return;
    }
    if (!last) {
      SendMessage(*this, 7, 8, message.index);
    }
  } else if (message.step == 9) {
    ShowPictures();
  }
}

// Kind 7 on the server: once every client acknowledged every picture's last
// part, the next chunk of each goes out; after the last ones the game
// starts.
void YGGame::ServerDeliveryStep(const PictureMessage& message, int32_t sender) {
  YGPictureExchange& exchange = PictureExchange();
  if (message.step == 8) {
    if (exchange.Round != YGPictureExchange::Stage::Delivery || sender == LocalPlayer || !exchange.Takes(sender)) {
      Refuse(message, "an acknowledgement from no player of the delivery");
      return;
    }
    ++exchange.AcknowledgementsFrom[sender];
    AdvancePictureRounds();
  } else if (message.step == 9) {
    ShowPictures();
    if (MenuLevel != nullptr) {
      MenuLevel->RunLevelAction(kStartGameAction);
    }
  }
}

bool YGGame::SendDeliveryRound() {
  YGPictureExchange& exchange = PictureExchange();
  exchange.AcknowledgementsFrom.fill(0);
  bool sent = false;
  bool allComplete = true;
  for (int32_t index = 0; index < YGPictureExchange::kPictureCount; ++index) {
    if (exchange.Picture(index) == nullptr) {
      continue;
    }
    bool last = false;
    const std::vector<uint8_t> chunk = exchange.NextChunk(index, last);
    if (!chunk.empty()) {
      SendMessage(*this, 7, 2, index, chunk.data(), static_cast<uint32_t>(chunk.size()));
      sent = true;
    }
    allComplete = allComplete && exchange.IsComplete(index);
  }
  // Only the round that sent the last chunks ends the exchange.
  if (sent && allComplete) {
    exchange.Round = YGPictureExchange::Stage::Done;
    SendMessage(*this, 7, 9, 1);
    return false;
  }
  return sent;
}

void ShowBotLogo(int32_t level) {
  YGPubMarkers* markers = PubMarkers();
  if (markers == nullptr) {
    return;
  }
  if (MenuLevel != nullptr) {
    markers->EnablePlayer(1, MenuLevel->OwnPicture);
  }
  LumoGraphicList* graphics = PictureGraphics();
  if (graphics == nullptr) {
    return;
  }
  char name[32] = "";
  std::snprintf(name, sizeof name, "botlogo%d", level + 1);
  markers->EnablePlayer(2, graphics->FindGraphic(name));
}
