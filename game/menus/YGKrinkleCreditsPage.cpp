/*
 * Runs a staff credits page. MemberAt maps a click onto one of sixteen fixed hot spots,
 * SelectMember moves a card window beside that face, and each animation frame TypeLine prints the
 * card's next non-empty line, with captions in one font and entries in another. Showing the page
 * builds the window and both fonts, and hiding it releases them, so these exist only between a
 * show and the next hide. Member, Card, LineState, SkippedHeight and Done carry the typing
 * progress from frame to frame.
 */
#include "game/menus/YGKrinkleCreditsPage.h"

#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoFontList.h"
#include "framework/LumoFontNode.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/Input.h"

namespace {

// The card entry of each line state (-1 for a caption).
constexpr int32_t kEntryOfLine[YGKrinkleCreditsPage::kLastLineState + 1] = {
    -1, 0, -1, 1, -1, 2, -1, 3, 4, 5, -1, 6, 7, 8, 9, 10, -1, 11, -1, 12, 13, -1, 14, 15, 16};

// Each state that returns a caption here holds -1 in kEntryOfLine, and every other state holds an
// entry index, so TypeLine never indexes a card with -1.
const char* CaptionOfLine(int32_t state) {
  switch (state) {
    case 0:
      return "NAME";
    case 2:
      return "AKA";
    case 4:
      return "WANNABE";
    case 6:
      return "SPECIALITY";
    case 10:
      return "QUOTES";
    case 16:
      return "FAVORITE GAME";
    case 18:
      return "FAVORITE FOOD";
    case 21:
      return "PICK UP LINE";
    default:
      return nullptr;
  }
}

// The test is strict at both ends: with low 73 and high 123, values 74..122 pass, while 73 and 123
// fail.
bool Between(int32_t value, int32_t low, int32_t high) { return value > low && value < high; }

}  // namespace

// The staff of the studio as the front end shows them. The fonts hold
// capitals, digits and signs only.
const YGKrinkleCreditsPage::tMember YGKrinkleCreditsPage::kMembers[kMemberCount] = {
    {23, 89, {{"ODA VRENKEL", "THE ANVIL", "LIGHTHOUSE KEEPER", "LEAD CODE", "LATE NIGHTS", "", "IT COMPILED",
               "ON MY MACHINE", "", "", "", "TILE TOSS", "COLD SOUP", "", "ARE YOU A BUG?", "BECAUSE I", "CANNOT LEAVE"}}},
    {72, 87, {{"PIM STAROLA", "", "BALLOON PILOT", "ART", "PIXELS", "", "MORE RED", "", "", "", "", "DOT DASH",
               "PANCAKES", "WITH JAM", "NICE SHADING", "", ""}}},
    {124, 86, {{"RUNA TELLEK", "RUNE", "DEEP SEA DIVER", "SOUND", "BOOMS", "CROWDS", "TURN IT UP", "LOUDER", "",
                "", "", "ECHO HALL", "FISH PIE", "", "HEAR THAT?", "", ""}}},
    {178, 91, {{"BARTO QUELL", "Q", "", "LEVELS", "", "", "ONE MORE RIOT", "", "", "", "", "BLOCK DROP", "STEW", "",
                "", "", ""}}},
    {244, 92, {{"ILSE MARAPONT", "BOSS", "ASTRONAUT", "PRODUCING", "SCHEDULES", "", "SHIP IT", "", "", "", "",
                "CARD TOWER", "SALAD", "", "", "", ""}}},
    {307, 93, {{"TOMMO HADRIK", "TOM-TOM", "DRUMMER", "TOOLS", "EXPORTERS", "", "WORKS FOR ME", "", "", "", "",
                "TRAIN SET", "CHIPS", "", "", "", ""}}},
    {365, 83, {{"NELL FOSSABY", "", "", "TESTING", "CRASHES", "", "FOUND ANOTHER", "", "", "", "", "MAZE RUN",
                "RICE", "", "", "", ""}}},
    {429, 94, {{"GUNDO PERRIK", "GUN", "CHEF", "NETWORK", "PACKETS", "", "PING?", "PONG!", "", "", "", "SNAKE",
                "NOODLES", "", "", "", ""}}},
    {483, 93, {{"MIRA OSKENDAL", "MIMI", "", "ANIMATION", "", "", "FRAME BY FRAME", "", "", "", "", "FLIP BOOK",
                "WAFFLES", "", "", "", ""}}},
    {39, 171, {{"LOTTE BRAMWIK", "LOT", "PIRATE", "MODELS", "", "", "ONE MORE POLYGON", "", "", "", "",
                "SHIP WARS", "FRIES", "", "", "", ""}}},
    {95, 180, {{"WIM ZANDERHOF", "", "", "AI", "CHEATING BOTS", "", "IT IS THINKING", "", "", "", "", "CHESS",
                "SOUP", "", "", "", ""}}},
    {178, 163, {{"KEES DROMMEL", "DROM", "", "MUSIC", "", "", "", "", "", "", "", "", "", "", "", "", ""}}},
    {249, 158, {{"FENNA ROSKAMP", "FEN", "", "MOVIES", "", "", "ROLL IT", "", "", "", "", "", "", "", "", "", ""}}},
    {326, 156, {{"JORIK VAST", "", "", "SCRIPT", "", "", "", "", "", "", "", "", "", "", "", "", ""}}},
    {402, 159, {{"SANNE TWELLO", "TWEL", "", "PRODUCTION", "", "", "", "", "", "", "", "", "", "", "", "", ""}}},
    {465, 166, {{"DIRK PALMENO", "PALM", "", "SUPPORT", "", "", "", "", "", "", "", "", "", "", "", "", ""}}},
};

const char* YGKrinkleCreditsPage::GetClassName() const { return "YGKrinkleCreditsPage"; }

// Scans in table order and returns the first member whose hot spot holds the point. For example,
// member 0 at corner (23, 89) with a zero offset is hit for x 74..122 and y 110..168.
int32_t YGKrinkleCreditsPage::MemberAt(int32_t x, int32_t y, int32_t offsetLeft, int32_t offsetTop) {
  for (int32_t index = 0; index < kMemberCount; ++index) {
    const int32_t left = kMembers[index].Left + offsetLeft;
    const int32_t top = kMembers[index].Top + offsetTop;
    if (Between(x, left + kHitLeft, left + kHitRight) && Between(y, top + kHitTop, top + kHitBottom)) {
      return index;
    }
  }
  return -1;
}

// The window and the fonts are made each time the page starts showing and freed again when it
// stops.
void YGKrinkleCreditsPage::OnForceAnimation() {
  LumoPage::OnForceAnimation();
  Build();
}

void YGKrinkleCreditsPage::OnPreventAnimation() {
  LumoPage::OnPreventAnimation();
  Release();
}

void YGKrinkleCreditsPage::Build() {
  // An existing window means the page is already built, so a second show adds no second window and
  // no extra references.
  if (Engine == nullptr || Window != nullptr) {
    return;
  }
  if (Engine->FontList) {
    CaptionFont = Engine->FontList->ConfigureFont("IGFF7ZO", -1, -1, -1, -1);
    TextFont = Engine->FontList->ConfigureFont("IGFF7ZW", -1, -1, -1, -1);
    for (LumoFontNode* font : {CaptionFont, TextFont}) {
      if (font != nullptr) {
        font->LoadFontCharacters(kFirstCharacter, kLastCharacter);
        AddReference(font);
      }
    }
  }
  if (LumoCell* cell = Cell()) {
    Window = new LumoPage;
    cell->Append(Window);
    Window->DefineWithGraphic(Left, Top, "mnCrWind", nullptr, true);
    // Clicks on the card reach the faces below it.
    Window->SetInput(false);
    // The window stays hidden until a member is picked.
    Window->PreventAnimation();
    AddReference(Window);
  }
  Member = -1;
  Card = nullptr;
  Done = true;
}

void YGKrinkleCreditsPage::Release() {
  if (Window != nullptr) {
    Window->PreventAnimation();
  }
  // The fields are cleared before any object is disposed, so none of them still names an object
  // that is being freed.
  LumoObject* owned[3] = {Window, CaptionFont, TextFont};
  Window = nullptr;
  CaptionFont = nullptr;
  TextFont = nullptr;
  for (LumoObject* object : owned) {
    if (object == nullptr) {
      continue;
    }
    RemoveReference(object);
    if (Engine != nullptr) {
      Engine->DisposeObject(static_cast<LumoNode*>(object));
    }
  }
  Member = -1;
  Card = nullptr;
  Done = true;
}

// Nulls whichever field names the object whose reference is aborted, so later code finds null
// there.
void YGKrinkleCreditsPage::OnAbortReferenceTo(LumoObject* other) {
  if (other == Window) {
    Window = nullptr;
  }
  if (other == CaptionFont) {
    CaptionFont = nullptr;
  }
  if (other == TextFont) {
    TextFont = nullptr;
  }
  LumoPage::OnAbortReferenceTo(other);
}

bool YGKrinkleCreditsPage::DoMouseDown(tInputEvent* event) {
  if (event != nullptr && MenuLevel != nullptr) {
    // The hot spots are shifted by the menu layout offset. A miss gives -1, which hides the card.
    SelectMember(MemberAt(event->X, event->Y, MenuLevel->Layout.Left, MenuLevel->Layout.Top));
  }
  // Every mouse down is taken, hit or miss.
  return true;
}

bool YGKrinkleCreditsPage::DoKeyDown(tInputEvent*) {
  // While the page is not animating, the key is left for other widgets.
  if (!Animating) {
    return false;
  }
  if (MenuLevel != nullptr) {
    MenuLevel->CloseCreditsPage();
  }
  return true;
}

void YGKrinkleCreditsPage::SelectMember(int32_t member) {
  // Any out-of-range value, including -1 from a miss, hides the window and stops typing.
  if (member < 0 || member >= kMemberCount) {
    if (Window != nullptr) {
      Window->PreventAnimation();
    }
    Member = -1;
    Card = nullptr;
    Done = true;
    return;
  }
  // Picking the shown member again keeps the card as typed instead of restarting it.
  if (member == Member) {
    return;
  }
  Member = member;
  Card = &kMembers[member].Card;
  LineState = 0;
  SkippedHeight = 0;
  Done = false;
  if (Window != nullptr && MenuLevel != nullptr) {
    // The window sits at the member's hot-spot corner plus the layout offset, one pixel lower, and
    // is cleared of the previous card.
    Window->SetPosition(kMembers[member].Left + MenuLevel->Layout.Left, kMembers[member].Top + MenuLevel->Layout.Top + 1);
    Window->ForceAnimation();
    Window->ClearPage();
  }
}

void YGKrinkleCreditsPage::DoAnimateFrame() {
  LumoPage::DoAnimateFrame();
  if (!Done) {
    TypeLine();
  }
}

// Each pass takes the current state's text and advances LineState. An empty entry only grows
// SkippedHeight and loops on, so one call prints at most one line. If only empty entries remain,
// the loop ends with Done set and nothing printed.
void YGKrinkleCreditsPage::TypeLine() {
  while (!Done && Card != nullptr) {
    const int32_t state = LineState;
    const char* caption = CaptionOfLine(state);
    const char* text = caption != nullptr ? caption : Card->Entries[kEntryOfLine[state]];
    // Done is set before the last line prints, so state 24 is still typed, and the next frame
    // stops.
    if (state >= kLastLineState) {
      Done = true;
    } else {
      ++LineState;
    }
    if (text == nullptr || text[0] == '\0') {
      SkippedHeight += kLineHeight;
      continue;
    }
    LumoFontNode* font = caption != nullptr ? CaptionFont : TextFont;
    if (Window != nullptr && font != nullptr) {
      Window->SetFont(font);
      // Lines are centred on x 74, so a text 60 wide starts at 44.
      Window->SetCaretX(kLineCentre - font->TextWidth(text, true) / 2);
      // For a card with an empty nickname, AKA (state 2) prints at y 115 and state 3 is skipped
      // (SkippedHeight 10). WANNABE (state 4) then prints at 40 + 95 - 10 = 125, directly below.
      // Entry text sits 2 pixels higher than captions.
      Window->SetCaretY(state * kLineHeight + kFirstLineTop - SkippedHeight - (caption != nullptr ? 0 : kTextFontRaise));
      Window->PrintText(text);
    }
    return;
  }
}
