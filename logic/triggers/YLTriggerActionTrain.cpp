/*
 * Trigger actions that schedule arrivals. The train action plans a TriggerTrainArrival with its
 * train, station, team and unit types. The tram action inherits the train's fields and editor
 * lines and plans a YLTriggerTram with begin and stop cells instead. Both hand the new item to the
 * logic's plan Delay frames ahead and keep no pointer to it. Editing follows the pattern of the
 * other actions: one lines method both lists and sets, and the tram's lines come after the
 * train's.
 */
#include "logic/triggers/YLTriggerActionTrain.h"

#include <cstdio>
#include <memory>

#include "base/LumoStream.h"
#include "logic/core/CLogic.h"
#include "logic/core/RecordFields.h"
#include "logic/triggers/ActionPropertyLines.h"
#include "logic/triggers/TriggerTrainArrival.h"
#include "logic/triggers/YLTriggerTram.h"

namespace {

LumoClassOf<YLTriggerActionTrain> classOfYLTriggerActionTrain(kVersion_1_6_0_6, "YLTriggerActionTrain",
                                                              "YLTriggerAction");
LOGIC_FIELD_PROPERTY(YLTriggerActionTrain, TrainID, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTrain, StationID, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTrain, Team, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTrain, Delay, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTrain, Units, PropertyPointer, "tPointer");

LumoClassOf<YLTriggerActionTram> classOfYLTriggerActionTram(kVersion_1_6_0_6, "YLTriggerActionTram",
                                                            "YLTriggerActionTrain");
LOGIC_FIELD_PROPERTY(YLTriggerActionTram, BeginX, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTram, BeginY, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTram, StopX, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionTram, StopY, PropertyInteger, "tInteger");

// Copies the label into the buffer, cut to size; a null buffer or a size of 0 writes nothing.
void TrainWriteRecord(char* buffer, size_t size, const char* text) {
  if (buffer != nullptr && size > 0) {
    std::snprintf(buffer, size, "%s", text);
  }
}

// An empty source, or a failed resize, leaves the target empty rather than partly filled.
void CopyIds(const tIdList& from, tIdList& to) {
  if (from.count == 0 || !to.SetCount(from.count)) {
    to.Clear();
    return;
  }
  for (int32_t index = 0; index < from.count; ++index) {
    to[index] = from[index];
  }
}

}  // namespace

// ---- Train ----

const char* YLTriggerActionTrain::GetClassName() const { return "YLTriggerActionTrain"; }

// This order fixes the editor positions; the "player" line edits Team.
void YLTriggerActionTrain::TrainLines(ActionPropertyLines& lines) {
  lines.Int("  trainid", TrainID);
  lines.Int("  stationid", StationID);
  lines.Int("  delay", Delay);
  lines.Int("  player", Team);
  lines.IdList("  unit types", "   %d", Units);
}

void YLTriggerActionTrain::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerAction::ListProperties(labels, values);
  ActionPropertyLines lines(labels, values);
  TrainLines(lines);
}

int32_t YLTriggerActionTrain::SetProperty(int32_t index, const char* text) {
  ActionPropertyLines lines(YLTriggerAction::SetProperty(index, text), text);
  TrainLines(lines);
  return lines.Remainder();
}

void YLTriggerActionTrain::GetRecordString(char* buffer, size_t size) { TrainWriteRecord(buffer, size, "train"); }

void YLTriggerActionTrain::Execute(CLogic* logic, YLCustomTrigger*) {
  if (logic == nullptr) {
    return;
  }
  // Each run builds a fresh arrival, so every firing plans its own.
  auto arrival = std::make_unique<TriggerTrainArrival>();
  arrival->TrainID = TrainID;
  arrival->StationID = StationID;
  arrival->Team = Team;
  CopyIds(Units, arrival->Types);
  // release passes ownership to the plan as the item is inserted Delay frames ahead.
  logic->InsertPlan(arrival.release(), static_cast<uint32_t>(Delay));
}

bool YLTriggerActionTrain::LoadUnits(LumoStream* stream, const LumoProperty*) { return ReadIdList(stream, Units); }
bool YLTriggerActionTrain::SaveUnits(LumoStream* stream, const LumoProperty*) { return WriteIdList(stream, Units); }

LUMO_GENERIC_FIELD(YLTriggerActionTrain, TrainID)
LUMO_GENERIC_FIELD(YLTriggerActionTrain, StationID)
LUMO_GENERIC_FIELD(YLTriggerActionTrain, Team)
LUMO_GENERIC_FIELD(YLTriggerActionTrain, Delay)

// ---- Tram ----

const char* YLTriggerActionTram::GetClassName() const { return "YLTriggerActionTram"; }

void YLTriggerActionTram::TramLines(ActionPropertyLines& lines) {
  lines.Int("  beginX", BeginX);
  lines.Int("  beginY", BeginY);
  lines.Int("  stopX", StopX);
  lines.Int("  stopY", StopY);
}

void YLTriggerActionTram::ListProperties(tStrings& labels, tStrings& values) {
  // The train's lines come first, so SetProperty reaches the tram's begin and stop lines only with
  // the index the train leaves.
  YLTriggerActionTrain::ListProperties(labels, values);
  ActionPropertyLines lines(labels, values);
  TramLines(lines);
}

int32_t YLTriggerActionTram::SetProperty(int32_t index, const char* text) {
  ActionPropertyLines lines(YLTriggerActionTrain::SetProperty(index, text), text);
  TramLines(lines);
  return lines.Remainder();
}

void YLTriggerActionTram::GetRecordString(char* buffer, size_t size) { TrainWriteRecord(buffer, size, "tram"); }

void YLTriggerActionTram::Execute(CLogic* logic, YLCustomTrigger*) {
  if (logic == nullptr) {
    return;
  }
  auto tram = std::make_unique<YLTriggerTram>();
  tram->TrainID = TrainID;
  tram->Team = Team;
  // The tram gets Team both as its team and as its owner through PID.
  tram->PID = Team;
  tram->Xbegin = BeginX;
  tram->Ybegin = BeginY;
  tram->Xstop = StopX;
  tram->Ystop = StopY;
  // An empty unit list gives the tram an empty Types list.
  CopyIds(Units, tram->Types);
  logic->InsertPlan(tram.release(), static_cast<uint32_t>(Delay));
}

LUMO_GENERIC_FIELD(YLTriggerActionTram, BeginX)
LUMO_GENERIC_FIELD(YLTriggerActionTram, BeginY)
LUMO_GENERIC_FIELD(YLTriggerActionTram, StopX)
LUMO_GENERIC_FIELD(YLTriggerActionTram, StopY)
