/*
 * Helpers shared by the task kinds for their property lists, their follow-up after a property
 * change, and the arithmetic of proposition keys. Each Append call adds one name/value pair, so a
 * kind's own pairs come after the base's pairs in call order. ReadList and Finish together make
 * the usual end of a kind's SetProperty.
 */
#include "bot/YBTaskForm.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"
#include "navigation/YLSectors.h"

void YBTaskForm::AppendNumber(YBTextList& names, YBTextList& values, const char* label, int32_t value) {
  names.emplace_back(label);
  values.emplace_back(std::to_string(value));
}

void YBTaskForm::AppendList(YBTextList& names, YBTextList& values, const char* label, const YBIdentifierList* list) {
  names.emplace_back(label);
  values.emplace_back(list != nullptr ? list->ToText() : " ");
}

std::unique_ptr<YBIdentifierList> YBTaskForm::ReadList(const char* text) {
  std::unique_ptr<YBIdentifierList> list = YBIdentifierList::FromText(text);
  // Text that parses to no list gives an empty list instead, so callers never store null.
  return list != nullptr ? std::move(list) : std::make_unique<YBIdentifierList>();
}

int32_t YBTaskForm::Finish(YBTask& task, Then then) {
  // Both Stop and Restart stop the task first, so a restart always begins from a stopped task.
  if (then != Then::Nothing) {
    task.Stop();
  }
  // A task without a bot (one being made from its text) would make groups
  // that can send no order; its bot starts it on its first run instead.
  if (then == Then::Restart && task.Bot != nullptr) {
    task.Start();
  }
  return -1;
}

void YBTaskForm::SetCode(uint8_t code[3], uint8_t first, uint8_t second, uint8_t third) {
  code[0] = first;
  code[1] = second;
  code[2] = third;
}

std::string YBTaskForm::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  // The copy is needed because the first vsnprintf, which only measures the length, uses up the
  // argument list.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text;
  // A zero or negative length gives an empty text. The buffer holds one extra byte for the
  // terminator, and assign leaves that byte out.
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

YLSectorBorder* YBTaskForm::GetBorder(int32_t id) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr && controller->SectorMap != nullptr ? controller->SectorMap->GetBorder(id) : nullptr;
}

uint32_t YBTaskForm::ScaledKey(uint32_t key, float factor) {
  const float product = static_cast<float>(key) * factor;
  // The negated test also catches NaN, because every comparison with NaN is false. For example,
  // key 10 with factor 2.5 gives 25.
  if (!(product >= 0.0f)) {
    return 0;
  }
  // 4294967296 is 2^32, the first value the cast cannot hold. For example, key 4000000000 with
  // factor 2 clamps to UINT32_MAX.
  if (product >= 4294967296.0f) {
    return UINT32_MAX;
  }
  return static_cast<uint32_t>(product);
}
