/*
 * Holds the decision state of one brain and drives its per-frame cycle. Compute counts the Busy
 * countdown down and, only once it has reached zero, runs the model and reflex hooks, asks Move
 * for a move and OnBrainMove for the next countdown. Perception fills the Neighbours and Memory id
 * lists, Pressure and a fixed block of kStimulusLimit stimuli, with the perception calls bumping
 * perceptionChanges. The hooks defined here do nothing, and SaveBrain and LoadBrain stream all of
 * this state in one fixed order.
 */
#include "logic/world/LumoBrain.h"

#include "base/DebugFormat.h"
#include "base/LumoStream.h"

namespace {

// Runs one decision step; a step that throws is logged and the next one
// still runs.
template <typename Step>
bool RunStep(Step&& step, const char* message, int32_t value = 0) {
  try {
    step();
    return true;
  } catch (...) {
    DebugPrint(message, value);
    return false;
  }
}

bool ReadCount(LumoStream* stream, const char* what, int32_t& count) {
  if (!stream->ReadInteger(count)) {
    return false;
  }
  // Each listed value is a 4-byte integer, so count 10 needs 40 bytes and is refused with 36 left.
  // The product is taken in 64 bits so a huge count cannot overflow, and a negative remaining
  // skips the size check so only the sign is tested.
  const int64_t remaining = stream->GetBytesRemaining();
  if (count < 0 || (remaining >= 0 && static_cast<int64_t>(count) * 4 > remaining)) {
    DebugPrint("LumoBrain::Load: %s count %d does not fit the stream\n", what, count);
    return false;
  }
  return true;
}

bool ReadArray(LumoStream* stream, tCollection<int32_t>& values, int32_t count) {
  // The list is cleared first, so a failed read leaves only the values read so far.
  values.Clear();
  for (int32_t index = 0; index < count; ++index) {
    int32_t value = 0;
    if (!stream->ReadInteger(value) || !values.AppendInt(value)) {
      return false;
    }
  }
  return true;
}

bool WriteArray(LumoStream* stream, const tCollection<int32_t>& values) {
  for (int32_t index = 0; index < values.count; ++index) {
    if (!stream->WriteInteger(values[index])) {
      return false;
    }
  }
  return true;
}

}  // namespace

LumoBrain::LumoBrain()
    : Neighbours(nullptr, nullptr, nullptr, kArrayGrowth),
      Memory(nullptr, nullptr, nullptr, kArrayGrowth),
      Stimuli(new Stimulus[kStimulusLimit]) {}

LumoBrain::~LumoBrain() = default;

// ---- Steps ----

void LumoBrain::Evolve() {
  RunStep([&] { ClearMove(); }, "LumoBrain::Evolve() exception in ClearMove()\n");
  RunStep([&] { ComputeIntentions(); }, "LumoBrain::Evolve() exception in ComputeIntentions()\n");
  RunStep([&] { ComputePlanning(); }, "LumoBrain::Evolve() exception in ComputePlanning()\n");
}

void LumoBrain::SetActive(uint8_t frames) { Busy = frames; }
void LumoBrain::AddPressure(float amount) { Pressure += amount; }
void LumoBrain::ComputeUpdateModel() {}
void LumoBrain::ComputeReflexes() {}
void LumoBrain::ComputeIntentions() {}
void LumoBrain::ComputePlanning() {}
void LumoBrain::ClearMove() {}

// A move whose choice throws counts as move 0 (wait), and a countdown whose
// computation throws as 0, so the next frame chooses again.
uint8_t LumoBrain::Compute() {
  // While counting down, nothing is decided: Busy 3 returns 2, and only the call that finds 0 runs
  // the steps.
  if (Busy > 0) {
    --Busy;
    return Busy;
  }
  RunStep([&] { ComputeUpdateModel(); }, "LumoBrain::Compute() exception in ComputeUpdateModel()\n");
  RunStep([&] { ComputeReflexes(); }, "LumoBrain::Compute() exception in ComputeReflexes()\n");
  int32_t move = 0;
  if (!RunStep([&] { move = Move(); }, "LumoBrain::Compute() exception in Move()\n")) {
    move = 0;
  }
  int32_t countdown = 0;
  if (!RunStep([&] { countdown = OnBrainMove(move); }, "LumoBrain::Compute() exception in OnBrainMove(%d)\n", move)) {
    countdown = 0;
  }
  // Only the low byte of the countdown is kept, so 260 becomes 4 and 256 becomes 0, which makes
  // the next call decide again.
  Busy = static_cast<uint8_t>(countdown & 0xFF);
  return Busy;
}

// ---- Perception ----

// The neighbours' storage is kept: the next perception fills it again.
void LumoBrain::ClearPerception() {
  ++perceptionChanges;
  Neighbours.SetCountInCapacity(0);
  Memory.Clear();
  Pressure = 0.0f;
}

void LumoBrain::AddNeighbour(int32_t id) {
  ++perceptionChanges;
  Neighbours.AppendInt(id);
}

tCollection<int32_t>& LumoBrain::RefillNeighbours() {
  ++perceptionChanges;
  Memory.Clear();
  Pressure = 0.0f;
  return Neighbours;
}

void LumoBrain::AddStimulus(int32_t source, int32_t kind, float strength) {
  // A stimulus past the block's capacity is dropped without notice; the kind keeps only its low
  // byte, so 0x1FF is stored as 0xFF.
  if (StimulusCount >= kStimulusLimit) {
    return;
  }
  Stimulus& stimulus = Stimuli[StimulusCount];
  stimulus.source = source;
  stimulus.kind = kind & 0xFF;
  stimulus.strength = strength;
  ++StimulusCount;
}

const LumoBrain::Stimulus* LumoBrain::GetStimulus(int32_t index) const {
  if (index < 0 || index >= StimulusCount) {
    return nullptr;
  }
  return &Stimuli[index];
}

void LumoBrain::ResetStimuli() { StimulusCount = 0; }

// ---- Stream form ----

bool LumoBrain::SaveBrain(LumoStream* stream) const {
  // Field order here is the stream format and must match LoadBrain: countdown, memory count and
  // values, neighbour count and values, pressure, stimulus count, then strength, kind and source
  // per stimulus.
  if (!stream->WriteInteger(Busy) || !stream->WriteInteger(Memory.count) || !WriteArray(stream, Memory) ||
      !stream->WriteInteger(Neighbours.count) || !WriteArray(stream, Neighbours) || !stream->WriteSingle(Pressure) ||
      !stream->WriteInteger(StimulusCount)) {
    return false;
  }
  for (int32_t index = 0; index < StimulusCount; ++index) {
    const Stimulus& stimulus = Stimuli[index];
    if (!stream->WriteSingle(stimulus.strength) || !stream->WriteInteger(stimulus.kind) ||
        !stream->WriteInteger(stimulus.source)) {
      return false;
    }
  }
  return true;
}

bool LumoBrain::LoadBrain(LumoStream* stream) {
  int32_t busy = 0;
  if (!stream->ReadInteger(busy)) {
    return false;
  }
  // Busy is a byte, so any countdown outside 0..255 is rejected before it is stored.
  if (busy < 0 || busy > 255) {
    DebugPrint("LumoBrain::Load: countdown %d is not a byte\n", busy);
    return false;
  }
  Busy = static_cast<uint8_t>(busy);
  ++perceptionChanges;
  int32_t count = 0;
  // On a failure partway, the fields already read keep their new values; nothing is rolled back.
  if (!ReadCount(stream, "memory", count) || !ReadArray(stream, Memory, count) ||
      !ReadCount(stream, "neighbour", count) || !ReadArray(stream, Neighbours, count) ||
      !stream->ReadSingle(Pressure)) {
    return false;
  }
  int32_t stimuli = 0;
  if (!stream->ReadInteger(stimuli)) {
    return false;
  }
  // The block holds three records; a larger count would write past it.
  if (stimuli < 0 || stimuli > kStimulusLimit) {
    DebugPrint("LumoBrain::Load: stimulus count %d, at most %d fit\n", stimuli, kStimulusLimit);
    return false;
  }
  StimulusCount = 0;
  for (int32_t index = 0; index < stimuli; ++index) {
    Stimulus& stimulus = Stimuli[index];
    if (!stream->ReadSingle(stimulus.strength) || !stream->ReadInteger(stimulus.kind) ||
        !stream->ReadInteger(stimulus.source)) {
      return false;
    }
    stimulus.kind &= 0xFF;
    // The count advances per complete record, so a read that fails midway leaves StimulusCount
    // covering only the records fully read.
    StimulusCount = static_cast<uint8_t>(index + 1);
  }
  return true;
}
