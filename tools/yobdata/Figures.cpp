#include "tools/yobdata/Figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace figures {

namespace {

constexpr uint32_t kShirtLight = 0xFFFFFF;
constexpr uint32_t kShirtShade = 0xC8C8C8;
// While a figure is drawn its shirt carries colours no other part uses, so
// the mask can be read off at the end.
constexpr uint32_t kShirtMarkLight = 0xFEFEFD;
constexpr uint32_t kShirtMarkShade = 0xC8C8C7;
constexpr uint32_t kSkin = 0xE8B890;
constexpr uint32_t kGrey = 0x9A9A9A;

// How each unit type looks: build, colours and what it carries.
struct Look {
  int32_t width;       // shoulders, pixels
  int32_t height;      // from feet to the top of the head
  uint32_t trousers;
  uint32_t hair;       // 0: bald
  uint32_t jacket;     // 0: none, else worn open over the shirt
};

Look LookOf(int32_t type) {
  switch (type) {
    case 1: return {8, 30, 0x505050, 0x3A2A1A, 0};            // rat: small, grey hood
    case 2: return {10, 36, 0x30E0E0, 0xF040C0, 0};          // raver: neon
    case 3: return {12, 38, 0x304080, 0x704020, 0};          // supporter
    case 4: return {12, 40, 0x202028, 0x202020, 0x202838};   // suit
    case 5: return {12, 42, 0x101848, 0, 0x182060};          // police
    case 6: return {14, 42, 0x202020, 0, 0x303030};          // riot squad
    case 7: return {14, 40, 0x101010, 0x201008, 0x181010};   // biker: leather
    case 8: return {12, 38, 0x2A4A2A, 0, 0};                 // skin: bald
    case 9: return {18, 38, 0x404060, 0x806040, 0};          // bulch: broad
    case 10: return {12, 40, 0x303030, 0xC08020, 0};         // leader
    case 11: return {10, 36, 0xE060A0, 0xF0D040, 0};         // chick: dress
    case 12: return {12, 38, 0x2A3A6A, 0x402010, 0};         // yobbozer
    default: return {10 + (type % 3) * 2, 34 + (type % 3) * 3, 0x707070, 0x505050, 0};  // innocents
  }
}

// Legs' and arms' swing in pixels for a pose's step.
int32_t Swing(Pose pose, int32_t step) {
  static constexpr int32_t kCycle[4] = {0, 3, 0, -3};
  switch (pose) {
    case Pose::Walk: return kCycle[step % 4];
    case Pose::Run: return kCycle[step % 4] * 2;
    default: return 0;
  }
}

// A figure drawn upright onto a picture: feet at the bottom centre.
Figure Upright(int32_t type, Pose pose, int32_t direction, int32_t step) {
  const Look look = LookOf(type);
  Picture picture(kUnitWidth, kUnitHeight);
  const bool innocent = !HasTeamShirt(type);
  const uint32_t shirtLight = innocent ? kGrey : kShirtMarkLight;
  const uint32_t shirtShade = innocent ? Shade(kGrey, 70) : kShirtMarkShade;
  const int32_t centre = kUnitWidth / 2;
  const int32_t feet = kUnitHeight - 2;
  const int32_t top = feet - look.height;
  const int32_t headRadius = std::max(3, look.height / 9);
  const int32_t neck = top + 2 * headRadius;
  const int32_t hips = neck + look.height * 4 / 10;
  // Sideways views are narrower; the facing side leans the head.
  const bool side = direction == 2 || direction == 6;
  const bool back = direction == 0 || direction == 1 || direction == 7;
  const int32_t facing = direction >= 1 && direction <= 3 ? 1 : direction >= 5 ? -1 : 0;
  const int32_t half = std::max(3, (side ? look.width * 2 / 3 : look.width) / 2);
  const int32_t lean = pose == Pose::Run ? facing * 2 : 0;
  const int32_t swing = Swing(pose, step);

  // Legs.
  const int32_t legTop = hips;
  picture.Line(centre - half / 2 + lean, legTop, centre - half / 2 - swing, feet, look.trousers, 3);
  picture.Line(centre + half / 2 + lean, legTop, centre + half / 2 + swing + (pose == Pose::Kick ? 6 * (facing == 0 ? 1 : facing) : 0),
               pose == Pose::Kick ? legTop + 4 : feet, look.trousers, 3);
  picture.Rectangle(centre - half / 2 - swing - 2, feet - 1, 4, 2, 0x201810);
  if (pose != Pose::Kick) {
    picture.Rectangle(centre + half / 2 + swing - 1, feet - 1, 4, 2, 0x201810);
  }
  // Body: the shirt, lit from the top left, with a jacket open over it.
  if (type == 11) {
    picture.Triangle(centre + lean, neck, centre - half - 4 + lean, hips + 8, centre + half + 4 + lean, hips + 8,
                     look.trousers);
  }
  picture.Rectangle(centre - half + lean, neck, 2 * half, hips - neck + 1, shirtLight);
  picture.Rectangle(centre + half / 2 + lean, neck, half - half / 2, hips - neck + 1, shirtShade);
  if (look.jacket != 0) {
    picture.Rectangle(centre - half + lean, neck, half / 2 + 1, hips - neck + 1, look.jacket);
    picture.Rectangle(centre + half - half / 2 + lean, neck, half / 2, hips - neck + 1, Shade(look.jacket, 80));
  }
  if (type == 4) {  // the suit's tie
    picture.Line(centre + lean, neck + 1, centre + lean, neck + 8, 0xC01818, 2);
  }
  if (type == 3) {  // the supporter's scarf
    picture.Rectangle(centre - half + lean, neck, 2 * half, 2, 0x2040C0);
  }
  // Arms, by pose.
  const uint32_t sleeve = look.jacket != 0 ? look.jacket : kSkin;
  const int32_t shoulderY = neck + 2;
  const int32_t leftX = centre - half + lean;
  const int32_t rightX = centre + half - 1 + lean;
  const int32_t forward = facing == 0 ? 1 : facing;
  switch (pose) {
    case Pose::Chant:
      picture.Line(leftX, shoulderY, leftX - 3, top - 2, sleeve, 2);
      picture.Line(rightX, shoulderY, rightX + 3, top - 2, sleeve, 2);
      break;
    case Pose::Punch:
      picture.Line(leftX, shoulderY, leftX - 1, hips, sleeve, 2);
      picture.Line(rightX, shoulderY, rightX + 8 * forward, shoulderY, sleeve, 2);
      picture.Ellipse(rightX + 8 * forward, shoulderY, 1, 1, kSkin);
      break;
    case Pose::Throw:
      picture.Line(leftX, shoulderY, leftX - 2, hips, sleeve, 2);
      picture.Line(rightX, shoulderY, rightX - 2 * forward, top - 3, sleeve, 2);
      picture.Ellipse(rightX - 2 * forward, top - 4, 2, 2, 0x40A040);
      break;
    default:
      picture.Line(leftX, shoulderY, leftX - 1 + swing, hips, sleeve, 2);
      picture.Line(rightX, shoulderY, rightX + 1 - swing, hips, sleeve, 2);
      break;
  }
  // Head.
  const int32_t headX = centre + lean + (pose == Pose::Headbutt ? 4 * forward : facing);
  const int32_t headY = top + headRadius + (pose == Pose::Headbutt ? 2 : 0);
  picture.Ellipse(headX, headY, headRadius, headRadius, kSkin);
  if (look.hair != 0) {
    picture.Rectangle(headX - headRadius, headY - headRadius, 2 * headRadius + 1, back ? 2 * headRadius : headRadius / 2 + 1,
                      look.hair);
    if (type == 11) {  // long hair
      picture.Rectangle(headX - headRadius - 1, headY - headRadius, 2, 2 * headRadius + 4, look.hair);
      picture.Rectangle(headX + headRadius, headY - headRadius, 2, 2 * headRadius + 4, look.hair);
    }
  }
  if (!back) {
    picture.Set(headX - 1 + facing, headY, 0x101010);
    if (!side) {
      picture.Set(headX + 2, headY, 0x101010);
    }
  }
  // What each type wears or carries.
  switch (type) {
    case 1:  // hood
      picture.Rectangle(headX - headRadius - 1, headY - headRadius - 1, 2 * headRadius + 3, 3, 0x707070);
      picture.Rectangle(headX - headRadius - 1, headY - headRadius, 2, 2 * headRadius, 0x707070);
      picture.Rectangle(headX + headRadius, headY - headRadius, 2, 2 * headRadius, 0x707070);
      break;
    case 2:  // glow sticks
      picture.Line(leftX - 2, hips - 1, leftX - 2, hips + 4, 0x40FF40, 1);
      picture.Line(rightX + 2, hips - 1, rightX + 2, hips + 4, 0xFF60D0, 1);
      break;
    case 3:  // bobble hat
      picture.Rectangle(headX - headRadius, headY - headRadius - 1, 2 * headRadius + 1, 3, 0x2040C0);
      picture.Ellipse(headX, headY - headRadius - 3, 1, 1, kShirtLight);
      break;
    case 5:  // the police helmet: tall and dark with a badge
      picture.Triangle(headX - headRadius - 1, headY - 1, headX + headRadius + 1, headY - 1, headX, headY - headRadius - 7,
                       0x101848);
      picture.Set(headX, headY - headRadius - 2, 0xE0E0F0);
      break;
    case 6:  // riot helmet and shield
      picture.Ellipse(headX, headY - 1, headRadius + 1, headRadius, 0x303038);
      picture.Rectangle(headX - headRadius, headY, 2 * headRadius + 1, 2, 0x90A0C0);
      if (!back) {
        // Carried on the left arm, so the shirt still shows beside it.
        picture.Raised(facing > 0 ? rightX - 1 : leftX - 6, neck + 2, 8, hips - neck + 10, 0x8890A0);
      }
      break;
    case 7:  // beard and boots
      picture.Rectangle(headX - headRadius + 1, headY + 1, 2 * headRadius - 1, headRadius, 0x3A2010);
      picture.Rectangle(centre - half, feet - 4, 2 * half + 2, 4, 0x101010);
      break;
    case 8:  // braces and boots
      picture.Line(centre - half / 2 + lean, neck, centre - half / 2 + lean, hips, 0xC02020, 1);
      picture.Line(centre + half / 2 + lean, neck, centre + half / 2 + lean, hips, 0xC02020, 1);
      picture.Rectangle(centre - half - 1, feet - 5, 2 * half + 3, 5, 0x3A1A0A);
      break;
    case 10:  // the leader's flag on a pole
      picture.Line(rightX + 3, feet - 2, rightX + 3, 1, 0x806040, 1);
      picture.Rectangle(rightX + 4, 1, 8, 6, kShirtMarkLight);
      break;
    case 12:  // cap
      picture.Rectangle(headX - headRadius, headY - headRadius, 2 * headRadius + 1, 3, 0xC02020);
      picture.Rectangle(headX + (facing >= 0 ? 0 : -headRadius - 2), headY - headRadius + 2, headRadius + 3, 1,
                        0xC02020);
      break;
    default:
      break;
  }
  picture.Outline();
  Picture shirt(kUnitWidth, kUnitHeight, 0x000000);
  for (int32_t y = 0; y < kUnitHeight; ++y) {
    for (int32_t x = 0; x < kUnitWidth; ++x) {
      const uint32_t colour = picture.At(x, y);
      if (colour == kShirtMarkLight || colour == kShirtMarkShade) {
        shirt.Set(x, y, 0xFFFFFF);
        picture.Set(x, y, colour == kShirtMarkLight ? kShirtLight : kShirtShade);
      }
    }
  }
  return {picture, shirt};
}

// The figure laid on its side, turned about its feet and shrunk to fit: a
// fall stops at an eighth of a turn, the dead lie flat in a pool of blood.
// Each pixel of the result is taken from the upright figure, so the turned
// figure has no holes.
Figure Lying(const Figure& upright, bool flat) {
  Figure lying{Picture(kUnitWidth, kUnitHeight), Picture(kUnitWidth, kUnitHeight, 0x000000)};
  const double angle = flat ? std::numbers::pi / 2.0 : std::numbers::pi / 4.0;
  const double scale = 1.5;
  const double pivotX = kUnitWidth / 2.0;
  const double pivotY = kUnitHeight - 2.0;
  const double shiftX = flat ? -12.0 : -6.0;
  if (flat) {
    lying.picture.Ellipse(kUnitWidth / 2 - 2, kUnitHeight - 2, 10, 2, 0x901010);
  }
  for (int32_t y = 0; y < kUnitHeight; ++y) {
    for (int32_t x = 0; x < kUnitWidth; ++x) {
      const double dx = (x - pivotX - shiftX) * scale;
      const double dy = (y - pivotY) * scale;
      const int32_t sourceX = static_cast<int32_t>(std::lround(pivotX + dx * std::cos(angle) + dy * std::sin(angle)));
      const int32_t sourceY = static_cast<int32_t>(std::lround(pivotY - dx * std::sin(angle) + dy * std::cos(angle)));
      const uint32_t colour = upright.picture.At(sourceX, sourceY);
      if (colour != Picture::kKey) {
        lying.picture.Set(x, y, colour);
        lying.shirt.Set(x, y, upright.shirt.At(sourceX, sourceY) == Picture::kKey ? 0x000000
                                                                                  : upright.shirt.At(sourceX, sourceY));
      }
    }
  }
  return lying;
}

}  // namespace

bool HasTeamShirt(int32_t unitType) { return unitType >= kFirstUnitType && unitType <= 12; }

uint32_t HairOf(int32_t unitType) { return LookOf(unitType).hair; }

Figure DrawUnit(int32_t unitType, Pose pose, int32_t direction, int32_t step) {
  direction = ((direction % kDirections) + kDirections) % kDirections;
  switch (pose) {
    case Pose::Fall:
      return Lying(Upright(unitType, Pose::Idle, direction, 0), false);
    case Pose::Dead:
      return Lying(Upright(unitType, Pose::Idle, direction, 0), true);
    case Pose::Enter: {
      // Stepping through a door: the lower half of the figure sinks from view.
      Figure figure = Upright(unitType, Pose::Walk, direction, step);
      const int32_t cut = kUnitHeight - 1 - (step % 4) * 8;
      figure.picture.Rectangle(0, cut, kUnitWidth, kUnitHeight, Picture::kKey);
      figure.shirt.Rectangle(0, cut, kUnitWidth, kUnitHeight, 0x000000);
      return figure;
    }
    default:
      return Upright(unitType, pose, direction, step);
  }
}


Picture DrawBuilding(BuildingKind kind, BuildingState state) {
  constexpr int32_t kWidth = 96;
  constexpr int32_t kHeight = 72;
  Picture picture(kWidth, kHeight);
  static constexpr uint32_t kWalls[] = {0x8A4A2A, 0xC8B89A, 0xD8D8D0, 0x6A7A9A, 0xA86A4A, 0xB0A080,
                                        0x707060, 0x6A5A7A, 0x8A7A5A, 0x4A2A4A, 0x8AA0A0};
  const uint32_t wall = kWalls[static_cast<int32_t>(kind)];
  // The front face and the roof seen from above at three quarters.
  const int32_t roofTop = 6;
  const int32_t front = 30;
  picture.Triangle(4, front, 48, roofTop, 92, front, 0x6A3A2A);
  // The outline drawn around the picture takes the row below the wall.
  const int32_t wallHeight = kHeight - front - kBuildingWallFootMargin - 1;
  picture.Rectangle(4, front, 88, wallHeight, wall);
  picture.Rectangle(4, front, 4, wallHeight, Shade(wall, 120));
  picture.Rectangle(88, front, 4, wallHeight, Shade(wall, 70));
  // Windows either side of the door; the door open or shut.
  for (const int32_t x : {14, 66}) {
    picture.Raised(x, front + 8, 16, 14, state == BuildingState::Trashed ? 0x202020 : 0x90C0E0);
    if (state == BuildingState::Trashed) {
      picture.Line(x + 2, front + 10, x + 13, front + 19, 0x90C0E0);
    }
  }
  picture.Raised(40, kHeight - 26, 16, 24, state == BuildingState::Opened ? 0x181010 : 0x6A3A1A);
  switch (kind) {
    case BuildingKind::Pub:  // a sign with a glass of beer
      picture.Raised(60, front - 14, 22, 14, 0x2A2A6A);
      picture.Rectangle(68, front - 11, 6, 8, 0xE0A020);
      picture.Rectangle(68, front - 12, 6, 2, 0xFFFFFF);
      break;
    case BuildingKind::Shop:  // the food shops' striped awning
      for (int32_t stripe = 0; stripe < 11; ++stripe) {
        picture.Rectangle(6 + stripe * 8, front + 2, 8, 5, stripe % 2 == 0 ? 0xE02020 : 0xFFFFFF);
      }
      break;
    case BuildingKind::WeaponShop:  // barred windows and a sign with a pistol
      for (const int32_t x : {14, 66}) {
        for (int32_t bar = 3; bar < 16; bar += 4) {
          picture.Rectangle(x + bar, front + 8, 1, 14, 0x202020);
        }
      }
      picture.Raised(58, front - 15, 26, 14, 0x2A2A2A);
      picture.Rectangle(62, front - 12, 17, 4, 0xD8D8D8);
      picture.Rectangle(63, front - 8, 5, 6, 0xD8D8D8);
      break;
    case BuildingKind::DopeHouse:  // a green sign with a leaf
      picture.Raised(58, front - 16, 24, 16, 0x1A4A1A);
      picture.Triangle(70, front - 14, 67, front - 4, 73, front - 4, 0x60E060);
      picture.Triangle(61, front - 10, 70, front - 3, 68, front - 7, 0x60E060);
      picture.Triangle(79, front - 10, 70, front - 3, 72, front - 7, 0x60E060);
      picture.Rectangle(70, front - 4, 1, 3, 0x60E060);
      break;
    case BuildingKind::Hotel:  // a blue sign with three gold stars
      picture.Raised(30, front - 13, 36, 11, 0x203080);
      for (const int32_t x : {38, 48, 58}) {
        picture.Ellipse(x, front - 8, 2, 2, 0xF0C020);
      }
      break;
    case BuildingKind::House:  // a chimney
      picture.Raised(66, roofTop + 4, 8, 16, 0x7A3A2A);
      break;
    case BuildingKind::Shack:  // a kiosk's wide hatch with papers on its counter
      picture.Raised(12, front + 8, 72, 14, state == BuildingState::Trashed ? 0x202020 : 0x302010);
      picture.Rectangle(12, front + 20, 72, 3, 0x8A5A2A);
      for (int32_t paper = 0; paper < 6; ++paper) {
        picture.Rectangle(16 + paper * 11, front + 14, 8, 6, paper % 2 == 0 ? 0xF0F0F0 : 0xE0C040);
      }
      picture.Raised(40, kHeight - 26, 16, 24, state == BuildingState::Opened ? 0x181010 : 0x6A3A1A);
      break;
    case BuildingKind::Club:  // red-lit windows under a pink heart
      for (const int32_t x : {14, 66}) {
        if (state != BuildingState::Trashed) {
          picture.Raised(x, front + 8, 16, 14, 0xC02040);
        }
      }
      picture.Raised(56, front - 17, 26, 16, 0x201020);
      picture.Ellipse(66, front - 12, 3, 3, 0xFF50B0);
      picture.Ellipse(72, front - 12, 3, 3, 0xFF50B0);
      picture.Triangle(63, front - 11, 75, front - 11, 69, front - 4, 0xFF50B0);
      break;
    case BuildingKind::Public:  // a white sign with WC on it
      picture.Raised(34, front - 14, 28, 12, 0xF0F0F0);
      picture.Line(37, front - 11, 39, front - 5, 0x2040C0);
      picture.Line(39, front - 5, 41, front - 9, 0x2040C0);
      picture.Line(41, front - 9, 43, front - 5, 0x2040C0);
      picture.Line(43, front - 5, 45, front - 11, 0x2040C0);
      picture.Line(55, front - 11, 50, front - 11, 0x2040C0);
      picture.Line(50, front - 11, 49, front - 8, 0x2040C0);
      picture.Line(49, front - 8, 50, front - 5, 0x2040C0);
      picture.Line(50, front - 5, 55, front - 5, 0x2040C0);
      break;
    case BuildingKind::Bank:  // columns
      for (int32_t column = 0; column < 5; ++column) {
        picture.Rectangle(10 + column * 18, front + 2, 4, kHeight - front - 6, 0xF0F0E8);
      }
      break;
    case BuildingKind::Police:  // the blue light on the roof
      picture.Ellipse(48, roofTop + 2, 4, 3, 0x2060FF);
      picture.Set(47, roofTop + 1, 0xC0E0FF);
      break;
    default:
      break;
  }
  if (state == BuildingState::Trashed) {
    picture.Ellipse(24, kHeight - 6, 6, 3, 0x404040);
    picture.Ellipse(70, kHeight - 5, 5, 2, 0x505050);
  } else if (state == BuildingState::Repairing) {  // a scaffold
    picture.Line(2, front - 4, 2, kHeight - 2, 0xC0A040, 1);
    picture.Line(93, front - 4, 93, kHeight - 2, 0xC0A040, 1);
    picture.Line(2, front + 20, 93, front + 20, 0xC0A040, 1);
  }
  picture.Outline();
  return picture;
}

Picture DrawBuildingPart(BuildingKind kind, BuildingState state, int32_t part) {
  // The front face begins at the roof's eaves.
  constexpr int32_t kEaves = 30;
  Picture picture = DrawBuilding(kind, state);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    if ((part == 0) == (y < kEaves)) {
      for (int32_t x = 0; x < picture.Width(); ++x) {
        picture.Set(x, y, Picture::kKey);
      }
    }
  }
  return picture;
}

Picture DrawSceneryPart(SceneryKind kind, int32_t part) {
  if (kind == SceneryKind::Stall) {
    Picture picture(48, 44);
    if (part == 0) {
      // The counter with fruit on it.
      picture.Raised(6, 26, 36, 16, 0x8A5A2A);
      for (int32_t fruit = 0; fruit < 5; ++fruit) {
        picture.Ellipse(11 + fruit * 6, 24, 2, 2, fruit % 2 == 0 ? 0xE03020 : 0xF0C020);
      }
    } else {
      // The striped awning on two poles.
      picture.Rectangle(8, 10, 2, 16, 0x606060);
      picture.Rectangle(38, 10, 2, 16, 0x606060);
      for (int32_t stripe = 0; stripe < 6; ++stripe) {
        picture.Rectangle(4 + stripe * 7, 4, 7, 8, stripe % 2 == 0 ? 0x2080E0 : 0xFFFFFF);
      }
    }
    picture.Outline();
    return picture;
  }
  Picture picture(64, 52);
  if (part == 0) {
    // The back wall with a timetable, and the bench before it.
    picture.Raised(4, 14, 56, 30, 0x7A8A9A);
    picture.Rectangle(44, 18, 10, 12, 0xF0F0E0);
    picture.Raised(12, 40, 40, 5, 0x8A5A2A);
    picture.Rectangle(14, 45, 2, 5, 0x404040);
    picture.Rectangle(48, 45, 2, 5, 0x404040);
  } else {
    // The glass roof, lit from the top left.
    picture.Raised(0, 4, 64, 10, 0x90C0E0);
    picture.Line(2, 6, 20, 6, 0xE0F0FF);
  }
  picture.Outline();
  return picture;
}

StandingPiece DrawScenery(SceneryKind kind) {
  switch (kind) {
    case SceneryKind::Lamp: {
      // A cast-iron post on a foot, with a lit lantern under a little roof.
      Picture picture(20, 64);
      picture.Rectangle(6, 58, 8, 4, 0x2A3A2A);
      picture.Rectangle(8, 14, 4, 46, 0x304030);
      picture.Line(9, 16, 9, 56, 0x506850);
      picture.Rectangle(4, 6, 12, 10, 0xFFE890);
      picture.Rectangle(6, 8, 8, 6, 0xFFFFD0);
      picture.Frame(4, 6, 12, 10, 0x304030);
      picture.Triangle(2, 6, 17, 6, 10, 1, 0x304030);
      picture.Outline();
      return {picture, 10, 61};
    }
    case SceneryKind::Tree: {
      // A round crown of leaves, lit from the top left, on a short trunk.
      Picture picture(44, 62);
      picture.Rectangle(19, 34, 6, 25, 0x6A4424);
      picture.Line(20, 36, 20, 57, 0x8A6440);
      picture.Ellipse(22, 22, 20, 19, 0x2E7A2A);
      picture.Ellipse(14, 18, 9, 8, 0x3E9A36);
      picture.Ellipse(28, 12, 8, 7, 0x3E9A36);
      picture.Ellipse(30, 30, 9, 7, 0x246022);
      picture.Ellipse(12, 12, 3, 3, 0x5CB84C);
      picture.Outline();
      return {picture, 22, 58};
    }
    case SceneryKind::Crate: {
      // A wooden crate: planks round its face, and a cross brace.
      Picture picture(30, 30);
      picture.Raised(2, 4, 26, 24, 0xB07A3A);
      picture.Frame(4, 6, 22, 20, 0x7A4E20);
      picture.Line(5, 7, 24, 24, 0x7A4E20, 3);
      picture.Line(5, 24, 24, 7, 0x7A4E20, 3);
      picture.Rectangle(2, 2, 26, 3, 0xD09A58);
      picture.Outline();
      return {picture, 15, 27};
    }
    case SceneryKind::Bricks: {
      // Red bricks stacked in a heap, four rows narrowing to the top.
      Picture picture(60, 34);
      constexpr int32_t kBrickWidth = 12;
      constexpr int32_t kBrickHeight = 6;
      for (int32_t row = 0; row < 4; ++row) {
        const int32_t count = 4 - row;
        const int32_t left = 6 + row * kBrickWidth / 2;
        const int32_t top = 26 - row * (kBrickHeight + 1);
        for (int32_t brick = 0; brick < count; ++brick) {
          const uint32_t colour = (row + brick) % 2 == 0 ? 0xB04028 : 0x983420;
          picture.Raised(left + brick * (kBrickWidth + 1), top, kBrickWidth, kBrickHeight, colour);
        }
      }
      picture.Outline();
      return {picture, 30, 24};
    }
    case SceneryKind::Stall:
    case SceneryKind::Shelter:
      break;
  }
  throw std::invalid_argument("street furniture of body parts is drawn part by part");
}

bool HasTeamPaint(VehicleKind kind) { return kind == VehicleKind::Car || kind == VehicleKind::Bus; }

Figure DrawVehicle(VehicleKind kind, int32_t direction) {
  static constexpr uint32_t kBodies[] = {0xC03030, 0xF0F0F0, 0xE0C020, 0x3A5A3A};
  static constexpr int32_t kLengths[] = {20, 20, 34, 44};
  const bool painted = HasTeamPaint(kind);
  // A painted body carries a colour of its own while it is drawn, so the
  // paint's mask can be read off at the end.
  const uint32_t body = painted ? kShirtMarkLight : kBodies[static_cast<int32_t>(kind)];
  const int32_t length = kLengths[static_cast<int32_t>(kind)];
  Picture picture(56, 40);
  const double angle = ((direction % kDirections + kDirections) % kDirections) * std::numbers::pi / 4.0;
  const double along[2] = {std::sin(angle), -std::cos(angle) * 0.6};
  const int32_t centreX = 28;
  const int32_t centreY = 22;
  const int32_t frontX = centreX + static_cast<int32_t>(std::lround(along[0] * length / 2.0));
  const int32_t frontY = centreY + static_cast<int32_t>(std::lround(along[1] * length / 2.0));
  const int32_t backX = 2 * centreX - frontX;
  const int32_t backY = 2 * centreY - frontY;
  picture.Line(backX, backY + 3, frontX, frontY + 3, 0x181818, 11);  // wheels and shadow
  picture.Line(backX, backY, frontX, frontY, body, 9);
  picture.Line((backX + 2 * frontX) / 3, (backY + 2 * frontY) / 3 - 1, frontX, frontY - 1, 0x90C0E0, 4);
  if (kind == VehicleKind::PoliceCar) {
    picture.Ellipse(centreX, centreY - 5, 2, 1, 0x2060FF);
  }
  picture.Outline();
  Picture paint(picture.Width(), picture.Height(), 0x000000);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (painted && picture.At(x, y) == kShirtMarkLight) {
        paint.Set(x, y, 0xFFFFFF);
        picture.Set(x, y, kShirtLight);
      }
    }
  }
  return {picture, paint};
}

}  // namespace figures
