#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Seed inputs of the fuzz targets, written through the project's own writers,
// and a few damaged files made by hand. Each function fills the corpus folder
// of one target.

void WriteConfigSeeds(const std::filesystem::path& folder);
void WriteImageSeeds(const std::filesystem::path& folder);
void WriteBitmapSeeds(const std::filesystem::path& folder);
void WriteStreamSeeds(const std::filesystem::path& folder);
void WriteCompoundSeeds(const std::filesystem::path& folder);
void WriteWaveSeeds(const std::filesystem::path& folder);
void WriteMovieSeeds(const std::filesystem::path& folder);
void WriteCdTrackSeeds(const std::filesystem::path& folder);
void WriteAlphaSeeds(const std::filesystem::path& folder);
void WriteSectorShapeSeeds(const std::filesystem::path& folder);
void WriteKnowledgeMapSeeds(const std::filesystem::path& folder);
void WriteKnowledgeMapCreateSeeds(const std::filesystem::path& folder);
void WriteLogicRecordSeeds(const std::filesystem::path& folder);
void WriteLogicMapSeeds(const std::filesystem::path& folder);
void WriteOrderSeeds(const std::filesystem::path& folder);
void WriteBSPStreamSeeds(const std::filesystem::path& folder);
void WriteObjectFileSeeds(const std::filesystem::path& folder);
void WriteArchiveMediaSeeds(const std::filesystem::path& folder);
void WriteGreetingSeeds(const std::filesystem::path& folder);
void WriteConnectionReadSeeds(const std::filesystem::path& folder);
void WriteHostAnswerSeeds(const std::filesystem::path& folder);
void WriteServerRequestSeeds(const std::filesystem::path& folder);
void WriteGraphicNodeSeeds(const std::filesystem::path& folder);
void WriteSequenceSeeds(const std::filesystem::path& folder);
void WriteMediaNodeSeeds(const std::filesystem::path& folder);
void WriteLogicLoadSeeds(const std::filesystem::path& folder);
void WriteTriggerEditorSeeds(const std::filesystem::path& folder);
void WriteThingResourceSeeds(const std::filesystem::path& folder);
void WriteColorMaskApplySeeds(const std::filesystem::path& folder);
void WriteCommsServerReaderSeeds(const std::filesystem::path& folder);
void WriteCommsClientReaderSeeds(const std::filesystem::path& folder);
void WriteBotSeeds(const std::filesystem::path& folder);
void WriteResourceSetSeeds(const std::filesystem::path& folder);
void WriteLevelArchiveSeeds(const std::filesystem::path& folder);
void WriteGoreMapSeeds(const std::filesystem::path& folder);
void WriteSavedGoreSeeds(const std::filesystem::path& folder);
void WriteEmoticonIconsSeeds(const std::filesystem::path& folder);
void WriteObjectiveKindSeeds(const std::filesystem::path& folder);
void WriteChatOrderSeeds(const std::filesystem::path& folder);
void WriteSaveGameSeeds(const std::filesystem::path& folder);
void WriteLobbyTextSeeds(const std::filesystem::path& folder);
void WriteProfileListSeeds(const std::filesystem::path& folder);
void WriteBotPlaySeeds(const std::filesystem::path& folder);
void WriteChatLineSeeds(const std::filesystem::path& folder);
void WriteBuildingTableSeeds(const std::filesystem::path& folder);

// Writes bytes as one seed file; false (with a message) on failure.
bool WriteSeed(const std::filesystem::path& folder, const std::string& name,
               const std::string& bytes);
// A writer's bytes as a seed's.
std::string AsText(const std::vector<uint8_t>& bytes);
// The bytes with the four at offset replaced by a little-endian value, as the
// file formats store their sizes; bytes past the end are left out.
std::string WithWord(std::string bytes, size_t at, uint32_t value);
// A text input for the computer player: player, objective id, code, then the
// text.
std::string BotTextInput(uint8_t player, int8_t objective, uint8_t code, const std::string& text);
void WriteSavegameHeadSeeds(const std::filesystem::path& folder);
void WriteLevelListTitleSeeds(const std::filesystem::path& folder);
void WriteTutorialTextSeeds(const std::filesystem::path& folder);
void WriteGameTypeSettingsSeeds(const std::filesystem::path& folder);
void WriteServerInfoSeeds(const std::filesystem::path& folder);
void WriteBotPlaySaveSeeds(const std::filesystem::path& folder);
