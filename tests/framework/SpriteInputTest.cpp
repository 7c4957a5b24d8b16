/*
 * Exercises sprite input on a running level built through the fixture: which sprite a press
 * reaches, how hit testing treats key colours and the viewport, drag and drop through a temporary
 * drag cell, drop targets, cleanup when objects die mid-drag, exceptions from hooks, and on-screen
 * overlap. InputSprite records what reaches its hooks, and its throwing field makes a chosen hook
 * throw. Each test calls StartWithLevel, adds cells and sprites, starts the cells' animation and
 * runs a Pulse before any input. Positions are given in cell coordinates and checked on the screen
 * after cell placement and scrolling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoLevel.h"

namespace framework_testing {
namespace {

// Two distinct colours, so a presented pixel shows which sprite drew it.
constexpr sRGB kSpriteInputRed{0, 0, 255};
constexpr sRGB kSpriteInputBlue{255, 0, 0};

// A sprite that records what reaches it and throws from a hook when told.
class InputSprite : public LumoSprite {
 public:
  const char* GetClassName() const override { return "InputSprite"; }
  // MouseOver is recorded before the throw check, so a press whose hook throws still leaves its
  // entry; otherwise the base class gives the answer.
  bool DoMouseDown(tInputEvent* event) override {
    presses.push_back(MouseOver);
    if (throwing == "DoMouseDown") {
      throw std::runtime_error("press");
    }
    return LumoSprite::DoMouseDown(event);
  }
  void DoStartMotion() override {
    if (throwing == "DoStartMotion") {
      throw std::runtime_error("motion");
    }
  }
  bool CanDrag(int32_t x, int32_t y) override {
    if (throwing == "CanDrag") {
      throw std::runtime_error("drag");
    }
    return LumoSprite::CanDrag(x, y);
  }
  // Counts only OnDrag calls, which separates Drag (one call) from DragTo (none).
  void OnDrag() override { ++drags; }
  // Both catch hooks push the same sprite, so one drop that runs both hooks shows the dropped
  // sprite twice in caught.
  void DoCatch(LumoSprite* dropped) override { caught.push_back(dropped); }
  void OnCatch(LumoSprite* dropped) override { caught.push_back(dropped); }
  std::vector<bool> presses;  // MouseOver at each press
  std::vector<LumoSprite*> caught;
  // Holds a hook name; only "DoMouseDown", "DoStartMotion" and "CanDrag" match a check below, and
  // any other value makes no hook throw.
  std::string throwing;
  int drags = 0;
};

class SpriteInputTest : public SpriteFixture {
 protected:
  // Input on and a default result of true make the sprite claim every event it receives, so a
  // press stops at the first such sprite found.
  InputSprite* AddInputSprite(LumoCell& cell, int32_t x, int32_t y, LumoGraphicNode* graphic) {
    auto* sprite = AddSprite<InputSprite>(cell, x, y, graphic);
    sprite->SetInput(true);
    sprite->SetDefaultInputResult(true);
    return sprite;
  }
};

// below covers cell points 10..29 and above covers 15..34, so (20, 20) lies on both and the
// drawing order alone decides.
TEST_F(SpriteInputTest, ThePressGoesToTheSpriteDrawnLastThatTakesInput) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 400, 300);
  InputSprite* below = AddInputSprite(*cell, 10, 10, MadeGraphic(20, 20, kSpriteInputRed));
  InputSprite* above = AddInputSprite(*cell, 15, 15, MadeGraphic(20, 20, kSpriteInputBlue));
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  Press(20, 20);
  EXPECT_EQ(above->presses.size(), 1u);
  EXPECT_TRUE(below->presses.empty());

  // A Pulse follows before the next press, so the new order has been drawn once.
  above->MoveToFront();  // drawn first from now on
  ASSERT_TRUE(Pulse());
  Press(20, 20);
  EXPECT_EQ(below->presses.size(), 1u);
  EXPECT_EQ(above->presses.size(), 1u);

  // Input off: the press falls to the sprite below.
  below->SetInput(false);
  // The press at (20, 20) reaches above again, its count going from 1 to 2, while below stays at
  // 1.
  Press(20, 20);
  EXPECT_EQ(above->presses.size(), 2u);
  EXPECT_EQ(below->presses.size(), 1u);

  // A sprite of a cell that does not animate lets it fall too.
  LumoCell* top = AddCell(0, 0, 400, 300);
  // The 50 x 50 graphic at (0, 0) covers (20, 20) and lies over both sprites of the first cell.
  InputSprite* covering = AddInputSprite(*top, 0, 0, MadeGraphic(50, 50, kSpriteInputRed));
  top->StartAnimation();
  ASSERT_TRUE(Pulse());
  Press(20, 20);
  EXPECT_EQ(covering->presses.size(), 1u);
  // Paused, top keeps its sprite, but the press passes through to above, whose count goes from 2
  // to 3.
  top->PauseAnimation();
  Press(20, 20);
  EXPECT_EQ(covering->presses.size(), 1u);
  EXPECT_EQ(above->presses.size(), 3u);
}

// The whole graphic is red and red is its key, so every pixel is key-coloured; the press still
// reaches DoMouseDown, but MouseOver is false there.
TEST_F(SpriteInputTest, APressOnAKeyColouredPixelReachesTheHooksWithMouseOverFalse) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 400, 300);
  LumoGraphicNode* graphic = MadeGraphic(20, 20, kSpriteInputRed);
  graphic->SetSourceKey(kSpriteInputRed);
  InputSprite* keyed = AddInputSprite(*cell, 10, 10, graphic);
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  Press(20, 20);
  EXPECT_EQ(keyed->presses, (std::vector<bool>{false}));
}

// Each of the 13 event methods is called through a member pointer, and each must return whatever
// the default result was set to.
TEST_F(SpriteInputTest, DefaultInputResultAnswersEveryEvent) {
  using Event = bool (LumoSprite::*)(tInputEvent*);
  const Event events[] = {&LumoSprite::KeyDown,   &LumoSprite::KeyUp,      &LumoSprite::KeyPress,
                          &LumoSprite::MouseClick, &LumoSprite::MouseDoubleClick, &LumoSprite::MouseDown,
                          &LumoSprite::MouseUp,   &LumoSprite::MouseMove,  &LumoSprite::MouseEnter,
                          &LumoSprite::MouseLeave, &LumoSprite::JoyDown,   &LumoSprite::JoyUp,
                          &LumoSprite::JoyMove};
  // The sprite belongs to no cell, so the answers come from the default result alone.
  std::unique_ptr<LumoSprite, tObjectDestroyer> sprite(new LumoSprite);
  tInputEvent event;
  for (const Event e : events) {
    sprite->SetDefaultInputResult(false);
    EXPECT_FALSE((sprite.get()->*e)(&event));
    sprite->SetDefaultInputResult(true);
    EXPECT_TRUE((sprite.get()->*e)(&event));
  }
}

// The cell sits at (10, 10), but cases use cell points, so the frame covers cell points 5..8 on
// both axes.
TEST_F(SpriteInputTest, HitTestCases) {
  struct Case {
    const char* name;
    bool transparencyCheck;
    uint32_t keyMode;  // 0 none, 1 the red key, 2 the range black to red
    int32_t x, y;      // cell point
    bool hit;
  };
  // The sprite's frame is 4 x 4 at (5, 5) of a cell whose viewport is 50 x 50:
  // red, with a blue pixel at its (1, 1).
  const Case cases[] = {
      {"no key: a point on the picture", true, 0, 6, 6, true},
      {"no key: any point of the viewport", true, 0, 40, 40, true},
      {"no key: outside the viewport", true, 0, 50, 10, false},
      {"key: a key-coloured pixel", true, 1, 5, 5, false},
      {"key: another pixel", true, 1, 6, 6, true},
      {"key: outside the graphic", true, 1, 20, 20, false},
      {"range: a pixel inside the range", true, 2, 7, 7, false},
      {"no check: on the picture", false, 1, 5, 5, true},
      {"no check: beside the picture", false, 0, 9, 5, false},
  };
  StartWithLevel();
  LumoCell* cell = AddCell(10, 10, 50, 50);
  LumoGraphicNode* graphic = MadeGraphic(4, 4, kSpriteInputRed);
  // Graphic pixel (1, 1) is cell point (6, 6), the one non-key pixel tested in the "another pixel"
  // case.
  graphic->SetPixel(1, 1, ConvertRGB(kSpriteInputBlue));
  // A plain sprite with no input set: HitTest is called directly and no input is routed to it.
  LumoSprite* sprite = AddSprite(*cell, 5, 5, graphic);
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sprite->SetTransparencyCheck(c.transparencyCheck);
    if (c.keyMode == 0) {
      graphic->ClearSourceKey();
    } else if (c.keyMode == 1) {
      graphic->SetSourceKey(kSpriteInputRed);
    } else {
      graphic->SetSourceKeyRange(sRGB{0, 0, 0}, kSpriteInputRed);
    }
    // Each case changes the check and key and then calls HitTest again, so the cases depend on no
    // order; HitTest also stores its answer in MouseOver, as the next line checks.
    EXPECT_EQ(sprite->HitTest(c.x, c.y), c.hit);
    EXPECT_EQ(sprite->MouseOver, c.hit);
  }
}

// ---- Drag and drop ----

TEST_F(SpriteInputTest, ADraggedSpriteFollowsTheCursorAndAnAbortedDropRestoresIt) {
  StartWithLevel();
  LumoCell* cell = AddCell(100, 100, 200, 200);
  // A scrolled cell: screen = cell position + sprite position - offset, so dragged at (40, 30)
  // shows at (100 + 40 - 20, 100 + 30 - 10) = (120, 120) and part at (130, 120).
  cell->SetVirtualSize(400, 400);
  cell->SetOffsetXY(20, 10);
  LumoSprite* first = AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  InputSprite* dragged = AddInputSprite(*cell, 40, 30, MadeGraphic(6, 6, kSpriteInputRed));
  LumoSprite* last = AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  // An attached sprite comes along, kept at its place on the screen once.
  LumoSprite* part = AddSprite(*cell, 50, 30, MadeGraphic(2, 2, kSpriteInputBlue));
  ASSERT_NE(dragged->Body->AttachSprite(part), nullptr);
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  // The level's item count before the drag, to show after the next frame that the drag cell is
  // removed.
  const int32_t items = level->Count;

  // Its corner on the screen is (120, 120); it is taken 2 pixels inside.
  MouseTo(122, 122);
  // Drag takes the grab point in screen coordinates and calls OnDrag once.
  dragged->Drag(122, 122);
  ASSERT_TRUE(dragged->Dragging);
  EXPECT_EQ(dragged->drags, 1);
  LumoCell* dragCell = dragged->Cell();
  ASSERT_NE(dragCell, cell);
  // The drag cell is the level's last item and covers 800 x 600 from (0, 0), so in it screen and
  // cell coordinates agree.
  EXPECT_EQ(level->last, dragCell);
  EXPECT_EQ((std::vector<int32_t>{dragCell->Left, dragCell->Top, dragCell->Width, dragCell->Height}),
            (std::vector<int32_t>{0, 0, 800, 600}));
  EXPECT_EQ(part->Cell(), dragCell);
  EXPECT_EQ((std::vector<int32_t>{dragged->Left, dragged->Top, part->Left, part->Top}),
            (std::vector<int32_t>{120, 120, 130, 120}));
  const uint32_t red = ConvertRGB(kSpriteInputRed);
  // Grabbed 2 pixels inside, the 6 x 6 sprite spans x - 2 to x + 3 of the cursor, so those two
  // corners are red and x - 3 is not.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{300, 200}, {500, 400}}) {
    MouseTo(x, y);
    ASSERT_TRUE(Pulse());
    EXPECT_EQ(Presented(x - 2, y - 2), red);
    EXPECT_EQ(Presented(x + 3, y + 3), red);
    EXPECT_NE(Presented(x - 3, y - 2), red);
  }

  // No drop target was set, so the drop is aborted and the sprite returns to its saved cell
  // between first and last.
  dragged->Drop();
  EXPECT_FALSE(dragged->Dragging);
  EXPECT_EQ(dragged->Cell(), cell);
  EXPECT_EQ(dragged->previous, first);
  EXPECT_EQ(dragged->next, part);  // its part follows it directly
  EXPECT_EQ(part->next, last);
  EXPECT_EQ(dragged->Left, 40);
  EXPECT_EQ(dragged->Top, 30);
  EXPECT_EQ(part->Cell(), cell);
  EXPECT_EQ(part->Left, 50);
  EXPECT_EQ(part->Top, 30);
  // Drop clears SavedCell, so no reference to the old cell is left behind.
  EXPECT_EQ(dragged->SavedCell, nullptr);
  // The drag cell is gone after the frame.
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(level->Count, items);
  EXPECT_EQ(Presented(120, 120), red);
}

TEST_F(SpriteInputTest, AnAbortedDropPutsASpriteFollowedByItsPartsBackAtItsPlace) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 200, 200);
  LumoSprite* first = AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  InputSprite* dragged = AddInputSprite(*cell, 40, 30, MadeGraphic(6, 6, kSpriteInputRed));
  // Its part directly after it, and that part's own part after that, as
  // the drawing order keeps attached sprites.
  LumoSprite* part = AddSprite(*cell, 50, 30, MadeGraphic(2, 2, kSpriteInputBlue));
  // partOfPart is attached to part, two levels down from the sprite that is dragged.
  LumoSprite* partOfPart = AddSprite(*cell, 60, 30, MadeGraphic(2, 2, kSpriteInputBlue));
  LumoSprite* last = AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  ASSERT_NE(dragged->Body->AttachSprite(part), nullptr);
  ASSERT_NE(part->Body->AttachSprite(partOfPart), nullptr);
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());

  MouseTo(42, 32);
  dragged->Drag(42, 32);
  // Attachment is followed transitively, so the part's own part moves into the drag cell as well.
  ASSERT_EQ(partOfPart->Cell(), dragged->Cell());
  MouseTo(150, 100);
  ASSERT_TRUE(Pulse());
  dragged->Drop();
  // The cell's whole chain is checked, so no part ends up after last or out of order.
  const std::vector<LumoNode*> order{first, dragged, part, partOfPart, last};
  EXPECT_EQ(cell->first, first);
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_EQ(order[i - 1]->next, order[i]) << "after item " << i - 1;
  }
  EXPECT_EQ((std::vector<int32_t>{dragged->Left, part->Left, partOfPart->Left}), (std::vector<int32_t>{40, 50, 60}));
  ASSERT_TRUE(Pulse());
}

// Grabbed at its corner, the sprite's corner follows the cursor to screen (360, 60), which is (60,
// 60) in to, the cell at (300, 0).
TEST_F(SpriteInputTest, ADropOntoATargetLandsInItsCellAndTheTargetCatchesOnce) {
  StartWithLevel();
  LumoCell* from = AddCell(0, 0, 200, 200);
  LumoCell* to = AddCell(300, 0, 200, 200);
  InputSprite* dragged = AddInputSprite(*from, 10, 10, MadeGraphic(6, 6, kSpriteInputRed));
  InputSprite* target = AddInputSprite(*to, 50, 50, MadeGraphic(20, 20, kSpriteInputBlue));
  from->StartAnimation();
  to->StartAnimation();
  ASSERT_TRUE(Pulse());
  MouseTo(10, 10);
  dragged->Drag(10, 10);
  MouseTo(360, 60);
  ASSERT_TRUE(Pulse());
  dragged->SetDropTarget(target);
  dragged->Drop();
  EXPECT_EQ(dragged->Cell(), to);
  EXPECT_EQ(dragged->Left, 60);
  EXPECT_EQ(dragged->Top, 60);
  // DoCatch and OnCatch each record the sprite once.
  EXPECT_EQ(target->caught, (std::vector<LumoSprite*>{dragged, dragged}));
  ASSERT_TRUE(Pulse());
  // After the frame only from and to remain, so the drag cell is removed.
  EXPECT_EQ(level->Count, 2);
}

// target belongs to no cell, so there is no cell for the dropped sprite to go to.
TEST_F(SpriteInputTest, ADropOntoATargetOutsideAnyCellKeepsTheSpriteInItsDragCell) {
  StartWithLevel();
  LumoCell* from = AddCell(0, 0, 200, 200);
  InputSprite* dragged = AddInputSprite(*from, 10, 10, MadeGraphic(6, 6, kSpriteInputRed));
  std::unique_ptr<InputSprite, tObjectDestroyer> target(new InputSprite);
  from->StartAnimation();
  ASSERT_TRUE(Pulse());
  MouseTo(10, 10);
  dragged->Drag(10, 10);
  LumoCell* dragCell = dragged->Cell();
  MouseTo(300, 250);
  ASSERT_TRUE(Pulse());
  dragged->SetDropTarget(target.get());
  dragged->Drop();
  // The target still gets both catch hooks, even though the sprite keeps its drag cell.
  EXPECT_EQ(target->caught, (std::vector<LumoSprite*>{dragged, dragged}));
  // The frame after the drop: the sprite lives on where it was dropped.
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(dragged->Cell(), dragCell);
  EXPECT_EQ(level->last, dragCell);
  EXPECT_EQ(Presented(300, 250), ConvertRGB(kSpriteInputRed));
}

// The cell is at (50, 50), so the check goes through CellToScreenX and CellToScreenY rather than
// comparing Left and Top to 400 and 300.
TEST_F(SpriteInputTest, DragToPutsTheCornerOnTheCursorWithoutOnDrag) {
  StartWithLevel();
  LumoCell* cell = AddCell(50, 50, 200, 200);
  InputSprite* dragged = AddInputSprite(*cell, 10, 10, MadeGraphic(6, 6, kSpriteInputRed));
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  MouseTo(400, 300);
  dragged->DragTo();
  ASSERT_TRUE(dragged->Dragging);
  EXPECT_EQ(dragged->drags, 0);
  EXPECT_EQ(dragged->CellToScreenX(dragged->Left), 400);
  EXPECT_EQ(dragged->CellToScreenY(dragged->Top), 300);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(Presented(400, 300), ConvertRGB(kSpriteInputRed));
  dragged->Drop();
}

// The drag saves the sprite that followed it, so it can be put back before that sprite.
TEST_F(SpriteInputTest, ASiblingFreedDuringTheDragIsForgotten) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 200, 200);
  InputSprite* dragged = AddInputSprite(*cell, 10, 10, MadeGraphic(6, 6, kSpriteInputRed));
  LumoSprite* sibling = AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  LumoSprite* other = AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  MouseTo(12, 12);
  dragged->Drag(12, 12);
  ASSERT_EQ(dragged->SavedNeighbour, sibling);
  // Freeing the saved neighbour clears SavedNeighbour; with none left, the drop appends the
  // sprite, making it the cell's last item after other.
  DestroyObject(sibling);
  EXPECT_EQ(dragged->SavedNeighbour, nullptr);
  dragged->Drop();
  EXPECT_EQ(dragged->Cell(), cell);
  EXPECT_EQ(dragged->previous, other);
  EXPECT_EQ(cell->last, dragged);
  ASSERT_TRUE(Pulse());
}

// The cell is freed while the drag goes on, so the drop has no saved cell to return to.
TEST_F(SpriteInputTest, ACellFreedDuringTheDragLeavesTheSpriteInItsDragCell) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 200, 200);
  InputSprite* dragged = AddInputSprite(*cell, 10, 10, MadeGraphic(6, 6, kSpriteInputRed));
  AddSprite(*cell, 0, 0, MadeGraphic(4, 4, kSpriteInputBlue));
  cell->StartAnimation();
  ASSERT_TRUE(Pulse());
  MouseTo(10, 10);
  dragged->Drag(10, 10);
  LumoCell* dragCell = dragged->Cell();
  MouseTo(100, 80);
  ASSERT_TRUE(Pulse());
  DestroyObject(cell);  // with the sibling that followed the sprite
  // Both saved references are cleared when their objects are freed, before Drop runs.
  EXPECT_EQ(dragged->SavedCell, nullptr);
  EXPECT_EQ(dragged->SavedNeighbour, nullptr);
  dragged->Drop();
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(dragged->Cell(), dragCell);
  // The freed cell leaves the drag cell as the level's first and only item.
  EXPECT_EQ(level->first, dragCell);
  EXPECT_EQ(level->Count, 1);
}

// ---- Faults ----

TEST_F(SpriteInputTest, AThrowingHookIsReportedAndPassedOn) {
  struct Case {
    const char* hook;
    void (*run)(InputSprite&);
    const char* line;
  };
  const Case cases[] = {
      {"DoStartMotion", [](InputSprite& s) { s.StartMotion(); },
       "LumoSprite::StartMotion() Unhandled exception during DoStartMotion() (Sprite=%p:InputSprite)\n"},
      {"CanDrag", [](InputSprite& s) { s.Drag(1, 1); },
       "LumoSprite::Drag() Unhandled exception during CanDrag() (Sprite=%p:InputSprite)\n"},
      {"DoMouseDown",
       [](InputSprite& s) {
         tInputEvent event;
         s.MouseDown(&event);
       },
       "LumoSprite::MouseDown() Unhandled exception during DoMouseDown() (Sprite=%p:InputSprite)\n"},
  };
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    InputSprite* sprite = AddInputSprite(*cell, 10, 10, MadeGraphic(6, 6, kSpriteInputRed));
    // Only this sprite throws; sprites from earlier cases stay in the cell without affecting it.
    sprite->throwing = c.hook;
    EXPECT_THROW(c.run(*sprite), std::runtime_error);
    EXPECT_FALSE(sprite->Dragging);
    EXPECT_TRUE(LogHas(Line(c.line, sprite)));
  }
}

// ---- Overlap ----

TEST_F(SpriteInputTest, TouchingRectanglesDoNotOverlapAndScrolledCellsCompareOnScreen) {
  StartWithLevel();
  LumoCell* cell = AddCell(0, 0, 200, 200);
  LumoSprite* a = AddSprite(*cell, 10, 10, MadeGraphic(10, 10, kSpriteInputRed));
  LumoSprite* touching = AddSprite(*cell, 20, 10, MadeGraphic(10, 10, kSpriteInputRed));
  LumoSprite* inside = AddSprite(*cell, 19, 19, MadeGraphic(10, 10, kSpriteInputRed));
  // Another cell, placed and scrolled so its sprite at (110, 60) shows at
  // (15, 15) on the screen: over a, although its own coordinates are not.
  LumoCell* scrolled = AddCell(5, 5, 100, 100);
  scrolled->SetVirtualSize(400, 400);
  scrolled->SetOffsetXY(100, 50);
  // Cell (5, 5) with offset (100, 50) puts far at screen (5 + 110 - 100, 5 + 60 - 50) = (15, 15),
  // over a.
  LumoSprite* far = AddSprite(*scrolled, 110, 60, MadeGraphic(10, 10, kSpriteInputRed));
  // near has the same cell coordinates as a but shows at (-85, -35), so it does not overlap.
  LumoSprite* near = AddSprite(*scrolled, 10, 10, MadeGraphic(10, 10, kSpriteInputRed));
  cell->StartAnimation();
  scrolled->StartAnimation();
  ASSERT_TRUE(Pulse());
  EXPECT_FALSE(a->Overlaps(touching, false));
  EXPECT_TRUE(a->Overlaps(inside, false));
  EXPECT_FALSE(a->Overlaps(a, false));
  EXPECT_TRUE(a->Overlaps(far, false));
  EXPECT_TRUE(far->Overlaps(a, false));
  EXPECT_FALSE(a->Overlaps(near, false));
}

}  // namespace
}  // namespace framework_testing
