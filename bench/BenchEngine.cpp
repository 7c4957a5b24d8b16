/*
 * Starts and stops the run-time for a benchmark inside a fresh temporary folder, which becomes
 * both the working folder and YOB_RUNTIME_DIR.
 */
#include "bench/BenchEngine.h"
#include "bench/BenchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/LumoEngine.h"
#include "runtime/RTSState.h"

LumoEngine* StartBenchEngine(const tStartRecord& record, const char* folderName,
                             const std::string& moreDisplayLines) {
  const std::filesystem::path folder = MakeBenchFolder(folderName);
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  // The unnamed ofstream closes at the end of this statement, so the file is complete before
  // InitRTS runs.
  std::ofstream(record.configurationName) << "[DirectDraw]\nScreenWidth=800\nScreenHeight=600\nBitsPerPixel=16\n"
                                          << moreDisplayLines;
  InformRTS(&EngineInformation);
  if (InitRTS(&record, nullptr) != RTSSuccess) {
    return nullptr;
  }
  auto* engine = new LumoEngine;
  PopulateObject(engine);
  return engine;
}

void StopBenchEngine() {
  DestroyEngine();
  ShutdownRTS("", RTSSuccess);
}
