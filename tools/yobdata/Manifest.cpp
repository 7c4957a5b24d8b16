#include "tools/yobdata/Manifest.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <stdexcept>

#include "base/TextUtils.h"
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
  void Movie(const std::string& name, const std::string& family, int32_t variant = 0) {
    Add(name, Kind::Movie, Place::DataFolder, family, 320, 240, variant);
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
  builder.Graphics({"mnpubsplash", "mndevsplash"}, "splash", 400, 200);
  builder.Graphics({"mnseason"}, "seasonmap", 540, 400);
  builder.Graphics({"mnload", "mnsave", "mnoptions", "mnservers", "mnid", "mnCredits", "mnCrWind", "mnStatsOpponent",
                    "mnStatsPolice", "mnstatsdefbase", "mnstatspolbase", "mnstatsvicbase", "mntmp", "mnihead",
                    "mnphead", "mnslide", "mnmlevel", "mnmname", "mnmping", "mnmplayers", "mnmtype"},
                   "page", 360, 240);
  builder.Graphics({"mnigwaiting", "mnigpaused", "mnmconnected", "mnmserdis", "mnmserkick", "mnmip", "mnmtxt"},
                   "popup", 240, 60);
  builder.Graphic("mnmwait", "popup", 210, 22);
  builder.Graphic("mnmlevels", "popup", 80, 10);
  // The menu bar's faces and every page's buttons; "...C" are the captions.
  builder.Graphics({"mnbtexit", "mnbtid", "mnbtload", "mnbtmain", "mnbtoption", "mnbtoptions", "mnbtrestart",
                    "mnbtresume", "mnbtriot", "mnbtsave", "mnbtseason", "mibtmain", "mibtrestart", "mibtresume",
                    "mibtsave"},
                   "menubutton", 180, 52);
  builder.Graphics({"mnidbtconf", "mnidcre", "mnidrem", "mnlbtload", "mnmbtLAN", "mnmbtScan", "mnmbtadd", "mnmbtbot",
                    "mnmbtcan", "mnmbtclie", "mnmbtconn", "mnmbtdel", "mnmbtgo", "mnmbtkick", "mnmbtok",
                    "mnmbtserv", "mnmbtskir", "mnmbtstart", "mnsbrumble", "mnsbtrem", "mnsbtsave", "mnmbtavail",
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
                    "mnstnextH", "mnstnextS", "mnstprior", "mnstpriorH", "mnstpriorS", "mnstatsContinue",
                    "mnstatsRestart", "mnigcancel", "mnigexit", "mnigok"},
                   "smallbutton", 40, 24);
  builder.Graphics({"mnmDrinkIt", "mnmLastMan", "mnmStrategic", "mnmTheCup", "mnmicass", "mnmiccup", "mnmiclm",
                    "mnmicstrat", "mnmminicup", "mnmminilms", "mnmministrat", "mnmtminiass", "mnmgsmoney",
                    "mnmgsscore", "mnmgstime", "mnmgsunits"},
                   "gameicon", 64, 40);
  builder.Graphic("mnx", "tick", 9, 9);
  builder.Graphic("mnocheck", "tick", 7, 7);
  builder.Graphic("mnoobject", "page", 333, 30);
  builder.Graphic("mnsspot", "spot", 16, 16);
  builder.Graphic("mnsspotselec", "spot", 24, 24, 1);
  builder.Graphic("mnsinfbrf", "page", 300, 200);
  builder.Graphic("mnslvlnbrf", "page", 300, 40);
  builder.Graphic("dteam", "logo", 98, 98);
  for (int32_t level = 1; level <= kLevels; ++level) {
    builder.Graphic(Format("mnsinf%d", level), "briefing", 300, 200, level);
    builder.Graphic(Format("mnslvln%d", level), "levelname", 300, 40, level);
    // The briefing's timed subtitle pictures, shown in the information label.
    builder.Graphic(Format("mnsinfbrf%dA", level), "briefing", 235, 65, level);
    builder.Graphic(Format("mnsinfbrf%dB", level), "briefing", 235, 65, level);
    // The season a profile reached, beside its name in the profile list.
    builder.Graphic(Format("MNMIDLVL%d", level), "seasonbadge", 60, 11, level);
    builder.Graphic(Format("botlogo%d", level), "logo", 98, 98, level);
    for (int32_t objective = 0; objective < 10; ++objective) {
      builder.Graphic(Format("mno%02d%02d", level, objective), "objective", 333, 30, objective);
    }
  }
  for (int32_t shirt = 0; shirt < 24; ++shirt) {
    builder.Graphic(Format("mnshirt%02d", shirt), "shirt", 64, 64, shirt);
  }
  for (int32_t team = 0; team < 22; ++team) {
    builder.Add(Format("Team%02d", team), Kind::Graphic, Place::LogosFolder, "logo", 98, 98, team);
  }
  // Loading.
  builder.Graphic("mnldscrn", "loadscreen", 640, 480);
  for (int32_t level = 1; level <= kLevels + 1; ++level) {
    builder.Graphic(Format("mnldscrn%02d", level), "loadscreen", 640, 480, level);
  }
  builder.Graphic("MNLDGAUGE", "gauge", 300, 16);
  // The sounds of the menus and the end pages.
  builder.Sounds({"mnbtclick", "mnbtclick2", "mnbtclick3", "bell"}, "click");
  // The menu bar's hover sounds of the menu sound table.
  builder.Sounds({"mnbtid", "mnbtseason", "mnbtriot", "mnbtload", "mnbtoptions", "mnbtexit", "mnbtresume",
                  "mnbtrestart", "mnbtsave", "mnbtmain"},
                 "click");
  // The masks the pages' headers and the button column are blended through.
  for (const char* header : {"mnihead", "mnphead", "mnid", "mnseason", "mnservers", "mnsave", "mnload", "mnoptions"}) {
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

// The game's panels, pointers, marks and meters.
void AddInterface(Builder& builder) {
  // The sliding panels' pieces, as the panels lay them side by side at the
  // panels' open height: the info panel "IFBL" "IFBM" "IFBM" "IFBR" at 0,
  // 55, 165 and 275 of its 330; the minimap panel "IFBL" "IFBR" round its
  // 96-pixel map at 7; the extension panel "IFBL" "IBXM" "IBXR" at 0, 55
  // and 136, round its chat box at 7 and displays at 140, 50 wide.
  builder.Graphic("IFBL", "panelframe", 55, 116);
  builder.Graphic("IFBM", "panelframe", 110, 116);
  builder.Graphic("IFBR", "panelframe", 55, 116);
  builder.Graphic("IBXM", "panelframe", 81, 116);
  builder.Graphic("IBXR", "panelframe", 62, 116);
  // The timer's clock picture, one pixel inside its 50 x 18 display.
  builder.Graphic("IBXKlep", "clock", 48, 16);
  builder.Graphics({"IFBI", "IFBIBUILDINGBANK", "IFBIBUILDINGCOMMERCIAL", "IFBIBUILDINGDOPEHOUSE",
                    "IFBIBUILDINGHOTEL", "IFBIBUILDINGPOLICE", "IFBIBUILDINGPUB", "IFBIBUILDINGPUBLIC",
                    "IFBIBUILDINGRESIDENTIAL", "IFBIBUILDINGSHACK", "IFBIBUILDINGSTRUCTURE", "IFBIBUILDINGVEHICLE",
                    "IFBIBUILDINGWEAPONSHOP", "IFBIBUILDINGWHOREHOUSE", "IFBIDCURPOSSESSION", "IFBIDDOPEMAX",
                    "IFBIDSELAMOUNT", "IFBIDTITLEFT", "IFBIDTITMID", "IFBIGOODS", "IFBIHENDURANCE", "IFBIHFLIRTS",
                    "IFBIHQUALITY", "IFBIHSTATANGER", "IFBIHSTATCONSC", "IFBIHSTATFEAR", "IFBIHSTATHEALTH",
                    "IFBIHSTATLOYALTY", "IFBIHSTATSTAMINA", "IFBIHTITLEFT", "IFBIHTITMID", "IFBIPATTACK",
                    "IFBIPDEFENSE", "IFBIPHANDOUTBEER", "IFBIPNONESELECTED", "IFBIPROUND", "IFBIPSPECARREST",
                    "IFBIPSPECBERSERK", "IFBIPSPECBOMB", "IFBIPSPECBREAKIN", "IFBIPSPECCLEAR", "IFBIPSPECDOPE",
                    "IFBIPSPECDRIVE", "IFBIPSPECFLIRT", "IFBIPSPECIAL", "IFBIPSPECMOLOTOV", "IFBIPSPECRAVE",
                    "IFBIPSPECTEARGASS", "IFBIPTITLEFT", "IFBIPTITLEFTBIKER", "IFBIPTITLEFTBULCH",
                    "IFBIPTITLEFTCHICK", "IFBIPTITLEFTLEADER", "IFBIPTITLEFTPOLICE", "IFBIPTITLEFTRAT",
                    "IFBIPTITLEFTRAVER", "IFBIPTITLEFTRIOTSQUAD", "IFBIPTITLEFTSKINHEAD", "IFBIPTITLEFTSUIT",
                    "IFBIPTITLEFTSUPPORTER", "IFBIPTITLEFTYOBBOZER", "IFBIPTITMID", "IFBISCURAVAILABLE", "IFBISTATE",
                    "IFBISTATEINTACT", "IFBISTATEOPENED", "IFBISTATEREPAIRING", "IFBISTATETRASHED", "IFBISTITLEFT",
                    "IFBIWAMMOLABEL", "IFBIWATTACKDAMAGE", "IFBIWCONSC", "IFBIWCURRENTLVL", "IFBIWEAPONSTORAGE",
                    "IFBIWHEALTH", "IFBIWTITMID", "IFSMULTI"},
                   "label", 96, 12);
  builder.Graphics({"IFUIATTACK", "IFUICLASSELEADER", "IFUICLASSENEMY", "IFUICLASSHARDCORE", "IFUICLASSLEADER",
                    "IFUICLASSPOLICE", "IFUICLASSSPECIAL", "IFUICLASSSUPPORTER", "IFUIDAMAGE", "IFUIDEFENSE",
                    "IFUIHEALTH", "IFUINAMEBIKER", "IFUINAMEBULCH", "IFUINAMECHICK", "IFUINAMELEADER",
                    "IFUINAMEPOLICE", "IFUINAMERAT", "IFUINAMERAVER", "IFUINAMERIOTSQUAD", "IFUINAMESKINHEAD",
                    "IFUINAMESUIT", "IFUINAMESUPPORTER", "IFUINAMEYOBBOZER", "IFUISTAT00", "IFUIWEAPONLVL"},
                   "label", 96, 12);
  // The building icon's looks and click sounds by building type, plain and
  // hot.
  for (int32_t type = 0; type <= 16; ++type) {
    builder.Graphic(Format("IFBI%02d", type), "buildingicon", 40, 40, type);
    builder.Graphic(Format("IFBI%02dS", type), "buildingicon", 40, 40, type + 100);
    builder.Sound(Format("IFBI%02d", type), "click", type);
  }
  for (int32_t bar = 1; bar < 8; ++bar) {
    builder.Graphic(Format("IFUISTAT%02d", bar), "label", 96, 12, bar);
  }
  // The weapon icons by unit type and weapon level; level 0 is the fist.
  // The shack's gun and ammunition columns show grades 1-3 as "ifw101"...
  // and "ifw121"...: the leader's and the yobbozer's icons of those levels
  // (entry names ignore case).
  builder.Graphic("Fist", "weapon", 26, 26, 0);
  for (int32_t type = 0; type <= 12; ++type) {
    for (int32_t level = 1; level <= 3; ++level) {
      builder.Graphic(Format("IFW%02d%1d", type, level), "weapon", 26, 26, level);
    }
  }
  for (int32_t type = 0; type <= 12; ++type) {
    for (int32_t grade = 0; grade <= 3; ++grade) {
      builder.Graphic(Format("IFBIUGRADE%02d%1d", type, grade), "label", 96, 12, grade);
      builder.Graphic(Format("IFBIWTITLEFT%02d%1d", type, grade), "label", 96, 12, grade);
    }
    builder.Graphic(Format("HI%02d", type), "portrait", 26, 26, type);
    builder.Graphic(Format("HI%02dS", type), "portrait", 26, 26, type + 13);
  }
  for (const char* letter : {"a", "b", "c"}) {
    builder.Graphic(std::string("hi11") + letter, "portrait", 26, 26, 11);
    builder.Graphic(std::string("hi11") + letter + "s", "portrait", 26, 26, 24);
  }
  builder.Graphic("ifup", "portrait", 26, 26);
  // The unit page's poses: a figure a unit type, the leaders' eight and the
  // chicks' three qualities by letter.
  for (int32_t code = 0; code <= 12; ++code) {
    if (code == 10 || code == 11) {
      const int32_t letters = code == 10 ? 8 : 3;
      for (int32_t letter = 0; letter < letters; ++letter) {
        builder.Graphic(Format("ifup%02d", code) + static_cast<char>('a' + letter), "pose", 36, 52, code);
      }
    } else {
      builder.Graphic(Format("ifup%02d", code), "pose", 36, 52, code);
    }
  }
  builder.Graphics({"ifw0", "ifw0d", "ifw0s", "ifw1", "ifw1d", "ifw1s", "ifw2", "ifw2d", "ifw2s", "ifw100", "ifw120", "ifw3", "ifw3d", "ifw3s", "IFW000",
                    "ifwbttamm",
                    "ifwbttamma", "ifwbttammb", "ifwbttammc", "ifwbttbuya", "ifwbttbuyb", "ifwbttbuyc", "ifwdope",
                    "ifwlvl0", "ifwlvl1", "ifwlvl2", "ifwlvl3", "ifwscrlla", "ifwscrllb", "ifwscrllc", "ifwscrlra", "ifwscrlrb", "ifwscrlrc",
                    "ifwsgraba", "ifwsgrabb", "ifwsgrabc", "ifwupgrall", "ifwupgralld", "ifwupgralls",
                    "ifbttcluba", "ifbttclubb", "ifbtthotela", "ifbtthotelb", "ifbttshopa", "ifbttshopb",
                    "ifbttshopc", "ifddope1a", "ifddope1b", "ifddope2a", "ifddope2b", "ifddope3a", "ifddope3b",
                    "ifddopeall", "ifddopealld", "ifddopealls", "ifsSexall", "ifsSexalld", "ifsSexalls",
                    "ifsbttfcka", "ifsbttfckb", "ifsbttfckc", "ifsbttfuck", "BTTReca", "BTTRecb", "BTTRecc",
                    "BTTSela", "BTTSelb", "BTTSelc", "bttlarge", "bttsmall", "beersl", "barstart", "barend",
                    "bella", "bellb", "bellc"},
                   "smallbutton", 32, 24);
  // The click sounds of the info panel's buttons.
  builder.Sounds({"bttlarge", "bttsmall", "ifwbttamm", "ifsbttfuck"}, "click");
  // The command icons, plain and lit.
  for (const char* command : {"att", "bomb", "brck", "brgl", "bsrk", "chnt", "cln", "dope", "entr", "exit", "flrt",
                              "gbbr", "grp", "hjck", "loot", "mltv", "move", "rnvr", "sht", "turr"}) {
    builder.Graphic(command, "command", 32, 32);
    builder.Graphic(std::string(command) + "lght", "command", 32, 32, 1);
  }
  // The command pop-up's arrows by direction, plain and lit.
  for (int32_t direction = 0; direction < 8; ++direction) {
    builder.Graphic(Format("ifpusharrow%d", direction), "arrow", 28, 28, direction);
    builder.Graphic(Format("ifpusharrow%dh", direction), "arrow", 28, 28, direction + 100);
  }
  builder.Graphic("ldskull", "portrait", 26, 26);
  // The leaders' portraits of the info panel and the shortcut bar's buttons
  // by leader number.
  for (int32_t leader = 0; leader <= 9; ++leader) {
    builder.Graphic(Format("leader%d", leader), "portrait", 26, 26, leader);
    builder.Graphic(Format("leader%ds", leader), "portrait", 26, 26, leader);
    if (leader > 0) {
      builder.Graphic(Format("leadsc%d", leader), "portrait", 26, 26, leader);
      builder.Graphic(Format("leadsc%ds", leader), "portrait", 26, 26, leader);
    }
  }
  builder.Graphics({"marker1", "marker2", "marker3", "bombcase", "siarrest", "sicup", "siflirt"}, "mark",
                   12, 12);
  builder.Graphics({"linehor", "linevert"}, "line", 8, 8);
  // The minimap's blinking markers.
  for (int32_t frame = 0; frame < 4; ++frame) {
    builder.Graphic(Format("mmtr%d", frame), "mark", 9, 9, frame);
  }
  for (int32_t step = 0; step <= 10; ++step) {
    builder.Graphic(Format("MTRHOR%02d", step), "meter", 30, 4, step);
    builder.Graphic(Format("MTRVER%02d", step), "meter", 4, 30, step + 100);
  }
  for (int32_t slot = 0; slot <= 6; ++slot) {
    builder.Graphic(Format("mpatt%02d", slot), "mark", 12, 12, slot);
    builder.Graphic(Format("mpsel%02d", slot), "mark", 12, 12, slot);
  }
  builder.Graphic("mpdef00", "mark", 12, 12);
  builder.Graphic("mplevel", "label", 96, 12);
  for (int32_t player = 1; player <= 4; ++player) {
    builder.Graphic(Format("mps%d0000", player), "flag", 16, 16, player);
  }
  // The leading row's waving flag: "mps10000" (player 1's) and ten more.
  for (int32_t frame = 1; frame <= 11; ++frame) {
    builder.Graphic(Format("mps100%02d", frame), "flag", 16, 16, frame);
  }
  // The training tips of the season's levels: a picture for the chat box and
  // its spoken text, by level number and tip number.
  for (int32_t level = 1; level <= kLevels; ++level) {
    for (int32_t tip = 0; tip <= 20; ++tip) {
      builder.Graphic(Format("trlvl%d-%d", level, tip), "tip", 128, 40, level * 100 + tip);
      builder.Sound(Format("trlvl%d-%d", level, tip), "voice", 1500 + level * 21 + tip);
    }
  }
  // The framework's looks of control buttons, icons, drives and folders.
  static const char* const kLookKinds[] = {"Left", "Right", "Up",  "Down", "Top", "Bottom", "Thumb",   "No",
                                           "Yes",  "Off",   "On",  "Drop", "Pull", "All",  "Back", "Refresh"};
  for (const char* kind : kLookKinds) {
    for (const char state : {'A', 'H', 'D', 'P'}) {
      builder.Graphic(std::string("_B") + state + kind, "look", 16, 16, state);
    }
  }
  for (const char* kind : {"Accept", "Reject"}) {
    for (const char state : {'A', 'H', 'D', 'P'}) {
      builder.Graphic(std::string("_I") + state + kind, "look", 16, 16, state);
    }
  }
  builder.Graphics({"_SubMenu", "_UnknownDisk", "_NoRoot", "_RemovableDisk", "_FixedDisk", "_RemoteDisk",
                    "_CDROMDisk", "_RAMDisk", "_ClosedFolder", "_OpenFolder", "_SystemFolder", "_HiddenFolder",
                    "_HiddenFile", "_SystemFile"},
                   "look", 16, 16);
  builder.Graphic("_Cursor", "cursor", 32, 32);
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
    builder.Graphic(Format("Emo%02d", emotion), "emoticon", 16, 16, emotion);
    builder.Add(Format("Emo%02d", emotion), Kind::Icons, Place::Global, "icons", 0, 0, emotion);
  }
  // The status icons over units: the cup carrier, the looter, the arrested,
  // the arresting officer and the one in love. The cup is also the mark of a
  // group icon ("cupicn": entry names ignore case).
  int32_t status = 0;
  for (const char* name : {"CupIcn", "MoneyIcn", "ArrestedIcn", "CopArrestIcn", "LoveIcn"}) {
    builder.Graphic(name, "statusicon", 16, 16, status);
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
  builder.Movie("intro", "title", 0);
  builder.Movie("outtro", "city", 1);
  builder.Movie("outtrotit", "title", 2);
  builder.Movie("Credits", "title", 3);
  builder.Movie("subtitcredits", "title", 4);
  for (int32_t level = 1; level <= kLevels; ++level) {
    builder.Movie(Format("BRFLVL%d", level), "city", level);
    builder.Movie(Format("introlvl%d", level), "city", level + 20);
    builder.Movie(Format("subtitlvl%d", level), "title", level + 40);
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
  // into a page 7 pixels high.
  static const std::vector<Font> fonts = {
      {"Font", "DejaVuSans-Bold.ttf", 13, 0xFFFFFF, 0x000000, 0},
      {"IFF7O", "DejaVuSansCondensed.ttf", 8, 0xFF9020, kNone, 8},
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
