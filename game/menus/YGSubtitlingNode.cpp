/*
 * Holds a picture name and a briefing name, with null becoming empty. When the command runs, it
 * passes both to the menu level's ShowSubtitle. Without a menu level it does nothing.
 */
#include "game/menus/YGSubtitlingNode.h"

#include "game/menus/YGMenuLevel.h"

YGSubtitlingNode::YGSubtitlingNode(const char* picture, const char* briefing)
    : Picture(picture != nullptr ? picture : ""), Briefing(briefing != nullptr ? briefing : "") {}

const char* YGSubtitlingNode::GetClassName() const { return "YGSubtitlingNode"; }

void YGSubtitlingNode::DoUserCommand() {
  if (MenuLevel != nullptr) {
    MenuLevel->ShowSubtitle(Picture.c_str(), Briefing.c_str());
  }
}
