// The kind tags that the passes over every sprite, animator and cached
// sequence ask instead of dynamic_cast: for objects of every tagged class,
// of classes derived from them and of others, a tag answers as the cast does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/LumoAnimator.h"
#include "framework/LumoButton.h"
#include "framework/LumoCell.h"
#include "framework/LumoControl.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"
#include "game/YGAppearance.h"
#include "game/YGAppearancePart.h"
#include "game/YGCachedSequence.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGEffectParticle.h"
#include "game/YGResourceMove.h"
#include "game/YGShadow.h"
#include "game/YGView.h"
#include "game/YGViewThing.h"

namespace {

struct Made {
  std::string name;
  std::function<LumoObject*()> make;
};

const std::vector<Made>& Objects() {
  static const std::vector<Made> objects = {
      {"LumoNode", [] { return new LumoNode; }},
      {"LumoList", [] { return new LumoList; }},
      {"LumoAnimator", [] { return new LumoAnimator; }},
      {"LumoSprite", [] { return new LumoSprite; }},
      {"LumoCell", [] { return new LumoCell; }},
      {"LumoControl", [] { return new LumoControl; }},
      {"LumoButton", [] { return new LumoButton; }},
      {"LumoSequenceList", [] { return new LumoSequenceList; }},
      {"LumoSequenceNode", [] { return new LumoSequenceNode; }},
      {"YGAppearance", [] { return new YGAppearance(nullptr, nullptr, nullptr); }},
      {"YGAppearancePart", [] { return new YGAppearancePart; }},
      {"YGShadow", [] { return new YGShadow; }},
      {"YGEffectParticle", [] { return new YGEffectParticle(0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {"YGViewThing", [] { return static_cast<LumoBSPObject<2, int32_t>*>(new YGViewThing); }},
      {"YGViewNode", [] { return new YGViewNode; }},
      {"YGResourceMove", [] { return new YGResourceMove; }},
      {"YGCachedSequence", [] { return new YGCachedSequence; }},
      {"YGDynamicResourceController", [] { return new YGDynamicResourceController; }},
  };
  return objects;
}

template <typename Target>
void ExpectKindAnswersAsCast(LumoObject* object, const std::string& name, const char* target) {
  EXPECT_EQ(KindCast<Target>(object), dynamic_cast<Target*>(object)) << name << " as " << target;
  const LumoObject* constant = object;
  EXPECT_EQ(KindCast<Target>(constant), dynamic_cast<const Target*>(constant)) << name << " as const " << target;
}

// A running engine: sprites and sequences take the engine's rate and the
// level's lists when one is current.
class ObjectKindTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(Start());
  }
};

TEST_F(ObjectKindTest, EveryKindAnswersAsDynamicCastForEveryClass) {
  for (const Made& made : Objects()) {
    std::unique_ptr<LumoObject, tObjectDestroyer> object(made.make());
    ASSERT_NE(object, nullptr) << made.name;
    ExpectKindAnswersAsCast<LumoAnimator>(object.get(), made.name, "LumoAnimator");
    ExpectKindAnswersAsCast<LumoSprite>(object.get(), made.name, "LumoSprite");
    ExpectKindAnswersAsCast<LumoCell>(object.get(), made.name, "LumoCell");
    ExpectKindAnswersAsCast<LumoControl>(object.get(), made.name, "LumoControl");
    ExpectKindAnswersAsCast<LumoSequenceList>(object.get(), made.name, "LumoSequenceList");
    ExpectKindAnswersAsCast<LumoSequenceNode>(object.get(), made.name, "LumoSequenceNode");
    ExpectKindAnswersAsCast<YGAppearance>(object.get(), made.name, "YGAppearance");
    ExpectKindAnswersAsCast<YGAppearancePart>(object.get(), made.name, "YGAppearancePart");
    ExpectKindAnswersAsCast<YGEffectParticle>(object.get(), made.name, "YGEffectParticle");
    ExpectKindAnswersAsCast<YGViewThing>(object.get(), made.name, "YGViewThing");
    ExpectKindAnswersAsCast<YGViewNode>(object.get(), made.name, "YGViewNode");
    ExpectKindAnswersAsCast<YGResourceMove>(object.get(), made.name, "YGResourceMove");
    ExpectKindAnswersAsCast<YGCachedSequence>(object.get(), made.name, "YGCachedSequence");
    ExpectKindAnswersAsCast<YGDynamicResourceController>(object.get(), made.name, "YGDynamicResourceController");
  }
}

// Hears of the end of an object it refers to, and asks then which kinds it
// still has, and what dynamic_cast finds it to be.
class EndWatch : public LumoObject {
 public:
  void OnAbortReferenceTo(LumoObject* other) override {
    LumoObject::OnAbortReferenceTo(other);
    heard = true;
    for (uint32_t shift = 0; shift < 32; ++shift) {
      if (other->IsKind(static_cast<tObjectKind>(1u << shift))) {
        kindsLeft |= 1u << shift;
      }
    }
    castFrame = dynamic_cast<LumoSequenceNode*>(other) != nullptr;
    askedFrame = KindCast<LumoSequenceNode>(other) != nullptr;
  }
  bool heard = false;
  uint32_t kindsLeft = 0;
  bool castFrame = true;
  bool askedFrame = true;
};

// An object tells its referrers of its end from its base destructor, when
// it is no longer of its own class: every kind has ended with its class's
// part of the object, for objects of every class that has a kind. (The
// object is freed first, as it always is, so that what it owns goes; the
// reference is taken after, so the base destructor is what tells of it.)
TEST_F(ObjectKindTest, AKindEndsWithItsClassPartOfTheObject) {
  for (const Made& made : Objects()) {
    SCOPED_TRACE(made.name);
    std::unique_ptr<EndWatch, tObjectDestroyer> watch(new EndWatch);
    LumoObject* object = made.make();
    ASSERT_NE(object, nullptr);
    const bool frame = KindCast<LumoSequenceNode>(object) != nullptr;
    EXPECT_EQ(frame, dynamic_cast<LumoSequenceNode*>(object) != nullptr);
    object->Free();
    ASSERT_NE(watch->AddReference(object), nullptr);
    delete object;
    ASSERT_TRUE(watch->heard);
    EXPECT_EQ(watch->kindsLeft, 0u) << std::hex << "kinds left: " << watch->kindsLeft;
    EXPECT_FALSE(watch->castFrame);
    EXPECT_FALSE(watch->askedFrame);
  }
}

// Whether KindCast<Target> compiles for a Source pointer.
template <typename Target, typename Source>
concept KindCastCompiles = requires(Source* object) { KindCast<Target>(object); };

using TreeObject = YGViewThing::TreeObject;

// A thing view has two tObject parts: its tree part carries its kind, its
// list node part has bits of its own. Asking through the node part would
// answer null where dynamic_cast finds the thing, so it does not compile;
// nor does asking through a part that may belong to either, nor for a class
// without a kind. Through the tree part and its bases it answers.
static_assert(KindCastCompiles<YGViewThing, TreeObject>);
static_assert(KindCastCompiles<YGViewThing, const TreeObject>);
static_assert(KindCastCompiles<YGViewThing, LumoObject>);
static_assert(!KindCastCompiles<YGViewThing, tNode>);
static_assert(!KindCastCompiles<YGViewThing, const tNode>);
static_assert(!KindCastCompiles<YGViewThing, tObject>);
static_assert(!KindCastCompiles<LumoNode, LumoObject>);
static_assert(KindCastCompiles<LumoSprite, LumoObject>);
static_assert(KindCastCompiles<LumoSequenceNode, LumoNode>);
static_assert(KindCastCompiles<LumoSequenceNode, const LumoNode>);

// What a thing view answers through its tree part, as dynamic_cast does
// through either part; a class derived from it answers the same.
TEST_F(ObjectKindTest, AThingViewAnswersThroughItsTreePartWhatDynamicCastFindsThroughEither) {
  class DerivedThing : public YGViewThing {};
  YGViewThing thing;
  DerivedThing derived;
  LumoBSPObject<2, int32_t> bare;
  struct Asked {
    const char* name;
    TreeObject* tree;
    tNode* node;  // the object's list node part, null without one
  };
  const Asked asked[] = {{"thing view", &thing, &thing}, {"derived thing view", &derived, &derived}, {"tree object", &bare, nullptr}};
  for (const Asked& one : asked) {
    SCOPED_TRACE(one.name);
    YGViewThing* found = dynamic_cast<YGViewThing*>(one.tree);
    EXPECT_EQ(KindCast<YGViewThing>(one.tree), found);
    const TreeObject* constant = one.tree;
    EXPECT_EQ(KindCast<YGViewThing>(constant), found);
    if (one.node != nullptr) {
      EXPECT_EQ(dynamic_cast<YGViewThing*>(one.node), found);
    }
  }
}

}  // namespace
