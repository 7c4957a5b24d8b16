#pragma once

// What a search of the map finds for one id.

#include <cstdint>

class YLThing;
class YLUnit;

// An id with the thing under it and that thing as a unit (null when it is
// not one); both null where the id names no thing (a blocked neighbour).
struct FoundThing {
  int32_t id;
  YLThing* thing;
  YLUnit* unit;
};
