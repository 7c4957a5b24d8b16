/*
 * Holds the campaign data as constant tables and no code: one row per level in play order, and for
 * each level a row of up to four briefing subtitles. Readers pair the two tables by level index.
 * The map spots are pixel offsets, and the names are folder, movie and picture names that other
 * code loads.
 */
#include "game/menus/YGCampaignTables.h"

// The spots of levels 3, 5 and 11 stand a few pixels off their
// neighbours' (4, 1 and 6): each number, dot and the selection marker
// around it keep clear of any other level's.
const tCampaignLevel kCampaignLevels[kCampaignLevelCount] = {
    {178, 80, 1, "Level1", "BRFLVL1", "introlvl1", "subtitlvl1", "mnslvln1", "mnsinf1"},
    {141, 115, 2, "Level2", "BRFLVL2", "introlvl2", "subtitlvl2", "mnslvln2", "mnsinf2"},
    {138, 97, 3, "Level3", "BRFLVL3", "introlvl3", "subtitlvl3", "mnslvln3", "mnsinf3"},
    {134, 77, 4, "Level4", "BRFLVL4", "introlvl4", "subtitlvl4", "mnslvln4", "mnsinf4"},
    {170, 93, 5, "Level5", "BRFLVL5", "introlvl5", "subtitlvl5", "mnslvln5", "mnsinf5"},
    {190, 115, 6, "Level6", "BRFLVL6", "introlvl6", "subtitlvl6", "mnslvln6", "mnsinf6"},
    {207, 167, 7, "Level7", "BRFLVL7", "introlvl7", "subtitlvl7", "mnslvln7", "mnsinf7"},
    {147, 150, 8, "Level8", "BRFLVL8", "introlvl8", "subtitlvl8", "mnslvln8", "mnsinf8"},
    {111, 175, 9, "Level9", "BRFLVL9", "introlvl9", "subtitlvl9", "mnslvln9", "mnsinf9"},
    {134, 57, 10, "Level10", "BRFLVL10", "introlvl10", "subtitlvl10", "mnslvln10", "mnsinf10"},
    {199, 102, 11, "Level11", "BRFLVL11", "introlvl11", "subtitlvl11", "mnslvln11", "mnsinf11"},
};

// Every row opens with its A picture at frame 2, followed by B at the frame given. Level 3 alone
// has a third picture, C, at frame 864. The {nullptr, 0} slots fill each row out to
// kBriefingSubtitleSlots entries.
const tBriefingSubtitle kBriefingSubtitles[kCampaignLevelCount][kBriefingSubtitleSlots] = {
    {{"mnsinfbrf1A", 2}, {"mnsinfbrf1B", 432}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf2A", 2}, {"mnsinfbrf2B", 432}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf3A", 2}, {"mnsinfbrf3B", 480}, {"mnsinfbrf3C", 864}, {nullptr, 0}},
    {{"mnsinfbrf4A", 2}, {"mnsinfbrf4B", 384}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf5A", 2}, {"mnsinfbrf5B", 312}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf6A", 2}, {"mnsinfbrf6B", 336}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf7A", 2}, {"mnsinfbrf7B", 432}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf8A", 2}, {"mnsinfbrf8B", 336}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf9A", 2}, {"mnsinfbrf9B", 336}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf10A", 2}, {"mnsinfbrf10B", 336}, {nullptr, 0}, {nullptr, 0}},
    {{"mnsinfbrf11A", 2}, {"mnsinfbrf11B", 312}, {nullptr, 0}, {nullptr, 0}},
};
