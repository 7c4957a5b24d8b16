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

// Hears of the end of an object it refers to, and asks then what it is.
class EndWatch : public LumoObject {
 public:
  void OnAbortReferenceTo(LumoObject* other) override {
    LumoObject::OnAbortReferenceTo(other);
    heard = true;
    askedFrame = KindCast<LumoSequenceNode>(other) != nullptr;
    castFrame = dynamic_cast<LumoSequenceNode*>(other) != nullptr;
  }
  bool heard = false;
  bool askedFrame = true;
  bool castFrame = true;
};

// An object deleted without being freed tells its referrers from its base
// destructor, when it is no longer of its own class: its kind has ended.
TEST_F(ObjectKindTest, AKindEndsWithItsClassPartOfTheObject) {
  std::unique_ptr<EndWatch, tObjectDestroyer> watch(new EndWatch);
  auto* frame = new LumoSequenceNode;
  ASSERT_NE(watch->AddReference(frame), nullptr);
  EXPECT_NE(KindCast<LumoSequenceNode>(frame), nullptr);
  delete frame;
  ASSERT_TRUE(watch->heard);
  EXPECT_FALSE(watch->castFrame);
  EXPECT_FALSE(watch->askedFrame);
}

}  // namespace
