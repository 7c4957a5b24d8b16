#pragma once

#include <string>

#include "framework/LumoCommandNode.h"

// One subtitle of a briefing, due at a frame of the menus' command list:
// run, it shows its picture in the season page's information label, but
// only while its briefing is the one playing.
class YGSubtitlingNode : public LumoCommandNode {
 public:
  YGSubtitlingNode(const char* picture, const char* briefing);

  const char* GetClassName() const override;
  void DoUserCommand() override;

  std::string Picture;   // empty: the label is hidden
  std::string Briefing;  // the briefing it belongs to
};
