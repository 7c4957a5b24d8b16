#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Compound.h"

class LumoLevel;
#include "tools/yobdata/Drawings.h"
#include "tools/yobdata/Manifest.h"

// Writes the sample data set into one folder, every file through the
// project's own writers: the configuration through the run-time's
// configuration writer, the global archive through its compound writer with
// graphics saved by SaveGraphic, sounds and movies through the RIFF writers.
// The run-time system runs headless at 32 bits per pixel meanwhile, so drawn
// colours reach the files exactly.
//
// Nothing depends on the clock or the machine: the same folder comes out of
// every run.
class DataWriter {
 public:
  // The folder is made when missing; the files the set consists of are
  // replaced, nothing else in the folder is touched.
  explicit DataWriter(std::string folder);

  // False, with the reason, on the first failure.
  bool Write(std::string& failure);

  // The pictures of one movie, and the 16-bit (5/5/5) frames AVI stores
  // (rows from the bottom, each padded to four bytes). EachMovieFrame hands
  // the pictures over one by one, each only for the call.
  using FrameSink = std::function<void(const Picture&)>;
  static void EachMovieFrame(const manifest::Entry& entry, const Drawings& drawings, const FrameSink& take);
  static std::vector<Picture> MovieFrames(const manifest::Entry& entry, const Drawings& drawings);
  static std::vector<uint8_t> MovieFrame(const Picture& picture);
  // The size of a movie's frames is the place it plays in (the manifest's
  // entry gives it); its length in frames at kMovieRate.
  static int32_t MovieWidth(const manifest::Entry& entry);
  static int32_t MovieHeight(const manifest::Entry& entry);
  static int32_t MovieFrameCount(const manifest::Entry& entry);
  // The intro's sound: mono 16-bit samples as long as the movie.
  static std::vector<int16_t> IntroSound();
  // The lines of "tutorial.txt".
  static std::string TutorialText();

  static constexpr uint32_t kMovieRate = 8;  // frames a second
  static constexpr int32_t kMovieFrames = 12;
  static constexpr int32_t kIntroFrames = 16;
  static constexpr int32_t kIntroWidth = 640;
  static constexpr int32_t kIntroHeight = 360;
  // A level's intro, its subtitles, the closing movie and the credits: three
  // seconds; the street cut in two views, the words sliding in over three
  // frames.
  static constexpr int32_t kPictureFrames = 24;
  static constexpr int32_t kStreetShots = 2;
  static constexpr int32_t kSubtitleSlide = 3;
  // A briefing: four seconds, the way drawn on the map in four shots.
  static constexpr int32_t kBriefingFrames = 32;
  static constexpr int32_t kBriefingShots = 4;
  static constexpr uint16_t kMovieBits = 16;
  // All the movies together stay below this many bytes.
  static constexpr uint64_t kMovieBudget = 32u * 1024u * 1024u;
  static constexpr int32_t kTrackSeconds = 8;

 private:
  bool StartRunTime(std::string& failure);
  void StopRunTime();
  bool WriteConfiguration(std::string& failure);
  bool WriteGlobalArchive(std::string& failure);
  bool WriteMovies(std::string& failure);
  bool WriteCdTracks(std::string& failure);
  // The team badges, loose, where the menus look for them.
  bool WriteLogos(std::string& failure);
  // The thing resources with their frames, saved by the game's resource set
  // into the shared folder (the staging folder's "things") and gathered
  // into the archive the level loader makes current for them.
  bool WriteResourceArchive(std::string& failure);

  // One graphic of the archive: drawn, saved as a loose BMP by SaveGraphic,
  // copied into the archive and the loose file removed.
  bool AppendGraphic(CompoundHandle compound, const std::string& fileName, const Picture& picture, std::string& failure);
  bool AppendBytes(CompoundHandle compound, const std::string& fileName, const std::vector<uint8_t>& bytes,
                   std::string& failure);
  // An alpha map drawn as a grey picture: saved by SaveAlpha, copied into
  // the archive and the loose file removed.
  bool AppendAlpha(CompoundHandle compound, const manifest::Entry& entry, std::string& failure);
  // An icon list (".lmq") of one frame showing the graphic of its name.
  bool AppendIcons(CompoundHandle compound, const manifest::Entry& entry, std::string& failure);
  std::vector<uint8_t> SoundOf(const manifest::Entry& entry) const;

  std::string folder;
  std::string previousFolder;
  std::string stagingFolder;  // where graphics wait between SaveGraphic and the archive
  std::string thingsFolder;   // the run-time's shared folder while the tool runs
  bool running = false;
  LumoLevel* level = nullptr;  // owned by the engine
  Drawings drawings;
};
