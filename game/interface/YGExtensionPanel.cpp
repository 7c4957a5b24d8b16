#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGTutorial.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "framework/LumoEngine.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/interface/TipLocations.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGChatboxEdit.h"
#include "game/interface/YGMiniMap.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/interface/YGPanelBack.h"
#include "game/interface/YGTimer.h"
#include "game/menus/YGMenuLevel.h"

YGExtensionPanel* ExtensionPanel = nullptr;

namespace {


bool ExtensionPanelIsSinglePlayer() { return Game != nullptr && Game->SinglePlayer; }

// The single-player level being played (0 the training level).
int32_t CurrentLevelNumber() { return MenuLevel != nullptr ? MenuLevel->GameMode : 0; }

// Whether the running level has the picture: a tip page without one is an
// empty canvas.
bool LevelHasPicture(const std::string& name) {
  LumoLevel* level = Engine != nullptr ? Engine->Level : nullptr;
  LumoGraphicList* graphics = level != nullptr ? level->GraphicList.get() : nullptr;
  const LumoGraphicNode* picture = graphics != nullptr ? graphics->FindGraphic(name.c_str()) : nullptr;
  return picture != nullptr && picture->Data != 0;
}

}  // namespace

YGExtensionPanel::YGExtensionPanel(LumoList* parent, LumoFontNode* lcdFont) {
  if (lcdFont != nullptr && AddReference(lcdFont) != nullptr) {
    LcdFont = lcdFont;
  }
  SetOpenPlacement(440, -116, 330, 116);
  SetClosedPlacement(440, -15, 15, 330);
  Opened = true;
  TipRing.fill(kEmptySlot);
  if (parent != nullptr) {
    parent->Append(this);
  }
}

YGExtensionPanel::~YGExtensionPanel() {
  if (ExtensionPanel == this) {
    ExtensionPanel = nullptr;
  }
}

void YGExtensionPanel::OnAbortReferenceTo(LumoObject* other) {
  if (other == Chatbox) {
    Chatbox = nullptr;
  }
  if (other == LcdFont) {
    LcdFont = nullptr;
  }
  YGPanel::OnAbortReferenceTo(other);
}

void YGExtensionPanel::OnPopulate() {
  YGPanel::OnPopulate();
  struct tBackPart {
    const char* name;
    int32_t left;
  };
  for (const tBackPart& part : {tBackPart{"IFBL", 0}, tBackPart{"IBXM", 55}, tBackPart{"IBXR", 136}}) {
    auto* back = new YGPanelBack(this, part.name);
    Append(back);
    back->Populate();
    back->SetPosition(part.left, 0);
    if (back->SequenceNode != nullptr && back->SequenceNode->Graphic() != nullptr) {
      back->SequenceNode->Graphic()->DisableAlpha();
    }
  }
  // The chat box is a cell of its own, over the panel in the level.
  if (parent != nullptr) {
    auto* chatbox = new YGChatbox;
    parent->InsertAfter(this, chatbox);
    chatbox->SetViewport(Left + 7, Top + 15, 132, 96);
    chatbox->Populate();
    if (AddReference(chatbox) != nullptr) {
      Chatbox = chatbox;
    }
  }
  const auto makeDisplay = [this](int32_t top) {
    auto* display = new LumoPage;
    Append(display);
    display->Define(140, top, 50, 18, sRGB{0, 0, 0}, LcdFont, true);
    return display;
  };
  FirstDisplay = makeDisplay(kFirstDisplayTop);
  SecondDisplay = makeDisplay(kSecondDisplayTop);
  Timer = new YGTimer;
  Append(Timer);
  // Four pixels lower than a panel without names would have it: the name
  // over the timer keeps clear of the name under the second display.
  Timer->Define(140, kTimerTop, 50, 18, sRGB{255, 0, 255}, LcdFont, true);
  if (Timer->Graphic != nullptr) {
    Timer->Graphic->SetSourceKey(sRGB{255, 0, 255});
  }
  TipRead = 0;
  TipWrite = 0;
  TipRing.fill(kEmptySlot);
}

void YGExtensionPanel::Open() {
  YGPanel::Open();
  if (Chatbox != nullptr) {
    Chatbox->ForceAnimation();
  }
  IsOpen = true;
}

void YGExtensionPanel::Close() {
  YGPanel::Close();
  if (Chatbox != nullptr) {
    Chatbox->PreventAnimation();
  }
  IsOpen = false;
}

void YGExtensionPanel::AddChatLine(const char* text, int32_t sender) {
  Open();
  if (Chatbox != nullptr) {
    Chatbox->AddLine(text, sender == LoadedLocalPlayer(), false);
  }
}

bool YGExtensionPanel::ChatInputOpen() const {
  return Chatbox != nullptr && Chatbox->Edit != nullptr && Chatbox->Edit->Focused && Chatbox->Edit->Input;
}

void YGExtensionPanel::OpenChatInput() {
  // A closed panel hides its chat box, and a hidden line takes no typing.
  if (!Opened) {
    Open();
  }
  if (Chatbox != nullptr) {
    Chatbox->OpenInput();
  }
}

std::string YGExtensionPanel::FormatCounter(int32_t value) {
  char text[32] = "";
  if (value <= 9999) {
    std::snprintf(text, sizeof text, "%04d", value);
  } else if (value > 999999) {
    std::snprintf(text, sizeof text, "%03dM", value / 1000000);
  } else {
    std::snprintf(text, sizeof text, "%03dK", value / 1000);
  }
  return text;
}

void YGExtensionPanel::WriteCounter(LumoPage* display, std::string& shown, int32_t value) {
  if (display == nullptr) {
    return;
  }
  shown = FormatCounter(value);
  display->ClearPage();
  display->SetCaretX(display->LeftMargin + 2);
  display->SetCaretY(4);
  display->WriteFormatted("%s", shown.c_str());
}

void YGExtensionPanel::ShowFrags(int32_t value) { WriteCounter(FirstDisplay, FirstDisplayText, value); }

void YGExtensionPanel::ShowSecondCounter(int32_t value) {
  WriteCounter(SecondDisplay, SecondDisplayText, value);
}

void YGExtensionPanel::SetTimerFrames(int32_t frames) {
  if (Timer != nullptr) {
    Timer->SetFrames(frames);
  }
}

void YGExtensionPanel::ShowTimer() {
  if (Timer != nullptr) {
    Timer->ShowClock();
  }
}

void YGExtensionPanel::QueueTip(int32_t tip) {
  // The training script speaks alone while it runs. Its level's tips (what
  // wins it first) are released during the lessons, and a player who leaves
  // them must still be told the goal: they wait for the script's end.
  if (Tutorial != nullptr && Tutorial->IsRunning()) {
    if (HeldTips.size() < static_cast<size_t>(kTipRingSize)) {
      HeldTips.push_back(tip);
    }
    return;
  }
  // The tips that waited came first.
  QueueHeldTips();
  WriteTip(tip);
}

void YGExtensionPanel::QueueHeldTips() {
  const std::vector<int32_t> held = std::move(HeldTips);
  HeldTips.clear();
  for (const int32_t tip : held) {
    WriteTip(tip);
  }
}

void YGExtensionPanel::WriteTip(int32_t tip) {
  TipRing[static_cast<size_t>(TipWrite)] = tip;
  TipWrite = (TipWrite + 1) % kTipRingSize;
  if (TipCountdown < 0) {
    TipCountdown = 0;
  }
}

std::string YGExtensionPanel::TipKey(int32_t level, int32_t tip) { return TipPictureKey(level, tip); }

void YGExtensionPanel::ShowTip(int32_t tip) {
  if (!Opened) {
    WasClosedForTip = true;
  }
  Open();
  const int32_t level = CurrentLevelNumber();
  const std::string key = TipKey(level, tip);
  const tTipPoints points = GetTipPoints(level, tip);
  if (Chatbox != nullptr) {
    Chatbox->AddTipLine(key.c_str(), key.c_str(), points.HasSecond());
  }
  TipCountdown = kTipFrames;
  CurrentTip = tip;
  HasCurrentTip = true;
  GoalShown = tip == kGoalTip;
  if (MiniMapPanel != nullptr) {
    MiniMapPanel->ShowMarkers(points.FirstX, points.FirstY, points.SecondX, points.SecondY);
  }
  TipRing[static_cast<size_t>(TipRead)] = kEmptySlot;
  TipRead = (TipRead + 1) % kTipRingSize;
}

void YGExtensionPanel::UpdateTips() {
  if (Timer != nullptr) {
    Timer->Tick();
  }
  if (!ExtensionPanelIsSinglePlayer()) {
    return;
  }
  if (Tutorial == nullptr || !Tutorial->IsRunning()) {
    QueueHeldTips();
  }
  if (TipCountdown != 0) {
    --TipCountdown;
  } else {
    if (MiniMapPanel != nullptr) {
      MiniMapPanel->HideMarkers();
    }
    const int32_t tip = TipRing[static_cast<size_t>(TipRead)];
    if (tip != kEmptySlot) {
      ShowTip(tip);
      return;
    }
    WasClosedForTip = false;
    TipCountdown = -1;
    if (RestoreOpen) {
      Open();
    } else {
      Close();
    }
  }
  if (TipCountdown < -1) {
    TipCountdown = -1;
    RestoreOpen = IsOpen;
  }
  if (TipCountdown == -1) {
    RestOnGoal();
  }
}

void YGExtensionPanel::RestOnGoal() {
  // While the training script runs, its lessons are what the player
  // follows; the goal comes with the level's tips once it has ended.
  if (GoalShown || Chatbox == nullptr || (Tutorial != nullptr && Tutorial->IsRunning())) {
    return;
  }
  // A shut panel that has shown no tip yet hides nothing: the goal comes
  // with its voice, or once the player opens the panel.
  if (!Opened && !HasCurrentTip) {
    return;
  }
  GoalShown = true;
  const int32_t level = CurrentLevelNumber();
  const std::string key = TipKey(level, kGoalTip);
  if (!LevelHasPicture(key)) {
    return;
  }
  // Silent: its voice belongs to the tip itself, heard as it came.
  Chatbox->AddTipLine(key.c_str(), nullptr, GetTipPoints(level, kGoalTip).HasSecond());
  CurrentTip = kGoalTip;
  HasCurrentTip = true;
}

void YGExtensionPanel::ScrollToTip(bool second) {
  if (!HasCurrentTip || MiniMap == nullptr || !(MiniMap->Scale > 0.0)) {
    return;
  }
  const tTipPoints points = GetTipPoints(CurrentLevelNumber(), CurrentTip);
  const int32_t x = second ? points.SecondX : points.FirstX;
  const int32_t y = second ? points.SecondY : points.FirstY;
  auto* level = dynamic_cast<YGYobbozerzLevel*>(GameLevel);
  if (x == -1 || y == -1 || level == nullptr) {
    return;
  }
  const double scale = MiniMap->Scale;
  level->ScrollTo(static_cast<int32_t>(std::trunc(x * 20 / scale)),
                      static_cast<int32_t>(std::trunc(y * 10 / scale)));
}
