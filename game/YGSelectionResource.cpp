/*
 * An object list of circle sequences laid out as a three-axis table of colour, size and step, with
 * the three counts serialized as integer properties. Loading checks each count and checks that the
 * list holds their product of entries. Create builds the table from named graphics in the current
 * graphic list. GetSequence maps a colour, a size and a fraction to one entry by flat index.
 */
#include "game/YGSelectionResource.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/ResourceForms.h"

namespace {

LumoClassOf<YGSelectionResource> classOfYGSelectionResource(kVersion_1_4_0_0, "YGSelectionResource",
                                                            "LumoObjects");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGSelectionResource, Colors, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGSelectionResource, Sizes, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_4_0_0, YGSelectionResource, Steps, PropertyInteger, "tInteger");

}  // namespace

const char* YGSelectionResource::GetClassName() const { return "YGSelectionResource"; }

bool YGSelectionResource::DoRegisterObject(LumoObject* object) {
  // Only sequence lists may be registered as entries; anything else is logged and refused.
  if (dynamic_cast<LumoSequenceList*>(object) == nullptr) {
    DebugPrint("(RES) YGSelectionResource::DoRegisterObject() Entry %p:%s is not a LumoSequenceList\n",
               DebugAddress(object), DebugClassName(object));
    return false;
  }
  return LumoObjects::DoRegisterObject(object);
}

bool YGSelectionResource::OnLoadFrom(LumoStream* stream) {
  if (!LumoObjects::OnLoadFrom(stream)) {
    return false;
  }
  // The product is formed in 64 bits, so three large counts cannot overflow before the slot check.
  return CheckResourceAxis("YGSelectionResource", "Colors", Colors) &&
         CheckResourceAxis("YGSelectionResource", "Sizes", Sizes) &&
         CheckResourceAxis("YGSelectionResource", "Steps", Steps) &&
         CheckResourceSlots("YGSelectionResource", *this, static_cast<int64_t>(Colors) * Sizes * Steps);
}

LUMO_GENERIC_FIELD(YGSelectionResource, Colors)
LUMO_GENERIC_FIELD(YGSelectionResource, Sizes)
LUMO_GENERIC_FIELD(YGSelectionResource, Steps)

void YGSelectionResource::Create(int32_t colours, int32_t sizes, int32_t steps) {
  try {
    if (!CheckResourceAxis("YGSelectionResource", "Colors", colours) ||
        !CheckResourceAxis("YGSelectionResource", "Sizes", sizes) ||
        !CheckResourceAxis("YGSelectionResource", "Steps", steps)) {
      throw std::invalid_argument("YGSelectionResource: count out of range");
    }
    // Old entries go first, and the new counts are stored before the loop so that they describe
    // the table being built.
    Clear();
    Colors = colours;
    Sizes = sizes;
    Steps = steps;
    LumoGraphicList* graphics = CurrentGraphicList();
    // Looping size, then colour, then step gives index (size * Colors + colour) * Steps + step,
    // the same formula GetSequence uses.
    for (int32_t size = 0; size < sizes; ++size) {
      for (int32_t colour = 0; colour < colours; ++colour) {
        for (int32_t step = 0; step < steps; ++step) {
          auto* list = new LumoSequenceList;
          // The list is appended before its graphic is looked up, so a missing graphic still
          // leaves an empty sequence in its slot and later indices stay aligned.
          Append(list);
          list->SetFramesPerPulse(24);
          char name[16];
          // Only the last two digits of step and the last digit of colour and size go into the
          // name; e.g. step 7, colour 1, size 0 give circ0710.
          std::snprintf(name, sizeof name, "circ%d%d%d%d", step / 10 % 10, step % 10, colour % 10, size % 10);
          LumoGraphicNode* graphic = graphics != nullptr ? graphics->ProvideGraphic(name) : nullptr;
          if (graphic == nullptr) {
            DebugPrint("(INT) YGSelectionResource::Create() No graphic %s\n", name);
            continue;
          }
          // A ring on the key colour: the ground shows inside and round it.
          graphic->SetTransparent();
          auto* frame = static_cast<LumoSequenceNode*>(list->CreateItem());
          frame->SetGraphic(graphic);
          // Centres the circle on the sprite's point; e.g. a 40 x 20 graphic gets offset -20, -10.
          frame->SetOffset(-graphic->Width / 2, -graphic->Height / 2);
          list->Append(frame);
        }
      }
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGSelectionResource::Create(%i,%i,%i)\n", colours, sizes, steps);
    throw;
  }
}

LumoSequenceList* YGSelectionResource::GetSequence(int32_t colour, int32_t size, float fraction) const {
  if (colour < 0 || colour >= Colors || size < 0 || size >= Sizes || Steps <= 0) {
    return nullptr;
  }
  int32_t step = 0;
  // A fraction of 1 or more takes the last step. Otherwise step = trunc(Steps * fraction); e.g.
  // Steps 8 and fraction 0.5 give step 4, and zero or negative fractions give step 0.
  if (fraction >= 1.0f) {
    step = Steps - 1;
  } else if (fraction > 0.0f) {  // NaN fails both tests and stays at step 0
    step = static_cast<int32_t>(std::trunc(static_cast<float>(Steps) * fraction));
  }
  // Uses the same layout as Create; e.g. Colors 2, Steps 8, size 1, colour 0, step 4 give (1 * 2 +
  // 0) * 8 + 4 = 20.
  const int64_t index = (static_cast<int64_t>(size) * Colors + colour) * Steps + step;
  // Null when the slot holds something other than a sequence list.
  return dynamic_cast<LumoSequenceList*>(At(static_cast<int32_t>(index)));
}
