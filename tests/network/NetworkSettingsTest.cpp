/*
 * Checks how the network settings are read from two environment variables. Each case sets or
 * unsets both variables and reads the settings afresh, proving they are not cached. It then
 * compares the broadcast address as dotted text and the port base, also through
 * GetNetworkPortBase. A case expects a log entry exactly when Debug.txt grew, which happens for a
 * bad value.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "NetworkFixture.h"
#include "network/NetworkSettings.h"

namespace network_testing {
namespace {

// logged: whether reading these values should add to the debug log.
struct SettingsCase {
  const char* broadcast;  // null: not set
  const char* portBase;
  const char* expectedBroadcast;
  uint16_t expectedPortBase;
  bool logged;
};

TEST_F(NetworkTest, SettingsAreReadEachTimeAndBadValuesGiveTheDefaults) {
  // The port base 65517 is kept but 65518 falls back to 13013. Empty strings give the defaults
  // without a log entry, while malformed text is logged.
  const SettingsCase cases[] = {
      {nullptr, nullptr, "255.255.255.255", 13013, false},
      {"127.255.255.255", "20000", "127.255.255.255", 20000, false},
      {"", "", "255.255.255.255", 13013, false},
      {"127.255.255", "20000x", "255.255.255.255", 13013, true},
      {"localhost", "0", "255.255.255.255", 13013, true},
      {"10.0.0.255", "65517", "10.0.0.255", 65517, false},
      {"10.0.0.255", "65518", "10.0.0.255", 13013, true},
      {"10.0.0.255", "-5", "10.0.0.255", 13013, true},
  };
  for (const SettingsCase& one : cases) {
    SCOPED_TRACE(std::string(one.broadcast ? one.broadcast : "(unset)") + " " + (one.portBase ? one.portBase : "(unset)"));
    // The third argument 1 replaces any value left by the previous case.
    one.broadcast ? setenv("YOB_NET_BROADCAST", one.broadcast, 1) : unsetenv("YOB_NET_BROADCAST");
    one.portBase ? setenv("YOB_NET_PORT_BASE", one.portBase, 1) : unsetenv("YOB_NET_PORT_BASE");
    const size_t logBefore = DebugLog().size();
    const NetworkSettings settings = ReadNetworkSettings();
    // Sixteen bytes hold the longest dotted IPv4 text plus its terminator.
    char broadcast[16];
    inet_ntop(AF_INET, &settings.broadcast, broadcast, sizeof broadcast);
    EXPECT_STREQ(broadcast, one.expectedBroadcast);
    EXPECT_EQ(settings.portBase, one.expectedPortBase);
    // The game reaches the same reading through the library's export.
    EXPECT_EQ(GetNetworkPortBase(), one.expectedPortBase);
    EXPECT_EQ(DebugLog().size() > logBefore, one.logged);
  }
  // Clears both variables so later tests read the defaults.
  unsetenv("YOB_NET_BROADCAST");
  unsetenv("YOB_NET_PORT_BASE");
}

}  // namespace
}  // namespace network_testing
