/*
 * On populate, builds one sequence whose single frame is named from the size number. It marks that
 * frame's graphic transparent, moves its origin, then makes the sequence current and enables
 * input.
 */
#include "game/YGShadow.h"

#include <cstdio>
#include <new>

#include "base/DebugFormat.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"

YGShadow::YGShadow(int32_t size) : Size(size) {}

const char* YGShadow::GetClassName() const { return "YGShadow"; }

void YGShadow::OnPopulate() {
  try {
    LumoSprite::OnPopulate();
    LumoSequenceList* sequence = AppendSequence(24, -1);
    if (sequence == nullptr) {
      // A failed append is raised as an allocation failure, which the handler below logs and
      // rethrows.
      throw std::bad_alloc();
    }
    char name[16];
    // Size % 100 keeps the number to two digits; e.g. size 1 gives Shadow01 and size 112 gives
    // Shadow12.
    std::snprintf(name, sizeof name, "Shadow%02d", static_cast<int>(Size % 100));
    // A duration of -1 keeps the one frame for ever.
    if (LumoSequenceNode* frame = sequence->AppendNamedFrame(name, static_cast<uint32_t>(-1))) {
      if (LumoGraphicNode* graphic = frame->Graphic()) {
        graphic->SetTransparent();
        graphic->SetOrigin(-10, -7);
      }
    } else {
      DebugPrint("(INT) YGShadow::OnPopulate() No graphic %s\n", name);
    }
    SetSequence(sequence);
    SetInput(true);
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGShadow::OnPopulate()\n");
    throw;
  }
}
