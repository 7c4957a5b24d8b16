/*
 * Passes what the logic reports on to the controller: the map, new things, alarm speech, money and
 * objective values. It holds the controller and the bot list by reference, and whenever both are
 * set it hands the list to the controller. Apart from alarm speech, an event arriving without a
 * controller is dropped.
 */
#include "bot/YBKnowledgeListener.h"

#include <climits>

#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBTaskListener.h"
#include "navigation/YLKnowledgeMap.h"

YBKnowledgeListener::YBKnowledgeListener() {
  SetName("listener");
  SetName("vette knowledgelistener");
}

// Dropping both references lets go of the objects this listener was holding.
void YBKnowledgeListener::OnFree() {
  SetController(nullptr);
  SetBots(nullptr);
}

void YBKnowledgeListener::DoAbortReferenceTo(LumoObject* other) {
  if (other == Controller) {
    Controller = nullptr;
  }
  if (other == Bots) {
    Bots = nullptr;
  }
  YLEventListener::DoAbortReferenceTo(other);
}

// Whichever of controller and bots is set last hands the bots over, so the two setters can be
// called in either order.
void YBKnowledgeListener::SetController(YBMasterMind* controller) {
  if (controller == Controller) {
    return;
  }
  RemoveReference(Controller);
  Controller = controller;
  AddReference(controller);
  if (Controller != nullptr && Bots != nullptr) {
    Controller->SetBots(Bots);
  }
}

void YBKnowledgeListener::SetBots(YBBotList* bots) {
  if (bots == Bots) {
    return;
  }
  RemoveReference(Bots);
  Bots = bots;
  AddReference(bots);
  if (Controller != nullptr && Bots != nullptr) {
    Controller->SetBots(Bots);
  }
}

void YBKnowledgeListener::EventMap(const void* grid) {
  if (Controller == nullptr) {
    return;
  }
  // The logic hands its knowledge map as the grid of the map event.
  Controller->SetMap(static_cast<YLKnowledgeMap*>(const_cast<void*>(grid)));
  if (Bots == nullptr) {
    return;
  }
  // Entries that are not bots are skipped.
  for (LumoNode* node = Bots->first; node != nullptr; node = node->next) {
    if (auto* bot = dynamic_cast<YBBot*>(node); bot != nullptr) {
      bot->SetController(Controller);
    }
  }
  // Tasks loaded with a program objective have no bot yet.
  Controller->BindProgramTasks();
}

void YBKnowledgeListener::EventThing(ThingInfo* info, const char*) {
  if (Controller != nullptr) {
    Controller->AddThing(info);
  }
}

void YBKnowledgeListener::EventSpeech(int32_t, int32_t thing, int32_t message, int32_t) {
  if (message == YBObjectivePatrol::kAlarmMessage) {
    YBObjectivePatrol::HearAlarm(Controller, thing);
  }
}

void YBKnowledgeListener::EventParameter(int32_t player, ParamEnum parameter, int32_t value) {
  if (Controller != nullptr && parameter == kParamMoney) {
    Controller->SetMoney(player, value);
  }
}

void YBKnowledgeListener::EventSetObjectiveValue(int32_t objective, int32_t value, const char* text) {
  if (Controller == nullptr) {
    return;
  }
  // Zero or positive is an objective ID. A negative value names a global code by its magnitude,
  // e.g. -2 gives code 2. INT_MIN is left out because its negation overflows.
  if (objective >= 0) {
    Controller->SetObjectiveValue(objective, value, text);
  } else if (objective != INT_MIN) {
    Controller->SetGlobalValue(-objective, value, text);
  }
}
