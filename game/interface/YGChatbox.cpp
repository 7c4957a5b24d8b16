/*
 * A chat cell: text lines stacked as pages above an edit field, with a separator line between
 * them, plus at most one training tip page that hides the separator and the edit field. AddLine
 * wraps the text into at most kMaxLines lines no wider than kMaxLineWidth. It then moves every
 * earlier page up by the new block's height, disposes those that pass kDisposeTop, and adds one
 * page for the block. Each child the cell keeps a pointer to is registered with AddReference, and
 * OnAbortReferenceTo clears that pointer or list entry when the child goes away. SendLine sends
 * the player's text as an order.
 */
#include "game/interface/YGChatbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoPage.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/interface/YGChatboxEdit.h"
#include "game/interface/YGMTPage.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/COrderPackage.h"

namespace {

constexpr sRGB kSeparatorColour{123, 121, 123};
constexpr sRGB kPageKey{255, 0, 255};
constexpr int32_t kSeparatorTop = 87;
constexpr int32_t kEditTop = 90;
constexpr int32_t kLinesBottom = 85;
constexpr int32_t kLinesBottomCleared = 93;
constexpr int32_t kPageWidth = 128;

LumoFontNode* ChatFont(const char* name) {
  if (Engine == nullptr || !Engine->FontList) {
    return nullptr;
  }
  LumoFontNode* font = Engine->FontList->ConfigureFont(name, 8, 3, 1, -1);
  if (font != nullptr) {
    font->LoadFontCharacters(33, 96);
  }
  return font;
}

int32_t LineWidth(const std::string& line, const LumoFontNode* font) {
  return font != nullptr ? font->TextWidth(line.c_str(), true) : 0;
}

// The node is disposed through the engine when there is one; otherwise it is destroyed at once.
void ChatboxDispose(LumoNode* node) {
  if (Engine != nullptr) {
    Engine->DisposeObject(node);
  } else {
    DestroyObject(node);
  }
}

}  // namespace

void YGChatbox::OnAbortReferenceTo(LumoObject* other) {
  if (other == Separator) {
    Separator = nullptr;
  }
  if (other == Edit) {
    Edit = nullptr;
  }
  if (other == TipPage) {
    TipPage = nullptr;
  }
  // Every entry equal to other is dropped from the list.
  LinePages.erase(std::remove(LinePages.begin(), LinePages.end(), other), LinePages.end());
  LumoCell::OnAbortReferenceTo(other);
}

void YGChatbox::OnPopulate() {
  LumoCell::OnPopulate();
  OwnFont = ChatFont("IFF7W");
  OthersFont = ChatFont("IFF7O");
  auto* separator = new LumoPage;
  Append(separator);
  // The separator is a 129 × 1 page filled with the grey colour at y 87, between the line block's
  // bottom (85) and the edit field (90).
  separator->Define(0, kSeparatorTop, 129, 1, kSeparatorColour, nullptr, true);
  // The pointer is kept only once its reference is registered, so OnAbortReferenceTo is sure to
  // clear it.
  if (AddReference(separator) != nullptr) {
    Separator = separator;
  }
  auto* edit = new YGChatboxEdit(this);
  Append(edit);
  edit->Define(0, kEditTop, 130, 8, 6, sRGB{255, 255, 255}, sRGB{0, 0, 0}, OwnFont, true);
  edit->SetWrapped(true);
  if (AddReference(edit) != nullptr) {
    Edit = edit;
  }
}

std::vector<std::string> YGChatbox::WrapLines(const char* text, const LumoFontNode* font) {
  // A text from another player may be of any length: it is cut to the
  // buffer the line is laid out in.
  char buffer[kLineBufferSize] = "";
  if (text != nullptr) {
    // Text longer than kLineBufferSize − 1 characters is cut here.
    std::snprintf(buffer, sizeof buffer, "%s", text);
  }
  std::vector<std::string> lines(1);
  const auto fits = [](const std::string& line) { return line.size() < kLineBufferSize; };
  const char* cursor = buffer;
  while (*cursor != '\0') {
    // Words split at spaces and underscores, and each separator is skipped one character at a
    // time. Lines are rejoined with single spaces, so an underscore comes out as a space.
    const size_t wordLength = std::strcspn(cursor, " _");
    if (wordLength == 0) {
      ++cursor;
      continue;
    }
    const std::string word(cursor, wordLength);
    cursor += wordLength;
    std::string& line = lines.back();
    const bool first = line.empty();
    // Line "hello" and word "there" give the candidate "hello there". If that is wider than
    // kMaxLineWidth, "there" starts a new line instead.
    std::string candidate = first ? word : line + " " + word;
    if (!fits(candidate)) {
      candidate.resize(kLineBufferSize - 1);
    }
    if (LineWidth(candidate, font) <= kMaxLineWidth) {
      line = candidate;
      continue;
    }
    // A first word that is too wide keeps its line, and an empty line is opened for the next word.
    // When kMaxLines is reached, the loop stops and the rest of the text is dropped.
    if (first) {
      // A word wider than the box keeps a line of its own.
      line = candidate;
      if (static_cast<int32_t>(lines.size()) == kMaxLines) {
        break;
      }
      lines.emplace_back();
      continue;
    }
    if (static_cast<int32_t>(lines.size()) == kMaxLines) {
      break;
    }
    lines.push_back(word);
  }
  // Trailing empty lines are removed, so empty or separator-only text gives no lines and so no
  // page.
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

void YGChatbox::AddLine(const char* text, bool own, bool clearAll) {
  LumoFontNode* font = own ? OwnFont : OthersFont;
  const std::vector<std::string> lines = WrapLines(text, font);
  const auto count = static_cast<int32_t>(lines.size());
  // Earlier pages move up by the new block's height plus a 3-pixel gap.
  const int32_t shift = count * kLineHeight + 3;
  // The loop runs over a copy because pages are erased from LinePages inside it.
  for (LumoPage* page : std::vector<LumoPage*>(LinePages)) {
    page->SetPosition(page->Left, page->Top - shift);
    // clearAll disposes every earlier page, wherever it is.
    if (page->Top < kDisposeTop || clearAll) {
      LinePages.erase(std::remove(LinePages.begin(), LinePages.end(), page), LinePages.end());
      RemoveReference(page);
      ChatboxDispose(page);
    }
  }
  if (count > 0) {
    auto* page = new LumoPage;
    Append(page);
    const int32_t bottom = clearAll ? kLinesBottomCleared : kLinesBottom;
    // The page's top is bottom minus its height, so the block's lower edge sits at bottom (93 with
    // clearAll, 85 otherwise).
    page->Define(0, bottom - kLineHeight * count, kPageWidth, kLineHeight * count, kPageKey, font, true);
    if (page->Graphic != nullptr) {
      page->Graphic->SetSourceKey(kPageKey);
    }
    // Word wrap is off because WrapLines has already split the lines.
    page->SetWordWrap(false);
    for (const std::string& line : lines) {
      page->WriteFormatted("%s", line.c_str());
      page->NewLine();
    }
    if (AddReference(page) != nullptr) {
      LinePages.push_back(page);
    }
  }
  LastLines = lines;
  LastLineOwn = own;
  ForceAnimation();
}

void YGChatbox::OpenInput() {
  if (Edit == nullptr) {
    return;
  }
  Edit->ForceAnimation();
  Edit->SetInput(true);
  Edit->Focus();
  Edit->SkipNext = true;
}

void YGChatbox::AddTipLine(const char* graphicName, const char* soundName, bool hasSecondPoint) {
  if (Separator != nullptr) {
    Separator->PreventAnimation();
  }
  if (Edit != nullptr) {
    Edit->PreventAnimation();
  }
  // One tip shows at a time: the one before goes.
  if (TipPage != nullptr) {
    // TipPage is cleared before the old page is disposed, so nothing refers to it while it goes.
    YGMTPage* old = TipPage;
    TipPage = nullptr;
    RemoveReference(old);
    ChatboxDispose(old);
  }
  auto* page = new YGMTPage(hasSecondPoint);
  Append(page);
  page->DefineWithGraphic(0, 2, graphicName, nullptr, true);
  page->SetInput(true);
  page->ForceAnimation();
  if (AddReference(page) != nullptr) {
    TipPage = page;
  }
  LumoLevel* level = Engine != nullptr ? Engine->Level : nullptr;
  if (level == nullptr || !level->SoundList || soundName == nullptr) {
    return;
  }
  auto* sound = dynamic_cast<LumoSoundNode*>(level->SoundList->GetLoaded(soundName));
  if (sound == nullptr) {
    return;
  }
  // The effects volume of the profile (0.8 to 1.0) in decibels: -20 to 0.
  auto* gameLevel = dynamic_cast<YGYobbozerzLevel*>(GameLevel);
  const double scale = gameLevel != nullptr ? gameLevel->GetEffectsScale() : 1.0;
  // A scale of 0.8 gives 80 − 100 = −20, and 1.0 gives 0.
  sound->SetVolume(static_cast<int32_t>(scale * 100.0) - 100);
  if (sound->Data != 0) {
    sound->Play(nullptr);
  }
}

std::string YGChatbox::ChatPayload(int32_t player, const char* name, const char* text) {
  const char* safeName = name != nullptr ? name : "";
  const char* safeText = text != nullptr ? text : "";
  // The first snprintf, with no buffer, only measures the length. A negative result means
  // formatting failed, and a single NUL is returned instead.
  const int size = std::snprintf(nullptr, 0, "S %1d [%s] %s", player, safeName, safeText);
  if (size < 0) {
    return std::string(1, '\0');
  }
  // The extra byte keeps the terminating NUL inside the payload, and Create below is given
  // payload.size() including it.
  std::string payload(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(payload.data(), payload.size(), "S %1d [%s] %s", player, safeName, safeText);
  return payload;
}

void YGChatbox::SendLine(const char* text) {
  const int32_t player = LoadedLocalPlayer();
  const char* name = MenuLevel != nullptr ? MenuLevel->PlayerName : "";
  const std::string payload = ChatPayload(player, name, text);
  COrderPackage own;
  own.Create(0, payload.data(), static_cast<int32_t>(payload.size()));
  // A copy of the package is sent; the local one is destroyed right after.
  SendOrder(CopyOrderPackage(&own));
  own.Destroy();
}
