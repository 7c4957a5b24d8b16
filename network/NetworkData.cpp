/*
 * Runs LAN host searches for the game. OpenNetwork records a search and, in search mode, sends a
 * search request either to one given address or to every discovery port on the broadcast address.
 * It then starts a thread that parses the answers into a per-search queue. The game polls that
 * queue through NetworkCount and ReadNetwork, and each answer it reads moves to a library-wide
 * list so the pointer it was handed stays valid. CloseNetwork stops and joins a search's thread
 * and frees the search, and CloseAllSearches does the same for every search and also frees the
 * answers the game took.
 */
#include "network/NetworkData.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <list>
#include <system_error>
#include <vector>

#include "network/Datagram.h"
#include "network/NetworkLibrary.h"
#include "network/NetworkSettings.h"
#include "network/RefusalLog.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The library owns every search and every answer the game took.
struct SearchRecords {
  std::mutex mutex;
  std::list<std::unique_ptr<NetworkData>> searches;
  std::list<std::unique_ptr<HostData>> taken;
};

SearchRecords& NetworkDataRecords() {
  static SearchRecords records;
  return records;
}

// Only a pointer still in the records is handed back, with its ownership; an unknown or already
// closed pointer yields null, so a second close cannot free it twice.
std::unique_ptr<NetworkData> TakeSearch(NetworkData* network) {
  std::lock_guard lock(NetworkDataRecords().mutex);
  auto& searches = NetworkDataRecords().searches;
  const auto found =
      std::find_if(searches.begin(), searches.end(), [network](const auto& record) { return record.get() == network; });
  if (found == searches.end()) {
    return nullptr;
  }
  std::unique_ptr<NetworkData> owned = std::move(*found);
  searches.erase(found);
  return owned;
}

// Keeps one answer; false when too many wait already.
bool KeepAnswer(NetworkData& network, const sockaddr_in& sender, const HostAnswer& answer, Clock::time_point arrival) {
  auto host = std::make_unique<HostData>();
  // snprintf cuts a longer name or info to the fixed field and always ends it with a terminator.
  std::snprintf(host->name, sizeof host->name, "%s", answer.name.c_str());
  std::snprintf(host->info, sizeof host->info, "%s", answer.info.c_str());
  host->address = sender;
  // Timed from this search's own start; the thread takes an answer as it
  // arrives, so nothing is deducted for a polling interval.
  const auto ping = std::chrono::duration_cast<std::chrono::milliseconds>(arrival - network.start).count();
  // The clamp keeps the milliseconds within int32_t; an answer arriving 1500 ms after the request
  // was sent gets ping 1500.
  host->ping = static_cast<int32_t>(std::clamp<long long>(ping, 0, INT32_MAX));
  std::lock_guard lock(network.mutex);
  // The limit is checked under the search's own lock, since ReadNetwork pops from the same queue
  // on the game's thread.
  if (network.answers.size() >= kMostWaitingAnswers) {
    return false;
  }
  network.answers.push_back(std::move(host));
  return true;
}

void SearchThread(NetworkData* network) {
  RefusalLog refusals("OpenNetwork");
  uint8_t block[kDatagramSize + 1];
  for (;;) {
    // Stopped ends the thread; on Ready the socket is drained below, and any other result just
    // waits again.
    const platform::SocketWait wait = platform::WaitForSocket(network->socket, POLLIN, network->stop, 200ms);
    if (wait == platform::SocketWait::Stopped) {
      return;
    }
    // Every datagram that waits, unless a stop comes in between.
    while (wait == platform::SocketWait::Ready && !network->stop.Raised()) {
      sockaddr_in sender{};
      socklen_t length = sizeof sender;
      // With MSG_TRUNC the datagram's own length comes back, so a longer one
      // is seen as such.
      const ssize_t size = recvfrom(network->socket, block, sizeof block, MSG_DONTWAIT | MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&sender), &length);
      // The socket is non-blocking, so a failure here, usually because no datagram is left, ends
      // the drain until the next wait.
      if (size < 0) {
        break;
      }
      const Clock::time_point arrival = Clock::now();
      HostAnswer answer;
      // The block is one byte longer than a datagram may be, so an oversized datagram reaches the
      // parser as kDatagramSize + 1 bytes and can be refused for its length instead of being cut
      // to a valid size.
      if (const char* refusal = ParseHostAnswer(block, std::min(static_cast<size_t>(size), sizeof block), answer)) {
        refusals.Refuse(sender, refusal);
      } else if (!KeepAnswer(*network, sender, answer, arrival)) {
        refusals.Refuse(sender, "256 answers wait already");
      }
    }
  }
}

// Sends the search and starts its thread; false when the search ends early
// (reported).
bool StartSearch(NetworkData& network) {
  const NetworkSettings settings = ReadNetworkSettings();
  std::vector<sockaddr_in> targets;
  // A given address is queried alone on its own port; otherwise each of the kServerPortCount ports
  // from the base, 13013 to 13031 by default, gets the request on the broadcast address.
  if (network.hasAddress) {
    sockaddr_in target = NewPortAddress(0);
    if (inet_pton(AF_INET, network.address.c_str(), &target.sin_addr) != 1) {
      PrintNetworkMessage("LumoConnection (OpenNetwork): \"%.64s\" is not a dotted address\n", network.address.c_str());
      return false;
    }
    if (network.port < 1 || network.port > 65535) {
      PrintNetworkMessage("LumoConnection (OpenNetwork): %d is not a port\n", network.port);
      return false;
    }
    // The checked port, 1 to 65535, fits uint16_t and replaces the port given to NewPortAddress,
    // in network byte order.
    target.sin_port = htons(static_cast<uint16_t>(network.port));
    targets.push_back(target);
  } else {
    for (int32_t index = 0; index < kServerPortCount; ++index) {
      sockaddr_in target = NewPortAddress(static_cast<uint16_t>(settings.portBase + index));
      target.sin_addr = settings.broadcast;
      targets.push_back(target);
    }
  }
  network.socket = OpenBCSocket();
  if (network.socket == kInvalidSocket) {
    return false;
  }
  if (!platform::SetSocketBlocking(network.socket, false)) {
    ReportLastSocketError("FindLANHosts2\n");
    return false;
  }
  if (!network.stop.Valid()) {
    ReportLastSocketError("OpenNetwork");
    return false;
  }
  const int allowed = 1;
  // Broadcast must be allowed on the socket before sending to the broadcast address; a search of
  // one address does not need it.
  if (!network.hasAddress &&
      setsockopt(network.socket, SOL_SOCKET, SO_BROADCAST, &allowed, sizeof allowed) != 0) {
    ReportLastSocketError("ServerThread");
    return false;
  }
  // The start is taken just before the first send, so each answer's ping covers its request's trip
  // out and back.
  network.start = Clock::now();
  const Datagram search = FormatSearchRequest();
  for (const sockaddr_in& target : targets) {
    if (sendto(network.socket, search.data(), search.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
               sizeof target) < 0) {
      // A failed send is reported and the remaining targets are still sent to; the search goes on
      // with those reached.
      ReportLastSocketError("OpenNetwork");
    }
  }
  try {
    network.thread = std::thread(SearchThread, &network);
  } catch (const std::system_error&) {
    PrintNetworkMessage("LumoConnection (OpenNetwork): no thread for the search\n");
    return false;
  }
  return true;
}

void EndSearch(NetworkData& network) {
  // The stop is raised before the join so a waiting thread wakes, and the socket is destroyed only
  // after the join, when no thread reads it any more.
  network.stop.Raise();
  if (network.thread.joinable()) {
    network.thread.join();
  }
  if (network.socket != kInvalidSocket) {
    DestroySocket(network.socket, true);
    network.socket = kInvalidSocket;
  }
}

}  // namespace

NetworkData* OpenNetwork(int32_t mode, int32_t kind, const char* address, int32_t port) {
  auto record = std::make_unique<NetworkData>();
  record->mode = mode;
  record->kind = kind;
  record->hasAddress = address != nullptr;
  record->address = address != nullptr ? address : "";
  record->port = port;
  NetworkData* network = record.get();
  // A search is recorded even when StartSearch fails, so CloseNetwork accepts the handle; since
  // the thread is the last thing started, such a search gets no answers.
  if (mode == kSearchMode) {
    StartSearch(*network);
  }
  std::lock_guard lock(NetworkDataRecords().mutex);
  NetworkDataRecords().searches.push_back(std::move(record));
  return network;
}

NetworkData* RefreshNetwork(NetworkData** network) {
  if (network == nullptr || *network == nullptr) {
    return nullptr;
  }
  NetworkData* old = *network;
  // The new search is opened with the old one's settings before the old one is closed;
  // CloseNetwork clears *network, which is then set to the fresh search.
  NetworkData* fresh = OpenNetwork(old->mode, old->kind, old->hasAddress ? old->address.c_str() : nullptr, old->port);
  CloseNetwork(network);
  *network = fresh;
  return fresh;
}

int32_t NetworkCount(NetworkData* network) {
  if (network == nullptr) {
    return 0;
  }
  std::lock_guard lock(network->mutex);
  return static_cast<int32_t>(network->answers.size());
}

bool ReadNetwork(NetworkData* network, HostData** host) {
  if (network == nullptr || host == nullptr) {
    return false;
  }
  std::unique_ptr<HostData> oldest;
  {
    std::lock_guard lock(network->mutex);
    if (network->answers.empty()) {
      return false;
    }
    oldest = std::move(network->answers.front());
    network->answers.pop_front();
  }
  *host = oldest.get();
  std::lock_guard lock(NetworkDataRecords().mutex);
  NetworkDataRecords().taken.push_back(std::move(oldest));
  return true;
}

bool CloseNetwork(NetworkData** network) {
  if (network == nullptr || *network == nullptr) {
    return false;
  }
  std::unique_ptr<NetworkData> owned = TakeSearch(*network);
  *network = nullptr;
  if (owned == nullptr) {
    PrintNetworkMessage("LumoConnection (CloseNetwork): not an open search\n");
    return false;
  }
  // The thread is joined before anything it uses is freed.
  EndSearch(*owned);
  // When EndSearch returns, owned frees the search along with any answers still unread.
  return false;
}

void CloseAllSearches() {
  std::list<std::unique_ptr<NetworkData>> searches;
  std::list<std::unique_ptr<HostData>> taken;
  {
    std::lock_guard lock(NetworkDataRecords().mutex);
    searches.swap(NetworkDataRecords().searches);
    // Swapping under the lock empties the shared records at once; the searches are ended outside
    // the lock, and both local lists, with every answer the game took, are freed when the function
    // returns.
    taken.swap(NetworkDataRecords().taken);
  }
  for (const auto& search : searches) {
    EndSearch(*search);
  }
}

size_t SearchCount() {
  std::lock_guard lock(NetworkDataRecords().mutex);
  return NetworkDataRecords().searches.size();
}
