// yobdata: writes the sample data set into a folder (by default "data").

#include <cstdio>
#include <exception>
#include <string>

#include "platform/Version.h"
#include "tools/yobdata/DataWriter.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

int main(int argc, char** argv) {
  // More than one argument is a usage error with exit code 2; a failed write exits with 1.
  if (argc > 2) {
    std::fprintf(stderr, "Usage: %s [data folder]\n", argv[0]);
    return 2;
  }
  const std::string folder = argc == 2 ? argv[1] : "data";
  std::string failure;
  bool written = false;
  // An exception from the writer is reported through the same failure message as a false return.
  try {
    written = DataWriter(folder).Write(failure);
  } catch (const std::exception& fault) {
    failure = fault.what();
  }
  if (!written) {
    std::fprintf(stderr, "yobdata: %s\n", failure.c_str());
    return 1;
  }
  std::printf("yobdata: the sample data is in %s\n", folder.c_str());
  return 0;
}
