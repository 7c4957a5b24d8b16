#include "tools/yobdata/Drawings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "game/PlayerColourTable.h"
#include "game/menus/YGIdentityTables.h"
#include "tools/yobdata/DataRandom.h"
#include "tools/yobdata/Figures.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kCursorEdge = 0x202020;
constexpr uint32_t kBrick = 0x8A3A24;
constexpr uint32_t kNight = 0x101830;
constexpr uint32_t kPanel = 0x3A4660;
constexpr uint32_t kGold = 0xF0C040;
constexpr uint32_t kMortar = 0x6A625A;
// The game lays its pages out on a 640 x 480 screen, centred on a larger one.
constexpr int32_t kLayoutWidth = 640;
constexpr int32_t kLayoutHeight = 480;
// Where a training marker's point lies in its picture: the minimap panel
// places the picture this far left of and above the place.
constexpr int32_t kMarkerPointX = 9;
constexpr int32_t kMarkerPointY = 11;
// The first row of a pop-up's words.
constexpr int32_t kPopupTextTop = 4;

// The eight player colours of the shirts, flags and circles.
constexpr uint32_t kPlayerColours[8] = {0xE02020, 0x2050E0, 0x20B030, 0xF0D020,
                                        0xE07020, 0x9030C0, 0x20C0C0, 0xF0F0F0};

// The shade of a figure's shirt, beside its white.
constexpr uint32_t kPoseShirtShade = 0xC8C8C8;
int32_t Size(int32_t given, int32_t fallback) { return given > 0 ? given : fallback; }

// The side colour shirt `shirt` gives: its group's entry of the game's
// player colour table, as the lads on the map wear it.
uint32_t ShirtColour(int32_t shirt) {
  const sRGB& colour = kBasePlayerColours[kShirtGroupColours[ShirtGroup(shirt)]];
  return (static_cast<uint32_t>(colour.Red) << 16) | (static_cast<uint32_t>(colour.Green) << 8) | colour.Blue;
}

// A shirt in its side's colour; the four of a group differ by their trim:
// plain, thin white stripes down, a white hoop across the chest, a white
// collar and cuffs.
void Shirt(Picture& picture, int32_t shirt) {
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const uint32_t colour = ShirtColour(shirt);
  const int32_t bodyLeft = width / 4;
  const int32_t bodyTop = height / 4;
  const int32_t bodyWidth = width / 2;
  const int32_t bodyHeight = height * 3 / 4 - 2;
  const int32_t sleeveHeight = height / 5;
  picture.Rectangle(bodyLeft, bodyTop, bodyWidth, bodyHeight, colour);
  picture.Rectangle(2, bodyTop, width - 4, sleeveHeight, colour);
  switch (shirt % kShirtsPerGroup) {
    case 1:
      for (int32_t x = bodyLeft + 5; x < bodyLeft + bodyWidth - 2; x += 8) {
        picture.Rectangle(x, bodyTop + sleeveHeight, 2, bodyHeight - sleeveHeight, kWhite);
      }
      break;
    case 2:
      picture.Rectangle(bodyLeft, bodyTop + bodyHeight / 2 - 3, bodyWidth, 6, kWhite);
      break;
    case 3:
      picture.Rectangle(bodyLeft + bodyWidth / 2 - 6, bodyTop, 12, 3, kWhite);
      picture.Rectangle(2, bodyTop, 3, sleeveHeight, kWhite);
      picture.Rectangle(width - 5, bodyTop, 3, sleeveHeight, kWhite);
      break;
    default:
      break;
  }
  picture.Outline(kBlack);
}

// The score board's flags: a flag a rank (variant 1 to 4: gold, silver,
// bronze, iron), and the leading row's gold flag waving through twelve
// phases (variant 100 + phase; phase 0 is the still flag of rank 1).
void Flag(Picture& picture, int32_t variant) {
  static constexpr uint32_t kRankColours[4] = {0xE8C020, 0xC8C8D0, 0xB07030, 0x707880};
  const int32_t rank = variant >= 100 ? 1 : std::clamp(variant, 1, 4);
  const int32_t phase = variant >= 100 ? (variant - 100) % 12 : 0;
  const uint32_t colour = kRankColours[rank - 1];
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  constexpr int32_t kPole = 2;
  picture.Rectangle(kPole, 0, 1, height, 0x806040);
  // The cloth's columns rise and fall along a wave that travels away from
  // the pole; next to the pole it holds still.
  const int32_t clothHeight = height / 2 - 2;
  for (int32_t x = kPole + 1; x < width; ++x) {
    const int32_t along = x - kPole - 1;
    const double angle = 2.0 * std::numbers::pi * (phase / 12.0 - along / 8.0);
    const int32_t lift = static_cast<int32_t>(std::lround(std::sin(angle) * std::min(along, 4) / 2.0));
    const uint32_t shade = Shade(colour, 85 + static_cast<int32_t>(std::lround(std::cos(angle) * 15.0)));
    picture.Rectangle(x, 2 + lift, 1, clothHeight, shade);
  }
}

// A wall of bricks: the sample's one recurring ground for menu pages. The
// mortar between them is drawn too: the backdrops are shown unkeyed.
void Bricks(Picture& picture, int32_t top, int32_t height, uint32_t colour, DataRandom& random) {
  picture.Rectangle(0, top, picture.Width(), height, kMortar);
  for (int32_t row = 0; row * 12 < height; ++row) {
    const int32_t offset = row % 2 == 0 ? 0 : 12;
    for (int32_t x = -offset; x < picture.Width(); x += 24) {
      picture.Rectangle(x, top + row * 12, 23, 11, Shade(colour, 85 + random.Below(30)));
    }
  }
}

}  // namespace

bool Drawings::Open(std::string& failure) {
  return large.Open({"DejaVuSans-Bold.ttf", 15, kWhite, kBlack}, failure) &&
         narrow.Open({"DejaVuSansCondensed-Bold.ttf", 12, kWhite, kBlack}, failure) &&
         small.Open({"DejaVuSansCondensed-Bold.ttf", 9, kWhite, Picture::kKey}, failure) &&
         tiny.Open({"DejaVuSansCondensed-Bold.ttf", 8, kBlack, Picture::kKey, 7}, failure);
}

namespace {

// The words of every caption, title, label and button face the game shows,
// by the name the game asks for. A name missing here is a fault of the
// table: the data is not written with words guessed from a name.
const std::map<std::string, std::string>& CaptionWords() {
  static const std::map<std::string, std::string> words = {
      // The info panel's and the unit page's captions and titles.
      {"IFBI", "INFO"},
      {"IFBIBUILDINGBANK", "BANK"},
      {"IFBIBUILDINGCOMMERCIAL", "FOOD SHOP"},
      {"IFBIBUILDINGDOPEHOUSE", "DOPE HOUSE"},
      {"IFBIBUILDINGHOTEL", "HOTEL"},
      {"IFBIBUILDINGPOLICE", "POLICE"},
      {"IFBIBUILDINGPUB", "PUB"},
      {"IFBIBUILDINGPUBLIC", "PUBLIC"},
      {"IFBIBUILDINGRESIDENTIAL", "HOUSE"},
      {"IFBIBUILDINGSHACK", "WEAPON SHACK"},
      {"IFBIBUILDINGSTRUCTURE", "STRUCTURE"},
      {"IFBIBUILDINGVEHICLE", "VEHICLE"},
      {"IFBIBUILDINGWEAPONSHOP", "WEAPON SHOP"},
      {"IFBIBUILDINGWHOREHOUSE", "BROTHEL"},
      {"IFBIDCURPOSSESSION", "YOU HAVE"},
      {"IFBIDDOPEMAX", "MOST"},
      {"IFBIDSELAMOUNT", "AMOUNT"},
      {"IFBIDTITLEFT", "DOPE"},
      {"IFBIDTITMID", "DOPE HOUSE"},
      {"IFBIGOODS", "GOODS"},
      {"IFBIHENDURANCE", "ENDURE"},
      {"IFBIHFLIRTS", "FLIRTS"},
      {"IFBIHQUALITY", "QUALITY"},
      {"IFBIHSTATANGER", "ANGER"},
      {"IFBIHSTATCONSC", "CONSCIOUS"},
      {"IFBIHSTATFEAR", "FEAR"},
      {"IFBIHSTATHEALTH", "HEALTH"},
      {"IFBIHSTATLOYALTY", "LOYALTY"},
      {"IFBIHSTATSTAMINA", "STAMINA"},
      {"IFBIHTITLEFT", "CHICKS"},
      {"IFBIHTITMID", "BROTHEL"},
      {"IFBIPATTACK", "ATTACK"},
      {"IFBIPDEFENSE", "DEFENSE"},
      {"IFBIPHANDOUTBEER", "HAND OUT BEER"},
      {"IFBIPNONESELECTED", "NONE SELECTED"},
      {"IFBIPROUND", "ROUND"},
      {"IFBIPSPECARREST", "ARREST"},
      {"IFBIPSPECBERSERK", "BERSERK"},
      {"IFBIPSPECBOMB", "BOMB"},
      {"IFBIPSPECBREAKIN", "BREAK IN"},
      {"IFBIPSPECCLEAR", "CLEAR"},
      {"IFBIPSPECDOPE", "DOPE"},
      {"IFBIPSPECDRIVE", "DRIVE"},
      {"IFBIPSPECFLIRT", "FLIRT"},
      {"IFBIPSPECIAL", "SPECIAL"},
      {"IFBIPSPECMOLOTOV", "MOLOTOV"},
      {"IFBIPSPECRAVE", "RAVE"},
      {"IFBIPSPECTEARGASS", "TEAR GAS"},
      {"IFBIPTITLEFT", "RECRUITS"},
      {"IFBIPTITLEFTBIKER", "BIKER"},
      {"IFBIPTITLEFTBULCH", "BULCH"},
      {"IFBIPTITLEFTCHICK", "CHICK"},
      {"IFBIPTITLEFTLEADER", "LEADER"},
      {"IFBIPTITLEFTPOLICE", "POLICE"},
      {"IFBIPTITLEFTRAT", "RAT"},
      {"IFBIPTITLEFTRAVER", "RAVER"},
      {"IFBIPTITLEFTRIOTSQUAD", "RIOT SQUAD"},
      {"IFBIPTITLEFTSKINHEAD", "SKINHEAD"},
      {"IFBIPTITLEFTSUIT", "SUIT"},
      {"IFBIPTITLEFTSUPPORTER", "SUPPORTER"},
      {"IFBIPTITLEFTYOBBOZER", "YOBBOZER"},
      {"IFBIPTITMID", "THE PUB"},
      {"IFBISCURAVAILABLE", "AVAILABLE"},
      {"IFBISTATE", "STATE"},
      {"IFBISTATEINTACT", "INTACT"},
      {"IFBISTATEOPENED", "OPENED"},
      {"IFBISTATEREPAIRING", "REPAIRING"},
      {"IFBISTATETRASHED", "TRASHED"},
      {"IFBISTITLEFT", "HOTEL"},
      {"IFBIWAMMOLABEL", "AMMO"},
      {"IFBIWATTACKDAMAGE", "DAMAGE"},
      {"IFBIWCONSC", "CONSCIOUS"},
      {"IFBIWCURRENTLVL", "CURRENT LEVEL"},
      {"IFBIWEAPONSTORAGE", "WEAPON SHACK"},
      {"IFBIWHEALTH", "HEALTH"},
      {"IFBIWTITMID", "WEAPON SHOP"},
      {"IFSMULTI", "MULTIPLAYER"},
      {"mplevel", "LEVEL"},
      {"IFUIATTACK", "ATTACK"},
      {"IFUICLASSELEADER", "ENEMY LEADER"},
      {"IFUICLASSENEMY", "ENEMY"},
      {"IFUICLASSHARDCORE", "HARDCORE"},
      {"IFUICLASSLEADER", "LEADER"},
      {"IFUICLASSPOLICE", "POLICE"},
      {"IFUICLASSSPECIAL", "SPECIAL"},
      {"IFUICLASSSUPPORTER", "SUPPORTER"},
      {"IFUIDAMAGE", "DAMAGE"},
      {"IFUIDEFENSE", "DEFENSE"},
      {"IFUIHEALTH", "HEALTH"},
      {"IFUINAMEBIKER", "BIKER"},
      {"IFUINAMEBULCH", "BULCH"},
      {"IFUINAMECHICK", "CHICK"},
      {"IFUINAMELEADER", "LEADER"},
      {"IFUINAMEPOLICE", "POLICE"},
      {"IFUINAMERAT", "RAT"},
      {"IFUINAMERAVER", "RAVER"},
      {"IFUINAMERIOTSQUAD", "RIOT SQUAD"},
      {"IFUINAMESKINHEAD", "SKINHEAD"},
      {"IFUINAMESUIT", "SUIT"},
      {"IFUINAMESUPPORTER", "SUPPORTER"},
      {"IFUINAMEYOBBOZER", "YOBBOZER"},
      {"IFUISTAT00", "HEALTH"},
      {"IFUIWEAPONLVL", "WEAPON LEVEL"},
      {"IFUISTAT01", "CONSCIOUS"},
      {"IFUISTAT02", "FEAR"},
      {"IFUISTAT03", "ANGER"},
      {"IFUISTAT04", "CAREFUL"},
      {"IFUISTAT05", "BOREDOM"},
      {"IFUISTAT06", "LOYALTY"},
      {"IFUISTAT07", "STAMINA"},
      // The info panel's buttons that say what they do, in every look.
      {"ifwbttbuya", "BUY"},
      {"ifwbttbuyb", "BUY"},
      {"ifwbttbuyc", "BUY"},
      {"ifwbttamm", "AMMO"},
      {"ifwbttamma", "AMMO"},
      {"ifwbttammb", "AMMO"},
      {"ifwbttammc", "AMMO"},
      {"BTTReca", "RECRUIT"},
      {"BTTRecb", "RECRUIT"},
      {"BTTRecc", "RECRUIT"},
      {"BTTSela", "ALL"},
      {"BTTSelb", "ALL"},
      {"BTTSelc", "ALL"},
      {"ifsbttfcka", "LOVE"},
      {"ifsbttfckb", "LOVE"},
      {"ifsbttfckc", "LOVE"},
      {"ifbttshopa", "BACK"},
      {"ifbttshopb", "BACK"},
      {"ifbttshopc", "BACK"},
      {"ifbttcluba", "BACK"},
      {"ifbttclubb", "BACK"},
      {"ifbtthotela", "BACK"},
      {"ifbtthotelb", "BACK"},
      {"ifwsgraba", "GRAB"},
      {"ifwsgrabb", "GRAB"},
      {"ifwsgrabc", "GRAB"},
      {"ifwupgrall", "ARM"},
      {"ifwupgralld", "ARM"},
      {"ifwupgralls", "ARM"},
      {"ifddopeall", "DOPE"},
      {"ifddopealld", "DOPE"},
      {"ifddopealls", "DOPE"},
      {"ifsSexall", "LOVE"},
      {"ifsSexalld", "LOVE"},
      {"ifsSexalls", "LOVE"},
      // The menu bar's faces.
      {"mnbtexit", "EXIT"},
      {"mnbtid", "ID"},
      {"mnbtload", "LOAD"},
      {"mnbtmain", "MAIN"},
      {"mnbtoption", "OPTIONS"},
      {"mnbtoptions", "OPTIONS"},
      {"mnbtrestart", "RESTART"},
      {"mnbtresume", "RESUME"},
      {"mnbtriot", "RIOT"},
      {"mnbtsave", "SAVE"},
      {"mnbtseason", "SEASON"},
      {"mibtmain", "MAIN"},
      {"mibtrestart", "RESTART"},
      {"mibtresume", "RESUME"},
      {"mibtsave", "SAVE"},
      // The menu pages' button captions.
      {"mnbtexitC", "EXIT"},
      {"mnbtidC", "ID"},
      {"mnbtloadC", "LOAD"},
      {"mnbtoptionC", "OPTIONS"},
      {"mnbtriotC", "RIOT"},
      {"mnbtseasonC", "SEASON"},
      {"mnidbtconfC", "CONFIRM"},
      {"mnidcreC", "CREATE"},
      {"mnidremC", "REMOVE"},
      {"mnlbtloadC", "LOAD"},
      {"mnmbtScanC", "SCAN"},
      {"mnmbtaddC", "ADD"},
      {"mnmbtbotC", "ADD BOT"},
      {"mnmbtcanC", "CANCEL"},
      {"mnmbtclieC", "JOIN"},
      {"mnmbtconnC", "CONNECT"},
      {"mnmbtdelC", "DELETE"},
      {"mnmbtgoC", "GO"},
      {"mnmbtkickC", "KICK"},
      {"mnmbtokC", "OK"},
      {"mnmbtservC", "HOST"},
      {"mnmbtskirC", "SKIRMISH"},
      {"mnmbtstartC", "START"},
      {"mnsbrumbleC", "RUMBLE"},
      {"mnsbtremC", "REMOVE"},
      {"mnsbtsaveC", "SAVE"},
      {"mnsinfbrf3C", "BRIEFING"},
      // The menu pages' pictures.
      {"mnload", "LOAD"},
      {"mnsave", "SAVE GAME"},
      {"mnoptions", "OPTIONS"},
      {"mnservers", "SERVERS"},
      {"mnid", "IDENTITY"},
      {"mnCredits", "CREDITS"},
      {"mnCrWind", "CREDITS"},
      {"mntmp", "PLEASE WAIT"},
      {"mnihead", "GAME MENU"},
      {"mnphead", "YOBBOZERS"},
      {"mnmlevel", "LEVEL"},
      {"mnmname", "NAME"},
      {"mnmping", "PING"},
      {"mnmplayers", "PLAYERS"},
      {"mnmtype", "TYPE"},
      // The pop-ups' questions and notices.
      {"mnmconnected", "CONNECTED"},
      {"mnmserdis", "SERVER LOST"},
      {"mnmserkick", "YOU WERE KICKED"},
      {"mnmip", "ADDRESS"},
      {"mnmtxt", "MESSAGE"},
      {"mnigwaiting", "WAITING FOR THE OTHER PLAYERS"},
      {"mnigpaused", "GAME PAUSED"},
      {"mnigexit", "LEAVE THE MATCH?"},
      // The multiplayer game types and goals.
      {"mnmDrinkIt", "DRINK IT"},
      {"mnmLastMan", "LAST MAN"},
      {"mnmStrategic", "STRATEGIC"},
      {"mnmTheCup", "THE CUP"},
      {"mnmicass", "ASSAULT"},
      {"mnmiccup", "CUP"},
      {"mnmiclm", "LAST MAN"},
      {"mnmicstrat", "STRATEGY"},
      {"mnmminicup", "CUP"},
      {"mnmminilms", "LAST MAN"},
      {"mnmministrat", "STRATEGY"},
      {"mnmtminiass", "ASSAULT"},
      {"mnmgsmoney", "MONEY"},
      {"mnmgsscore", "SCORE"},
      {"mnmgstime", "TIME"},
      {"mnmgsunits", "UNITS"},
      // The statistics, objectives, briefing and pop-up pictures.
      {"mnStatsOpponent", "OPPONENT"},
      {"mnStatsPolice", "POLICE"},
      {"mnoobject", "OBJECTIVES"},
      {"mnsinfbrf", "BRIEFING"},
      {"mnmwait", "PLEASE WAIT"},
      {"mnmlevels", "LEVELS"},
      {"mnigok", "OK"},
      {"mnigcancel", "CANCEL"},
      {"mnstatsContinue", "CONTINUE"},
      {"mnstatsRestart", "RESTART LEVEL"},
      // The command pop-up's icons: at most six letters, to fit the 32-pixel slot.
      {"att", "HIT"},
      {"bomb", "BOMB"},
      {"brck", "BRICK"},
      {"brgl", "ROB"},
      {"bsrk", "RAGE"},
      {"chnt", "CHANT"},
      {"cln", "CLEAR"},
      {"dope", "DOPE"},
      {"entr", "ENTER"},
      {"exit", "EXIT"},
      {"flrt", "FLIRT"},
      {"gbbr", "GRAB"},
      {"grp", "GANG"},
      {"hjck", "STEAL"},
      {"loot", "LOOT"},
      {"mltv", "FIRE"},
      {"move", "MOVE"},
      {"rnvr", "RAVE"},
      {"sht", "GUN"},
      {"turr", "FORT"},
      // The title movies.
      {"intro", "YOBBOZERS"},
      {"outtro", "THE END"},
      {"outtrotit", "THE END"},
      {"Credits", "CREDITS"},
      {"subtitcredits", "CREDITS"},
      {"BRFLVL1", "BRIEFING 1"},
      {"BRFLVL2", "BRIEFING 2"},
      {"BRFLVL3", "BRIEFING 3"},
      {"BRFLVL4", "BRIEFING 4"},
      {"BRFLVL5", "BRIEFING 5"},
      {"BRFLVL6", "BRIEFING 6"},
      {"BRFLVL7", "BRIEFING 7"},
      {"BRFLVL8", "BRIEFING 8"},
      {"BRFLVL9", "BRIEFING 9"},
      {"introlvl1", "LEVEL 1"},
      {"introlvl2", "LEVEL 2"},
      {"introlvl3", "LEVEL 3"},
      {"introlvl4", "LEVEL 4"},
      {"introlvl5", "LEVEL 5"},
      {"introlvl6", "LEVEL 6"},
      {"introlvl7", "LEVEL 7"},
      {"introlvl8", "LEVEL 8"},
      {"introlvl9", "LEVEL 9"},
      {"subtitlvl1", "LEVEL 1"},
      {"subtitlvl2", "LEVEL 2"},
      {"subtitlvl3", "LEVEL 3"},
      {"subtitlvl4", "LEVEL 4"},
      {"subtitlvl5", "LEVEL 5"},
      {"subtitlvl6", "LEVEL 6"},
      {"subtitlvl7", "LEVEL 7"},
      {"subtitlvl8", "LEVEL 8"},
      {"subtitlvl9", "LEVEL 9"},
      {"BRFLVL10", "BRIEFING 10"},
      {"introlvl10", "LEVEL 10"},
      {"subtitlvl10", "LEVEL 10"},
      {"BRFLVL11", "BRIEFING 11"},
      {"introlvl11", "LEVEL 11"},
      {"subtitlvl11", "LEVEL 11"},
  };
  return words;
}

// A weapon grade's caption or a weapon's title ("IFBIUGRADE" and
// "IFBIWTITLEFT", the unit type as two digits and the grade as one): the
// grade's words, grade 0 the bare fists; "" for another name.
std::string GradeWords(const std::string& name) {
  for (const std::string prefix : {"IFBIUGRADE", "IFBIWTITLEFT"}) {
    if (name.size() == prefix.size() + 3 && name.compare(0, prefix.size(), prefix) == 0 &&
        std::isdigit(static_cast<unsigned char>(name.back())) != 0) {
      const char grade = name.back();
      return grade == '0' ? std::string("BARE FISTS") : std::string("WEAPON GRADE ") + grade;
    }
  }
  return "";
}

// The unit type a portrait of a kind shows ("HI02", "HI02S", "hi11a"): 0
// for one that names none (a leader's own, "leader3", keeps a hair of its
// own, so the leaders' buttons tell them apart).
int32_t PortraitType(const std::string& name) {
  const auto digit = [&](size_t at) { return std::isdigit(static_cast<unsigned char>(name[at])) != 0; };
  if (name.size() >= 4 && std::toupper(static_cast<unsigned char>(name[0])) == 'H' &&
      std::toupper(static_cast<unsigned char>(name[1])) == 'I' && digit(2) && digit(3)) {
    return (name[2] - '0') * 10 + (name[3] - '0');
  }
  return 0;
}

// A face over the portrait's ground (lit for a chosen one), with the hair
// its unit type's figure wears, so the faces of the pub's recruits tell
// their kinds apart as the figures on the map do: the rat in his grey hood,
// the raver's pink hair, the bald skin.
void DrawPortrait(Picture& picture, const std::string& name) {
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const int32_t type = PortraitType(name);
  DataRandom random = DataRandom::ForName(name.c_str());
  picture.Fill(name.back() == 's' || name.back() == 'S' ? 0x806020 : 0x405070);
  picture.Ellipse(width / 2, height / 2 - 1, width / 3, height / 3 + 1, 0xE0B090);
  const uint32_t hair = type >= figures::kFirstUnitType && type <= figures::kLastUnitType
                            ? figures::HairOf(type)
                            : Shade(0x604020, 60 + random.Below(80));
  if (hair != 0) {
    picture.Rectangle(width / 2 - width / 3, height / 4 - 2, 2 * width / 3, 3, hair);
  }
  constexpr int32_t kRat = 1;
  if (type == kRat) {
    constexpr uint32_t kHood = 0x707070;
    picture.Rectangle(width / 2 - width / 3 - 1, height / 4 - 3, 2 * width / 3 + 2, 3, kHood);
    picture.Rectangle(width / 2 - width / 3 - 1, height / 4 - 3, 2, height / 2, kHood);
    picture.Rectangle(width / 2 + width / 3 - 1, height / 4 - 3, 2, height / 2, kHood);
  }
  picture.Set(width / 2 - 3, height / 2 - 2, kBlack);
  picture.Set(width / 2 + 3, height / 2 - 2, kBlack);
  picture.Frame(0, 0, width, height, kBlack);
}

// A scroll arrow's head inside its frame: up (variant 0) or down.
void ArrowHead(Picture& picture, int32_t variant, uint32_t colour) {
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const int32_t middle = (width - 1) / 2;
  if (variant == 0) {
    picture.Triangle(middle, 1, 2, height - 2, width - 3, height - 2, colour);
  } else {
    picture.Triangle(2, 1, width - 3, 1, middle, height - 2, colour);
  }
}

// A name ending in "C" is a face the menus press; the bare name is the
// arrow in ink on paper.
bool IsArrowFace(const std::string& name) { return !name.empty() && name.back() == 'C'; }

}  // namespace

std::string Drawings::TextOf(const std::string& name) {
  if (const auto found = CaptionWords().find(name); found != CaptionWords().end()) {
    return found->second;
  }
  if (std::string grade = GradeWords(name); !grade.empty()) {
    return grade;
  }
  throw std::invalid_argument("no words for the caption " + name);
}

int32_t Drawings::TextWidth(const FontRasteriser& font, const std::string& text) {
  int32_t width = 0;
  for (const char character : text) {
    width += character == ' ' ? font.LineHeight() / 3 : font.Glyph(static_cast<uint8_t>(character)).Width();
  }
  return width;
}

int32_t Drawings::DrawText(Picture& picture, const FontRasteriser& font, int32_t x, int32_t y,
                           const std::string& text) {
  const int32_t start = x;
  for (const char character : text) {
    if (character == ' ') {
      x += font.LineHeight() / 3;
      continue;
    }
    const Picture glyph = font.Glyph(static_cast<uint8_t>(character));
    picture.Paste(glyph, x, y);
    x += glyph.Width();
  }
  return x - start;
}

Picture Drawings::Draw(const manifest::Entry& entry) const {
  const std::string& family = entry.family;
  if (family == "background" || family == "loadscreen" || family == "splash" || family == "seasonmap") {
    return Background(entry);
  }
  if (family == "briefing" || family == "levelname") {
    return LevelLabel(entry);
  }
  if (family == "statsbase") {
    return StatisticsBase(entry);
  }
  if (family == "objective") {
    return ObjectiveRow(entry);
  }
  if (family == "page") {
    return Panel(entry, kPanel, true);
  }
  if (family == "panelframe") {
    return PanelFrame(entry);
  }
  if (family == "pointer") {
    return Pointer(entry);
  }
  if (family == "clock") {
    return Clock(entry);
  }
  if (family == "popup") {
    return Panel(entry, 0x602020, true);
  }
  if (family == "menubutton" || family == "button" || family == "smallbutton" || family == "gameicon") {
    return Button(entry);
  }
  if (family == "caption") {
    return Caption(entry);
  }
  if (family == "beerslider") {
    return BeerSlider(entry);
  }
  if (family == "bell") {
    return Bell(entry);
  }
  if (family == "scrollarrow" || family == "seasonbadge") {
    return ListPart(entry);
  }
  if (family == "explosion" || family == "gas" || family == "projectile" || family == "shadow" ||
      family == "circle" || family == "gore" || family == "emoticon") {
    return Effect(entry);
  }
  if (family == "tip") {
    return Tip(entry);
  }
  if (family == "buildingicon" || family == "weapon" || family == "pose" || family == "arrow" ||
      family == "statusicon" || family == "look") {
    return Icon(entry);
  }
  return Small(entry);
}

Picture Drawings::DrawMask(const manifest::Entry& entry) const {
  if (entry.family == "shapemask") {
    // Opaque wherever the button's own picture is drawn, softening over its
    // outermost three pixels.
    for (const manifest::Entry& graphic : manifest::Entries()) {
      if (graphic.kind == manifest::Kind::Graphic && graphic.place == manifest::Place::Global &&
          graphic.name == entry.name) {
        Picture mask = Draw(graphic);
        if (graphic.family == "scrollarrow") {
          // A scroll arrow's mask is its head alone, whole.
          Picture head(mask.Width(), mask.Height(), kBlack);
          ArrowHead(head, graphic.variant, kWhite);
          return head;
        }
        for (int32_t y = 0; y < mask.Height(); ++y) {
          for (int32_t x = 0; x < mask.Width(); ++x) {
            const int32_t edge = std::min({x, y, mask.Width() - 1 - x, mask.Height() - 1 - y});
            const uint32_t level = static_cast<uint32_t>(std::min(255, (edge + 1) * 85));
            mask.Set(x, y, mask.At(x, y) == Picture::kKey ? kBlack : level * 0x010101u);
          }
        }
        return mask;
      }
    }
  }
  if (entry.family == "headermask") {
    return HeaderMask(entry);
  }
  if (entry.family == "columnmask") {
    return ColumnMask(entry);
  }
  // Any other mask: opaque inside, fading to clear over the
  // last sixteen pixels of each edge, so the menu's colour blends in softly.
  Picture mask(Size(entry.width, 64), Size(entry.height, 64), kBlack);
  constexpr int32_t kFade = 16;
  for (int32_t y = 0; y < mask.Height(); ++y) {
    for (int32_t x = 0; x < mask.Width(); ++x) {
      const int32_t edge = std::min({x, y, mask.Width() - 1 - x, mask.Height() - 1 - y});
      const uint32_t level = static_cast<uint32_t>(std::min(edge, kFade) * 255 / kFade);
      mask.Set(x, y, level * 0x010101u);
    }
  }
  return mask;
}

Picture Drawings::Icon(const manifest::Entry& entry) const {
  Picture picture(Size(entry.width, 16), Size(entry.height, 16));
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const std::string& family = entry.family;
  if (family == "buildingicon") {
    // A block with a roof and a door, its roof coloured by building type;
    // the hot look is lit.
    const bool hot = entry.variant >= 100;
    const int32_t type = entry.variant % 100;
    const uint32_t wall = hot ? 0xC0B090 : 0x8A7A60;
    const uint32_t roof = Shade(kPlayerColours[type % 8], hot ? 120 : 80);
    picture.Raised(4, height / 3, width - 8, height - height / 3 - 2, wall);
    picture.Triangle(2, height / 3, width / 2, 3, width - 3, height / 3, roof);
    picture.Rectangle(width / 2 - 3, height - 12, 6, 10, 0x402010);
    DrawText(picture, small, 5, height / 3 + 2, std::to_string(type));
    picture.Outline(kBlack);
  } else if (family == "weapon") {
    // The weapon of a level: a fist, a stick, a blade, a gun.
    picture.Raised(0, 0, width, height, 0x505868);
    const int32_t middle = height / 2;
    switch (entry.variant) {
      case 0:
        picture.Ellipse(width / 2, middle, width / 4, height / 4, 0xE8B890);
        break;
      case 1:
        picture.Line(5, height - 6, width - 6, 5, 0x8A5A2A, 3);
        break;
      case 2:
        picture.Line(5, height - 6, width / 2, middle, 0x402010, 3);
        picture.Line(width / 2, middle, width - 5, 5, 0xE0E0F0, 2);
        break;
      default:
        picture.Rectangle(5, middle - 3, width - 10, 5, 0x303038);
        picture.Rectangle(width - 12, middle, 4, 8, 0x303038);
        break;
    }
    picture.Outline(kBlack);
  } else if (family == "pose") {
    // The unit standing, facing the viewer, as on the map. Code 0 is an
    // innocent.
    const int32_t type = entry.variant == 0 ? 13 : entry.variant;
    figures::Figure figure = figures::DrawUnit(type, figures::Pose::Idle, 4, 0);
    for (int32_t y = 0; y < figure.picture.Height(); ++y) {
      for (int32_t x = 0; x < figure.picture.Width(); ++x) {
        const uint32_t colour = figure.picture.At(x, y);
        if (figure.shirt.At(x, y) == kBlack && (colour == kWhite || colour == kPoseShirtShade)) {
          figure.picture.Set(x, y, colour - 1);
        }
      }
    }
    picture.Paste(figure.picture, (width - figure.picture.Width()) / 2, height - figure.picture.Height());
    // The shirt stays white and light grey, the only pixels of those
    // colours: the unit page paints them in the owner's colour as the map
    // paints the unit. The leaders' poses are alike, as their figures are.
  } else if (family == "arrow") {
    // An arrow pointing away from the centre in its direction, 0 north and
    // clockwise; the lit one is gold.
    const int32_t direction = entry.variant % 100;
    const double angle = direction * std::numbers::pi / 4.0;
    const double dx = std::sin(angle);
    const double dy = -std::cos(angle);
    const int32_t centre = width / 2;
    auto at = [&](double along, double across) {
      return std::pair<int32_t, int32_t>(
          centre + static_cast<int32_t>(std::lround(dx * along - dy * across)),
          height / 2 + static_cast<int32_t>(std::lround(dy * along + dx * across)));
    };
    const uint32_t colour = entry.variant >= 100 ? kGold : kWhite;
    const auto [tipX, tipY] = at(width / 2.0 - 2.0, 0.0);
    const auto [leftX, leftY] = at(0.0, -width / 4.0);
    const auto [rightX, rightY] = at(0.0, width / 4.0);
    const auto [tailX, tailY] = at(-width / 2.0 + 4.0, 0.0);
    picture.Triangle(tipX, tipY, leftX, leftY, rightX, rightY, colour);
    picture.Line(centre, height / 2, tailX, tailY, colour, 4);
    picture.Outline(kBlack);
  } else if (family == "statusicon") {
    // Over a unit's head: the cup, money, bars of the arrested, the officer's
    // cuffs, a heart.
    const int32_t centreX = width / 2;
    const int32_t centreY = height / 2;
    switch (entry.variant) {
      case 0:
        picture.Ellipse(centreX, centreY - 2, width / 3, height / 4, kGold);
        picture.Rectangle(centreX - 1, centreY, 3, height / 3, kGold);
        picture.Rectangle(centreX - 4, height - 3, 9, 2, kGold);
        break;
      case 1:
        picture.Ellipse(centreX, centreY, width / 2 - 2, height / 2 - 2, 0x30A030);
        DrawText(picture, small, centreX - 3, centreY - small.LineHeight() / 2, "$");
        break;
      case 2:
        for (int32_t bar = 2; bar < width - 1; bar += 4) {
          picture.Rectangle(bar, 1, 2, height - 2, 0x808080);
        }
        break;
      case 3:
        picture.Ellipse(centreX - 3, centreY, 3, 3, 0x2050E0);
        picture.Ellipse(centreX + 3, centreY, 3, 3, 0x2050E0);
        picture.Ellipse(centreX - 3, centreY, 1, 1, Picture::kKey);
        picture.Ellipse(centreX + 3, centreY, 1, 1, Picture::kKey);
        break;
      default:
        picture.Ellipse(centreX - 3, centreY - 2, 3, 3, 0xE02040);
        picture.Ellipse(centreX + 3, centreY - 2, 3, 3, 0xE02040);
        picture.Triangle(centreX - 6, centreY - 1, centreX + 6, centreY - 1, centreX, centreY + 6, 0xE02040);
        break;
    }
    picture.Outline(kBlack);
  } else {
    // A framework look: a small raised face, lit when hot, sunk when
    // pressed, grey when disabled, with the first letter of its kind.
    const char state = static_cast<char>(entry.variant);
    const uint32_t face = state == 'D' ? 0x505050 : state == 'H' ? 0x6070A0 : 0x404858;
    picture.Raised(0, 0, width, height, face, state == 'P');
    const std::string kind = entry.name.substr(entry.name[1] == 'B' || entry.name[1] == 'I' ? 3 : 1);
    DrawText(picture, small, 4, (height - small.LineHeight()) / 2, kind.substr(0, 1));
  }
  return picture;
}

Picture Drawings::Background(const manifest::Entry& entry) const {
  DataRandom random = DataRandom::ForName(entry.name.c_str());
  Picture picture(Size(entry.width, 640), Size(entry.height, 480));
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  // A night sky over a terrace of brick houses, lit from the top left.
  picture.Gradient(0, 0, width, height / 2, kNight, 0x404878);
  Bricks(picture, height / 2, height - height / 2, kBrick, random);
  // The menus' backdrops keep their windows dark: the pages' labels lie
  // over them and must read against them.
  const bool menuBackdrop = entry.name.rfind("mnback", 0) == 0;
  for (int32_t house = 0; house * 90 < width; ++house) {
    const int32_t left = house * 90 + 10;
    picture.Triangle(left - 6, height / 2, left + 40, height / 2 - 40, left + 86, height / 2, 0x3A3A48);
    for (const int32_t window : {10, 48}) {
      const bool lit = random.Below(3) == 0 && !menuBackdrop;
      picture.Raised(left + window, height / 2 + 20, 24, 30, lit ? 0xF0E080 : 0x202030);
    }
  }
  if (entry.family == "seasonmap") {
    // A map of the season's town: streets in a grid over a green ground.
    picture.Fill(0x4A7A3A);
    for (int32_t street = 20; street < width; street += 60) {
      picture.Rectangle(street, 0, 10, height, 0x8A8A8A);
    }
    for (int32_t street = 30; street < height; street += 70) {
      picture.Rectangle(0, street, width, 10, 0x8A8A8A);
    }
  }
  // The words keep to the pages' 640 x 480 layout, centred as the game
  // centres it: a loading screen is drawn at the largest window's size, and
  // a smaller window shows its middle.
  const int32_t layoutLeft = (width - kLayoutWidth) / 2;
  const int32_t layoutTop = (height - kLayoutHeight) / 2;
  const std::string title = entry.family == "loadscreen" ? "LOADING" : entry.family == "splash" ? "YOBBOZERS" : "";
  if (!title.empty()) {
    DrawText(picture, large, (width - TextWidth(large, title)) / 2, layoutTop + kLayoutHeight / 6, title);
  }
  if (entry.family == "splash") {
    // Who brings the game, then who made it.
    const std::string line = entry.name == "mnpubsplash" ? "BROUGHT TO YOU BY THE TERRACE" : "MADE BY THE LADS";
    DrawText(picture, large, (width - TextWidth(large, line)) / 2,
             layoutTop + kLayoutHeight / 6 + 2 * large.LineHeight(), line);
  }
  if (entry.variant > 0 && entry.family == "loadscreen") {
    DrawText(picture, large, layoutLeft + 12, layoutTop + kLayoutHeight - 30, "LEVEL " + std::to_string(entry.variant));
  }
  return picture;
}

Picture Drawings::Panel(const manifest::Entry& entry, uint32_t colour, bool raised) const {
  Picture picture(Size(entry.width, 200), Size(entry.height, 100), colour);
  if (raised) {
    picture.Raised(0, 0, picture.Width(), picture.Height(), colour);
  }
  const std::string text = TextOf(entry.name);
  const FontRasteriser& font = picture.Height() >= 30 ? large : small;
  if (entry.family == "popup") {
    // A pop-up's question stands at its top, centred: its answers' buttons
    // sit 25 pixels down.
    DrawText(picture, font, std::max(4, (picture.Width() - TextWidth(font, text)) / 2), kPopupTextTop, text);
    return picture;
  }
  DrawText(picture, font, 6, std::max(1, (std::min(picture.Height(), 60) - font.LineHeight()) / 2), text);
  return picture;
}

Picture Drawings::Button(const manifest::Entry& entry) const {
  Picture picture(Size(entry.width, 96), Size(entry.height, 28));
  const std::string& name = entry.name;
  // Where the name tells a state, the face shows it: "b"/"H" hot, "c"/"S"
  // pressed, "d" disabled; the rest are the normal look.
  const char last = name.back();
  const bool hot = last == 'b' || last == 'H';
  const bool pressed = last == 'c' || last == 'S';
  const bool disabled = last == 'd' || name.find("notavial") != std::string::npos;
  // The menus' press buttons are drawn in ink (black) and paper (white)
  // with rounded corners: the menu makes its pressed, hot and disabled faces
  // by recolouring those two in its own accent colours.
  const bool inkAndPaper = (name.rfind("mn", 0) == 0 || name.rfind("mi", 0) == 0) && entry.family != "gameicon";
  if (inkAndPaper) {
    picture.Rectangle(0, 0, picture.Width(), picture.Height(), kBlack);
    picture.Frame(1, 1, picture.Width() - 2, picture.Height() - 2, kWhite);
    for (const int32_t x : {0, picture.Width() - 1}) {
      for (const int32_t y : {0, picture.Height() - 1}) {
        picture.Set(x, y, Picture::kKey);
      }
    }
  } else {
    const uint32_t face = disabled ? 0x606060 : hot ? 0x5A7AC0 : entry.family == "gameicon" ? 0x406030 : 0x38508A;
    picture.Raised(0, 0, picture.Width(), picture.Height(), face, pressed);
  }
  // The in-game pop-up's answers, the statistics' buttons and the info
  // panel's order buttons say what they do.
  const bool worded = name.rfind("mnig", 0) == 0 || name == "mnstatsContinue" || name == "mnstatsRestart" ||
                      (entry.family == "smallbutton" && CaptionWords().count(name) != 0);
  if (entry.family == "menubutton" || entry.family == "gameicon" || worded) {
    const std::string text = TextOf(name);
    const FontRasteriser& font = entry.family == "menubutton" ? large : small;
    DrawText(picture, font, std::max(1, (picture.Width() - TextWidth(font, text)) / 2),
             (picture.Height() - font.LineHeight()) / 2, text);
  } else {
    // An arrow or a dot marks the small buttons.
    const int32_t middle = picture.Height() / 2;
    if (name.find("l") == name.size() - 1 || name.find("prior") != std::string::npos) {
      picture.Triangle(6, middle, 16, middle - 6, 16, middle + 6, kWhite);
    } else if (name.find("next") != std::string::npos || name == "mnbscrr" || name == "mnmbtarrowr") {
      const int32_t right = picture.Width() - 7;
      picture.Triangle(right, middle, right - 10, middle - 6, right - 10, middle + 6, kWhite);
    } else {
      picture.Ellipse(picture.Width() / 2, middle, 4, 4, inkAndPaper ? kWhite : kGold);
    }
  }
  return picture;
}

// The scrolling lists' small pictures, in ink (black) on paper or on the
// key colour, so the menus recolour them in their accent colours.
// A scroll arrow's face is a box of ink with the head in paper: pressed it
// shows the menu's two colours, and its mask (the head alone) lays the
// menu colour on the head of every look, so the head stands out of the
// box whatever colour the page under it has.
Picture Drawings::ListPart(const manifest::Entry& entry) const {
  Picture picture(Size(entry.width, 10), Size(entry.height, 7));
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  if (entry.family == "scrollarrow") {
    const bool face = IsArrowFace(entry.name);
    picture.Rectangle(0, 0, width, height, face ? kBlack : kWhite);
    if (!face) {
      picture.Frame(0, 0, width, height, kBlack);
    }
    ArrowHead(picture, entry.variant, face ? kWhite : kBlack);
    return picture;
  }
  const std::string text = "LEVEL " + std::to_string(entry.variant);
  DrawText(picture, small, 1, std::max(0, (height - small.LineHeight()) / 2), text);
  // Every drawn pixel is ink: the row's recolouring finds them all.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (picture.At(x, y) != Picture::kKey) {
        picture.Set(x, y, kBlack);
      }
    }
  }
  return picture;
}

Picture Drawings::Caption(const manifest::Entry& entry) const { return Title(TextOf(entry.name)); }

Picture Drawings::Title(const std::string& words) const {
  Picture picture(TextWidth(large, words) + 2, large.LineHeight());
  DrawText(picture, large, 1, 0, words);
  return picture;
}

Picture Drawings::Effect(const manifest::Entry& entry) const {
  DataRandom random = DataRandom::ForName(entry.name.c_str());
  Picture picture(Size(entry.width, 16), Size(entry.height, 16));
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const int32_t centreX = width / 2;
  const int32_t centreY = height / 2;
  const std::string& family = entry.family;
  if (family == "explosion") {
    // A ball of fire that grows for four frames and then thins to smoke.
    const int32_t frame = entry.variant;
    const int32_t radius = std::max(2, width / 2 * std::min(frame + 1, 5) / 5);
    const uint32_t outer = frame < 4 ? 0xF06010 : Shade(0x707070, 100 - 8 * frame);
    picture.Ellipse(centreX, centreY, radius, radius, outer);
    if (frame < 6) {
      picture.Ellipse(centreX, centreY, radius * 2 / 3, radius * 2 / 3, 0xFFC020);
      picture.Ellipse(centreX - radius / 4, centreY - radius / 4, radius / 3, radius / 3, 0xFFF8C0);
    }
    for (int32_t hole = 0; hole < entry.variant * 4; ++hole) {
      picture.Set(random.Below(width), random.Below(height), Picture::kKey);
    }
  } else if (family == "gas") {
    for (int32_t puff = 0; puff < 6; ++puff) {
      const int32_t radius = width / 6 + random.Below(width / 6 + 1);
      picture.Ellipse(radius + random.Below(std::max(1, width - 2 * radius)),
                      radius + random.Below(std::max(1, height - 2 * radius)), radius, radius,
                      Shade(0xC8D8B0, 90 + 3 * entry.variant));
    }
  } else if (family == "projectile") {
    const int32_t letter = entry.variant / 100;
    const uint32_t colour = letter == 'M' ? 0x40A040 : letter == 'G' ? 0x406020 : letter == 'F' ? 0xFF8040 : 0x905030;
    picture.Ellipse(centreX, centreY, width / 3, height / 3, colour);
    const double angle = (entry.variant % 100) * std::numbers::pi / 6.0;
    picture.Line(centreX, centreY, centreX + static_cast<int32_t>(std::lround(std::cos(angle) * width / 2.0)),
                 centreY + static_cast<int32_t>(std::lround(std::sin(angle) * height / 2.0)), kWhite);
    picture.Outline();
  } else if (family == "shadow") {
    picture.Ellipse(centreX, centreY, width / 2 - 1, height / 2 - 1, 0x181818);
  } else if (family == "circle") {
    // A ring on the ground round a selected thing, in the player's colour,
    // pulsing over its steps.
    const uint32_t colour = Shade(kPlayerColours[(entry.variant / 10) % 8], 70 + 6 * (entry.variant % 10));
    picture.Ellipse(centreX, centreY, width / 2 - 1, height / 2 - 1, colour);
    picture.Ellipse(centreX, centreY, width / 2 - 3, height / 2 - 3, Picture::kKey);
  } else if (family == "gore") {
    const uint32_t colour = entry.variant >= 10 ? 0x501010 : 0xA01010;
    for (int32_t splat = 0; splat < 5; ++splat) {
      picture.Ellipse(random.Below(width), random.Below(height), 1 + random.Below(width / 4 + 1),
                      1 + random.Below(height / 4 + 1), colour);
    }
  } else {
    // An emotion over a head: a yellow face whose mouth and brows tell it.
    picture.Ellipse(centreX, centreY, width / 2 - 1, height / 2 - 1, 0xF8D820);
    picture.Set(centreX - 3, centreY - 2, kBlack);
    picture.Set(centreX + 3, centreY - 2, kBlack);
    const int32_t mood = entry.variant % 4;
    if (mood == 0) {
      picture.Line(centreX - 3, centreY + 3, centreX + 3, centreY + 3, kBlack);
    } else if (mood == 1) {
      picture.Line(centreX - 3, centreY + 2, centreX, centreY + 4, kBlack);
      picture.Line(centreX, centreY + 4, centreX + 3, centreY + 2, kBlack);
    } else if (mood == 2) {
      picture.Line(centreX - 3, centreY + 4, centreX, centreY + 2, kBlack);
      picture.Line(centreX, centreY + 2, centreX + 3, centreY + 4, kBlack);
      picture.Line(centreX - 4, centreY - 5, centreX - 1, centreY - 3, kBlack);
      picture.Line(centreX + 4, centreY - 5, centreX + 1, centreY - 3, kBlack);
    } else {
      picture.Ellipse(centreX, centreY + 3, 2, 2, kBlack);
    }
    if (entry.variant >= 4) {
      picture.Rectangle(centreX + 4, 0, 2, 5, 0xE02020);
    }
    picture.Outline();
  }
  return picture;
}

Picture Drawings::Small(const manifest::Entry& entry) const {
  Picture picture(Size(entry.width, 16), Size(entry.height, 16));
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const std::string& family = entry.family;
  if (family == "cursor") {
    // The pointer: a white arrow with a dark edge, its tip at the top left.
    // The run-time's cursor keys black, so the pointer stands on black and
    // its edge is a dark grey that stays visible.
    picture.Triangle(1, 1, 1, 20, 14, 14, kWhite);
    picture.Line(6, 15, 10, 23, kWhite, 3);
    picture.Outline(kCursorEdge);
    picture.Replace(Picture::kKey, kBlack);
  } else if (family == "label") {
    const std::string text = TextOf(entry.name);
    DrawText(picture, small, 1, std::max(0, (height - small.LineHeight()) / 2), text);
  } else if (family == "portrait") {
    DrawPortrait(picture, entry.name);
  } else if (family == "command") {
    picture.Raised(0, 0, width, height, entry.variant != 0 ? 0xD0A020 : 0x505868);
    // The lit look ("attlght") reads as the plain one.
    const std::string plain = entry.variant != 0 ? entry.name.substr(0, entry.name.size() - 4) : entry.name;
    const std::string text = TextOf(plain);
    DrawText(picture, small, std::max(1, (width - TextWidth(small, text)) / 2), (height - small.LineHeight()) / 2,
             text);
  } else if (family == "mark" && entry.name.rfind("mmtr", 0) == 0) {
    // A training tip's marker on the minimap: an arrow pointing down at the
    // place the tip is about, its point where the minimap panel puts the
    // place (kMarkerPointX, kMarkerPointY), growing over its four frames.
    const int32_t half = 3 + entry.variant * 2;
    picture.Triangle(kMarkerPointX - half, kMarkerPointY - 2 * half + 1, kMarkerPointX + half,
                     kMarkerPointY - 2 * half + 1, kMarkerPointX, kMarkerPointY, 0xFF4020);
    picture.Outline(kBlack);
  } else if (family == "mark" || family == "tick") {
    picture.Ellipse(width / 2, height / 2, width / 2 - 1, height / 2 - 1, family == "tick" ? 0x20C020 : kGold);
    picture.Outline(kBlack);
  } else if (family == "line") {
    // A rule across ("linehor") or down ("linevert") the page.
    if (width >= height) {
      picture.Rectangle(0, height / 2, width, 1, kGold);
    } else {
      picture.Rectangle(width / 2, 0, 1, height, kGold);
    }
  } else if (family == "meter") {
    const bool vertical = entry.variant >= 100;
    const int32_t step = entry.variant % 100;
    picture.Fill(0x202020);
    if (vertical) {
      picture.Rectangle(0, height - height * step / 10, width, height * step / 10, 0x20D020);
    } else {
      picture.Rectangle(0, 0, width * step / 10, height, 0x20D020);
    }
  } else if (family == "shirt") {
    Shirt(picture, entry.variant);
  } else if (family == "flag") {
    Flag(picture, entry.variant);
  } else if (family == "logo") {
    const uint32_t colour = kPlayerColours[entry.variant % 8];
    picture.Ellipse(width / 2, height / 2, width / 2 - 2, height / 2 - 2, colour);
    picture.Ellipse(width / 2, height / 2, width / 3, height / 3, Shade(colour, 50));
    DrawText(picture, large, width / 2 - 10, height / 2 - large.LineHeight() / 2, std::to_string(entry.variant));
    picture.Outline(kBlack);
  } else if (family == "spot") {
    // A level's spot is a small dot in the upper middle of its picture: the
    // season's spots stand as close as 7 pixels, and each number stands at
    // the left of its spot's picture, so a dot the picture's size would lie
    // on its neighbour and on the neighbour's number. The selection marker
    // stands 9 pixels above the spot at the same left and rings the dot;
    // it is white, and the season page paints it in the menu's main colour.
    constexpr int32_t kDotX = 8;
    constexpr int32_t kDotY = 6;
    constexpr int32_t kDotRadius = 3;
    constexpr int32_t kMarkerAbove = 9;
    if (entry.variant != 0) {
      picture.Ellipse(kDotX, kDotY + kMarkerAbove, kDotRadius + 3, kDotRadius + 3, kWhite);
      picture.Ellipse(kDotX, kDotY + kMarkerAbove, kDotRadius + 1, kDotRadius + 1, Picture::kKey);
    } else {
      picture.Ellipse(kDotX, kDotY, kDotRadius, kDotRadius, 0xE02020);
    }
    picture.Outline(kBlack);
  } else if (family == "gauge") {
    picture.Raised(0, 0, width, height, 0xC03020);
  } else {
    picture.Raised(0, 0, width, height, kPanel);
  }
  return picture;
}
