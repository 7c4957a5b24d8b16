// The rout task on sectors made by hand (a square, an L, a chain of
// borders that loops, a sector whose corners coincide) and the rout
// proposition on the small logic level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCordon.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBSector.h"
#include "bot/YBTaskRout.h"
#include "navigation/YLKnowledgeMap.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

struct RoutSegment {
  int32_t x1, y1, x2, y2;
  bool operator==(const RoutSegment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RoutSegment& line) {
  return out << "(" << line.x1 << "," << line.y1 << ")-(" << line.x2 << "," << line.y2 << ")";
}

RoutSegment RoutSegmentOf(const YBCordonLine* line) {
  return line != nullptr ? RoutSegment{line->X1, line->Y1, line->X2, line->Y2} : RoutSegment{-99, -99, -99, -99};
}

class RoutTaskTest : public PoliceTest {
 protected:
  void SetUp() override {
    PoliceTest::SetUp();
    running = GetCurrentSectorMap();
    levelMap = controller->SectorMap;
    levelSectors = controller->Sectors.size();
    // A new map becomes the current one; the level's stays current.
    hand.reset(new YLSectors);
    SetCurrentSectorMap(running);
    beyond = AddSector(201);
  }
  void TearDown() override {
    while (controller->Sectors.size() > levelSectors) {
      DestroyObject(controller->Sectors.back());
      controller->Sectors.pop_back();
    }
    controller->SectorMap = levelMap;
    hand.reset();
    SetCurrentSectorMap(running);
    PoliceTest::TearDown();
  }

  // The hand-made map replaces the level's sector map for the controller.
  void UseHandMap() { controller->SectorMap = hand.get(); }
  int32_t AddVertex(int32_t x, int32_t y) {
    hand->AppendVertex(new YLVertex(x, y));
    return hand->GetVertexCount() - 1;
  }
  YLSector* AddSector(uint8_t id) {
    auto* sector = new YLSector;
    sector->SetID(id);
    hand->AppendSector(sector);
    return sector;
  }
  // A border of the sector from vertex a to b; passable ones have the
  // sector "beyond" on their other side.
  int32_t AddBorder(YLSector* sector, int32_t a, int32_t b, bool passable) {
    auto* border = new YLSectorBorder;
    border->SetA(a);
    border->SetB(b);
    border->SetLeft(sector);
    if (passable) {
      border->SetRight(beyond);
    }
    hand->AppendBorder(border);
    sector->AddBorder(border);
    return hand->GetBorderCount() - 1;
  }
  // The controller's record of a hand-made sector; its index.
  int32_t AddRecord(YLSector* sector) {
    controller->Sectors.push_back(new YBSector(sector, 0, 0));
    return static_cast<int32_t>(controller->Sectors.size()) - 1;
  }
  // A polygon sector: borders between consecutive corners, the first the
  // entry; `passable` per border. Answers the record's index and sets the
  // entry border's identifier.
  int32_t AddPolygon(const std::vector<std::pair<int32_t, int32_t>>& corners, const std::vector<bool>& passable,
                     int32_t& entry) {
    YLSector* sector = AddSector(200);
    std::vector<int32_t> vertices;
    for (const auto& corner : corners) {
      vertices.push_back(AddVertex(corner.first, corner.second));
    }
    for (size_t index = 0; index < vertices.size(); ++index) {
      const int32_t border =
          AddBorder(sector, vertices[index], vertices[(index + 1) % vertices.size()], passable[index]);
      if (index == 0) {
        entry = border;
      }
    }
    return AddRecord(sector);
  }
  YBTaskRout* Rout(const std::vector<YBUnit*>& squad, int32_t sector, int32_t border) {
    return AddTask<YBTaskRout>("Rout " + IdsOf(squad) + " " + std::to_string(sector) + " " + std::to_string(border));
  }
  std::vector<YBUnit*> Squad(int32_t count) {
    std::vector<YBUnit*> units;
    for (int32_t index = 0; index < count; ++index) {
      units.push_back(Police(2 + index, 33));
    }
    return units;
  }
  static std::vector<float> PositionsOf(const YBCordon& cordon) {
    std::vector<float> positions;
    for (int32_t index = 0; index < cordon.count; ++index) {
      positions.push_back(cordon.GetPlace(index)->Position);
    }
    return positions;
  }
  // Every unit stands on its cordon place on the knowledge map.
  void HoldPlaces(const std::vector<YBUnit*>& units) {
    YLKnowledgeMap* map = controller->GetMap();
    for (YBUnit* unit : units) {
      if (const auto* group = dynamic_cast<const YBCommandCordonGroup*>(unit->Group); group != nullptr) {
        map->SetCell(group->GetX(), group->GetY(), static_cast<uint32_t>(unit->GetID()));
      }
    }
  }

  YLSectors* running = nullptr;
  YLSectors* levelMap = nullptr;
  size_t levelSectors = 0;
  std::unique_ptr<YLSectors, tObjectDestroyer> hand;
  YLSector* beyond = nullptr;
};

TEST_F(RoutTaskTest, ASquareGivesThreeCrossLinesWithItsSideCordonsAtTheEntry) {
  int32_t entry = -1;
  const int32_t sector = AddPolygon({{0, 0}, {12, 0}, {12, 12}, {0, 12}}, {true, true, false, true}, entry);
  UseHandMap();
  const std::vector<YBUnit*> squad = Squad(4);
  YBTaskRout* task = Rout(squad, sector, entry);
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(task->Way.size(), 3u);
  EXPECT_EQ(RoutSegmentOf(task->Way[0].get()), (RoutSegment{0, 0, 12, 0}));    // the entry border
  EXPECT_EQ(RoutSegmentOf(task->Way[1].get()), (RoutSegment{0, 12, 12, 12}));  // the far corners
  EXPECT_EQ(RoutSegmentOf(task->Way[2].get()), (RoutSegment{12, 12, 0, 12}));  // the far border
  // The side cordons: left from the entry's first vertex, right from its
  // second; each on its border, in the first node's words.
  ASSERT_EQ(task->Cordons.size(), 3u);
  YBCordon* left = YBTaskRout::SideCordon(task->Way[0]->Word1);
  YBCordon* right = YBTaskRout::SideCordon(task->Way[0]->Word2);
  EXPECT_EQ(left, task->Cordons[1].get());
  EXPECT_EQ(right, task->Cordons[2].get());
  EXPECT_EQ(RoutSegmentOf(left->DestinationLine), (RoutSegment{0, 12, 0, 0}));
  EXPECT_EQ(RoutSegmentOf(right->DestinationLine), (RoutSegment{12, 0, 12, 12}));
  for (size_t node = 1; node < 3; ++node) {
    EXPECT_EQ(task->Way[node]->Word1, 0u);
    EXPECT_EQ(task->Way[node]->Word2, 0u);
  }
  // Lengths: the main cordon twice the last width; the sides their borders.
  YBCordon& main = *task->Cordons[0];
  EXPECT_EQ(YBTaskRout::GetLength(main), 24.0f);
  EXPECT_EQ(YBTaskRout::GetLength(*left), 12.0f);
  EXPECT_EQ(YBTaskRout::GetLength(*right), 12.0f);
  // Four units over 48: the main cordon takes 24 / 12 + 1, the left side
  // the one left, the right none.
  EXPECT_EQ(PositionsOf(main), (std::vector<float>{0.5f / 3.0f, 1.5f / 3.0f, 2.5f / 3.0f}));
  EXPECT_EQ(PositionsOf(*left), std::vector<float>{0.5f});
  EXPECT_EQ(right->count, 0);
  EXPECT_EQ(task->CurrentNode, task->Way[2].get());
  EXPECT_EQ(main.DestinationLine, task->Way[2].get());
  EXPECT_EQ(main.StartLine, nullptr);
  EXPECT_FALSE(task->IsFinished());

  // The sweep: the main cordon goes to the far border, then back line by
  // line; at the entry it takes the side cordons in, and the task is done.
  int32_t calls = 0;
  size_t cordonsBeforeLast = 0;
  for (; calls < 1000 && !task->IsFinished(); ++calls) {
    HoldPlaces(squad);
    if (task->CurrentNode == task->Way[0].get()) {
      cordonsBeforeLast = task->Cordons.size();
    }
    EXPECT_TRUE(task->Compute());
  }
  EXPECT_TRUE(task->IsFinished());
  EXPECT_EQ(cordonsBeforeLast, 3u);
  ASSERT_EQ(task->Cordons.size(), 1u);
  EXPECT_EQ(task->Cordons[0]->count, 4);
  EXPECT_EQ(task->Cordons[0]->DestinationLine, nullptr);
  EXPECT_EQ(task->Way[0]->Word1, 0u);
  EXPECT_EQ(task->Way[0]->Word2, 0u);
}

TEST_F(RoutTaskTest, TwoUnitsOfTheMainCordonStandAtAQuarterAndThreeQuarters) {
  int32_t entry = -1;
  const int32_t sector = AddPolygon({{0, 0}, {12, 0}, {12, 12}, {0, 12}}, {true, true, false, true}, entry);
  UseHandMap();
  YBTaskRout* task = Rout(Squad(2), sector, entry);
  ASSERT_TRUE(task->Start());
  EXPECT_EQ(PositionsOf(*task->Cordons[0]), (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(task->Cordons[1]->count, 0);
  EXPECT_EQ(task->Cordons[2]->count, 0);
}

TEST_F(RoutTaskTest, AnLShapedSectorHasSideCordonsOnBothSides) {
  int32_t entry = -1;
  const int32_t sector = AddPolygon({{0, 0}, {6, 0}, {6, 6}, {12, 6}, {12, 12}, {0, 12}},
                                    {true, true, true, false, true, true}, entry);
  UseHandMap();
  YBTaskRout* task = Rout(Squad(6), sector, entry);
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(task->Way.size(), 4u);
  EXPECT_EQ(RoutSegmentOf(task->Way[1].get()), (RoutSegment{0, 12, 6, 6}));
  EXPECT_EQ(RoutSegmentOf(task->Way[2].get()), (RoutSegment{12, 12, 12, 6}));
  EXPECT_EQ(RoutSegmentOf(task->Way[3].get()), (RoutSegment{12, 6, 12, 12}));
  struct Side {
    size_t node;
    bool left;
    RoutSegment border;
    float length;
  };
  const Side sides[] = {
      {0, true, {0, 12, 0, 0}, 12.0f},
      {0, false, {6, 0, 6, 6}, 6.0f},
      {1, true, {12, 12, 0, 12}, 12.0f},
      {1, false, {6, 6, 12, 6}, 6.0f},
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(side.border);
    const YBCordon* cordon =
        YBTaskRout::SideCordon(side.left ? task->Way[side.node]->Word1 : task->Way[side.node]->Word2);
    ASSERT_NE(cordon, nullptr);
    EXPECT_EQ(RoutSegmentOf(cordon->DestinationLine), side.border);
    EXPECT_FLOAT_EQ(YBTaskRout::GetLength(*cordon), side.length);
  }
  EXPECT_EQ(task->Cordons.size(), 5u);
  EXPECT_EQ(task->Way[2]->Word1, 0u);
  // The last width, of the cross-line (12,12)-(12,6).
  EXPECT_EQ(YBTaskRout::GetLength(*task->Cordons[0]), 12.0f);
  int32_t placed = 0;
  for (const auto& cordon : task->Cordons) {
    placed += cordon->count;
  }
  EXPECT_EQ(placed, 6);
}

// A sweep loaded at any point goes on as the saved one: every call that
// follows puts the units on the same places, sends the same orders and
// takes the side cordons in at the same cross-lines. A sweep made afresh
// would start again at the far border with the units shared out anew.
TEST_F(RoutTaskTest, ASweepStartedAgainFromItsPlayStateGoesOnAsTheSavedOne) {
  int32_t entry = -1;
  const int32_t sector = AddPolygon({{0, 0}, {6, 0}, {6, 6}, {12, 6}, {12, 12}, {0, 12}},
                                    {true, true, true, false, true, true}, entry);
  UseHandMap();
  constexpr int32_t kCalls = 32;
  // The sweep, saved and loaded after the given call (0 for never).
  const auto play = [&](int32_t loadAfter) {
    const std::vector<YBUnit*> squad = Squad(6);
    YBTask* task = Rout(squad, sector, entry);
    EXPECT_TRUE(task->Start());
    return PlayCalls(task, squad, kCalls, loadAfter, [&] { HoldPlaces(squad); });
  };
  const std::vector<PlayedCall> unsaved = play(0);
  ASSERT_EQ(unsaved.size(), static_cast<size_t>(kCalls));
  // Every place held, the cordons move on every other call; the main one
  // takes in the middle cross-line's side cordons on the 26th call and the
  // entry's on the 28th, which ends the sweep.
  ASSERT_FALSE(unsaved[26].finished);
  ASSERT_TRUE(unsaved[27].finished);
  for (int32_t loadAfter : {4, 5, 25, 26, 27, 28}) {
    SCOPED_TRACE(loadAfter);
    const std::vector<PlayedCall> loaded = play(loadAfter);
    ASSERT_EQ(loaded.size(), unsaved.size());
    EXPECT_EQ(CountDiffering(unsaved, loaded, loadAfter), 0);
  }
}

TEST_F(RoutTaskTest, AChainOfBordersThatLoopsBackFailsTheStart) {
  // p-q the entry; p-r and q-s its sides; then r-p and s-q lead back, so
  // the walk would go round for ever.
  YLSector* loop = AddSector(200);
  const int32_t p = AddVertex(0, 0);
  const int32_t q = AddVertex(12, 0);
  const int32_t r = AddVertex(0, 12);
  const int32_t s = AddVertex(12, 12);
  const int32_t entry = AddBorder(loop, p, q, true);
  AddBorder(loop, p, r, true);
  AddBorder(loop, q, s, true);
  AddBorder(loop, r, p, true);
  AddBorder(loop, s, q, true);
  const int32_t sector = AddRecord(loop);
  UseHandMap();
  YBTaskRout* task = Rout(Squad(2), sector, entry);
  EXPECT_FALSE(task->Start());
  EXPECT_TRUE(task->IsFinished());
  EXPECT_LE(task->Way.size(), 6u);
  EXPECT_NE(Log().find("(BOT) YBTaskRout::Start(): the borders of sector " + std::to_string(sector) +
                       " never close"),
            std::string::npos);
}

TEST_F(RoutTaskTest, AChainThatBreaksOffFailsTheStart) {
  YLSector* open = AddSector(200);
  const int32_t p = AddVertex(0, 0);
  const int32_t q = AddVertex(12, 0);
  const int32_t r = AddVertex(0, 12);
  const int32_t entry = AddBorder(open, p, q, false);
  AddBorder(open, p, r, true);
  const int32_t sector = AddRecord(open);
  UseHandMap();
  YBTaskRout* task = Rout(Squad(2), sector, entry);
  EXPECT_FALSE(task->Start());
  EXPECT_TRUE(task->IsFinished());
  EXPECT_NE(Log().find("break off"), std::string::npos);
}

TEST_F(RoutTaskTest, ASectorWhoseCornersCoincideSendsEveryUnitToTheMainCordon) {
  int32_t entry = -1;
  const int32_t sector = AddPolygon({{5, 5}, {5, 5}, {5, 5}, {5, 5}}, {true, true, false, true}, entry);
  UseHandMap();
  YBTaskRout* task = Rout(Squad(3), sector, entry);
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(task->Cordons.size(), 3u);
  EXPECT_EQ(YBTaskRout::GetLength(*task->Cordons[0]), 0.0f);
  EXPECT_EQ(PositionsOf(*task->Cordons[0]), (std::vector<float>{0.5f / 3.0f, 1.5f / 3.0f, 2.5f / 3.0f}));
  EXPECT_EQ(task->Cordons[1]->count, 0);
  EXPECT_EQ(task->Cordons[2]->count, 0);
}

TEST_F(RoutTaskTest, ARoutOfNothingDoesNotStartAndIsFinished) {
  const std::string squad = IdsOf(Squad(2));
  const std::string good = std::to_string(BorderBetween(3, 0));
  struct Case {
    std::string text;
    bool logged;
  };
  const Case cases[] = {
      {"Rout " + squad + " 3 4000", true},
      {"Rout " + squad + " 40 " + good, true},
      {"Rout " + squad + " -1 " + good, false},
      {"Rout " + squad + " 3 255", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* task = AddTask<YBTaskRout>(c.text);
    EXPECT_FALSE(task->Start());
    EXPECT_FALSE(task->IsStarted());
    EXPECT_TRUE(task->IsFinished());
    EXPECT_FALSE(task->Compute());
  }
  const std::string log = Log();
  EXPECT_NE(log.find("(BOT) YBTaskRout::Start() found no border 4000 or no sector 3"), std::string::npos);
  EXPECT_NE(log.find("(BOT) YBTaskRout::Start() found no border " + good + " or no sector 40"), std::string::npos);
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(RoutTaskTest, ARoutOnTheLevelsSquareSectorStarts) {
  // Sector 3 of the level, entered from sector 0: its other two borders
  // are walls, so there are no side cordons.
  const std::vector<YBUnit*> squad = Squad(3);
  YBTaskRout* task = Rout(squad, 3, BorderBetween(3, 0));
  ASSERT_TRUE(task->Start());
  EXPECT_EQ(task->Way.size(), 3u);
  EXPECT_EQ(task->Cordons.size(), 1u);
  EXPECT_EQ(task->Cordons[0]->count, 3);
  EXPECT_TRUE(task->Compute());
  EXPECT_FALSE(recorder.sent.empty());
}

// ---- The proposition ----

TEST_F(RoutTaskTest, ARoutPredictsTheSectorClearedBeyondItsBorder) {
  constexpr uint32_t kRiot = 1u << 6;
  const int32_t border = BorderBetween(3, 0);
  struct Case {
    const char* name;
    uint32_t specials;
    int16_t sector, destination;
    bool applies;
  };
  const Case cases[] = {
      {"riot squad in the sector", kRiot, 3, 3, true},
      {"heading for the sector", 0, 5, 3, true},
      {"in the sector without a riot squad", 0, 3, 5, false},
      {"riot squad elsewhere", kRiot, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YBCrew* police = Crew(1, kPolice, c.sector, c.destination, c.specials);
    YBCrew* rioters = Crew(2, kRioters, 3, 3);
    YBCrew* passers = Crew(3, kRioters, 6, 6);
    YBCrew* colleagues = Crew(4, kPolice, 3, 3);
    SituationPointer root = Root({police, rioters, passers, colleagues});
    YBPropositionRout rout(3, border);
    YBProposition* tried = rout.Copy();
    YBSituation* child = tried->Apply(root.get(), police);
    ASSERT_EQ(child != nullptr, c.applies);
    if (child == nullptr) {
      DestroyObject(tried);
      continue;
    }
    EXPECT_EQ(child->GetMovedCrew()->Destination, 0);
    EXPECT_EQ(child->GetMovedCrew()->FinalDestination, 0);
    const YBCrew* driven = child->FindCrew(2);
    ASSERT_NE(driven, rioters);
    EXPECT_EQ(driven->Sector, 0);
    EXPECT_EQ(driven->X, controller->GetSector(0)->X);
    EXPECT_EQ(rioters->Sector, 3);
    EXPECT_EQ(child->FindCrew(3), passers);
    EXPECT_EQ(child->FindCrew(4), colleagues);
  }
}

TEST_F(RoutTaskTest, ARoutAcrossABorderWithoutAnOtherSideGivesNoChild) {
  YBCrew* police = Crew(1, kPolice, 3, 3, 1u << 6);
  SituationPointer root = Root({police, Crew(2, kRioters, 3, 3)});
  for (int32_t border : {WallOf(3), 4000}) {
    YBPropositionRout rout(3, border);
    EXPECT_EQ(rout.Apply(root.get(), police), nullptr) << border;
  }
  EXPECT_EQ(root->GetChildCount(), 0);
}

}  // namespace
}  // namespace bot_testing
