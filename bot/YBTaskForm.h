#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bot/BotSupport.h"
#include "bot/YBIdentifierList.h"

class YBTask;
class YLSectorBorder;

// The form that the task and proposition pairs share: how a kind lists its
// own properties after the Assignment, what it does once one of its own
// indexes was set, its code bytes, and the arithmetic of the propositions'
// keys (unsigned 32-bit words throughout).
class YBTaskForm {
 public:
  // What a task does after SetProperty changed one of its own properties.
  enum class Then { Nothing, Stop, Restart };

  // "label" and the number in decimal.
  static void AppendNumber(YBTextList& names, YBTextList& values, const char* label, int32_t value);
  // "label" and the list's text form; a single blank " " when there is none.
  static void AppendList(YBTextList& names, YBTextList& values, const char* label, const YBIdentifierList* list);
  // A list from its text form (never none).
  static std::unique_ptr<YBIdentifierList> ReadList(const char* text);
  // Stops (Then::Stop) or stops and starts again (Then::Restart: only a task
  // that has a bot, as groups made without one send no orders); answers -1,
  // the answer of a handled index.
  static int32_t Finish(YBTask& task, Then then);
  static void SetCode(uint8_t code[3], uint8_t first, uint8_t second, uint8_t third);
  // The border of that identifier in the controller's sector map; null when
  // there is no controller, no map or no such border.
  static YLSectorBorder* GetBorder(int32_t id);

  // The key of a proposition: its kind shifted left by 16, then the values
  // mixed in.
  static uint32_t KindKey(int32_t kind) { return static_cast<uint32_t>(kind) << 16; }
  static uint32_t Word(int32_t value) { return static_cast<uint32_t>(value); }
  // The value shifted left within 32 bits; bits pushed past the top are lost.
  static uint32_t Shifted(int32_t value, uint32_t bits) { return static_cast<uint32_t>(value) << (bits & 31u); }
  // A key scaled by a factor: the key as a float times the factor, truncated
  // to an unsigned word. A product that is no number or below 0 gives 0, one
  // past the largest word the largest word.
  static uint32_t ScaledKey(uint32_t key, float factor);
  // printf-style text of a proposition's description.
  static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
