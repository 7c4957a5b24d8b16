/*
 * Sweeps one sector with cordons of units. Start walks the sector's borders from the entry border
 * inwards and builds three things: a way of cross-lines, a side cordon for each passable side
 * border of each band, and a share of the assigned units for every cordon, weighted by length.
 * Compute then moves the main cordon back towards the entry one cross-line at a time and folds in
 * the side cordons of each band it reaches. Way nodes reach side cordons through raw addresses in
 * their words, so a node word may name only a cordon that Cordons still owns. LoadPlay only stores
 * what it reads; the next Start rebuilds the way from the map and then applies that save through
 * StartSaved.
 */
#include "bot/YBTaskRout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCordon.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "navigation/YLSectors.h"

namespace {

LumoClassOf<YBTaskRout> classOfYBTaskRout(kVersion_1_6_0_6, "YBTaskRout", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskRout, Border, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskRout, Sector, PropertyInteger, "tInteger");

// How well-held places a busy sweep needs, per call waited, to go on.
constexpr float kRoutPatience = 25.0f;

// The distance of two vertices of the map, as the square root of the
// integer squared distance; 0 when one is missing.
float VertexDistance(const YLSectors* map, int32_t first, int32_t second) {
  // The differences and squares are taken in 64 bits so that large coordinates cannot overflow;
  // vertices at (0,0) and (3,4) give 5.0.
  const YLVertex* from = map->GetVertex(first);
  const YLVertex* to = map->GetVertex(second);
  if (from == nullptr || to == nullptr) {
    return 0.0f;
  }
  const int64_t dx = static_cast<int64_t>(from->X) - to->X;
  const int64_t dy = static_cast<int64_t>(from->Y) - to->Y;
  return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// The border's other end seen from a vertex.
int32_t OtherEnd(const YLSectorBorder* border, int32_t vertex) { return border->A == vertex ? border->B : border->A; }

// Start uses this to find, among the sector's borders, those that leave either end of the current
// cross-line.
bool Touches(const YLSectorBorder* border, int32_t vertex) { return border->A == vertex || border->B == vertex; }

}  // namespace

LUMO_GENERIC_FIELD(YBTaskRout, Border)
LUMO_GENERIC_FIELD(YBTaskRout, Sector)

YBTaskRout::YBTaskRout() = default;
YBTaskRout::~YBTaskRout() = default;

float YBTaskRout::GetLength(const YBCordon& cordon) {
  // Only the low 32 bits of Word2 hold the float's bits, so a length written by SetLength reads
  // back exactly.
  return std::bit_cast<float>(static_cast<uint32_t>(cordon.Word2));
}

void YBTaskRout::SetLength(YBCordon& cordon, float length) { cordon.Word2 = std::bit_cast<uint32_t>(length); }

void YBTaskRout::OnFree() {
  DestroyLists();
  YBTask::OnFree();
}

void YBTaskRout::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Sector", Sector);
  YBTaskForm::AppendNumber(names, values, "Border", Border);
}

int32_t YBTaskRout::SetProperty(int32_t index, const char* text) {
  // Only indexes 1 and 2 are handled here; every other index goes to YBTaskPolice, which also
  // returns the result for it.
  if (index == 1) {
    SetSector(ReadNumber(text));
  } else if (index == 2) {
    SetBorder(ReadNumber(text));
  } else {
    return YBTaskPolice::SetProperty(index, text);
  }
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Nothing);
}

void YBTaskRout::DestroyLists() {
  // CurrentNode points into Way, and the cordons refer to lines in Way and SideLines, so the
  // pointer is dropped and the cordons go before the lines they name.
  CurrentNode = nullptr;
  Cordons.clear();
  Way.clear();
  SideLines.clear();
}

bool YBTaskRout::Stop() {
  YBTask::Stop();
  DestroyLists();
  return true;
}

namespace {

// Bounds on what a save may hold: a cordon per border of a sector, and a
// crew's units.
constexpr int32_t kMostSavedCordons = 256;
constexpr int32_t kMostSavedPlaces = 4096;

}  // namespace

// A linear search by address; a null line and a line not in Way both give -1. SavePlay uses it to
// turn line pointers into indexes that still mean something after a load.
int32_t YBTaskRout::IndexInWay(const YBCordonLine* line) const {
  for (size_t index = 0; line != nullptr && index < Way.size(); ++index) {
    if (Way[index].get() == line) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

int32_t YBTaskRout::IndexInSideLines(const YBCordonLine* line) const {
  for (size_t index = 0; line != nullptr && index < SideLines.size(); ++index) {
    if (SideLines[index].get() == line) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

// For each cordon the record holds, in the order LoadCordon reads it: its side index, its state
// word, its start and destination indexes, a placed flag, its progress bits, its place count and
// one unit ID per place (0 for an empty place).
void YBTaskRout::SavePlay(YBPlayFields& fields) const {
  YBTaskPolice::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(WaitCount);
  fields.Put(IndexInWay(CurrentNode));
  fields.Put(static_cast<int32_t>(Cordons.size()));
  for (size_t index = 0; index < Cordons.size(); ++index) {
    const YBCordon& cordon = *Cordons[index];
    const bool main = index == 0;
    // Start gives each side cordon its own line in SideLines, so that line's index names the
    // cordon; the main cordon writes -1 here.
    fields.Put(main ? -1 : IndexInSideLines(cordon.DestinationLine));
    fields.Put(static_cast<int32_t>(cordon.Word1));
    fields.Put(main ? IndexInWay(cordon.StartLine) : -1);
    fields.Put(main ? IndexInWay(cordon.DestinationLine) : -1);
    fields.Put(cordon.CurrentLine != nullptr ? 1 : 0);
    // Progress is written as raw float bits so that it loads back bit for bit.
    fields.Put(std::bit_cast<int32_t>(cordon.Progress));
    fields.Put(cordon.count);
    for (int32_t place = 0; place < cordon.count; ++place) {
      const YBUnit* unit = cordon.GetPlace(place) != nullptr ? cordon.GetPlace(place)->GetUnit() : nullptr;
      fields.Put(unit != nullptr ? unit->GetID() : 0);
    }
  }
  // The groups come after the cordons because LoadPlay reads them last.
  SaveCordonGroups(*this, fields);
}

bool YBTaskRout::LoadCordon(YBPlayFields& fields, SavedCordon& cordon) {
  const char* reader = "YBTaskRout::LoadPlay()";
  cordon.side = fields.Take(-1);
  cordon.word = fields.TakeWithin(-1, static_cast<int32_t>(kToMove), static_cast<int32_t>(kArrived), reader);
  cordon.start = fields.Take(-1);
  cordon.destination = fields.Take(-1);
  cordon.placed = fields.TakeWithin(0, 0, 1, reader) != 0;
  // The line moves in tenths from 0 to a little over 1.
  cordon.progress = std::bit_cast<float>(fields.Take(0));
  // A NaN progress fails both comparisons, so it is refused here along with anything outside 0 to
  // 2; a state outside kToMove to kArrived arrives as the fallback -1.
  if (cordon.word < 0 || !(cordon.progress >= 0.0f && cordon.progress <= 2.0f)) {
    DebugPrint("(BOT) YBTaskRout::LoadPlay() refused a cordon in state %d at %g\n", cordon.word,
               static_cast<double>(cordon.progress));
    return false;
  }
  // A count that TakeCount rejects, for example one above kMostSavedPlaces, comes back as the
  // fallback -1 and refuses the cordon.
  const int32_t count = fields.TakeCount(reader, {.items = "places", .most = kMostSavedPlaces, .fallback = -1});
  if (count < 0) {
    return false;
  }
  for (int32_t index = 0; index < count; ++index) {
    cordon.units.push_back(fields.Take(0));
  }
  return true;
}

// saved_ is filled only after every cordon and the groups have been read, so a record cut short
// leaves it empty and the next Start sweeps afresh.
void YBTaskRout::LoadPlay(YBPlayFields& fields) {
  YBTaskPolice::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  saved_.reset();
  // An older save, or a task saved before it started, starts afresh.
  if (fields.Remaining() == 0 || !WasStarted()) {
    return;
  }
  SavedPlay saved;
  saved.waitCount = fields.Take(-1);
  saved.currentNode = fields.Take(-1);
  // There is at least one cordon, the main one, and at most one per border that a sector can hold.
  const int32_t count = fields.TakeCount("YBTaskRout::LoadPlay()",
                                         {.items = "cordons", .most = kMostSavedCordons, .least = 1, .fallback = -1});
  if (count < 0) {
    return;
  }
  saved.cordons.resize(static_cast<size_t>(count));
  for (SavedCordon& cordon : saved.cordons) {
    if (!LoadCordon(fields, cordon)) {
      return;
    }
  }
  if (LoadCordonGroups(fields, saved.groups, "YBTaskRout::LoadPlay()")) {
    saved_ = std::move(saved);
  }
}

// Start rebuilds Way and SideLines from the map, so the saved indexes are checked against them.
// With three way nodes, for example, indexes -1 to 2 pass, and a side index past SideLines or
// repeated is refused.
bool YBTaskRout::FitsSaved(const SavedPlay& saved) const {
  const auto lastNode = static_cast<int32_t>(Way.size()) - 1;
  const auto lastSide = static_cast<int32_t>(SideLines.size()) - 1;
  const auto inWay = [lastNode](int32_t index) { return index >= -1 && index <= lastNode; };
  if (!inWay(saved.currentNode) || saved.waitCount < -1) {
    return false;
  }
  std::vector<bool> seen(SideLines.size(), false);
  for (size_t index = 0; index < saved.cordons.size(); ++index) {
    const SavedCordon& cordon = saved.cordons[index];
    // The main cordon first, then each side cordon once.
    const bool main = index == 0;
    if (main != (cordon.side == -1) || !inWay(cordon.start) || !inWay(cordon.destination)) {
      return false;
    }
    if (!main) {
      if (cordon.side > lastSide || seen[static_cast<size_t>(cordon.side)]) {
        return false;
      }
      seen[static_cast<size_t>(cordon.side)] = true;
    }
  }
  return true;
}

// This runs at the end of Start, over the freshly built cordons. The side cordons are pulled out
// by their border index and only those in the save are put back, in saved order; the rest are
// destroyed when sides goes out of scope.
void YBTaskRout::StartSaved(const SavedPlay& saved) {
  if (!FitsSaved(saved)) {
    DebugPrint("(BOT) YBTaskRout::Start() refused saved cordons that do not fit sector %d\n", Sector);
    return;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // The side cordons by their borders, taken out of the list.
  std::vector<std::unique_ptr<YBCordon>> sides(SideLines.size());
  for (size_t index = 1; index < Cordons.size(); ++index) {
    if (const int32_t side = IndexInSideLines(Cordons[index]->DestinationLine); side >= 0) {
      sides[static_cast<size_t>(side)] = std::move(Cordons[index]);
    }
  }
  Cordons.resize(1);
  for (size_t index = 1; index < saved.cordons.size(); ++index) {
    Cordons.push_back(std::move(sides[static_cast<size_t>(saved.cordons[index].side)]));
  }
  // A node keeps no side cordon the saved main cordon took in.
  for (const auto& node : Way) {
    // Any node word that names no kept cordon is zeroed; otherwise Compute would later take a
    // destroyed cordon through SideCordon.
    for (uintptr_t* word : {&node->Word1, &node->Word2}) {
      bool kept = false;
      for (const auto& cordon : Cordons) {
        kept = kept || reinterpret_cast<uintptr_t>(cordon.get()) == *word;
      }
      *word = kept ? *word : 0;
    }
  }
  for (size_t index = 0; index < saved.cordons.size(); ++index) {
    const SavedCordon& record = saved.cordons[index];
    YBCordon& cordon = *Cordons[index];
    cordon.DeleteAll();
    // Each cordon's places are rebuilt from the saved IDs. IDs the controller no longer finds are
    // left out, so a cordon may come back shorter than it was saved.
    for (int32_t id : record.units) {
      if (YBUnit* unit = controller != nullptr ? controller->GetUnit(id) : nullptr; unit != nullptr) {
        cordon.Append(new YBCordonPlace(unit, 0.0f));
      }
    }
    if (index == 0) {
      // Only the main cordon's lines are restored; the side cordons keep the destination lines
      // Start gave them.
      const auto lineAt = [this](int32_t at) { return at >= 0 ? Way[static_cast<size_t>(at)].get() : nullptr; };
      cordon.Start(lineAt(record.start), lineAt(record.destination));
    }
    cordon.Resume(record.progress, record.placed);
    cordon.Word1 = static_cast<uintptr_t>(record.word);
  }
  // A saved -1 leaves CurrentNode null, which IsFinished reports as a finished sweep.
  CurrentNode = saved.currentNode >= 0 ? Way[static_cast<size_t>(saved.currentNode)].get() : nullptr;
  WaitCount = saved.waitCount;
  // The groups come back for the saved members; their orders are those
  // the units carry out already.
  MakeCordonGroups(Bot, *this, saved.groups);
}

bool YBTaskRout::Start() {
  // The save is taken before anything can fail, so it is applied at most once even when this Start
  // returns false.
  const std::optional<SavedPlay> saved = std::exchange(saved_, std::nullopt);
  if (!YBTask::Start()) {
    return false;
  }
  if (Sector == kNoSector || Border == kNoBorder) {
    Stop();
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YLSectors* map = controller != nullptr ? controller->SectorMap : nullptr;
  const YBSector* record = controller != nullptr ? controller->GetSector(Sector) : nullptr;
  const YLSector* sector = record != nullptr ? record->Sector : nullptr;
  YLSectorBorder* entry = map != nullptr ? map->GetBorder(Border) : nullptr;
  if (sector == nullptr || entry == nullptr) {
    DebugPrint("(BOT) YBTaskRout::Start() found no border %d or no sector %d\n", Border, Sector);
    Stop();
    return false;
  }
  // The entry border is the first node, and the main cordon is created first so that it sits at
  // index 0 of Cordons.
  Way.push_back(std::make_unique<YBCordonPathNode>(entry));
  Cordons.push_back(std::make_unique<YBCordon>());
  // a and b are the ends of the current cross-line. The skipped borders are the ones walked last,
  // so each search moves inwards and never back.
  int32_t a = entry->A;
  int32_t b = entry->B;
  const YLSectorBorder* skipFirst = entry;
  const YLSectorBorder* skipSecond = entry;
  float width = 0.0f;
  float sideLength = 0.0f;
  // A chain read from a level can loop back to an earlier cross-line; the
  // walk takes a step per border at most.
  const int32_t borderCount = sector->GetBorderCount();
  for (int32_t step = 0;; ++step) {
    if (step >= borderCount) {
      DebugPrint("(BOT) YBTaskRout::Start(): the borders of sector %d never close\n", Sector);
      return false;
    }
    // When the loop stops, width is the length of the innermost cross-line, and that sets the main
    // cordon's length.
    width = VertexDistance(map, a, b);
    YLSectorBorder* left = nullptr;
    YLSectorBorder* right = nullptr;
    for (int32_t index = 0; index < borderCount; ++index) {
      YLSectorBorder* border = sector->GetBorder(index);
      if (border == nullptr || border == skipFirst || border == skipSecond) {
        continue;
      }
      if (Touches(border, a)) {
        left = border;
      }
      if (Touches(border, b)) {
        right = border;
      }
    }
    if (left == nullptr || right == nullptr) {
      DebugPrint("(BOT) YBTaskRout::Start(): the borders of sector %d break off\n", Sector);
      return false;
    }
    if (left == right) {
      Way.push_back(std::make_unique<YBCordonPathNode>(left));
      break;
    }
    const int32_t nextA = OtherEnd(left, a);
    const int32_t nextB = OtherEnd(right, b);
    if (nextA == nextB) {
      break;
    }
    // A band's side cordons are kept in the outer node of that band, so the main cordon takes them
    // in when it comes back out to that node.
    YBCordonPathNode* crossLine = Way.back().get();
    Way.push_back(std::make_unique<YBCordonPathNode>(map->GetVertex(nextA), map->GetVertex(nextB)));
    const struct {
      YLSectorBorder* border;
      float length;
      uintptr_t* word;
    } sides[] = {{left, VertexDistance(map, a, nextA), &crossLine->Word1},
                 {right, VertexDistance(map, b, nextB), &crossLine->Word2}};
    for (const auto& side : sides) {
      // An impassable side border gets neither a cordon nor a side line.
      if (!side.border->IsPassable()) {
        continue;
      }
      auto cordon = std::make_unique<YBCordon>();
      SetLength(*cordon, side.length);
      SideLines.push_back(std::make_unique<YBCordonLine>(side.border));
      cordon->Start(nullptr, SideLines.back().get());
      *side.word = reinterpret_cast<uintptr_t>(cordon.get());
      sideLength += side.length;
      Cordons.push_back(std::move(cordon));
    }
    a = nextA;
    b = nextB;
    skipFirst = left;
    skipSecond = right;
  }
  // The triangle case ends here with a single node.
  if (Way.size() < 2) {
    DestroyLists();
    return false;
  }
  YBCordon& main = *Cordons.front();
  // The main cordon is made twice the innermost width long and starts heading for the innermost
  // node with no start line.
  SetLength(main, 2.0f * width);
  CurrentNode = Way.back().get();
  main.Start(nullptr, CurrentNode);
  ShareOut(GetLength(main), sideLength);
  if (saved.has_value()) {
    StartSaved(*saved);
  }
  return true;
}

void YBTaskRout::ShareOut(float mainLength, float sideLength) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (Assignment == nullptr || controller == nullptr) {
    return;
  }
  const int32_t count = Assignment->Count();
  const double total = static_cast<double>(sideLength) + mainLength;
  // A sector whose corners coincide has no length at all: everybody joins
  // the main cordon.
  const double rate = total > 0.0 ? count / total : 0.0;
  int32_t placed = 0;
  for (const auto& cordon : Cordons) {
    if (placed >= count) {
      break;
    }
    int32_t take = count - placed;
    if (total > 0.0) {
      // At most the count, as no cordon is longer than the total.
      take = std::min(take, static_cast<int32_t>(std::trunc(static_cast<double>(GetLength(*cordon)) * rate)) + 1);
    }
    for (int32_t index = 0; index < take; ++index) {
      YBUnit* unit = controller->GetUnit(Assignment->Values[static_cast<size_t>(placed + index)]);
      if (unit != nullptr) {
        cordon->Append(
            new YBCordonPlace(unit, (static_cast<float>(index) + 0.5f) / static_cast<float>(take)));
      }
    }
    placed += take;
  }
}

// Erasing the entry destroys the cordon; a cordon that is not in the list changes nothing.
void YBTaskRout::RemoveCordon(const YBCordon* cordon) {
  for (auto at = Cordons.begin(); at != Cordons.end(); ++at) {
    if (at->get() == cordon) {
      Cordons.erase(at);
      return;
    }
  }
}

bool YBTaskRout::Compute() {
  return BotGuard("(BOT) Unhandled exception in YBTaskRout::Compute\n", [&] {
    if (Cordons.empty()) {
      return false;
    }
    bool busy = false;
    float held = 0.0f;
    for (const auto& cordon : Cordons) {
      // A cordon to be moved counts as busy until its own Compute reports that it has given its
      // orders; from then on it is moving and the wait starts over.
      if (cordon->Word1 == kToMove) {
        if (cordon->Compute(Bot, this)) {
          cordon->Word1 = kMoving;
          WaitCount = 0;
        }
        busy = true;
      } else if (cordon->Word1 == kMoving) {
        const float arrived = cordon->Arrived();
        if (arrived == 1.0f) {
          cordon->Word1 = kArrived;
        } else {
          busy = true;
          held += arrived;
          // WaitCount grows once per call for every cordon still on its way, so three moving
          // cordons add three each call.
          WaitCount = WaitCount < 0 ? 0 : WaitCount + 1;
        }
      }
    }
    // The sweep waits while the sum of the arrival fractions stays at or below 25 divided by
    // WaitCount. At a WaitCount of 10, for example, moving cordons that are more than 2.5 arrived
    // in total let it go on, and the bar drops as the wait grows.
    if (busy && (WaitCount < 1 || held <= kRoutPatience / static_cast<float>(WaitCount))) {
      return true;
    }
    YBCordon* main = Cordons.front().get();
    // Left places go in front and right places behind. Each word is cleared before its cordon is
    // destroyed, so no node is left naming it.
    if (main->IsAtDestination() && CurrentNode != nullptr) {
      if (YBCordon* left = SideCordon(CurrentNode->Word1); left != nullptr) {
        main->PrependPlaces(left);
        CurrentNode->Word1 = 0;
        RemoveCordon(left);
      }
      if (YBCordon* right = SideCordon(CurrentNode->Word2); right != nullptr) {
        main->AppendPlaces(right);
        CurrentNode->Word2 = 0;
        RemoveCordon(right);
      }
      // The next target is the node one step nearer the entry. Past the entry node there is none,
      // CurrentNode becomes null and the task is finished.
      YBCordonPathNode* previous = nullptr;
      for (size_t index = 1; index < Way.size(); ++index) {
        if (Way[index].get() == CurrentNode) {
          previous = Way[index - 1].get();
        }
      }
      YBCordonLine* reached = main->DestinationLine;
      CurrentNode = previous;
      main->Start(reached, previous);
      for (const auto& cordon : Cordons) {
        cordon->Halt();
      }
    }
    // Every cordon, including any that has arrived, goes back to being moved, so the next call
    // orders them all again, towards the new line or towards the old one when patience ran out.
    for (const auto& cordon : Cordons) {
      cordon->Word1 = kToMove;
    }
    return true;
  });
}

void YBTaskRout::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 32, 32); }
