/*
 * Constant data shared by the menus: the width offsets, two parallel nine-entry colour tables, an
 * index wrap for stepping through those tables, and the twelve menu-bar button records. Callers
 * index the colour tables with WrapColourIndex's result and the bar records with tMenuBarButton
 * values.
 */
#include "game/menus/YGMenuTables.h"

namespace {

// Takes its arguments blue first, so each table entry below reads in that order.
constexpr sRGB Bgr(uint8_t blue, uint8_t green, uint8_t red) {
  sRGB colour{};
  colour.Blue = blue;
  colour.Green = green;
  colour.Red = red;
  return colour;
}

}  // namespace

tMenuLayout MenuLayoutForWidth(int32_t screenWidth) {
  switch (screenWidth) {
    case 800:
      return {80, 60};
    case 1024:
      return {192, 144};
    default:
      return {0, 0};
  }
}

const sRGB kMainColours[kMenuColourCount] = {
    Bgr(10, 20, 214), Bgr(243, 77, 244), Bgr(214, 0, 241), Bgr(214, 0, 0),  Bgr(214, 207, 0),
    Bgr(0, 214, 0),   Bgr(0, 214, 212),  Bgr(0, 131, 214), Bgr(0, 0, 0)};
const sRGB kMenuColours[kMenuColourCount] = {
    Bgr(20, 10, 214), Bgr(243, 77, 244), Bgr(214, 0, 241), Bgr(214, 0, 0),    Bgr(214, 207, 0),
    Bgr(0, 214, 0),   Bgr(0, 214, 212),  Bgr(0, 131, 214), Bgr(255, 255, 255)};

int32_t WrapColourIndex(int32_t value) {
  // C++ % keeps the dividend's sign, so -1 % 9 is -1 and adding the count gives 8; 10 gives 1, and
  // -10 gives -1 then 8.
  const int32_t wrapped = value % kMenuColourCount;
  return wrapped < 0 ? wrapped + kMenuColourCount : wrapped;
}

// Entries 0..5 are the in-game set and 6..11 the main set, in tMenuBarButton order; at each row
// both sets share position and caption.
const tMenuBarRecord kMenuBarRecords[kMenuBarCount] = {
    {45, 64, "mnbtidC", "mibtresume", 21},     {45, 127, "mnbtseasonC", "mibtrestart", 22},
    {45, 189, "mnbtriotC", "mibtsave", 23},    {46, 253, "mnbtloadC", "mnbtload", 18},
    {46, 316, "mnbtoptionC", "mnbtoption", 19}, {46, 380, "mnbtexitC", "mibtmain", 24},
    {45, 64, "mnbtidC", "mnbtid", 15},         {45, 127, "mnbtseasonC", "mnbtseason", 16},
    {45, 189, "mnbtriotC", "mnbtriot", 17},    {46, 253, "mnbtloadC", "mnbtload", 18},
    {46, 316, "mnbtoptionC", "mnbtoption", 19}, {46, 380, "mnbtexitC", "mnbtexit", 20}};
