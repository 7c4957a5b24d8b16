// The controller's debug display: the keys that walk the search tree and set
// the level of detail, the debug line, and the drawing of the crews.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "runtime/Display.h"
#include "runtime/Graphics.h"
#include "runtime/Input.h"
#include "tests/bot/ControllerSearchFixture.h"

namespace bot_testing {
namespace {

TEST_F(ControllerSearchTest, DebugKeysViewTheTreeAndSetTheLevel) {
  AddObjective(1, {1, 2});
  MakeUnit(1, 1, 10, 6);
  MakeUnit(1, 2, 30, 30);
  for (int32_t frame = 0; frame < 6; ++frame) {
    Frame();
  }
  // The first situation down the tree with a choice of children.
  YBSituation* root = controller->GetRoot();
  while (root != nullptr && root->GetChildCount() < 2) {
    root = root->GetChild(0);
  }
  ASSERT_NE(root, nullptr);
  controller->ViewedSituation = root;
  const auto key = [&](int32_t code, bool down = true) {
    tInputEvent event;
    event.Code = code;
    return controller->OnKey(&event, down);
  };
  struct Step {
    std::vector<int32_t> keys;
    bool down;
    std::function<YBSituation*()> viewed;
    int32_t level;
  };
  const Step steps[] = {
      {{'2', 187}, false, [&] { return root; }, 0},  // key-up events do nothing
      {{'2', 187}, true, [&] { return root->GetChild(1); }, 0},
      {{189}, true, [&] { return root; }, 0},
      {{'1', 187}, true, [&] { return root->GetChild(0); }, 0},
      {{189}, true, [&] { return root; }, 0},
      {{'9', '9', 187}, true, [&] { return root; }, 0},  // no child 98: nothing
      {{220}, true, [&] {
         YBSituation* step = root->GetBestLine(root->GetPlayer());
         while (step->GetParent() != root) {
           step = step->GetParent();
         }
         return step;
       }, 0},
      {{189, 221, 221}, true, [&] { return root; }, 2},
      {{219}, true, [&] { return root; }, 1},
  };
  for (const Step& step : steps) {
    for (int32_t code : step.keys) {
      key(code, step.down);
    }
    EXPECT_EQ(controller->GetViewedSituation(), step.viewed()) << step.keys.back();
    EXPECT_EQ(controller->GetDebugLevel(), step.level) << step.keys.back();
  }
  // 192 scores the child at the number again.
  YBSituation* child = root->GetChild(0);
  const float score = child->GetScore(1);
  child->SetPlayerMoney(1, 100000);
  key('0');
  EXPECT_TRUE(key(192));
  EXPECT_GT(child->GetScore(1), score);
  EXPECT_FALSE(key('A'));
}

TEST_F(ControllerSearchTest, TheDebugLineCountsSituationsCrewsAndTableMemory) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  Frame();
  const std::string line = controller->GetDebugLine();
  const int64_t made = YBSituation::GetMadeCount();
  const int64_t freed = YBSituation::GetFreedCount();
  EXPECT_EQ(line.rfind("Situations: " + std::to_string(made) + "-" + std::to_string(freed) + "=" +
                           std::to_string(made - freed) + " Crews: ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find(" Memory "), std::string::npos);
  const std::vector<std::string> lines = controller->GetRoot()->GetDebugLines(2);
  ASSERT_GT(lines.size(), static_cast<size_t>(controller->GetSectorCount()) + 3);
  EXPECT_EQ(lines[static_cast<size_t>(controller->GetSectorCount()) + 1].rfind("Key 0 Ply ", 0), 0u);
  EXPECT_EQ(lines[static_cast<size_t>(controller->GetSectorCount()) + 2], "Crews");
  // Without a picture nothing is drawn and nothing fails.
  controller->DebugDraw(nullptr, nullptr, 0, 0, 1.0f);
}

TEST_F(ControllerSearchTest, DebugDrawWritesTheControllersLineAndDrawsTheCrews) {
  tDisplaySettings settings;
  settings.Windowed = true;
  settings.BitsPerPixel = 16;
  ASSERT_TRUE(StartDisplay(settings));
  struct StopAtEnd {
    ~StopAtEnd() {
      StopDisplay();
      ResetGraphicMemory();
    }
  } stop;
  const sRGB black{0, 0, 0};
  const sRGB white{255, 255, 255};
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> picture(new LumoGraphicNode);
  picture->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(200, 120, black)));
  // A font whose only glyph is a white "S", 2 x 3 pixels.
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> glyph(new LumoGraphicNode);
  glyph->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(2, 3, white)));
  std::unique_ptr<LumoFontNode, tObjectDestroyer> font(new LumoFontNode);
  font->SetLineHeight(4);
  font->SetGlyph('S', glyph.get());
  MakeUnit(1, 1, 4, 4);
  Frame();
  YBCrew* crew = controller->GetRoot()->GetCrew(0);
  ASSERT_NE(crew, nullptr);
  ASSERT_EQ(crew->Sector, 0);
  crew->Destination = 0;
  crew->Health = 1.0f;
  crew->Consciousness = 0.0f;
  crew->Damage = 1.0f;
  controller->DebugDraw(picture.get(), font.get(), 3, 50, 2.0f);
  // "Situations: ..." begins with the glyph at (3, 50).
  EXPECT_EQ(picture->GetPixel(3, 50), ConvertRGB(white));
  EXPECT_EQ(picture->GetPixel(4, 52), ConvertRGB(white));
  EXPECT_EQ(picture->GetPixel(3, 49), ConvertRGB(black));
  // The crew stays in sector 0, centre (6, 6): a square of side 2r around
  // (12, 12) at scale 2, r = might x 2 + 1 = 3, in player 1's colour.
  const uint32_t pen = ConvertRGB(YBBot::kPlayerColours[1]);
  EXPECT_EQ(picture->GetPixel(9, 9), pen);
  EXPECT_EQ(picture->GetPixel(15, 9), pen);
  EXPECT_EQ(picture->GetPixel(9, 15), pen);
  EXPECT_EQ(picture->GetPixel(12, 12), ConvertRGB(black));
}

}  // namespace
}  // namespace bot_testing
