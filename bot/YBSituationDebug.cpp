// The debug display of the search: a situation's lines and its crews drawn
// over a picture of the map.

#include <cmath>
#include <cstdio>

#include "bot/YBBot.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "runtime/Drawing.h"
#include "runtime/Graphics.h"

namespace {

// Text longer than the 512-byte buffer is cut short by snprintf, so a very long line ends at 511
// characters.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

// Every field comes from the situation passed in, not from this one: its player, its child count,
// its ply, the moved crew's debug text ("Stuck" when no crew moved), then its score and backed-up
// score for its own player.
std::string YBSituation::DescribeStep(const YBSituation* situation) const {
  const YBCrew* moved = situation->MovedCrew;
  const std::string crew = moved != nullptr ? moved->GetDebugText() : "Stuck";
  return Format("[%d] (%i) %i <%s> %1.3f %1.3f", situation->GetPlayer(), situation->GetChildCount(), situation->Ply,
                crew.c_str(), static_cast<double>(situation->GetScore(situation->GetPlayer())),
                static_cast<double>(situation->GetBackedUpScore(situation->GetPlayer())));
}

// At level 0 the lines stop after the crew list; level 1 adds the best line and level 2 or more
// lists every direct child instead.
std::vector<std::string> YBSituation::GetDebugLines(int32_t debugLevel) const {
  std::vector<std::string> lines;
  const int32_t player = GetPlayer();
  for (int32_t sector = 0; sector < sectorCount_; ++sector) {
    lines.push_back(Format("%1.3f/%1.3f <%1.3f>", static_cast<double>(GetThreat(sector, player)),
                           static_cast<double>(GetOthersThreat(sector, player)),
                           static_cast<double>(GetCrime(sector))));
  }
  lines.push_back(Format("%1.3f %1.3f %1.3f %1.3f", static_cast<double>(GetScore(0)), static_cast<double>(GetScore(1)),
                         static_cast<double>(GetScore(2)), static_cast<double>(GetScore(3))));
  // The duration is the number of children made so far.
  int32_t below = 0;
  // VisitItems is reached through a const_cast because this method is const; the visitor only
  // counts the items it is handed.
  const_cast<YBSituation*>(this)->VisitItems([&](LumoNode*) {
    ++below;
    return false;
  });
  // Key is widened to unsigned long to match %lx; Time is Ply divided by kPlayers, rounded down.
  lines.push_back(Format("Key %lx Ply %d Time %d Player %d Duration %d", static_cast<unsigned long>(Key), Ply,
                         Ply / kPlayers, player, below));
  lines.push_back("Crews");
  ForEachCrew([&](const YBCrew* crew) { lines.push_back(crew->GetDebugText()); });
  if (debugLevel == 1) {
    const YBSituation* step = this;
    // The walk follows BestChild down to a situation without one, stopping early if a situation
    // names itself as its best child.
    while (step->BestChild != nullptr && step->BestChild != step) {
      step = step->BestChild;
      lines.push_back(DescribeStep(step));
    }
  } else if (debugLevel >= 2) {
    int32_t index = 0;
    // Only direct children are listed, numbered from 0 in list order.
    for (const LumoNode* node = first; node != nullptr; node = node->next, ++index) {
      lines.push_back(Format("%d: ", index) + DescribeStep(static_cast<const YBSituation*>(node)));
    }
  }
  return lines;
}

void YBSituation::DebugDraw(LumoGraphicNode* graphic, LumoFontNode* font, int32_t x, int32_t y, float scale,
                            int32_t debugLevel) const {
  if (graphic == nullptr) {
    return;
  }
  if (font != nullptr) {
    // A font reporting a line height of zero or less still moves each line down by one pixel.
    const int32_t lineHeight = font->LineHeight > 0 ? font->LineHeight : 1;
    int32_t lineY = y;
    for (const std::string& line : GetDebugLines(debugLevel)) {
      font->RenderText(line.c_str(), graphic, x, lineY, true, -1);
      lineY += lineHeight;
    }
  }
  // Crews are drawn from origin 0,0, so x and y move only the text, not the map drawing.
  ForEachCrew([&](const YBCrew* crew) { crew->DebugDraw(graphic, 0, 0, scale); });
}

void YBCrew::DebugDraw(LumoGraphicNode* graphic, int32_t originX, int32_t originY, float scale) const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // With no controller CreateLock is never called, so returning here never leaves a lock held.
  if (graphic == nullptr || controller == nullptr || graphic->CreateLock() == nullptr) {
    return;
  }
  // A player outside 0 to 7 is drawn in the colour of entry 0.
  const sRGB& colour = YBBot::kPlayerColours[Player >= 0 && Player < 8 ? Player : 0];
  graphic->PenColor = ConvertRGB(colour);
  const auto toPixel = [&](int32_t position, int32_t origin) {
    // Offsets are scaled and truncated toward zero: position 30, origin 10, scale 0.5 gives pixel
    // 10.
    return static_cast<int32_t>(static_cast<float>(position - origin) * scale);
  };
  // The shape grows with the crew's might; the + 1 keeps it at least one pixel for a might of
  // zero.
  const int32_t radius = static_cast<int32_t>(GetMight() * scale) + 1;
  const YBSector* here = controller->GetSector(Sector);
  const YBSector* there = controller->GetSector(Destination);
  // A Sector of 255 or one the controller cannot find draws nothing.
  if (Sector != 255 && here != nullptr) {
    const int32_t hereX = toPixel(here->X, originX);
    const int32_t hereY = toPixel(here->Y, originY);
    // A crew heading to a sector the controller cannot find falls through both branches and draws
    // nothing.
    if (Destination != Sector && there != nullptr) {
      const int32_t thereX = toPixel(there->X, originX);
      const int32_t thereY = toPixel(there->Y, originY);
      const int32_t middleX = (hereX + thereX) / 2;
      const int32_t middleY = (hereY + thereY) / 2;
      // Both corners of the circle's bounding square must lie inside the graphic, otherwise the
      // crew is not drawn.
      if (graphic->Inside(middleX - radius, middleY - radius) && graphic->Inside(middleX + radius, middleY + radius)) {
        SelectPixelAt(graphic->Lock, middleX, middleY);
        graphic->DrawEllipse(radius, radius);
        // The angle is taken from the sectors' own coordinates; a destination straight to the
        // right gives angle 0 and a stroke of (radius, 0) from the middle.
        const double angle = std::atan2(static_cast<double>(there->Y - here->Y), static_cast<double>(there->X - here->X));
        SelectPixelAt(graphic->Lock, middleX, middleY);
        NextLine(graphic->Lock, static_cast<int32_t>(radius * std::cos(angle)),
                 static_cast<int32_t>(radius * std::sin(angle)), graphic->PenColor);
      }
    } else if (Destination == Sector) {
      if (graphic->Inside(hereX - radius, hereY - radius) && graphic->Inside(hereX + radius, hereY + radius)) {
        // The box starts at the top-left corner, so its 2 × radius sides cover the same square
        // that was checked.
        SelectPixelAt(graphic->Lock, hereX - radius, hereY - radius);
        graphic->DrawBox(2 * radius, 2 * radius);
      }
    }
  }
  graphic->ReleaseLock();
}
