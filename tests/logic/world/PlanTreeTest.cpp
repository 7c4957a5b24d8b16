// The plan tree: links, order of insertion, equality, deletion of long
// plans, the kinds' registration and clones, and the stored form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LogicWorldFixture.h"
#include "base/LumoClass.h"
#include "base/LumoMemoryStream.h"
#include "logic/core/GroundMap.h"
#include "logic/core/OrderKinds.h"
#include "logic/world/PsychicPlanKinds.h"

namespace logic_world_testing {
namespace {

using Step = std::unique_ptr<PsychicPlanItem, tObjectDestroyer>;

// Makes a bare step; the constructor takes Param1, Param2, Motivation and Fast in that order, as
// BuildTree's checks show, and Action is not among its arguments, so it is set afterwards. The
// caller owns the step until it is linked into a tree.
PsychicPlanItem* MakeStep(int32_t action, int32_t param1 = 0, int32_t param2 = 0) {
  auto* step = new PsychicPlanItem(param1, param2, 0.5f, false);
  step->Action = action;
  return step;
}

// The actions of a queue, in order.
std::vector<int32_t> QueueActions(const PsychicPlanItem* first) {
  // Follows queue links, which chain siblings, from first to the end.
  std::vector<int32_t> actions;
  for (const PsychicPlanItem* step = first; step != nullptr; step = step->queue) {
    actions.push_back(step->Action);
  }
  return actions;
}

TEST(PlanTreeTest, UnlinkOfAFirstChildHandsTheChildSlotToItsSuccessor) {
  Step root(MakeStep(0));
  PsychicPlanItem* first = MakeStep(1);
  PsychicPlanItem* second = MakeStep(2);
  root->AddChild(first);
  root->AddChild(second);
  first->AddChild(MakeStep(3));

  // Unlink returns the former parent; because first was the first child, root's child slot moves
  // to second.
  EXPECT_EQ(first->Unlink(), root.get());
  EXPECT_EQ(root->child, second);
  EXPECT_EQ(second->parent, root.get());
  EXPECT_EQ(first->parent, nullptr);
  EXPECT_EQ(first->queue, nullptr);
  // The unlinked step keeps its sub-plan: deleting it frees that too (the
  // sanitizer build sees a leak otherwise).
  ASSERT_NE(first->child, nullptr);
  EXPECT_EQ(first->child->Action, 3);
  // Destroying first frees its child step 3 along with it.
  DestroyObject(first);
}

TEST(PlanTreeTest, GetLeafFollowsFirstChildren) {
  Step root(MakeStep(0));
  // A step with no children is its own leaf.
  EXPECT_EQ(root->GetLeaf(), root.get());
  PsychicPlanItem* outer = MakeStep(1);
  PsychicPlanItem* inner = MakeStep(2);
  root->AddChild(outer);
  root->AddChild(MakeStep(5));
  outer->AddChild(inner);
  outer->AddChild(MakeStep(6));
  // Only child links are followed, root to outer to inner; the queued steps 5 and 6 are passed
  // over.
  EXPECT_EQ(root->GetLeaf(), inner);
  EXPECT_EQ(outer->GetLeaf(), inner);
}

TEST(PlanTreeTest, AddChildAppendsAndPushChildGoesInFront) {
  Step root(MakeStep(0));
  root->AddChild(MakeStep(1));
  root->AddChild(MakeStep(2));
  EXPECT_EQ(QueueActions(root->child), (std::vector<int32_t>{1, 2}));

  // A pushed step keeps its own queue; the old children follow it.
  PsychicPlanItem* pushed = MakeStep(3);
  // Step 4 is queued directly behind 3 before 3 is pushed.
  pushed->InsertAfter(MakeStep(4));
  root->PushChild(pushed);
  EXPECT_EQ(QueueActions(root->child), (std::vector<int32_t>{3, 4, 1, 2}));
  for (const PsychicPlanItem* step = root->child; step != nullptr; step = step->queue) {
    // PushChild sets the parent of every step in the pushed queue, not only its first.
    EXPECT_EQ(step->parent, root.get()) << step->Action;
  }

  // InsertAfter places the new step right behind the one it is called on, here between 3 and 4.
  root->child->InsertAfter(MakeStep(7));
  EXPECT_EQ(QueueActions(root->child), (std::vector<int32_t>{3, 7, 4, 1, 2}));
}

TEST(PlanTreeTest, EqualsComparesActionAndParametersOnly) {
  Step one(MakeStep(5, 10, 20));
  Step other(MakeStep(5, 10, 20));
  // Motivation, Fast and Expandable now differ, yet Equals still holds; only the Param2 and Action
  // changes below break it.
  other->Motivation = 2.0f;
  other->Fast = true;
  other->Expandable = false;
  EXPECT_TRUE(one->Equals(*other));
  other->Param2 = 21;
  EXPECT_FALSE(one->Equals(*other));
  other->Param2 = 20;
  other->Action = 7;
  EXPECT_FALSE(one->Equals(*other));
}

// Deleting a plan walks it in a loop: a queue or a tree of this size would
// exhaust the stack if each step deleted the next.
TEST(PlanTreeTest, LongQueuesAndDeepTreesAreDeletedWithoutRecursion) {
  constexpr int32_t kSteps = 300000;
  Step queue(MakeStep(0));
  PsychicPlanItem* last = queue.get();
  for (int32_t index = 0; index < kSteps; ++index) {
    last->InsertAfter(MakeStep(5, index));
    last = last->queue;
  }
  // Destroying the head alone must free all 300000 steps queued behind it.
  queue.reset();

  Step deep(MakeStep(0));
  PsychicPlanItem* inner = deep.get();
  for (int32_t index = 0; index < kSteps; ++index) {
    inner->AddChild(MakeStep(5, index));
    // Each level has both a child and a queued sibling, so deletion must walk both kinds of link.
    inner->child->InsertAfter(MakeStep(6, index));
    inner = inner->child;
  }
  // ClearChildren frees the whole deep tree under deep; deep itself is freed by its Step at the
  // end.
  deep->ClearChildren();
  EXPECT_EQ(deep->child, nullptr);
}

// ---- The kinds ----

struct KindCase {
  const char* name;
  int32_t action;
};

// Each registered kind with the action a fresh object of it reports; PsychicPlanPickUpBrick and
// PsychicPlanShop share action 12, so an action does not identify a kind.
const KindCase kKinds[] = {
    {"PsychicPlanHold", 2},
    {"PsychicPlanGoto", 5},
    {"PsychicPlanFuckOff", 6},
    {"PsychicPlanGotoThing", 7},
    {"PsychicPlanAttack", 8},
    {"PsychicPlanAttackShoot", 9},
    {"PsychicPlanThrowBrick", 10},
    {"PsychicPlanThrowMolotov", 11},
    {"PsychicPlanPickUpBrick", 12},
    {"PsychicPlanShop", 12},
    {"PsychicPlanSubThrow", 13},
    {"PsychicPlanEnter", 14},
    {"PsychicPlanLoot", 15},
    {"PsychicPlanSubLoot", 16},
    {"PsychicPlanLeave", 17},
    {"PsychicPlanChant", 18},
    {"PsychicPlanBaricade", 19},
    {"PsychicPlanGetDope", 20},
    {"PsychicPlanBurgle", 21},
    {"PsychicPlanBomb", 22},
    {"PsychicPlanBerserk", 23},
    {"PsychicPlanFlirt", 24},
    {"PsychicPlanHijack", 25},
    {"PsychicPlanRave", 26},
    {"PsychicPlanPatroll", 27},
    {"PsychicPlanSpawn", 29},
    {"PsychicPlanGroup", 30},
    {"PsychicPlanFlee", 31},
    {"PsychicPlanPanic", 32},
    {"PsychicPlanBored", 33},
    {"PsychicPlanArrest", 34},
    {"PsychicPlanJailed", 35},
    {"PsychicPlanAmbient", 47},
    {"PsychicPlanInvestigateAlarm", 48},
    {"PsychicPlanInvestigateUnit", 49},
    {"PsychicPlanCordon", 50},
    {"PsychicPlanStandBy", 51},
    {"PsychicPlanCharge", 52},
    {"PsychicPlanAssistance", 53},
    {"PsychicPlanTearGas", 54},
    {"PsychicPlanJoinRave", 56},
    {"PsychicPlanRunAway", 57},
    {"PsychicPlanOut", 58},
    {"PsychicPlanThrowMolotovPlace", 59},
    {"PsychicPlanThrowTurret", 60},
    {"PsychicPlanBringIn", 61},
};

TEST(PlanKindsTest, EveryKindIsRegisteredWithItsActionAndClonesItself) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const LumoClass* record = FindClass(kind.name);
    // FindClass looks the kind up by name in the class registry; a missing entry ends this case.
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->baseName, "PsychicPlanItem");
    EXPECT_EQ(record->version, kVersion_1_6_0_6);
    // CreateObject builds the kind from its name alone, and the new step starts with Expandable
    // true.
    std::unique_ptr<LumoObject, tObjectDestroyer> made(CreateObject(kind.name, nullptr));
    auto* step = dynamic_cast<PsychicPlanItem*>(made.get());
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->GetClassName(), kind.name);
    EXPECT_EQ(step->Action, kind.action);
    EXPECT_TRUE(step->Expandable);

    // Every field gets a value other than its default so the clone is seen to copy it.
    step->Param1 = 11;
    step->Param2 = -12;
    step->Motivation = 0.625f;
    step->Fast = true;
    step->Expandable = false;
    // The child lets the test show that Clone copies no sub-plan; made owns the step, and
    // destroying it frees the child too.
    step->AddChild(MakeStep(5));
    Step copy(step->Clone());
    EXPECT_STREQ(copy->GetClassName(), kind.name);
    EXPECT_EQ(copy->Action, kind.action);
    EXPECT_EQ(copy->Param1, 11);
    EXPECT_EQ(copy->Param2, -12);
    EXPECT_EQ(copy->Motivation, 0.625f);
    EXPECT_TRUE(copy->Fast);
    // Clone sets Expandable back to true although the source had false, and leaves the copy
    // unlinked.
    EXPECT_TRUE(copy->Expandable);
    EXPECT_EQ(copy->child, nullptr);
    EXPECT_EQ(copy->parent, nullptr);
  }
}

TEST(PlanKindsTest, KindFieldsStartAsTheKindSaysAndAreCloned) {
  PsychicPlanChant chant;
  // Defaults differ per kind: Chant's Period -1, Out's Period 0, Baricade's Down 1, and
  // ArrivalDistance 0 for Goto and Patroll.
  EXPECT_EQ(chant.Period, -1);
  chant.Period = 7;
  Step chantCopy(chant.Clone());
  EXPECT_EQ(dynamic_cast<PsychicPlanChant&>(*chantCopy).Period, 7);

  PsychicPlanOut out;
  EXPECT_EQ(out.Period, 0);
  out.Period = 40;
  Step outCopy(out.Clone());
  EXPECT_EQ(dynamic_cast<PsychicPlanOut&>(*outCopy).Period, 40);

  PsychicPlanBaricade baricade;
  EXPECT_EQ(baricade.Down, 1);
  baricade.Down = 0;
  Step baricadeCopy(baricade.Clone());
  EXPECT_EQ(dynamic_cast<PsychicPlanBaricade&>(*baricadeCopy).Down, 0);

  for (PsychicPlanItem* going : {static_cast<PsychicPlanItem*>(new PsychicPlanGoto),
                                 static_cast<PsychicPlanItem*>(new PsychicPlanPatroll)}) {
    // Each step is owned at once, so it is freed whatever the checks below do.
    Step owner(going);
    // Binds whichever class's ArrivalDistance the object has, so one path sets and checks both
    // kinds.
    int32_t& distance = dynamic_cast<PsychicPlanGoto*>(going) != nullptr
                            ? dynamic_cast<PsychicPlanGoto*>(going)->ArrivalDistance
                            : dynamic_cast<PsychicPlanPatroll*>(going)->ArrivalDistance;
    EXPECT_EQ(distance, 0);
    distance = 3;
    Step copy(going->Clone());
    if (auto* gotoCopy = dynamic_cast<PsychicPlanGoto*>(copy.get())) {
      EXPECT_EQ(gotoCopy->ArrivalDistance, 3);
    } else {
      EXPECT_EQ(dynamic_cast<PsychicPlanPatroll&>(*copy).ArrivalDistance, 3);
    }
  }
}

// ---- Stored form ----

// root (0) -> [Goto (5, 1, 2) -> [Chant (18, Period 4), Out (58, Period 9)],
//              Baricade (19, Down 0), Hold (2)]
Step BuildTree() {
  Step root(MakeStep(0));
  auto* going = new PsychicPlanGoto(1, 2, 0.75f, true);
  // Expandable false here lets the round trip show that storage, unlike Clone, keeps it.
  going->Expandable = false;
  auto* chant = new PsychicPlanChant(3, 4, 0.25f, false);
  chant->Period = 4;
  auto* out = new PsychicPlanOut(5, 6, 1.5f, true);
  out->Period = 9;
  auto* baricade = new PsychicPlanBaricade(7, 8, 0.5f, false);
  baricade->Down = 0;
  root->AddChild(going);
  going->AddChild(chant);
  going->AddChild(out);
  root->AddChild(baricade);
  root->AddChild(new PsychicPlanHold(9, 10, 0.1f, false));
  return root;
}

TEST(UnitPlanStreamTest, ARoundTripRebuildsEveryParentAndField) {
  Step root = BuildTree();
  // Save writes the whole tree from root, following child and queue links.
  const Bytes bytes = Save(*root);
  std::unique_ptr<LumoObject, tObjectDestroyer> loaded = Load(bytes);
  auto* copy = dynamic_cast<PsychicPlanItem*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  // Saving the loaded copy gives the same bytes, so a round trip neither loses nor adds anything.
  EXPECT_EQ(Save(*copy), bytes);

  EXPECT_EQ(QueueActions(copy->child), (std::vector<int32_t>{5, 19, 2}));
  for (const PsychicPlanItem* step = copy->child; step != nullptr; step = step->queue) {
    // Parent pointers must be set again on load for every step in a queue, not only the first.
    EXPECT_EQ(step->parent, copy) << step->Action;
  }
  const PsychicPlanItem* going = copy->child;
  EXPECT_STREQ(going->GetClassName(), "PsychicPlanGoto");
  EXPECT_FALSE(going->Expandable);
  EXPECT_TRUE(going->Fast);
  EXPECT_EQ(going->Motivation, 0.75f);
  EXPECT_EQ(QueueActions(going->child), (std::vector<int32_t>{18, 58}));
  for (const PsychicPlanItem* step = going->child; step != nullptr; step = step->queue) {
    EXPECT_EQ(step->parent, going) << step->Action;
  }
  EXPECT_EQ(dynamic_cast<const PsychicPlanChant&>(*going->child).Period, 4);
  EXPECT_EQ(dynamic_cast<const PsychicPlanOut&>(*going->child->queue).Period, 9);
  EXPECT_EQ(dynamic_cast<const PsychicPlanBaricade&>(*going->queue).Down, 0);
  // The leaf, Chant 18, confirms the child links were rebuilt at both depths.
  EXPECT_EQ(copy->GetLeaf()->Action, 18);
}

// An older stream has no "down:" text: the field keeps its value and the
// reader goes on from where the text would have stood.
TEST(UnitPlanStreamTest, ABaricadeWithoutDownKeepsItAndTheStreamPosition) {
  Step root = BuildTree();
  Bytes bytes = Save(*root);
  // Cut drops the first "down:" marker and the four value bytes after it.
  ASSERT_TRUE(Cut(bytes, "down:", 4));
  std::unique_ptr<LumoObject, tObjectDestroyer> loaded = Load(bytes);
  auto* copy = dynamic_cast<PsychicPlanItem*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  const auto& baricade = dynamic_cast<const PsychicPlanBaricade&>(*copy->child->queue);
  // 1 is the default a new barricade starts with, as the kinds test shows.
  EXPECT_EQ(baricade.Down, 1);
  EXPECT_EQ(baricade.Param1, 7);
  EXPECT_EQ(baricade.Param2, 8);
  // What follows the barricade was read from the right place.
  ASSERT_NE(baricade.queue, nullptr);
  EXPECT_EQ(baricade.queue->Action, 2);
  EXPECT_EQ(baricade.queue->Param1, 9);
  EXPECT_EQ(baricade.queue->Param2, 10);
}

// The mark of an order given at the controls is stored behind its text on
// a marked step alone: a plan without one keeps its bytes. A stored value
// other than 1 fails the load.
TEST(UnitPlanStreamTest, TheMarkOfAnOrderGivenAtTheControlsIsStoredOnlyOnTheMarkedStep) {
  Step root = BuildTree();
  const Bytes unmarked = Save(*root);
  // root->child->queue is the barricade, second in root's queue.
  root->child->queue->GivenAtControls = true;  // the barricade
  const Bytes marked = Save(*root);
  std::unique_ptr<LumoObject, tObjectDestroyer> loaded = Load(marked);
  auto* copy = dynamic_cast<PsychicPlanItem*>(loaded.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Save(*copy), marked);
  EXPECT_TRUE(copy->child->queue->GivenAtControls);
  // Goto, Chant and Hold stay unmarked after the load.
  for (const PsychicPlanItem* step : {copy->child, copy->child->child, copy->child->queue->queue}) {
    EXPECT_FALSE(step->GivenAtControls) << step->Action;
  }
  Bytes cut = marked;
  ASSERT_TRUE(Cut(cut, "controls:", 4));
  // Removing the marker and its four value bytes gives back the unmarked bytes exactly, so nothing
  // else in the stream changed.
  EXPECT_EQ(cut, unmarked);
  const Bytes marker = MarkerBytes("controls:");
  // value is the offset of the first of the four bytes stored behind the marker.
  const auto value = std::search(marked.begin(), marked.end(), marker.begin(), marker.end()) - marked.begin() +
                     static_cast<std::ptrdiff_t>(marker.size());
  for (const uint8_t damaged : {0, 2, 255}) {
    Bytes bytes = marked;
    // Only the last of those four bytes is changed, to 0, 2 or 255, so the stored value is no
    // longer 1 and the load gives null.
    bytes[static_cast<size_t>(value) + 3] = damaged;
    EXPECT_EQ(Load(bytes).get(), nullptr) << int{damaged};
  }
}

// A queue or child whose record is of another class fails the load.
TEST(UnitPlanStreamTest, ALinkToSomethingOtherThanAStepFailsTheLoad) {
  // A savable object of another class, whose stored record is put where a step's record stood.
  GroundMap foreign;
  const Bytes foreignBytes = Save(foreign);
  for (bool asChild : {false, true}) {
    SCOPED_TRACE(asChild ? "child" : "queue");
    Step root(MakeStep(0));
    PsychicPlanItem* first = MakeStep(5);
    // Parameters 123 and 456, and having no child and no follower, make this step's stand-alone
    // bytes the same as its bytes inside the tree.
    PsychicPlanItem* marked = new PsychicPlanBerserk(123, 456, 0.5f, false);
    root->AddChild(first);
    if (asChild) {
      first->AddChild(marked);
    } else {
      root->AddChild(marked);
    }
    Bytes bytes = Save(*root);
    const Bytes markedBytes = Save(*marked);
    // Finds the step's record in the tree's bytes and swaps in the GroundMap's, once as a queued
    // step and once as a child.
    auto found = std::search(bytes.begin(), bytes.end(), markedBytes.begin(), markedBytes.end());
    ASSERT_NE(found, bytes.end());
    const auto at = found - bytes.begin();
    bytes.erase(found, found + static_cast<std::ptrdiff_t>(markedBytes.size()));
    bytes.insert(bytes.begin() + at, foreignBytes.begin(), foreignBytes.end());
    // The whole load gives null, not a tree without that step.
    EXPECT_EQ(Load(bytes).get(), nullptr);
  }
}

}  // namespace
}  // namespace logic_world_testing
