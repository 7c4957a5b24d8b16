// The chat box's tip pictures of the season levels: each one the levels
// show says its piece of that level, in words taken from the level itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/interface/YGExtensionPanel.h"
#include "logic/core/CPlayer.h"
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

const manifest::Entry* EntryNamed(const std::string& name) {
  for (const manifest::Entry& entry : manifest::Entries()) {
    if (entry.kind == manifest::Kind::Graphic && entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

std::string PropertyOf(const levels::ObjectivePlan& plan, const std::string& label) {
  for (const levels::TriggerLine& line : plan.properties) {
    if (line.label == label) {
      return line.value;
    }
  }
  return "";
}

// The word a tip names a computer player's objective by, by its kind.
std::string VerbOf(const std::string& kind) {
  const struct {
    const char* kind;
    const char* verb;
  } verbs[] = {{"YBObjectiveMoney", "LOOT"},     {"YBObjectiveControl", "HOLD"}, {"YBObjectiveParty", "PARTY"},
               {"YBObjectiveTrouble", "FIGHT"},  {"YBObjectiveDefend", "DEFEND"}, {"YBObjectivePatrol", "PATROL"},
               {"YBObjectiveProtect", "GUARD"}};
  for (const auto& each : verbs) {
    if (kind == each.kind) {
      return each.verb;
    }
  }
  return "?" + kind;
}

// What a tip's words must name, from the level's own data; a hotel, when
// the level has one, is among the richest buildings named.
std::vector<std::string> NamedBy(const levels::SampleLevel& level, int32_t tip, bool hotel) {
  std::vector<std::string> named;
  switch (tip) {
    case 1:
      named.push_back("MORE THAN $" + std::to_string(level.win.value));
      if (level.objectives.size() > levels::kOtherWinObjective + 1) {
        named.push_back(level.objectives[levels::kOtherWinObjective]);
      }
      break;
    case 2:
      for (const levels::ObjectivePlan& plan : level.description.objectives) {
        const std::string player = PropertyOf(plan, "Player");
        named.push_back(player == std::to_string(levels::kRivalPlayer) ? "RIVALS " : "POLICE ");
        named.push_back(VerbOf(plan.kind));
      }
      break;
    case 3:
      // Every level has a bank, and the bank pays most: the gang's lads
      // cannot loot it, nor a hotel, so the words say who takes theirs.
      named.push_back("A SUIT BOMBS BANK $" + std::to_string(levels::SampleBuildingMoney("Bank01-Central")));
      if (hotel) {
        named.push_back("ROBS HOTEL $" + std::to_string(levels::SampleBuildingMoney("Hotel01-Ritz")));
      }
      break;
    default:
      if (level.survival) {
        named.push_back("KEEP THE LEADER AND A FAN");
      }
      if (level.scoreLimit) {
        named.push_back("1,000,000");
      }
      if (level.moneyMakingPubs) {
        named.push_back("EACH PUB YOU HOLD PAYS $");
      }
      break;
  }
  return named;
}

// Every tip a season level's triggers show, through the panel's own key,
// names its piece of the level and fits its picture whole.
TEST(TipPictures, EveryTipALevelShowsNamesItsPieceOfTheLevelAndFits) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  const std::vector<levels::SampleLevel>& sampleLevels = levels::SampleLevels();
  for (size_t number = 0; number < levels::kSeasonLevels; ++number) {
    const levels::SampleLevel& level = sampleLevels[number];
    ASSERT_FALSE(level.tips.empty()) << level.description.name;
    for (const levels::LevelTip& tip : level.tips) {
      const std::string key = YGExtensionPanel::TipKey(static_cast<int32_t>(number), tip.tip);
      SCOPED_TRACE(level.description.name + " tip " + std::to_string(tip.tip) + " picture " + key);
      const manifest::Entry* entry = EntryNamed(key);
      ASSERT_NE(entry, nullptr);
      const Drawings::TipLayout layout = drawings.LayTip(*entry);
      ASSERT_FALSE(layout.lines.empty());
      std::string said;
      for (const std::string& line : layout.lines) {
        said += (said.empty() ? "" : " ") + line;
        EXPECT_LE(layout.left + drawings.LabelWidth(line), entry->width - layout.left) << line;
      }
      EXPECT_EQ(said, tip.words);
      EXPECT_GE(layout.top, 1);
      EXPECT_LE(layout.top + static_cast<int32_t>(layout.lines.size()) * layout.lineHeight, entry->height - 1);
      const bool hotel = std::any_of(level.description.things.begin(), level.description.things.end(),
                                     [](const auto& thing) { return thing.keyword.rfind("Hotel", 0) == 0; });
      for (const std::string& name : NamedBy(level, tip.tip, hotel)) {
        EXPECT_NE(said.find(name), std::string::npos) << "\"" << said << "\" lacks \"" << name << "\"";
      }
      // Only what the police guard is marked so.
      const bool guards = std::any_of(level.description.objectives.begin(), level.description.objectives.end(),
                                      [](const levels::ObjectivePlan& plan) { return plan.kind == "YBObjectiveProtect"; });
      if (!guards) {
        EXPECT_EQ(said.find("GUARDED"), std::string::npos) << said;
      }
      // A picture two tips share says the same to both.
      for (const levels::ShownTip& other : levels::TipsShownAs(key)) {
        EXPECT_EQ(other.tip.words, tip.words) << "level " << other.level;
      }
    }
  }
}

// The picture itself carries the words: light ink in the band of every line
// the layout sets (a picture that only names its level and number inks the
// first band alone).
TEST(TipPictures, APictureInksEveryLineOfItsWords) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  for (const char* key : {"trlvl4-4", "trlvl2-12", "trlvl8-2", "trlvl7-3"}) {
    SCOPED_TRACE(key);
    const manifest::Entry* entry = EntryNamed(key);
    ASSERT_NE(entry, nullptr);
    const Drawings::TipLayout layout = drawings.LayTip(*entry);
    ASSERT_GE(layout.lines.size(), 2U);
    const Picture picture = drawings.Draw(*entry);
    for (size_t line = 0; line < layout.lines.size(); ++line) {
      int32_t inked = 0;
      const int32_t top = layout.top + static_cast<int32_t>(line) * layout.lineHeight;
      for (int32_t y = top; y < top + layout.lineHeight; ++y) {
        for (int32_t x = 1; x < picture.Width() - 1; ++x) {
          const uint32_t pixel = picture.At(x, y);
          inked += ((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0;
        }
      }
      EXPECT_GT(inked, 20) << layout.lines[line];
    }
  }
}

// A tip number no level shows keeps the plain picture of its level and
// number.
TEST(TipPictures, ATipNoLevelShowsKeepsItsPlainPicture) {
  Drawings drawings;
  std::string failure;
  ASSERT_TRUE(drawings.Open(failure)) << failure;
  const manifest::Entry* entry = EntryNamed("trlvl5-9");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(levels::TipsShownAs("trlvl5-9").empty());
  EXPECT_TRUE(drawings.LayTip(*entry).lines.empty());
}

}  // namespace
