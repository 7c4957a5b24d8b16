#include "tools/yobdata/Manifest.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <stdexcept>

#include "base/TextUtils.h"
#include "game/menus/YGMenuTables.h"
#include "tools/yobdata/ThingResources.h"

namespace manifest {

namespace {

constexpr uint32_t kNone = 0xFF00FF;

std::string Format(const char* format, int32_t first, int32_t second = 0, int32_t third = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, first, second, third);
  return buffer;
}

class Builder {
 public:
  void Add(const std::string& name, Kind kind, Place place, const std::string& family, int32_t width = 0,
           int32_t height = 0, int32_t variant = 0) {
    entries.push_back(Entry{name, kind, place, family, width, height, variant});
  }
  void Graphic(const std::string& name, const std::string& family, int32_t width = 0, int32_t height = 0,
               int32_t variant = 0) {
    Add(name, Kind::Graphic, Place::Global, family, width, height, variant);
  }
  void Graphics(std::initializer_list<const char*> names, const std::string& family, int32_t width = 0,
                int32_t height = 0) {
    for (const char* name : names) {
      Graphic(name, family, width, height);
    }
  }
  void Sound(const std::string& name, const std::string& family, int32_t variant = 0) {
    Add(name, Kind::Sound, Place::Global, family, 0, 0, variant);
  }
  void Sounds(std::initializer_list<const char*> names, const std::string& family) {
    int32_t variant = 0;
    for (const char* name : names) {
      Sound(name, family, variant++);
    }
  }
  void Alpha(const std::string& name, const std::string& family, int32_t width = 0, int32_t height = 0) {
    Add(name, Kind::Alpha, Place::Global, family, width, height);
  }
  // A movie's size is the place the menus play it in.
  void Movie(const std::string& name, const std::string& family, int32_t width, int32_t height, int32_t variant) {
    Add(name, Kind::Movie, Place::DataFolder, family, width, height, variant);
  }

  std::vector<Entry> entries;
};

void AddFonts(Builder& builder) {
  for (const Font& font : Fonts()) {
    for (int32_t code = kFirstGlyph; code <= kLastGlyph; ++code) {
      builder.Graphic(std::string(font.name) + Format("%02X", code), "glyph", 0, 0, code);
    }
  }
}

// The start-up, menu, loading and end screens.
void AddMenus(Builder& builder) {
  builder.Graphic("Mouse", "cursor", 32, 32);
  builder.Graphic("mnback640", "background", 640, 480);
  builder.Graphic("mnback800", "background", 800, 600);
  builder.Graphic("mnback1024", "background", 1024, 768);
  // The ground the backdrop is composed on, at the layout offset.
  builder.Graphic("baseC", "background", 640, 480);
  // The start's two pictures fill the layout they are shown at.
  builder.Graphics({"mnpubsplash", "mndevsplash"}, "splash", 640, 480);
  builder.Graphics({"mnseason"}, "seasonmap", 540, 400);
  builder.Graphics({"mnload", "mnsave", "mnoptions", "mnservers", "mnid", "mnCredits", "mnCrWind", "mntmp", "mnihead",
                    "mnphead", "mnmlevel", "mnmname", "mnmping", "mnmplayers", "mnmtype"},
                   "page", 360, 240);
  // The statistics page: the three base pictures fill the layout; the
  // title page beside the buttons is 116 x 21.
  builder.Graphics({"mnstatsdefbase", "mnstatspolbase", "mnstatsvicbase"}, "statsbase", 640, 480);
  builder.Graphics({"mnStatsOpponent", "mnStatsPolice"}, "page", 116, 21);
  builder.Graphics({"mnstatsContinue", "mnstatsRestart"}, "smallbutton", 112, 17);
  builder.Graphics({"mnmconnected", "mnmserdis", "mnmserkick", "mnmip", "mnmtxt"}, "popup", 240, 60);
  // The in-game message pop-up's pictures, centred 150 left of and 20 above
  // the screen's middle, and its buttons 24 and 213 pixels into them, 25
  // down.
  builder.Graphics({"mnigwaiting", "mnigpaused", "mnigexit"}, "popup", 300, 56);
  builder.Graphics({"mnigok", "mnigcancel"}, "smallbutton", 64, 20);
  builder.Graphic("mnmwait", "popup", 210, 22);
  builder.Graphic("mnmlevels", "popup", 80, 10);
  // The menu bar's faces and every page's buttons; "...C" are the captions.
  builder.Graphics({"mnbtexit", "mnbtid", "mnbtload", "mnbtmain", "mnbtoption", "mnbtoptions", "mnbtrestart",
                    "mnbtresume", "mnbtriot", "mnbtsave", "mnbtseason", "mibtmain", "mibtrestart", "mibtresume",
                    "mibtsave"},
                   "menubutton", 180, 52);
  // The identity, save and load pages' buttons at the top of the page stand
  // in the header's title bar, 21 pixels under its top, above the lists that
  // start under the bar's line, and left of its rim.
  builder.Graphics({"mnidcre", "mnidrem", "mnsbtrem"}, "button", 88, 18);
  builder.Graphics({"mnidbtconf", "mnlbtload", "mnmbtLAN", "mnmbtScan", "mnmbtadd", "mnmbtbot",
                    "mnmbtcan", "mnmbtclie", "mnmbtconn", "mnmbtdel", "mnmbtgo", "mnmbtkick", "mnmbtok",
                    "mnmbtserv", "mnmbtskir", "mnmbtstart", "mnsbrumble", "mnsbtsave", "mnmbtavail",
                    "mnmbtnotavial", "mnmbtradioC"},
                   "button", 96, 28);
  builder.Graphics({"mnbtexitC", "mnbtidC", "mnbtloadC", "mnbtoptionC", "mnbtriotC", "mnbtseasonC", "mnidbtconfC",
                    "mnidcreC", "mnidremC", "mnlbtloadC", "mnmbtScanC", "mnmbtaddC", "mnmbtbotC", "mnmbtcanC",
                    "mnmbtclieC", "mnmbtconnC", "mnmbtdelC", "mnmbtgoC", "mnmbtkickC", "mnmbtokC", "mnmbtservC", "mnmbtskirC", "mnmbtstartC", "mnsbrumbleC", "mnsbtremC",
                    "mnsbtsaveC", "mnsinfbrf3C"},
                   "caption", 0, 0);
  // The scroll bars' arrows, 10 pixels wide like the bar: up (variant 0)
  // and down (1), each face and its shape.
  for (const char* up : {"mnmbtscrup", "mnmbtscrupC"}) {
    builder.Graphic(up, "scrollarrow", 10, 7, 0);
  }
  for (const char* down : {"mnmbtscrdo", "mnmbtscrdoC"}) {
    builder.Graphic(down, "scrollarrow", 10, 7, 1);
  }
  builder.Graphics({"mnmbtarrowl", "mnmbtarrowr", "mnbscrl", "mnbscrr", "mnstnext",
                    "mnstnextH", "mnstnextS", "mnstprior", "mnstpriorH", "mnstpriorS"},
                   "smallbutton", 40, 24);
  builder.Graphics({"mnmDrinkIt", "mnmLastMan", "mnmStrategic", "mnmTheCup", "mnmicass", "mnmiccup", "mnmiclm",
                    "mnmicstrat", "mnmminicup", "mnmminilms", "mnmministrat", "mnmtminiass", "mnmgsmoney",
                    "mnmgsscore", "mnmgstime", "mnmgsunits"},
                   "gameicon", 64, 40);
  // The options page's switch mark, one pixel inside its 6 x 6 box, and
  // the sliders' knob.
  builder.Graphic("mnx", "tick", 4, 4);
  builder.Graphic("mnslide", "tick", 9, 9);
  builder.Graphic("mnocheck", "tick", 7, 7);
  builder.Graphic("mnoobject", "page", 333, 31);
  builder.Graphic("mnsspot", "spot", 16, 16);
  builder.Graphic("mnsspotselec", "spot", 24, 24, 1);
  builder.Graphic("mnsinfbrf", "page", 300, 200);
  builder.Graphic("mnslvlnbrf", "levelname", 207, 7);
  builder.Graphic("dteam", "logo", 98, 98);
  for (int32_t level = 1; level <= kLevels; ++level) {
    // The season page's level name and information labels show these at
    // their sizes: 207 x 7 and 235 x 65.
    builder.Graphic(Format("mnsinf%d", level), "briefing", 235, 65, level);
    builder.Graphic(Format("mnslvln%d", level), "levelname", 207, 7, level);
    // The briefing's timed subtitle pictures, shown in the information label.
    builder.Graphic(Format("mnsinfbrf%dA", level), "briefing", 235, 65, level);
    builder.Graphic(Format("mnsinfbrf%dB", level), "briefing", 235, 65, level);
    // The season a profile reached, beside its name in the profile list.
    builder.Graphic(Format("MNMIDLVL%d", level), "seasonbadge", 60, 11, level);
    builder.Graphic(Format("botlogo%d", level), "logo", 98, 98, level);
    // The in-game menu's objective rows: the level and the objective's
    // report number.
    for (int32_t objective = 0; objective < 10; ++objective) {
      builder.Graphic(Format("mno%02d%02d", level, objective), "objective", 333, 30, level * 100 + objective);
    }
  }
  for (int32_t shirt = 0; shirt < 24; ++shirt) {
    builder.Graphic(Format("mnshirt%02d", shirt), "shirt", 64, 64, shirt);
  }
  for (int32_t team = 0; team < 22; ++team) {
    builder.Add(Format("Team%02d", team), Kind::Graphic, Place::LogosFolder, "logo", 98, 98, team);
  }
  // Loading: drawn at the largest window's size, 1024 x 768. The loader
  // centres its picture and a smaller window shows the middle, so the
  // loading screen fills every window as the menus' backdrops do.
  builder.Graphic("mnldscrn", "loadscreen", 1024, 768);
  for (int32_t level = 1; level <= kLevels + 1; ++level) {
    builder.Graphic(Format("mnldscrn%02d", level), "loadscreen", 1024, 768, level);
  }
  builder.Graphic("MNLDGAUGE", "gauge", 300, 16);
  // The sounds of the menus and the end pages.
  builder.Sounds({"mnbtclick", "mnbtclick2", "mnbtclick3", "bell"}, "click");
  // The menu bar's hover sounds of the menu sound table.
  builder.Sounds({"mnbtid", "mnbtseason", "mnbtriot", "mnbtload", "mnbtoptions", "mnbtexit", "mnbtresume",
                  "mnbtrestart", "mnbtsave", "mnbtmain"},
                 "click");
  // The masks the pages' headers and the button column are blended through.
  for (const char* header : {"mnihead", "mnphead", "mnid", "mnseason", "mnservers", "mnmhead", "mnsave", "mnload",
                             "mnoptions"}) {
    builder.Alpha(header, "headermask", 355, 380);
  }
  builder.Alpha("mnpbutti", "columnmask", 311, 480);
  builder.Alpha("mnpbuttm", "columnmask", 311, 480);
  builder.Sounds({"mnpubsplash", "mndevsplash", "mnvictory", "mndefeat"}, "jingle");
  builder.Sounds({"mnvictoryloop", "mndefeatloop", "AudioLoop"}, "crowd");
  for (int32_t crowd = 1; crowd <= 10; ++crowd) {
    builder.Sound(Format("crowd%02d", crowd), "crowd", crowd);
  }
}

// ---- The in-game interface's media ----
//
// One table of every picture and sound the in-game interface asks for by
// name: the widget that asks, the kind, the drawing family, the size at
// which the widget places it, and the names (a list, or a pattern over one
// or two numbers) each with the number its drawing uses.

struct Named {
  std::string name;
  int32_t variant = 0;
};

struct InterfaceRow {
  const char* asker;
  Kind kind;
  const char* family;
  int32_t width;
  int32_t height;
  std::vector<Named> names;
};

// Names given one by one, all drawn alike (variant 0), or numbered from 0
// in order (a sound's variant picks its pitch).
std::vector<Named> Listed(std::initializer_list<const char*> names, bool numbered = false) {
  std::vector<Named> listed;
  int32_t variant = 0;
  for (const char* name : names) {
    listed.push_back({name, numbered ? variant++ : 0});
  }
  return listed;
}

// A pattern over first..last, the variant of each number given by `variant`.
template <typename Variant>
std::vector<Named> Numbered(const char* pattern, int32_t first, int32_t last, Variant variant) {
  std::vector<Named> listed;
  for (int32_t number = first; number <= last; ++number) {
    listed.push_back({Format(pattern, number), variant(number)});
  }
  return listed;
}

std::vector<Named> Numbered(const char* pattern, int32_t first, int32_t last) {
  return Numbered(pattern, first, last, [](int32_t number) { return number; });
}

// A pattern over two numbers.
template <typename Variant>
std::vector<Named> Grid(const char* pattern, int32_t firstA, int32_t lastA, int32_t firstB, int32_t lastB,
                        Variant variant) {
  std::vector<Named> listed;
  for (int32_t a = firstA; a <= lastA; ++a) {
    for (int32_t b = firstB; b <= lastB; ++b) {
      listed.push_back({Format(pattern, a, b), variant(a, b)});
    }
  }
  return listed;
}

// The unit page's poses: a figure a unit type, the leaders' eight and the
// chicks' three qualities by letter.
std::vector<Named> Poses() {
  std::vector<Named> poses;
  for (int32_t code = 0; code <= 12; ++code) {
    const int32_t letters = code == 10 ? 8 : code == 11 ? 3 : 0;
    if (letters == 0) {
      poses.push_back({Format("ifup%02d", code), code});
    }
    for (int32_t letter = 0; letter < letters; ++letter) {
      poses.push_back({Format("ifup%02d", code) + static_cast<char>('a' + letter), code});
    }
  }
  return poses;
}

// The command pop-up's icons, plain (variant 0) and lit (1).
std::vector<Named> Commands() {
  std::vector<Named> commands;
  for (const char* command : {"att", "bomb", "brck", "brgl", "bsrk", "chnt", "cln", "dope", "entr", "exit", "flrt",
                              "gbbr", "grp", "hjck", "loot", "mltv", "move", "rnvr", "sht", "turr"}) {
    commands.push_back({command, 0});
    commands.push_back({std::string(command) + "lght", 1});
  }
  return commands;
}

// The framework's looks of control buttons and icons by state, and of
// drives and folders.
std::vector<Named> Looks() {
  std::vector<Named> looks;
  static const char* const kButtonKinds[] = {"Left", "Right", "Up",  "Down", "Top", "Bottom", "Thumb",   "No",
                                             "Yes",  "Off",   "On",  "Drop", "Pull", "All",  "Back", "Refresh"};
  for (const char* kind : kButtonKinds) {
    for (const char state : {'A', 'H', 'D', 'P'}) {
      looks.push_back({std::string("_B") + state + kind, state});
    }
  }
  for (const char* kind : {"Accept", "Reject"}) {
    for (const char state : {'A', 'H', 'D', 'P'}) {
      looks.push_back({std::string("_I") + state + kind, state});
    }
  }
  for (const Named& named : Listed({"_SubMenu", "_UnknownDisk", "_NoRoot", "_RemovableDisk", "_FixedDisk",
                                    "_RemoteDisk", "_CDROMDisk", "_RAMDisk", "_ClosedFolder", "_OpenFolder",
                                    "_SystemFolder", "_HiddenFolder", "_HiddenFile", "_SystemFile"})) {
    looks.push_back(named);
  }
  return looks;
}

std::vector<Named> Joined(std::initializer_list<std::vector<Named>> parts) {
  std::vector<Named> joined;
  for (const std::vector<Named>& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

const std::vector<InterfaceRow>& InterfaceTable() {
  const auto same = [](int32_t) { return 0; };
  static const std::vector<InterfaceRow> table = {
      // The sliding panels' pieces, as the panels lay them side by side at
      // their open height: the info panel "IFBL" "IFBM" "IFBM" "IFBR" at 0,
      // 55, 165 and 275 of its 330; the minimap panel "IFBL" "IFBR" round its
      // 96-pixel map at 7; the extension panel "IFBL" "IBXM" "IBXR" at 0, 55
      // and 136, round its chat box at 7 and its displays at 140, 50 wide.
      {"panels' left and right ends", Kind::Graphic, "panelframe", 55, 116, Listed({"IFBL", "IFBR"})},
      {"info panel's middle", Kind::Graphic, "panelframe", 110, 116, Listed({"IFBM"})},
      {"extension panel's middle", Kind::Graphic, "panelframe", 81, 116, Listed({"IBXM"})},
      {"extension panel's displays", Kind::Graphic, "panelframe", 62, 116, Listed({"IBXR"})},
      // One pixel inside the timer's 50 x 18 display.
      {"level timer's clock", Kind::Graphic, "clock", 48, 16, Listed({"IBXKlep"})},
      {"info panel's titles and captions", Kind::Graphic, "label", 96, 12,
       Listed({"IFBI", "IFBIBUILDINGBANK", "IFBIBUILDINGCOMMERCIAL", "IFBIBUILDINGDOPEHOUSE", "IFBIBUILDINGHOTEL",
               "IFBIBUILDINGPOLICE", "IFBIBUILDINGPUB", "IFBIBUILDINGPUBLIC", "IFBIBUILDINGRESIDENTIAL",
               "IFBIBUILDINGSHACK", "IFBIBUILDINGSTRUCTURE", "IFBIBUILDINGVEHICLE", "IFBIBUILDINGWEAPONSHOP",
               "IFBIBUILDINGWHOREHOUSE", "IFBIDCURPOSSESSION", "IFBIDDOPEMAX", "IFBIDSELAMOUNT", "IFBIDTITLEFT",
               "IFBIDTITMID", "IFBIGOODS", "IFBIHENDURANCE", "IFBIHFLIRTS", "IFBIHQUALITY", "IFBIHSTATANGER",
               "IFBIHSTATCONSC", "IFBIHSTATFEAR", "IFBIHSTATHEALTH", "IFBIHSTATLOYALTY", "IFBIHSTATSTAMINA",
               "IFBIHTITLEFT", "IFBIHTITMID", "IFBIPATTACK", "IFBIPDEFENSE", "IFBIPHANDOUTBEER",
               "IFBIPNONESELECTED", "IFBIPROUND", "IFBIPSPECARREST", "IFBIPSPECBERSERK", "IFBIPSPECBOMB",
               "IFBIPSPECBREAKIN", "IFBIPSPECCLEAR", "IFBIPSPECDOPE", "IFBIPSPECDRIVE", "IFBIPSPECFLIRT",
               "IFBIPSPECIAL", "IFBIPSPECMOLOTOV", "IFBIPSPECRAVE", "IFBIPSPECTEARGASS", "IFBIPTITLEFT",
               "IFBIPTITLEFTBIKER", "IFBIPTITLEFTBULCH", "IFBIPTITLEFTCHICK", "IFBIPTITLEFTLEADER",
               "IFBIPTITLEFTPOLICE", "IFBIPTITLEFTRAT", "IFBIPTITLEFTRAVER", "IFBIPTITLEFTRIOTSQUAD",
               "IFBIPTITLEFTSKINHEAD", "IFBIPTITLEFTSUIT", "IFBIPTITLEFTSUPPORTER", "IFBIPTITLEFTYOBBOZER",
               "IFBIPTITMID", "IFBISCURAVAILABLE", "IFBISTATE", "IFBISTATEINTACT", "IFBISTATEOPENED",
               "IFBISTATEREPAIRING", "IFBISTATETRASHED", "IFBISTITLEFT", "IFBIWAMMOLABEL", "IFBIWATTACKDAMAGE",
               "IFBIWCONSC", "IFBIWCURRENTLVL", "IFBIWEAPONSTORAGE", "IFBIWHEALTH", "IFBIWTITMID", "IFSMULTI"})},
      {"multiplayer level label", Kind::Graphic, "label", 96, 12, Listed({"mplevel"})},
      {"unit page's captions", Kind::Graphic, "label", 96, 12,
       Joined({Listed({"IFUIATTACK", "IFUICLASSELEADER", "IFUICLASSENEMY", "IFUICLASSHARDCORE", "IFUICLASSLEADER",
                       "IFUICLASSPOLICE", "IFUICLASSSPECIAL", "IFUICLASSSUPPORTER", "IFUIDAMAGE", "IFUIDEFENSE",
                       "IFUIHEALTH", "IFUINAMEBIKER", "IFUINAMEBULCH", "IFUINAMECHICK", "IFUINAMELEADER",
                       "IFUINAMEPOLICE", "IFUINAMERAT", "IFUINAMERAVER", "IFUINAMERIOTSQUAD", "IFUINAMESKINHEAD",
                       "IFUINAMESUIT", "IFUINAMESUPPORTER", "IFUINAMEYOBBOZER", "IFUISTAT00", "IFUIWEAPONLVL"}),
               Numbered("IFUISTAT%02d", 1, 7)})},
      {"weapon grades and weapon titles", Kind::Graphic, "label", 96, 12,
       Joined({Grid("IFBIUGRADE%02d%1d", 0, 12, 0, 3, [](int32_t, int32_t grade) { return grade; }),
               Grid("IFBIWTITLEFT%02d%1d", 0, 12, 0, 3, [](int32_t, int32_t grade) { return grade; })})},
      // Plain by building type, and lit ("S") 100 on.
      {"building icon's looks", Kind::Graphic, "buildingicon", 40, 40,
       Joined({Numbered("IFBI%02d", 0, 16), Numbered("IFBI%02dS", 0, 16, [](int32_t type) { return type + 100; })})},
      {"building icon's click sounds", Kind::Sound, "click", 0, 0, Numbered("IFBI%02d", 0, 16)},
      // By unit type and weapon level; level 0 is the fist. The shack's gun
      // and ammunition columns show grades 1-3 as "ifw101"... and
      // "ifw121"...: the leader's and the yobbozer's icons of those levels
      // (entry names ignore case).
      {"weapon icons", Kind::Graphic, "weapon", 26, 26,
       Joined({Listed({"Fist"}), Grid("IFW%02d%1d", 0, 12, 1, 3, [](int32_t, int32_t level) { return level; })})},
      {"unit portraits", Kind::Graphic, "portrait", 26, 26,
       Joined({Numbered("HI%02d", 0, 12), Numbered("HI%02dS", 0, 12, [](int32_t type) { return type + 13; }),
               {{"hi11a", 11}, {"hi11b", 11}, {"hi11c", 11}, {"hi11as", 24}, {"hi11bs", 24}, {"hi11cs", 24}},
               Listed({"ifup"}), Numbered("leader%d", 0, 9), Numbered("leader%ds", 0, 9)})},
      {"unit page's poses", Kind::Graphic, "pose", 36, 52, Poses()},
      // Each button as large as its place leaves it: the weapon shop's buy
      // and ammunition buttons and the dope house's buy button end short of
      // their prices at 50; the recruit buttons (pub, escort, suit) short of
      // the prices 15 and 18 below them and of the pictures beside them; the
      // pleasure button between the list's arrows at 124 and 179; the beer
      // slider above its caption, 18 below it; the select-all button above
      // the money at 78.
      {"info panel's buy buttons", Kind::Graphic, "smallbutton", 34, 22,
       Listed({"ifwbttamm", "ifwbttamma", "ifwbttammb", "ifwbttammc", "ifwbttbuya", "ifwbttbuyb", "ifwbttbuyc"})},
      {"info panel's recruit buttons", Kind::Graphic, "smallbutton", 48, 15, Listed({"BTTReca", "BTTRecb", "BTTRecc"})},
      {"info panel's select-all button", Kind::Graphic, "smallbutton", 40, 16, Listed({"BTTSela", "BTTSelb", "BTTSelc"})},
      {"whore house's pleasure button", Kind::Graphic, "smallbutton", 26, 16,
       Listed({"ifsbttfcka", "ifsbttfckb", "ifsbttfckc", "ifsbttfuck"})},
      // The slider's track and the handle the slider moves along it.
      {"pub's beer slider", Kind::Graphic, "beerslider", 80, 14, Listed({"beersl"})},
      {"pub's beer slider's handle", Kind::Graphic, "beerslider", 9, 14, Listed({"beerslh"})},
      {"pub's round bell", Kind::Graphic, "bell", 32, 24, Listed({"bella", "bellb", "bellc"})},
      {"info panel's other buttons", Kind::Graphic, "smallbutton", 32, 24,
       Listed({"ifw100", "ifw120", "IFW000", "ifwdope", "ifwlvl0", "ifwlvl1", "ifwlvl2", "ifwlvl3", "ifwsgraba",
               "ifwsgrabb", "ifwsgrabc", "ifwupgrall", "ifwupgralld", "ifwupgralls", "ifddopeall", "ifddopealld",
               "ifddopealls", "ifsSexall", "ifsSexalld", "ifsSexalls", "bttlarge", "bttsmall"})},
      // The four weapon-level buttons lie 11 pixels apart (211 to 245).
      {"weapon-level buttons", Kind::Graphic, "smallbutton", 11, 12,
       Listed({"ifw0", "ifw0d", "ifw0s", "ifw1", "ifw1d", "ifw1s", "ifw2", "ifw2d", "ifw2s", "ifw3", "ifw3d", "ifw3s"})},
      // The inside pages' bottom row, 94 down to the frame at 111: the unit
      // list's arrows at 137 and 166, the back button from 244 to the frame.
      {"unit list's arrows", Kind::Graphic, "smallbutton", 29, 16,
       Listed({"ifwscrlla", "ifwscrllb", "ifwscrllc", "ifwscrlra", "ifwscrlrb", "ifwscrlrc"})},
      {"inside pages' back button", Kind::Graphic, "smallbutton", 79, 16,
       Listed({"ifbttcluba", "ifbttclubb", "ifbtthotela", "ifbtthotelb", "ifbttshopa", "ifbttshopb", "ifbttshopc"})},
      // The three doses at 10, 43 and 77.
      {"dope doses", Kind::Graphic, "smallbutton", 33, 16,
       Listed({"ifddope1a", "ifddope1b", "ifddope2a", "ifddope2b", "ifddope3a", "ifddope3b"})},
      {"info panel's button sounds", Kind::Sound, "click", 0, 0,
       Listed({"bttlarge", "bttsmall", "ifwbttamm", "ifsbttfuck"}, true)},
      // 32 apart round the pop-up's point.
      {"command pop-up's icons", Kind::Graphic, "command", 32, 32, Commands()},
      // Drawn at (-14, -14), plain and lit (100 on).
      {"command pop-up's arrows", Kind::Graphic, "arrow", 28, 28,
       Joined({Numbered("ifpusharrow%d", 0, 7), Numbered("ifpusharrow%dh", 0, 7, [](int32_t way) { return way + 100; })})},
      // The leader bar: 3 of start piece, a button every 31 pixels, an end
      // piece that makes the open width 14 + 31 a button and the closed 11.
      {"leader bar's ends", Kind::Graphic, "barend", 3, 32, Listed({"barstart"})},
      {"leader bar's ends", Kind::Graphic, "barend", 11, 32, {{"barend", 1}}},
      {"leader bar's buttons", Kind::Graphic, "portrait", 31, 32,
       Joined({Listed({"ldskull"}), Numbered("leadsc%d", 1, 9), Numbered("leadsc%ds", 1, 9)})},
      // Played at (-20, -10) on the tile a move order aims at.
      {"target marker", Kind::Graphic, "mark", 40, 20, Numbered("marker%d", 1, 3, same)},
      {"pub and selection marks", Kind::Graphic, "mark", 12, 12, Listed({"bombcase", "siarrest", "sicup", "siflirt"})},
      // The outside page's rule from (22, 60) to short of the weapon-level
      // buttons at 211; the inside pages' rules from 19 down to short of the
      // dope house's doses at 79.
      {"building pages' rules", Kind::Graphic, "line", 180, 1, Listed({"linehor"})},
      {"building pages' rules", Kind::Graphic, "line", 1, 58, Listed({"linevert"})},
      // Growing over their four frames, their point 9 right of and 11 below
      // the picture's corner.
      {"minimap panel's markers", Kind::Graphic, "mark", 19, 13, Numbered("mmtr%d", 0, 3)},
      {"meters", Kind::Graphic, "meter", 30, 4, Numbered("MTRHOR%02d", 0, 10)},
      {"meters", Kind::Graphic, "meter", 4, 30, Numbered("MTRVER%02d", 0, 10, [](int32_t step) { return step + 100; })},
      // The pointer's three sequences: the default arrow, the select and the
      // attack animations, whose frames the mouse shifts so that the point
      // stays put (variant: 0 the arrow, 100 on the select frames, 200 on the
      // attack frames).
      {"mouse pointer", Kind::Graphic, "pointer", 40, 32,
       Joined({Listed({"mpdef00"}), Numbered("mpsel%02d", 0, 6, [](int32_t frame) { return 100 + frame; }),
               Numbered("mpatt%02d", 0, 6, [](int32_t frame) { return 200 + frame; })})},
      // A row every 29 pixels, its text 13 pixels right of its flag; a flag
      // a rank (variant the rank), the leading row's waving through
      // "mps10000" and eleven more phases (variant 100 + phase).
      {"score board's flags", Kind::Graphic, "flag", 12, 20,
       Joined({Numbered("mps%d0000", 1, 4), Numbered("mps100%02d", 1, 11, [](int32_t phase) { return 100 + phase; })})},
      // A picture for the chat box and its spoken text, by level number and
      // tip number. The chat box shows the picture at its top, clear of its
      // chat lines' separator 87 pixels down: four lines of the labels'
      // letters fit.
      {"training tips", Kind::Graphic, "tip", 128, 52,
       Grid("trlvl%d-%d", 1, kLevels, 0, 20, [](int32_t level, int32_t tip) { return level * 100 + tip; })},
      {"training tips' voices", Kind::Sound, "voice", 0, 0,
       Grid("trlvl%d-%d", 1, kLevels, 0, 20, [](int32_t level, int32_t tip) { return 1500 + level * 21 + tip; })},
      {"framework's looks", Kind::Graphic, "look", 16, 16, Looks()},
      {"framework's cursor", Kind::Graphic, "cursor", 32, 32, Listed({"_Cursor"})},
  };
  return table;
}

void AddInterface(Builder& builder) {
  for (const InterfaceRow& row : InterfaceTable()) {
    for (const Named& named : row.names) {
      builder.Add(named.name, row.kind, Place::Global, row.family, row.width, row.height, named.variant);
    }
  }
}

// Effects, projectiles, shadows, circles and gore on the game's ground.
void AddEffects(Builder& builder) {
  for (int32_t size = 1; size <= 3; ++size) {
    for (int32_t frame = 0; frame <= 9; ++frame) {
      builder.Graphic(Format("explo%d00%02d", size, frame), "explosion", 24 * size, 24 * size, frame);
    }
  }
  for (int32_t frame = 0; frame <= 6; ++frame) {
    builder.Graphic(Format("explo400%02d", frame), "explosion", 48, 48, frame);
  }
  for (int32_t size = 1; size <= 4; ++size) {
    for (int32_t frame = 0; frame <= 6; ++frame) {
      builder.Graphic(Format("teargas%d00%02d", size, frame), "gas", 16 + 8 * size, 16 + 8 * size, frame);
    }
  }
  builder.Graphic("ProjB0000", "projectile", 8, 8, 'B');
  for (const char letter : {'M', 'G', 'F', '_'}) {
    for (int32_t frame = 0; frame < 12; ++frame) {
      builder.Graphic(std::string("PROJ") + letter + Format("00%02d", frame), "projectile", 8, 8, letter * 100 + frame);
    }
  }
  // The bomb's ticking frames, under the row's letter and the letter the
  // table names them by.
  builder.Graphics({"ProjW0000", "ProjW0001", "ProjX0000", "ProjX0001"}, "projectile", 10, 10);
  builder.Graphic("Proj0000S", "shadow", 8, 4);
  for (int32_t size = 0; size <= 3; ++size) {
    builder.Graphic(Format("Shadow%02d", size), "shadow", 16 + 8 * size, 8 + 4 * size, size);
  }
  // The selection resources: 10 steps of 2 colours in 1 size.
  for (int32_t colour = 0; colour < 2; ++colour) {
    for (int32_t step = 0; step < 10; ++step) {
      builder.Graphic(Format("circ%02d%1d0", step, colour), "circle", 28, 14, colour * 10 + step);
    }
  }
  // The gore resources: two kinds (fresh blood, dried) of 10 steps each.
  for (int32_t step = 0; step < 10; ++step) {
    builder.Graphic(Format("Gore%02dB", step), "gore", 12 + 2 * step, 8 + step, step);
    builder.Graphic(Format("Gore%02dD", step), "gore", 12 + 2 * step, 8 + step, step + 10);
  }
  for (int32_t emotion = 0; emotion < 8; ++emotion) {
    builder.Graphic(Format("Emo%02d", emotion), "emoticon", kIconSize, kIconSize, emotion);
    builder.Add(Format("Emo%02d", emotion), Kind::Icons, Place::Global, "icons", 0, 0, emotion);
  }
  // The status icons over units: the cup carrier, the looter, the arrested,
  // the arresting officer and the one in love. The cup is also the mark of a
  // group icon ("cupicn": entry names ignore case).
  int32_t status = 0;
  for (const char* name : {"CupIcn", "MoneyIcn", "ArrestedIcn", "CopArrestIcn", "LoveIcn"}) {
    builder.Graphic(name, "statusicon", kIconSize, kIconSize, status);
    builder.Add(name, Kind::Icons, Place::Global, "icons", 0, 0, status++);
  }
  builder.Sounds({"brick1", "brick2", "brick3", "brick4", "molotov", "grenade", "firework", "bomb", "explo",
                  "teargas", "glass", "smash"},
                 "blast");
}

// The game's own sounds: speech, crowds, alarms and the tutorial's voice.
void AddGameSounds(Builder& builder) {
  for (int32_t type = 0; type < kUnitTypes; ++type) {
    for (size_t word = 0; word < SpeechWords().size(); ++word) {
      for (int32_t variant = 0; variant < 3; ++variant) {
        builder.Sound(Format("YS%02d", type) + SpeechWords()[word] + Format("%1d", variant), "voice",
                      type * 100 + static_cast<int32_t>(word) * 3 + variant);
      }
    }
  }
  // "Crowd02", which the loader plays, is the archive's "crowd02" of the
  // options' sound list: entry names ignore case.
  builder.Sound("FightLoop", "crowd");
  builder.Sound("Runaway", "jingle", 1);
  // The warning of an order the player's lads refuse: a short low bell.
  builder.Sound("Refused", "bell", 2);
  builder.Sound("Alarm", "siren");
  for (int32_t step = 1; step <= 22; ++step) {
    builder.Sound(Format("tut%02d", step), "voice", step);
  }
  for (const char* name : {"tutwarn1", "tutwarn2", "tutwarn3", "tutwarn4", "tutfuck1", "tutfuck2", "tutlazy1",
                           "tutlazy2", "tutlazy3", "tutlazy4"}) {
    builder.Sound(name, "voice", 50);
  }
  // The cheat box plays the level sound named like the cheat word.
  builder.Sounds({"quorbelnaptix", "zelmodrin", "vintrapolsemugder", "gorflinte", "plumsaker", "hextrabolume",
                  "drovenkilt", "wumbrelo", "jostibu", "fennalorqu", "tirpolax", "sandrevoklimu",
                  "brangolithevorpasundel", "kweldorn", "morzelbantifrigolu", "qqz", "vvk", "xxj"},
                 "jingle");
}

void AddMoviesAndTracks(Builder& builder) {
  // The start's intro fills the 640 x 360 movie cell it plays in. A level's
  // intro, the closing movie and the credits fill the cell from their row
  // down to their subtitle strip, which fills the rows below. A briefing
  // fills the inside of the season page's map, the frame of which the
  // season header's mask draws round it.
  constexpr int32_t kPictureHeight = kMovieTops[1] - kMovieTops[0];
  constexpr int32_t kSubtitleHeight = kMovieCellHeight - kMovieTops[1];
  builder.Movie("intro", "intro", kMovieCellWidth, 360, 0);
  builder.Movie("outtro", "street", kMovieCellWidth, kPictureHeight, 1);
  builder.Movie("outtrotit", "subtitle", kMovieCellWidth, kSubtitleHeight, 2);
  builder.Movie("Credits", "titlecard", kMovieCellWidth, kPictureHeight, 3);
  builder.Movie("subtitcredits", "subtitle", kMovieCellWidth, kSubtitleHeight, 4);
  for (int32_t level = 1; level <= kLevels; ++level) {
    builder.Movie(Format("BRFLVL%d", level), "briefingmap", kBriefingWidth, kBriefingHeight, level);
    builder.Movie(Format("introlvl%d", level), "street", kMovieCellWidth, kPictureHeight, level + 20);
    builder.Movie(Format("subtitlvl%d", level), "subtitle", kMovieCellWidth, kSubtitleHeight, level + 40);
  }
  for (int32_t track = 1; track <= 9; ++track) {
    builder.Add(Format("track%02d", track), Kind::Track, Place::CdFolder, track <= 4 ? "loadingmusic" : "gamemusic",
                0, 0, track);
  }
  builder.Add("tutorial", Kind::Text, Place::Global, "tutorial");
  builder.Add("LumoYobbieDemo", Kind::Configuration, Place::DataFolder, "configuration");
}

// The menu buttons' faces and captions are blended through masks of their
// own shapes, by the same names.
void AddButtonMasks(Builder& builder) {
  const std::vector<Entry> graphics = builder.entries;
  for (const Entry& entry : graphics) {
    const bool menuName = entry.name.rfind("mn", 0) == 0 || entry.name.rfind("mi", 0) == 0;
    const bool button = entry.family == "menubutton" || entry.family == "button" || entry.family == "caption" ||
                        entry.family == "smallbutton" || entry.family == "gameicon" || entry.family == "scrollarrow";
    if (entry.kind == Kind::Graphic && entry.place == Place::Global && menuName && button) {
      builder.Alpha(entry.name, "shapemask", entry.width, entry.height);
    }
  }
}

void AddThings(Builder& builder) {
  static const char* const kFamilies[] = {"unit", "building", "vehicle", "scenery"};
  for (const thing_resources::Thing& thing : thing_resources::Things()) {
    builder.Add(thing.name, Kind::Thing, Place::ResourceArchive, kFamilies[static_cast<int32_t>(thing.family)], 0, 0,
                thing.variant);
  }
  for (const thing_resources::MoveSound& sound : thing_resources::MoveSounds()) {
    builder.Add(sound.name, Kind::Sound, Place::ResourceArchive, "movesound", 0, 0, sound.variant);
  }
}

std::vector<Entry> Build() {
  Builder builder;
  AddThings(builder);
  AddFonts(builder);
  AddMenus(builder);
  AddButtonMasks(builder);
  AddInterface(builder);
  AddEffects(builder);
  AddGameSounds(builder);
  AddMoviesAndTracks(builder);
  std::vector<Entry> entries = std::move(builder.entries);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.place != b.place) {
      return a.place < b.place;
    }
    const int order = CompareNoCase(a.FileName().c_str(), b.FileName().c_str());
    return order != 0 ? order < 0 : a.FileName() < b.FileName();
  });
  // A name twice in one place is a fault of the lists above.
  for (size_t index = 1; index < entries.size(); ++index) {
    if (entries[index].place == entries[index - 1].place &&
        CompareNoCase(entries[index].FileName().c_str(), entries[index - 1].FileName().c_str()) == 0) {
      throw std::logic_error("the manifest names " + entries[index].FileName() + " twice");
    }
  }
  return entries;
}

}  // namespace

std::string Entry::FileName() const {
  switch (kind) {
    case Kind::Graphic:
      return name + ".bmp";
    case Kind::Sound:
    case Kind::Track:
      return name + ".wav";
    case Kind::Movie:
      return name + ".avi";
    case Kind::Text:
      return name + ".txt";
    case Kind::Configuration:
      return name + ".ini";
    case Kind::Icons:
      return name + ".lmq";
    case Kind::Thing:
      return name + ".ygt";
    case Kind::Alpha:
      return name + ".lma";
  }
  return name;
}

const std::vector<Font>& Fonts() {
  // The digits of a name give the height, the letters the ink: W white, Z
  // black, O orange, B blue; a second letter is the outline. "IFFLCD" is the
  // green of a display, "Font" the engine's own. The line heights are those
  // the game lays the fonts' lines at (the chat box's 8, the message
  // window's 10, the score board's and the shack's pages), with the
  // capitals at the top: the money display prints the panel font "IFF9B"
  // into a page 7 pixels high. "IFF7O" is set tight (glyphs as wide as
  // their ink): the weapon shop prints "UPGR LVL" into a page 42 wide.
  static const std::vector<Font> fonts = {
      {"Font", "DejaVuSans-Bold.ttf", 13, 0xFFFFFF, 0x000000, 0},
      {"IFF7O", "DejaVuSansCondensed.ttf", 8, 0xFF9020, kNone, 8, true},
      {"IFF7W", "DejaVuSansCondensed.ttf", 8, 0xFFFFFF, kNone, 8},
      {"IFF7Z", "DejaVuSansCondensed.ttf", 8, 0x000000, kNone, 9},
      {"IFF9B", "DejaVuSansCondensed-Bold.ttf", 10, 0x3060FF, kNone, 10},
      {"IFF9O", "DejaVuSansCondensed-Bold.ttf", 10, 0xFF9020, kNone, 9},
      {"IFF9W", "DejaVuSansCondensed-Bold.ttf", 10, 0xFFFFFF, kNone, 9},
      {"IFFLCD", "DejaVuSansMono-Bold.ttf", 10, 0x40FF40, kNone, 12},
      {"IGFF10ZW", "DejaVuSans-Bold.ttf", 11, 0x000000, 0xFFFFFF, 12},
      {"IGFF7WZ", "DejaVuSansCondensed.ttf", 8, 0xFFFFFF, 0x000000, 10},
      {"IGFF7ZO", "DejaVuSansCondensed.ttf", 8, 0x000000, 0xFF9020, 10},
      {"IGFF7ZW", "DejaVuSansCondensed.ttf", 8, 0x000000, 0xFFFFFF, 10},
      {"IGFF8ZW", "DejaVuSansCondensed.ttf", 9, 0x000000, 0xFFFFFF, 10},
      {"MFF7Z", "DejaVuSansCondensed.ttf", 8, 0x000000, kNone, 8},
      {"MLFnt", "DejaVuSans-Bold.ttf", 11, 0xFFE070, 0x000000, 10},
      {"STFW", "DejaVuSans.ttf", 11, 0xFFFFFF, kNone, 12},
  };
  return fonts;
}

const std::vector<std::string>& SpeechWords() {
  static const std::vector<std::string> words = {"Select", "Move", "Fight", "Brick", "Die",
                                                 "Dope",   "Special", "Enter", "Flee", "Loot"};
  return words;
}

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = Build();
  return entries;
}

}  // namespace manifest
