/*
 * Checks that every file name the game's loaders request exists in the written sample data. A
 * single table of Ask entries records, for each loader, the extension it appends, where it looks
 * and its bare names. Small helpers build the long numbered families of names from printf-style
 * formats. The one test walks every entry, joins each name to its extension, and looks for the
 * result either in the compound archive or as a regular file under the data folder or its CD or
 * logos subfolder. Each miss is a non-fatal expectation naming the loader and the file, so one run
 * reports every missing file, and a final count guards against the table quietly shrinking.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "SampleDataFixture.h"
#include "runtime/Compound.h"
#include "tools/yobdata/Manifest.h"

// Every name the game's loaders ask for, screen by screen, as the game forms
// it, against the written sample data. The table is written from what the
// game loads, not from the tool's manifest, so a name the manifest forgets
// shows up here.
namespace {

using yobdata_testing::SampleDataTest;

// Chooses how a name is checked: GlobalArchive goes through the compound archive's index, and the
// other three values look for a regular file under the data folder or its CD or logos subfolder.
enum class Where { GlobalArchive, DataFolder, CdFolder, LogosFolder };

// One loader's requests. The names are bare, and the extension is appended before lookup, so
// "Mouse" with ".bmp" is sought as "Mouse.bmp". The loader text appears only in failure messages.
struct Ask {
  const char* loader;      // who asks
  const char* extension;   // what the loader adds to the name
  Where where;
  std::vector<std::string> names;
};

// Always passes three numbers, and a format that uses fewer simply ignores the rest. Output longer
// than 63 characters is cut to fit the buffer. Example: Formatted("mno%02d%02d", 3, 7) gives
// "mno0307".
std::string Formatted(const char* format, int32_t first, int32_t second = 0, int32_t third = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, first, second, third);
  return buffer;
}

// The names of a format over one number, from first to last.
std::vector<std::string> Range(const char* format, int32_t first, int32_t last) {
  std::vector<std::string> names;
  // Both ends are inclusive, and a first number greater than the last gives an empty list.
  // Range("crowd%02d", 1, 10) yields crowd01 through crowd10, ten names.
  for (int32_t number = first; number <= last; ++number) {
    names.push_back(Formatted(format, number));
  }
  return names;
}

// The names of a format over two numbers.
std::vector<std::string> Grid(const char* format, int32_t firstA, int32_t lastA, int32_t firstB, int32_t lastB) {
  std::vector<std::string> names;
  // The first number varies slowest. Grid("mno%02d%02d", 1, 11, 0, 9) gives mno0100, mno0101 and
  // so on up to mno1109, 110 names in all.
  for (int32_t a = firstA; a <= lastA; ++a) {
    for (int32_t b = firstB; b <= lastB; ++b) {
      names.push_back(Formatted(format, a, b));
    }
  }
  return names;
}

// Concatenates the parts in order and keeps duplicates. A braced list of literal names converts to
// a vector part, so fixed names and generated ranges can be mixed in one call.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> names;
  for (const std::vector<std::string>& part : parts) {
    names.insert(names.end(), part.begin(), part.end());
  }
  return names;
}

// The glyphs "%s%02X" of a font, codes 33 to 255.
std::vector<std::string> Glyphs(std::initializer_list<const char*> fonts) {
  std::vector<std::string> names;
  for (const char* font : fonts) {
    // %02X writes the code in uppercase hex with at least two digits, so code 33 gives "Font21"
    // and 255 gives "FontFF". Each font adds 223 names, 3568 for the sixteen fonts the table
    // passes.
    for (int32_t code = 33; code <= 255; ++code) {
      names.push_back(std::string(font) + Formatted("%02X", code));
    }
  }
  return names;
}

std::vector<std::string> Speech() {
  std::vector<std::string> names;
  // Every type 0 to 14, ten words and three variants, giving names such as "YS03Fight2"; 15 × 10 ×
  // 3 = 450 names.
  for (int32_t type = 0; type <= 14; ++type) {
    for (const char* word : {"Select", "Move", "Fight", "Brick", "Die", "Dope", "Special", "Enter", "Flee", "Loot"}) {
      for (int32_t variant = 0; variant < 3; ++variant) {
        names.push_back(Formatted("YS%02d", type) + word + Formatted("%1d", variant));
      }
    }
  }
  return names;
}

// The framework's looks: button kinds by state, icons, drives and folders.
std::vector<std::string> Looks() {
  // 16 button kinds in four states, 2 icons in four states, then 14 lone names: 86 names in all.
  std::vector<std::string> names;
  for (const char* kind : {"Left", "Right", "Up", "Down", "Top", "Bottom", "Thumb", "No", "Yes", "Off", "On", "Drop",
                           "Pull", "All", "Back", "Refresh"}) {
    for (const char* state : {"A", "H", "D", "P"}) {
      // The state letter comes before the kind, so "Left" is asked for as "_BALeft", "_BHLeft",
      // "_BDLeft" and "_BPLeft".
      names.push_back(std::string("_B") + state + kind);
    }
  }
  for (const char* kind : {"Accept", "Reject"}) {
    for (const char* state : {"A", "H", "D", "P"}) {
      names.push_back(std::string("_I") + state + kind);
    }
  }
  for (const char* name : {"_SubMenu", "_UnknownDisk", "_NoRoot", "_RemovableDisk", "_FixedDisk", "_RemoteDisk",
                           "_CDROMDisk", "_RAMDisk", "_ClosedFolder", "_OpenFolder", "_SystemFolder",
                           "_HiddenFolder", "_HiddenFile", "_SystemFile"}) {
    names.push_back(name);
  }
  return names;
}

// The unit page's poses: codes 0-9 and 12 alone, 10 with "a"-"h", 11 with
// "a"-"c".
std::vector<std::string> Poses() {
  // The "%02d" range gives ifup00 to ifup09, and ifup12 is joined as a lone literal; with the
  // lettered codes the list holds 22 names.
  std::vector<std::string> names = Joined({Range("ifup%02d", 0, 9), {"ifup12"}});
  for (char letter = 'a'; letter <= 'h'; ++letter) {
    names.push_back(std::string("ifup10") + letter);
  }
  for (char letter = 'a'; letter <= 'c'; ++letter) {
    names.push_back(std::string("ifup11") + letter);
  }
  return names;
}

// The leader bar's buttons: "leadsc1" with the leader number's character in
// seventh place.
std::vector<std::string> LeaderButtons() {
  std::vector<std::string> names;
  for (char number = '1'; number <= '9'; ++number) {
    std::string name = "leadsc1";
    // Index 6 is the trailing '1', so the first pass leaves "leadsc1" unchanged and later passes
    // give "leadsc2" to "leadsc9". Each pass also adds the name with "s", 18 names in all.
    name[6] = number;
    names.push_back(name);
    names.push_back(name + "s");
  }
  return names;
}

std::vector<std::string> Projectiles() {
  std::vector<std::string> names = {"ProjB0000", "ProjX0000", "ProjX0001", "Proj0000S"};
  for (const char letter : {'M', 'G', 'F', '_'}) {
    for (int32_t frame = 0; frame < 12; ++frame) {
      // Formatted("00%02d", frame) gives "0000" to "0011", so the letter M yields "PROJM0000" to
      // "PROJM0011". With the four fixed names this makes 52 names.
      names.push_back(std::string("PROJ") + letter + Formatted("00%02d", frame));
    }
  }
  return names;
}

std::vector<std::string> Briefings() {
  // Two lone briefings, plus an A and a B for each level 1 to 11 (for example "mnsinfbrf7A"), 24
  // names in all.
  std::vector<std::string> names = {"mnsinfbrf3C", "mnslvlnbrf"};
  for (int32_t level = 1; level <= 11; ++level) {
    names.push_back(Formatted("mnsinfbrf%dA", level));
    names.push_back(Formatted("mnsinfbrf%dB", level));
  }
  return names;
}

const std::vector<Ask>& Asks() {
  using W = Where;
  // Built once on the first call as a function-local static and returned by reference, so the
  // helpers run only once per process. Names repeated across entries, such as "ifddope1a" in the
  // order buttons and the pub pages, are checked and counted once per entry.
  static const std::vector<Ask> asks = {
      // The engine at start-up.
      {"engine cursor", ".bmp", W::GlobalArchive, {"Mouse"}},
      {"engine looks", ".bmp", W::GlobalArchive, Looks()},
      {"fonts", ".bmp", W::GlobalArchive,
       Glyphs({"Font", "IFF7O", "IFF7W", "IFF7Z", "IFF9B", "IFF9O", "IFF9W", "IFFLCD", "IGFF10ZW", "IGFF7WZ",
               "IGFF7ZO", "IGFF7ZW", "IGFF8ZW", "MFF7Z", "MLFnt", "STFW"})},
      {"configuration", ".ini", W::DataFolder, {"LumoYobbieDemo"}},
      // The menus.
      {"menu backdrop", ".bmp", W::GlobalArchive, {"mnback640", "mnback800", "mnback1024", "baseC"}},
      {"menu headers", ".lma", W::GlobalArchive,
       {"mnihead", "mnphead", "mnid", "mnseason", "mnsave", "mnload", "mnoptions", "mnpbutti", "mnpbuttm"}},
      {"splashes", ".bmp", W::GlobalArchive, {"mnpubsplash", "mndevsplash"}},
      {"splash sounds", ".wav", W::GlobalArchive, {"mnpubsplash", "mndevsplash"}},
      {"menu bar", ".bmp", W::GlobalArchive,
       {"mibtresume", "mibtrestart", "mibtsave", "mibtmain", "mnbtload", "mnbtoption", "mnbtid", "mnbtseason",
        "mnbtriot", "mnbtexit", "mnbtidC", "mnbtseasonC", "mnbtriotC", "mnbtloadC", "mnbtoptionC", "mnbtexitC"}},
      {"menu bar masks", ".lma", W::GlobalArchive,
       {"mnbtidC", "mnbtseasonC", "mnbtriotC", "mnbtloadC", "mnbtoptionC", "mnbtexitC", "mnbtid", "mnbtexit"}},
      {"menu sound table", ".wav", W::GlobalArchive,
       Joined({{"AudioLoop", "mnbtclick", "mnbtclick2", "mnbtclick3", "mnbtid", "mnbtseason", "mnbtriot",
                "mnbtload", "mnbtoptions", "mnbtexit", "mnbtresume", "mnbtrestart", "mnbtsave", "mnbtmain"},
               Range("crowd%02d", 1, 10)})},
      {"identity page", ".bmp", W::GlobalArchive,
       Joined({{"mnidcre", "mnidcreC", "mnidrem", "mnidremC", "mnmbtscrup", "mnmbtscrdo", "mnbscrl", "mnbscrr",
                "mnidbtconf", "mnidbtconfC", "dteam"},
               Range("mnshirt%02d", 0, 23)})},
      {"team badges", ".bmp", W::LogosFolder, Range("Team%02d", 0, 21)},
      {"season page", ".bmp", W::GlobalArchive,
       Joined({{"mnseason", "mnsspot", "mnsspotselec", "mnsbrumble", "mnsbrumbleC"}, Range("mnslvln%d", 1, 11),
               Range("mnsinf%d", 1, 11), Briefings()})},
      {"season movies", ".avi", W::DataFolder,
       Joined({{"intro", "outtro", "outtrotit", "Credits", "subtitcredits"}, Range("BRFLVL%d", 1, 11),
               Range("introlvl%d", 1, 11), Range("subtitlvl%d", 1, 11)})},
      {"multiplayer pages", ".bmp", W::GlobalArchive,
       {"mnmbtclie", "mnmbtclieC", "mnmbtserv", "mnmbtservC", "mnmbtskir", "mnmbtskirC", "mnmbtcan", "mnmbtcanC",
        "mnmbtarrowl", "mnmbtarrowr", "mnmbtradioC", "mnmbtScan", "mnmbtScanC", "mnmbtadd", "mnmbtaddC",
        "mnmbtdel", "mnmbtdelC", "mnmbtconn", "mnmbtconnC", "mnmbtok", "mnmbtokC", "mnmbtbot", "mnmbtbotC",
        "mnmbtkick", "mnmbtkickC", "mnmbtstart", "mnmbtstartC", "mnmbtgo", "mnmbtgoC", "mnmconnected", "mnmip",
        "mnmlevel", "mnmlevels", "mnmname", "mnmping", "mnmplayers", "mnmserdis", "mnmserkick", "mnmtxt",
        "mnmtype", "mnmwait", "mnservers", "mnmLastMan", "mnmiclm", "mnmminilms", "mnmStrategic", "mnmicstrat",
        "mnmministrat", "mnmTheCup", "mnmiccup", "mnmminicup", "mnmDrinkIt", "mnmicass", "mnmtminiass",
        "mnmgsunits", "mnmgsmoney", "mnmgstime", "mnmgsscore", "mnmbtLAN", "mnmbtavail", "mnmbtnotavial"}},
      {"save and load pages", ".bmp", W::GlobalArchive,
       {"mnsbtrem", "mnsbtremC", "mnsbtsave", "mnsbtsaveC", "mnlbtload", "mnlbtloadC"}},
      {"options page", ".bmp", W::GlobalArchive, {"mnx", "mnslide"}},
      {"scroll bars", ".bmp", W::GlobalArchive, {"mnmbtscrupC", "mnmbtscrdoC"}},
      {"scroll bar masks", ".lma", W::GlobalArchive, {"mnmbtscrup", "mnmbtscrdo"}},
      {"statistics pages", ".bmp", W::GlobalArchive,
       Joined({{"mnstatsvicbase", "mnstatsdefbase", "mnstatspolbase", "mnStatsPolice", "mnStatsOpponent",
                "mnstatsContinue", "mnstatsRestart", "mnstnext", "mnstnextH", "mnstnextS", "mnstprior",
                "mnstpriorH", "mnstpriorS", "mnoobject", "mnocheck"},
               Grid("mno%02d%02d", 1, 11, 0, 9)})},
      {"result sounds", ".wav", W::GlobalArchive, {"mnvictory", "mnvictoryloop", "mndefeat", "mndefeatloop"}},
      {"profiles and credits", ".bmp", W::GlobalArchive,
       Joined({{"mnCredits", "mnCrWind", "mntmp"}, Range("MNMIDLVL%d", 1, 11)})},
      {"score board and opponents", ".bmp", W::GlobalArchive,
       Joined({Range("mps%d0000", 1, 4), Range("mps100%02d", 0, 11), Range("botlogo%d", 1, 11)})},
      // Loading a level.
      {"loading screens", ".bmp", W::GlobalArchive,
       Joined({{"mnldscrn", "MNLDGAUGE"}, Range("mnldscrn%02d", 1, 11)})},
      {"CD tracks", ".wav", W::CdFolder, Range("track%02d", 1, 9)},
      // The running game.
      {"game sounds", ".wav", W::GlobalArchive, {"Runaway", "Refused", "Crowd02", "Alarm", "FightLoop"}},
      {"cheat box", ".wav", W::GlobalArchive,
       {"quorbelnaptix", "zelmodrin", "vintrapolsemugder", "gorflinte", "plumsaker", "hextrabolume", "drovenkilt",
        "wumbrelo", "jostibu", "fennalorqu", "tirpolax", "sandrevoklimu", "brangolithevorpasundel", "kweldorn",
        "morzelbantifrigolu", "qqz", "vvk", "xxj"}},
      {"speech", ".wav", W::GlobalArchive, Speech()},
      {"selection circles", ".bmp", W::GlobalArchive, Joined({Grid("circ%02d%1d0", 0, 9, 0, 1)})},
      {"gore", ".bmp", W::GlobalArchive, Joined({Range("Gore%02dB", 0, 9), Range("Gore%02dD", 0, 9)})},
      {"shadows", ".bmp", W::GlobalArchive, {"Shadow01"}},
      {"effects", ".bmp", W::GlobalArchive,
       Joined({Grid("explo%d00%02d", 1, 3, 0, 9), Range("explo400%02d", 0, 6), Grid("teargas%d00%02d", 1, 4, 0, 6)})},
      {"projectiles", ".bmp", W::GlobalArchive, Projectiles()},
      {"projectile sounds", ".wav", W::GlobalArchive,
       {"brick1", "brick2", "brick3", "brick4", "molotov", "grenade", "firework", "bomb"}},
      {"emotion and status icons", ".lmq", W::GlobalArchive,
       Joined({Range("Emo%02d", 0, 7), {"ArrestedIcn", "CopArrestIcn", "CupIcn", "LoveIcn", "MoneyIcn"}})},
      // The in-game panels.
      {"info panel tables", ".bmp", W::GlobalArchive,
       Joined({Range("HI%02d", 0, 12), Range("HI%02dS", 0, 12), Range("leader%d", 0, 9), Range("leader%ds", 0, 9),
               {"hi11a", "hi11b", "hi11c", "hi11as", "hi11bs", "hi11cs", "Fist"}, Grid("IFW%02d%1d", 0, 12, 1, 3),
               Range("MTRHOR%02d", 0, 10), Range("MTRVER%02d", 0, 10), {"IFBL", "IFBM", "IFBR"}})},
      {"building pages", ".bmp", W::GlobalArchive,
       {"linehor", "linevert", "IFBIBUILDINGRESIDENTIAL", "IFBIBUILDINGCOMMERCIAL", "IFBIBUILDINGPUB",
        "IFBIBUILDINGDOPEHOUSE", "IFBIBUILDINGWEAPONSHOP", "IFBIBUILDINGWHOREHOUSE", "IFBIBUILDINGHOTEL",
        "IFBIBUILDINGSTRUCTURE", "IFBIBUILDINGPUBLIC", "IFBIBUILDINGBANK", "IFBIBUILDINGPOLICE", "IFBIBUILDINGSHACK",
        "IFBIBUILDINGVEHICLE", "IFBIGOODS", "IFBISTATE", "IFBISTATEINTACT", "IFBISTATEOPENED", "IFBISTATETRASHED",
        "IFBISTATEREPAIRING", "IFBIWEAPONSTORAGE", "ifwlvl1", "ifwlvl2", "ifwlvl3", "ifw121", "ifw122", "ifw123",
        "ifw101", "ifw102", "ifw103", "ifwdope"}},
      {"building icon", ".bmp", W::GlobalArchive, Joined({Range("IFBI%02d", 0, 16), Range("IFBI%02dS", 0, 16)})},
      {"building icon sounds", ".wav", W::GlobalArchive, Range("IFBI%02d", 0, 16)},
      {"inside pages", ".bmp", W::GlobalArchive,
       {"ifbttshopa", "ifbttshopb", "ifbttshopc", "ifwscrlla", "ifwscrllb", "ifwscrllc", "ifwscrlra", "ifwscrlrb",
        "ifwscrlrc", "IFUIHEALTH", "IFUIDAMAGE", "IFUIDEFENSE", "IFBIPTITLEFTRAT", "IFBIPTITLEFTRAVER",
        "IFBIPTITLEFTSUPPORTER", "IFBIPTITLEFTSUIT", "IFBIPTITLEFTPOLICE", "IFBIPTITLEFTRIOTSQUAD",
        "IFBIPTITLEFTBIKER", "IFBIPTITLEFTSKINHEAD", "IFBIPTITLEFTBULCH", "IFBIPTITLEFTLEADER",
        "IFBIPTITLEFTCHICK", "IFBIPTITLEFTYOBBOZER", "IFBIWATTACKDAMAGE", "IFBIWHEALTH", "IFBIWCONSC",
        "IFBIWAMMOLABEL", "IFBIWCURRENTLVL", "IFBIWTITMID", "IFBIDTITMID", "IFBIDTITLEFT", "IFBIDCURPOSSESSION",
        "IFBIDSELAMOUNT", "IFBIDDOPEMAX"}},
      {"weapon titles and grades", ".bmp", W::GlobalArchive,
       Joined({Grid("IFBIWTITLEFT%02d%1d", 0, 12, 1, 3), Grid("IFBIUGRADE%02d%1d", 1, 12, 1, 3), {"IFBIUGRADE000"}})},
      {"order buttons", ".bmp", W::GlobalArchive,
       {"BTTreca", "BTTrecb", "BTTrecc", "ifwbttbuya", "ifwbttbuyb", "ifwbttbuyc", "ifwbttamma", "ifwbttammb",
        "ifwbttammc", "ifddope1a", "ifddope1b", "ifddope2a", "ifddope2b", "ifddope3a", "ifddope3b", "ifsbttfcka",
        "ifsbttfckb", "ifsbttfckc", "ifwupgrall", "ifwupgralls", "ifwupgralld", "ifddopeall", "ifddopealls",
        "ifddopealld", "ifsSexall", "ifsSexalls", "ifsSexalld", "ifwsgraba", "ifwsgrabb", "ifwsgrabc", "ifw0",
        "ifw0s", "ifw0d", "ifw1", "ifw1s", "ifw1d", "ifw2", "ifw2s", "ifw2d", "ifw3", "ifw3s", "ifw3d", "BTTSela",
        "BTTSelb", "BTTSelc", "ifbttcluba", "ifbttclubb", "ifbtthotela", "ifbtthotelb"}},
      {"button sounds", ".wav", W::GlobalArchive, {"bttlarge", "bttsmall", "ifwbttamm", "ifsbttfuck", "bell"}},
      {"selection and unit pages", ".bmp", W::GlobalArchive,
       Joined({{"IFSMULTI", "siarrest", "sicup", "siflirt", "cupicn", "IFUICLASSSUPPORTER", "IFUICLASSENEMY",
                "IFUICLASSPOLICE", "IFUICLASSHARDCORE", "IFUICLASSLEADER", "IFUICLASSELEADER", "IFUICLASSSPECIAL",
                "IFUINAMERAT", "IFUINAMERAVER", "IFUINAMESUPPORTER", "IFUINAMESUIT", "IFUINAMEPOLICE",
                "IFUINAMERIOTSQUAD", "IFUINAMEBIKER", "IFUINAMESKINHEAD", "IFUINAMEBULCH", "IFUINAMELEADER",
                "IFUINAMECHICK", "IFUINAMEYOBBOZER", "IFUIWEAPONLVL", "IFUIATTACK"},
               Range("IFUISTAT%02d", 0, 7), Poses()})},
      {"pub, whore-house and hotel pages", ".bmp", W::GlobalArchive,
       {"IFBIPHANDOUTBEER", "IFBIPROUND", "bella", "bellb", "bellc", "beersl", "beerslh", "IFBIPNONESELECTED", "IFBIPATTACK",
        "IFBIPDEFENSE", "IFBIPSPECIAL", "IFBIPSPECBREAKIN", "IFBIPSPECRAVE", "IFBIPSPECBOMB", "IFBIPSPECARREST",
        "IFBIPSPECTEARGASS", "IFBIPSPECDRIVE", "IFBIPSPECBERSERK", "IFBIPSPECCLEAR", "IFBIPSPECDOPE",
        "IFBIPSPECFLIRT", "IFBIPSPECMOLOTOV", "IFBIPTITMID", "IFBIPTITLEFT", "IFBIHQUALITY", "IFBIHFLIRTS",
        "IFBIHENDURANCE", "IFBIHSTATHEALTH", "IFBIHSTATCONSC", "IFBIHSTATFEAR", "IFBIHSTATANGER",
        "IFBIHSTATLOYALTY", "IFBIHSTATSTAMINA", "IFBIHTITLEFT", "IFBIHTITMID", "HI04", "ifup04", "bombcase",
        "IFBISCURAVAILABLE", "IFBISTITLEFT", "ifddope1a"}},
      {"extension panel and chat tips", ".bmp", W::GlobalArchive,
       Joined({{"IBXM", "IBXR", "IBXKlep"}, Grid("trlvl%d-%d", 1, 11, 0, 20)})},
      {"chat tip sounds", ".wav", W::GlobalArchive, Grid("trlvl%d-%d", 1, 11, 0, 20)},
      {"command pop-up", ".bmp", W::GlobalArchive,
       Joined({{"move", "movelght", "att", "attlght", "brck", "brcklght", "loot", "lootlght", "sht", "shtlght",
                "chnt", "chntlght", "dope", "dopelght", "flrt", "flrtlght", "bomb", "bomblght", "mltv", "mltvlght",
                "hjck", "hjcklght", "cln", "clnlght", "brgl", "brgllght", "gbbr", "gbbrlght", "bsrk", "bsrklght",
                "entr", "entrlght", "exit", "exitlght", "grp", "grplght", "rnvr", "rnvrlght", "turr", "turrlght"},
               Range("ifpusharrow%d", 0, 7), Range("ifpusharrow%dh", 0, 7)})},
      {"in-game pop-ups", ".bmp", W::GlobalArchive, {"mnigwaiting", "mnigpaused", "mnigexit", "mnigok", "mnigcancel"}},
      {"leader bar and target marker", ".bmp", W::GlobalArchive,
       Joined({{"barstart", "barend", "ldskull", "marker1", "marker2", "marker3"}, LeaderButtons()})},
      {"minimap panel", ".bmp", W::GlobalArchive, Range("mmtr%d", 0, 3)},
      {"mouse pointer", ".bmp", W::GlobalArchive,
       Joined({{"mpdef00"}, Range("mpsel%02d", 0, 6), Range("mpatt%02d", 0, 6)})},
      {"training level", ".wav", W::GlobalArchive,
       Joined({Range("tut%02d", 1, 22), Range("tutwarn%d", 1, 4), Range("tutfuck%d", 1, 2), Range("tutlazy%d", 1, 4)})},
      {"training texts", ".txt", W::GlobalArchive, {"tutorial"}},
  };
  return asks;
}

TEST_F(SampleDataTest, EveryNameTheGameAsksForIsWritten) {
  // Counts every name checked, repeats included, for the floor at the end.
  int32_t checked = 0;
  for (const Ask& ask : Asks()) {
    for (const std::string& name : ask.names) {
      // The same base name can be checked under several extensions, for example "mnbtidC" as both
      // .bmp and .lma.
      const std::string fileName = name + ask.extension;
      ++checked;
      // There is no default case and all four Where values are handled. A value added to Where
      // without a case here would be counted but checked nowhere.
      switch (ask.where) {
        case Where::GlobalArchive:
          // A negative index means the archive has no entry of that name. The streamed loader and
          // file name identify each failure, and EXPECT lets the loop go on, so one run lists
          // every missing name.
          EXPECT_GE(GetCompoundIndexOf(archive, fileName.c_str()), 0) << ask.loader << ": " << fileName;
          break;
        case Where::DataFolder:
          // data is the fixture's data folder. is_regular_file is false both for a missing path
          // and for a directory with that name.
          EXPECT_TRUE(std::filesystem::is_regular_file(data / fileName)) << ask.loader << ": " << fileName;
          break;
        case Where::CdFolder:
          // CD tracks sit in a subfolder of data named by the manifest, so "track01.wav" is sought
          // under data / kCdFolder.
          EXPECT_TRUE(std::filesystem::is_regular_file(data / manifest::kCdFolder / fileName))
              << ask.loader << ": " << fileName;
          break;
        case Where::LogosFolder:
          EXPECT_TRUE(std::filesystem::is_regular_file(data / manifest::kLogosFolder / fileName))
              << ask.loader << ": " << fileName;
          break;
      }
    }
  }
  // A floor on the count, so a table that silently lost most of its names (for instance a helper
  // returning an empty list) fails instead of passing with little checked. The glyphs alone give
  // 3568 names and the speech 450.
  EXPECT_GT(checked, 5000);
}

}  // namespace
