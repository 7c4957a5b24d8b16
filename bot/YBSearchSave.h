#pragma once

#include <cstdint>
#include <vector>

class YBMasterMind;
class YBSituation;

// The search tree of a controller as a list of values, and back: so that a
// game saved between two realisations realises, once loaded, the line the
// saved one would have. Expansions since the last realisation read what
// stood on the map then, so the tree cannot be grown again after a load.
//
// The situations are listed from the root, each before its children and
// the children in their order; every other record refers to a situation by
// its place in that list, to a crew by its place in the list of crews, to a
// shared table by its place in its kind's list of tables, to a task by its
// bot's player and its place in the bot's list (a program objective's task
// by the objective's place and the task's place in its script), to an
// objective by its place in the controller's list and to a sector by its
// index. Floats are
// kept as their bits, so the loaded scores are the very ones saved.
class YBSearchSave {
 public:
  // The first value of a record, for the form written here: the second
  // holds program propositions (a program objective's task by the
  // objective's place and the task's place in its script), which the
  // first left out. Both are read.
  static constexpr int32_t kForm = 2;
  // The most values a record may hold; a longer one is refused.
  static constexpr int32_t kMostValues = 1 << 24;

  // The values of the controller's tree; empty when it has none, or when
  // it refers to something a load could not find again (a task neither a
  // bot nor a program objective holds; logged): the load then makes its
  // tree afresh.
  static std::vector<int32_t> Write(const YBMasterMind& controller);

  // What a record gives back.
  struct tTree {
    YBSituation* Root = nullptr;  // the caller's to own
    std::vector<YBSituation*> Open[4];
  };
  // Builds the tree of a record for the controller, whose assignments and
  // bots' tasks are those of the same save, and gives each assignment its
  // crew of the tree. False, with a logged error and nothing changed, for
  // a record that does not hold together.
  static bool Read(YBMasterMind& controller, const std::vector<int32_t>& values, tTree& tree);
};
