#pragma once

#include "runtime/DebugLog.h"

namespace testing_support {

// Puts the debug log back as a process starts it: closed, at the standard
// level and flushed after every write. A fixture that starts the run-time
// system or changes the log's level or flush policy calls it when done, as
// shutting the run-time down only closes the file.
inline void ResetDebugLog() { StartDebugLog({}, DebugModeOff); }

}  // namespace testing_support
