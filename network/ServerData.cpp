#include "network/ServerData.h"

#include <arpa/inet.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "network/ConnectionData.h"
#include "network/Datagram.h"
#include "network/NetworkLibrary.h"
#include "network/NetworkSettings.h"
#include "network/RefusalLog.h"
#include "network/SocketEventSlots.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int32_t kAddressInUse = 10048;
constexpr int32_t kServerDataTimedOut = 10060;
// How long a connect-back may take: a client on the LAN answers at once, or
// after one lost SYN about a second later.
constexpr auto kConnectBackLimit = 2000ms;
// Connect-backs under way at once. When all are taken, a new ask takes the
// place of the oldest, unless that one's host has completed a connect-back
// before and another's has not: forged asks (whose connect-backs can only
// wait out their limit) would otherwise hold every place and turn every real
// player away.
constexpr size_t kMostConnectBacks = 16;
// Connections under way towards one address: a host asking again and
// again for connections (to a dead port, or never joining on them) must
// leave room for real joins. Connect-backs count, and on a server that
// admits its connections, so do those not yet admitted.
constexpr size_t kMostConnectBacksPerHost = 2;
// Connect-backs one host may start: eight at once (a few players behind one
// address joining together), then one a second. Each costs a socket and log
// lines, so a host asking, taking the connection and closing it again (or
// asking towards a dead port) as fast as it can would otherwise fill the
// log; a player joins with one. A failed connect-back spends its host's
// whole allowance; one dropped for a newer ask spends nothing.
constexpr int64_t kConnectBackBurst = 8;
constexpr auto kConnectBackInterval = 1000ms;
// Hosts whose allowance is kept, and hosts remembered for a completed
// connect-back; past this a new host is not held back, nor remembered
// (spoofed senders must not grow the tables without end).
constexpr size_t kMostKeptHosts = 1024;
// Connect-backs whose lines (their trace and any failure) are written each
// second; the rest are counted in a line of their own.
constexpr uint32_t kLoggedConnectBacksPerSecond = 8;
// How long a connection that reached its client waits for the slot that the
// close of an evicted connection frees (the game thread tears it down in
// its next pass). The client waits 3 s for its greeting.
constexpr auto kSlotWaitLimit = 1000ms;
// How often the thread looks for that slot meanwhile.
constexpr auto kSlotLookInterval = 10ms;
// How long a connection whose peer has begun to speak is not closed to make
// room: the game reads a join within a frame or two.
constexpr auto kSpokenGrace = 1000ms;
// How long a host whose connection was closed to make room is held back
// (its asks close no connection to make room in turn): a crowd asking again
// and again would otherwise close one another's connections without end,
// faster than the game tears them down, and a player's ask would find every
// slot closing. Closed so again, it is held back again from then.
constexpr auto kHeldBackTime = 30000ms;
// Hosts held back at most: as many as a LAN's /16 holds. Only a host that
// took a connection is held back, so forged senders cannot fill the table.
constexpr size_t kMostHeldBackHosts = 65536;
// The datagram socket's receive buffer asked for: some 4,000 asks of 256
// bytes as the system counts them.
constexpr int kServerReceiveBuffer = 4 * 1024 * 1024;

// The library owns every server.
struct ServerRecords {
  std::mutex mutex;
  std::list<std::unique_ptr<ServerData>> servers;
};

ServerRecords& ServerDataRecords() {
  static ServerRecords records;
  return records;
}

std::unique_ptr<ServerData> TakeServer(ServerData* server) {
  std::lock_guard lock(ServerDataRecords().mutex);
  auto& servers = ServerDataRecords().servers;
  const auto found =
      std::find_if(servers.begin(), servers.end(), [server](const auto& record) { return record.get() == server; });
  if (found == servers.end()) {
    return nullptr;
  }
  std::unique_ptr<ServerData> owned = std::move(*found);
  servers.erase(found);
  return owned;
}

// A connection the server thread is connecting back to a client, or one
// that reached its client and waits for a slot.
struct ConnectBack {
  ConnectionData* connection;
  Clock::time_point deadline;
};

// Frees a connection that never became the game's, closing its socket.
void Abandon(ConnectionData* connection) {
  DestroySocket(connection->socket, true);
  FreeConnection(connection);
}

in_addr_t HostOf(const ConnectionData* connection) { return connection->peerAddress.sin_addr.s_addr; }

// The server thread's own state.
class ServerThreadState {
 public:
  explicit ServerThreadState(ServerData& server) : server_(server) {}
  ~ServerThreadState() {
    for (const ConnectBack& pending : connectBacks_) {
      Abandon(pending.connection);
    }
    for (const ConnectBack& waiting : waitingForSlot_) {
      Abandon(waiting.connection);
    }
  }
  ServerThreadState(const ServerThreadState&) = delete;
  ServerThreadState& operator=(const ServerThreadState&) = delete;

  void Run();

 private:
  void ReceiveDatagrams();
  void HandleServerRequest(const sockaddr_in& sender, const uint8_t* bytes, size_t size);
  void Answer(const sockaddr_in& sender);
  void StartConnectBack(const sockaddr_in& sender, int32_t port);
  void FinishConnectBack(ConnectionData* connection);
  // Registers and greets a connection that reached its client; one that
  // finds no slot while an evicted connection is still being torn down
  // waits for it.
  void Register(ConnectionData* connection, Clock::time_point waitLimit);
  // Registers the waiting connections for which a slot came free, and
  // gives up on those whose wait is over.
  void RegisterWaiting(Clock::time_point now);
  // Whether a slot will come free for the connection, which waits for it:
  // an evicted connection is being torn down, or one is closed to make
  // room now (not for a host held back).
  bool RoomComing(ConnectionData* connection);
  // A connect-back that failed: its host's allowance is spent, the
  // connection freed.
  void Fail(ConnectionData* connection);
  // Finishes the connect-backs that have reached their clients, before any
  // is dropped: a burst of asks handled in one go must not drop one that
  // only waits to be seen.
  void FinishWritableConnectBacks();
  // Makes room for a new connect-back when every place is taken: drops the
  // oldest of a host held back, else of a host not seen to complete one,
  // else (unless the asking host is held back) the oldest. False when
  // none may go.
  bool DropAConnectBack(bool heldBack);
  // Whether a slot will be free for one more connection once those started
  // before it have theirs; on a server that admits its connections, closes
  // connections not yet admitted to make that room, unless the asking host
  // is held back.
  bool SlotForOneMore(bool heldBack);
  // Closes at once the connection not yet admitted whose host holds the
  // most of them, the oldest of those; false when there is none.
  bool EvictAConnection();
  // Evicted connections not yet torn down: their slots come free shortly.
  size_t EvictionsUnderWay();
  // Takes one connect-back from the host's allowance; false when spent.
  bool TakeAllowance(in_addr_t host, Clock::time_point now);
  // The host's allowance, kept or new; null when no more hosts are kept.
  Clock::time_point* AllowanceOf(in_addr_t host, Clock::time_point now);
  // Connections from the sender's address not yet admitted, or closing;
  // vouched tells whether one of its connections has a peer that spoke or
  // was admitted.
  size_t UnadmittedFrom(const sockaddr_in& sender, bool& vouched);
  // Whether the sender's host is held back; a vouched one is not.
  bool HeldBack(in_addr_t host, bool vouched, Clock::time_point now);
  // Holds the host back from now on.
  void HoldBack(in_addr_t host, Clock::time_point now);
  // Whether a connect-back's lines may be written now; first writes how
  // many were left out.
  bool LogConnectBack();

  ServerData& server_;
  RefusalLog refusals_{"ServerThread"};
  RefusalLog evictions_{"ServerThread", "closed a connection that had not joined, from"};
  RefusalLog drops_{"ServerThread", "gave up the connect-back to"};
  LineBudget connectBackLines_{kLoggedConnectBacksPerSecond};
  std::vector<ConnectBack> connectBacks_;
  std::vector<ConnectBack> waitingForSlot_;
  std::vector<ConnectionData*> evicted_;
  // Per host address, the time by which its allowance is whole again (a
  // host not listed has it whole).
  std::map<in_addr_t, Clock::time_point> allowances_;
  // Hosts a connect-back reached: they cannot have been forged.
  std::set<in_addr_t> completedHosts_;
  // Per host held back, until when.
  std::map<in_addr_t, Clock::time_point> heldBack_;
};

void ServerThreadState::Run() {
  std::vector<pollfd> polled;
  while (!server_.stop.Raised()) {
    polled.assign({{server_.stop.Descriptor(), POLLIN, 0}, {server_.socket, POLLIN, 0}});
    Clock::time_point wake = Clock::now() + 200ms;
    for (const ConnectBack& pending : connectBacks_) {
      polled.push_back({pending.connection->socket, POLLOUT, 0});
      wake = std::min(wake, pending.deadline);
    }
    if (!waitingForSlot_.empty()) {
      wake = std::min(wake, Clock::now() + kSlotLookInterval);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count() + 1;
    const int ready = poll(polled.data(), polled.size(), static_cast<int>(std::clamp<long long>(left, 0, 200)));
    if (server_.stop.Raised()) {
      return;
    }
    if (ready < 0) {
      continue;
    }
    // The connect-backs polled, by their sockets: requests handled below
    // may add more.
    const Clock::time_point now = Clock::now();
    for (size_t index = 0; index < connectBacks_.size();) {
      const ConnectBack pending = connectBacks_[index];
      const bool writable = index + 2 < polled.size() && polled[index + 2].revents != 0;
      if (writable || now >= pending.deadline) {
        connectBacks_.erase(connectBacks_.begin() + static_cast<std::ptrdiff_t>(index));
        polled.erase(polled.begin() + static_cast<std::ptrdiff_t>(index + 2));
        if (writable) {
          FinishConnectBack(pending.connection);
        } else {
          if (LogConnectBack()) {
            ReportSocketError(kServerDataTimedOut, "OpenConnection1");
          }
          Fail(pending.connection);
        }
      } else {
        ++index;
      }
    }
    RegisterWaiting(now);
    if (polled[1].revents != 0) {
      ReceiveDatagrams();
    }
  }
}

void ServerThreadState::ReceiveDatagrams() {
  uint8_t block[kDatagramSize + 1];
  // Every datagram that waits, unless a stop comes in between.
  while (!server_.stop.Raised()) {
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    // With MSG_TRUNC the datagram's own length comes back, so a longer one
    // is seen as such.
    const ssize_t size = recvfrom(server_.socket, block, sizeof block, MSG_DONTWAIT | MSG_TRUNC,
                                  reinterpret_cast<sockaddr*>(&sender), &length);
    if (size < 0) {
      return;
    }
    HandleServerRequest(sender, block, std::min(static_cast<size_t>(size), sizeof block));
  }
}

void ServerThreadState::HandleServerRequest(const sockaddr_in& sender, const uint8_t* bytes, size_t size) {
  ServerRequest request;
  if (const char* refusal = ParseServerRequest(bytes, size, request)) {
    refusals_.Refuse(sender, refusal);
    return;
  }
  if (request.command == kSearchCommand) {
    Answer(sender);
  } else if (request.command == kConnectCommand) {
    StartConnectBack(sender, request.port);
  }
}

void ServerThreadState::Answer(const sockaddr_in& sender) {
  Datagram answer;
  {
    std::lock_guard lock(server_.lock);
    answer = FormatAnswer(server_.name.c_str(), server_.info.c_str());
  }
  if (sendto(server_.socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
             reinterpret_cast<const sockaddr*>(&sender), sizeof sender) < 0) {
    ReportLastSocketError("ServerThread");
  }
}

void ServerThreadState::StartConnectBack(const sockaddr_in& sender, int32_t port) {
  const auto fromSender = [&](const std::vector<ConnectBack>& list) {
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [&](const ConnectBack& pending) {
      return HostOf(pending.connection) == sender.sin_addr.s_addr;
    }));
  };
  bool vouched = false;
  const size_t unadmitted = UnadmittedFrom(sender, vouched);
  if (fromSender(connectBacks_) + fromSender(waitingForSlot_) + unadmitted >= kMostConnectBacksPerHost) {
    refusals_.Refuse(sender, "too many connections under way from this host");
    return;
  }
  const bool heldBack = HeldBack(sender.sin_addr.s_addr, vouched, Clock::now());
  // Refused before any socket is opened: with every slot taken, each ask
  // would open a socket, connect back and fail to register, logging all
  // the way.
  if (!SlotForOneMore(heldBack)) {
    refusals_.Refuse(sender, "no free connection slot");
    return;
  }
  if (connectBacks_.size() >= kMostConnectBacks) {
    FinishWritableConnectBacks();
  }
  if (!TakeAllowance(sender.sin_addr.s_addr, Clock::now())) {
    refusals_.Refuse(sender, "this host asks too often");
    return;
  }
  if (connectBacks_.size() >= kMostConnectBacks && !DropAConnectBack(heldBack)) {
    refusals_.Refuse(sender, "no free connection slot");
    return;
  }
  const tSocket socket = OpenSocket();
  if (socket == kInvalidSocket) {
    return;
  }
  sockaddr_in client = sender;
  client.sin_port = htons(static_cast<uint16_t>(port));
  ConnectionData* connection = MakeConnection(socket, client, server_.handlers, &server_);
  const bool logged = LogConnectBack();
  if (logged) {
    PrintNetworkMessage("++++ lConnectionData: %p\n", static_cast<void*>(connection));
    PrintNetworkMessage("++++ Socket: %p\n", reinterpret_cast<void*>(static_cast<intptr_t>(socket)));
  }
  // Without blocking: the thread goes on answering while the client's end
  // is reached, for at most 2 s.
  if (!platform::SetSocketBlocking(socket, false)) {
    if (logged) {
      ReportLastSocketError("OpenConnection1");
    }
    Fail(connection);
    return;
  }
  if (connect(socket, reinterpret_cast<const sockaddr*>(&client), sizeof client) != 0 && errno != EINPROGRESS) {
    if (logged) {
      ReportLastSocketError("OpenConnection1");
    }
    Fail(connection);
    return;
  }
  connectBacks_.push_back({connection, Clock::now() + kConnectBackLimit});
}

void ServerThreadState::FinishWritableConnectBacks() {
  std::vector<pollfd> polled;
  for (const ConnectBack& pending : connectBacks_) {
    polled.push_back({pending.connection->socket, POLLOUT, 0});
  }
  if (poll(polled.data(), polled.size(), 0) <= 0) {
    return;
  }
  std::vector<ConnectionData*> writable;
  for (size_t index = polled.size(); index-- > 0;) {
    if (polled[index].revents != 0) {
      writable.push_back(connectBacks_[index].connection);
      connectBacks_.erase(connectBacks_.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  // In the order they were started.
  for (auto connection = writable.rbegin(); connection != writable.rend(); ++connection) {
    FinishConnectBack(*connection);
  }
}

bool ServerThreadState::DropAConnectBack(bool heldBack) {
  const Clock::time_point now = Clock::now();
  auto dropped = std::find_if(connectBacks_.begin(), connectBacks_.end(), [&](const ConnectBack& pending) {
    return HeldBack(HostOf(pending.connection), false, now);
  });
  if (dropped == connectBacks_.end()) {
    dropped = std::find_if(connectBacks_.begin(), connectBacks_.end(), [this](const ConnectBack& pending) {
      return completedHosts_.count(HostOf(pending.connection)) == 0;
    });
  }
  if (dropped == connectBacks_.end()) {
    if (heldBack) {
      return false;
    }
    dropped = connectBacks_.begin();
  }
  drops_.Refuse(dropped->connection->peerAddress, "a newer ask took its place");
  // Not the host's fault: its allowance stays.
  Abandon(dropped->connection);
  connectBacks_.erase(dropped);
  return true;
}

bool ServerThreadState::SlotForOneMore(bool heldBack) {
  // The connect-backs already under way take their slots first. (When
  // every place is taken one of them may give its place to this one, or
  // may have finished: it is counted all the same.)
  const size_t ahead = connectBacks_.size() + waitingForSlot_.size();
  size_t free = FreeSocketSlots();
  if (free > ahead) {
    return true;
  }
  if (!server_.admits || heldBack) {
    return false;
  }
  // A connection that has been greeted and not joined is never an honest
  // player's for long (a client sends its join at once): while the slots
  // are short, the oldest of the host holding the most of them makes room.
  free += EvictionsUnderWay();
  while (free <= ahead) {
    if (!EvictAConnection()) {
      return false;
    }
    ++free;
  }
  return true;
}

bool ServerThreadState::EvictAConnection() {
  ConnectionData* victim = nullptr;
  {
    std::lock_guard lock(server_.lock);
    const auto unadmitted = [](ConnectionData* connection) {
      return !connection->admitted && !connection->closed && !connection->channel->Closing();
    };
    // A connection whose peer has begun to speak (a client sends its join
    // the moment it is greeted) waits for the game to read it: it is kept
    // for a while, and then goes only when no silent one is left. Closed
    // to make room, a real player was greeted and never admitted while a
    // crowd kept asking.
    const Clock::time_point now = Clock::now();
    const auto spoke = [](ConnectionData* connection) {
      return connection->channel->FirstReceived() != Clock::time_point{};
    };
    const auto candidate = [&](ConnectionData* connection) {
      return unadmitted(connection) && (!spoke(connection) || now - connection->channel->FirstReceived() >= kSpokenGrace);
    };
    bool anySilent = false;
    for (ConnectionData* connection : server_.connections) {
      anySilent = anySilent || (candidate(connection) && !spoke(connection));
    }
    const auto evictable = [&](ConnectionData* connection) {
      return candidate(connection) && (!anySilent || !spoke(connection));
    };
    std::map<in_addr_t, size_t> held;
    for (ConnectionData* connection : server_.connections) {
      if (evictable(connection)) {
        ++held[HostOf(connection)];
      }
    }
    // The array is in the order the connections were made: the first of a
    // host is its oldest.
    size_t most = 0;
    for (ConnectionData* connection : server_.connections) {
      if (evictable(connection) && held[HostOf(connection)] > most) {
        victim = connection;
        most = held[HostOf(connection)];
      }
    }
    if (victim == nullptr) {
      return false;
    }
    // No grace: nothing was said on it but the greeting, and the slot is
    // wanted now. The close event tears it down on the game thread.
    victim->channel->Shutdown(0ms);
    // Its host is held back, unless a player of it has spoken or joined
    // (several players may share an address).
    const bool vouched =
        std::any_of(server_.connections.begin(), server_.connections.end(), [&](ConnectionData* connection) {
          return HostOf(connection) == HostOf(victim) && !connection->closed &&
                 (connection->admitted || spoke(connection));
        });
    if (!vouched) {
      HoldBack(HostOf(victim), now);
    }
  }
  evictions_.Refuse(victim->peerAddress, "no free connection slot for a new one");
  evicted_.push_back(victim);
  return true;
}

size_t ServerThreadState::EvictionsUnderWay() {
  std::erase_if(evicted_, [](ConnectionData* connection) { return connection->closed.load(); });
  return evicted_.size();
}

void ServerThreadState::Fail(ConnectionData* connection) {
  const Clock::time_point now = Clock::now();
  if (Clock::time_point* whole = AllowanceOf(HostOf(connection), now)) {
    *whole = std::max(*whole, now + kConnectBackBurst * kConnectBackInterval);
  }
  Abandon(connection);
}

bool ServerThreadState::TakeAllowance(in_addr_t host, Clock::time_point now) {
  Clock::time_point* whole = AllowanceOf(host, now);
  if (whole == nullptr) {
    return true;
  }
  if (*whole - now > (kConnectBackBurst - 1) * kConnectBackInterval) {
    return false;
  }
  *whole += kConnectBackInterval;
  return true;
}

Clock::time_point* ServerThreadState::AllowanceOf(in_addr_t host, Clock::time_point now) {
  auto found = allowances_.find(host);
  if (found == allowances_.end()) {
    if (allowances_.size() >= kMostKeptHosts) {
      std::erase_if(allowances_, [now](const auto& kept) { return kept.second <= now; });
    }
    if (allowances_.size() >= kMostKeptHosts) {
      return nullptr;
    }
    found = allowances_.emplace(host, now).first;
  }
  found->second = std::max(found->second, now);
  return &found->second;
}

size_t ServerThreadState::UnadmittedFrom(const sockaddr_in& sender, bool& vouched) {
  vouched = false;
  if (!server_.admits) {
    return 0;
  }
  std::lock_guard lock(server_.lock);
  // A player who left stays admitted while the owner closes the connection
  // (up to 2 s): counted as not admitted until it is gone, a host joining
  // and leaving in a loop would otherwise hold ever more sockets.
  size_t unadmitted = 0;
  for (ConnectionData* connection : server_.connections) {
    if (HostOf(connection) != sender.sin_addr.s_addr || connection->closed) {
      continue;
    }
    vouched = vouched || connection->admitted || connection->channel->FirstReceived() != Clock::time_point{};
    if (!connection->admitted || connection->channel->Closing()) {
      ++unadmitted;
    }
  }
  return unadmitted;
}

bool ServerThreadState::HeldBack(in_addr_t host, bool vouched, Clock::time_point now) {
  const auto found = heldBack_.find(host);
  if (found == heldBack_.end()) {
    return false;
  }
  if (vouched || now >= found->second) {
    heldBack_.erase(found);
    return false;
  }
  return true;
}

void ServerThreadState::HoldBack(in_addr_t host, Clock::time_point now) {
  if (heldBack_.size() >= kMostHeldBackHosts && heldBack_.count(host) == 0) {
    std::erase_if(heldBack_, [now](const auto& kept) { return kept.second <= now; });
    if (heldBack_.size() >= kMostHeldBackHosts) {
      return;
    }
  }
  heldBack_[host] = now + kHeldBackTime;
}

bool ServerThreadState::LogConnectBack() {
  if (!connectBackLines_.Take()) {
    return false;
  }
  if (const uint32_t leftOut = connectBackLines_.TakeLeftOut(); leftOut > 0) {
    PrintNetworkMessage("LumoConnection (ServerThread): the lines of %u connect-backs were left out\n", leftOut);
  }
  return true;
}

void ServerThreadState::FinishConnectBack(ConnectionData* connection) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(connection->socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    if (LogConnectBack()) {
      ReportSocketError(platform::SocketErrorCode(error != 0 ? error : errno), "OpenConnection1");
    }
    Fail(connection);
    return;
  }
  if (completedHosts_.size() < kMostKeptHosts) {
    completedHosts_.insert(HostOf(connection));
  }
  Register(connection, Clock::now() + kSlotWaitLimit);
}

bool ServerThreadState::RoomComing(ConnectionData* connection) {
  if (EvictionsUnderWay() > 0) {
    return true;
  }
  // The room counted for it went to another (a slot freed and taken in
  // between): a connection that reached its client makes room as its ask
  // would have.
  return server_.admits && !HeldBack(HostOf(connection), false, Clock::now()) && EvictAConnection();
}

void ServerThreadState::RegisterWaiting(Clock::time_point now) {
  while (!waitingForSlot_.empty()) {
    const ConnectBack waiting = waitingForSlot_.front();
    if (FreeSocketSlots() > 0) {
      waitingForSlot_.erase(waitingForSlot_.begin());
      Register(waiting.connection, waiting.deadline);
    } else if (now >= waiting.deadline || !RoomComing(waiting.connection)) {
      waitingForSlot_.erase(waitingForSlot_.begin());
      drops_.Refuse(waiting.connection->peerAddress, "no connection slot came free");
      Abandon(waiting.connection);
    } else {
      return;
    }
  }
}

void ServerThreadState::Register(ConnectionData* connection, Clock::time_point waitLimit) {
  // The slot an eviction frees comes when the game thread has torn the
  // evicted connection down; until then the new one waits for it.
  if (FreeSocketSlots() == 0 && Clock::now() < waitLimit && RoomComing(connection)) {
    waitingForSlot_.push_back({connection, waitLimit});
    return;
  }
  bool registered = false;
  {
    // Registered and appended together: a close event's removal waits.
    std::lock_guard lock(server_.lock);
    registered = SyncSelect(connection);
    if (registered) {
      server_.connections.push_back(connection);
    }
  }
  // Only a registered connection is greeted: a client greeted and then
  // closed would take its join for a success. No slot is no fault of the
  // host's: its allowance stays.
  if (!registered) {
    drops_.Refuse(connection->peerAddress, "no connection slot for it");
    Abandon(connection);
    return;
  }
  const Datagram greeting = FormatGreeting();
  if (connection->channel->Send(greeting.data(), greeting.size()) != platform::SocketChannel::SendResult::Done) {
    // The failed channel raises its close event, which tears the
    // connection down; the game is never asked to accept it.
    ReportSocketError(static_cast<int32_t>(connection->channel->ErrorCode()), "OpenConnection1");
    return;
  }
  if (server_.accept != nullptr && !server_.accept(connection)) {
    CloseConnection(connection);
  }
}

void ServerThread(ServerData* server) {
  ServerThreadState state(*server);
  state.Run();
}

// Binds the datagram socket: to the port given, or to the first free one of
// the range. False when reported.
bool BindServerPort(tSocket socket, int32_t port) {
  if (port != 0) {
    const sockaddr_in address = NewPortAddress(static_cast<uint16_t>(port));
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ReportLastSocketError("ServerThread");
      return false;
    }
    return true;
  }
  // No address reuse: a port another server holds is taken, and the next
  // one is tried.
  const NetworkSettings settings = ReadNetworkSettings();
  for (int32_t index = 0; index < kServerPortCount; ++index) {
    const sockaddr_in address = NewPortAddress(static_cast<uint16_t>(settings.portBase + index));
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return true;
    }
    if (errno != EADDRINUSE) {
      ReportLastSocketError("ServerThread");
      return false;
    }
  }
  ReportSocketError(kAddressInUse, "ServerThread");
  return false;
}

// Gives the datagram socket room for a burst of asks: the default queue
// (about 200 datagrams) overflows while many hosts ask at once, and a
// player's ask is lost with the rest. The system may grant less than
// asked for; a privileged process is granted it whole.
void WidenReceiveBuffer(tSocket socket) {
  const int bytes = kServerReceiveBuffer;
  if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0) {
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
}

void StopServer(ServerData& server) {
  server.stop.Raise();
  if (server.thread.joinable()) {
    server.thread.join();
  }
}

}  // namespace

ServerData* CreateServer(tAcceptHandler accept, ConnectionHandlers* handlers, int32_t port) {
  if (port < 0 || port > 65535) {
    PrintNetworkMessage("LumoConnection (CreateServer): %d is not a port\n", port);
    return nullptr;
  }
  OwnedSocket socket(OpenBCSocket());
  if (!socket.Valid() || !BindServerPort(socket.Get(), port)) {
    return nullptr;
  }
  if (!platform::SetSocketBlocking(socket.Get(), false)) {
    ReportLastSocketError("FindLANHosts2\n");
    return nullptr;
  }
  WidenReceiveBuffer(socket.Get());
  auto record = std::make_unique<ServerData>();
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&bound), &length);
  record->port = ntohs(bound.sin_port);
  record->accept = accept;
  record->handlers = handlers;
  if (!record->stop.Valid()) {
    ReportLastSocketError("ServerThread");
    return nullptr;
  }
  record->socket = socket.Get();
  try {
    record->thread = std::thread(ServerThread, record.get());
    // Named so a debugger or the system's thread list shows it.
    pthread_setname_np(record->thread.native_handle(), "ServerThread");
  } catch (const std::system_error&) {
    PrintNetworkMessage("LumoConnection (ServerThread): no thread for the server\n");
    return nullptr;
  }
  socket.Release();
  ServerData* server = record.get();
  std::lock_guard lock(ServerDataRecords().mutex);
  ServerDataRecords().servers.push_back(std::move(record));
  return server;
}

ServerData* CreateServerEx(const char* name, const char* info, tAcceptHandler accept, ConnectionHandlers* handlers,
                           int32_t port) {
  ServerData* server = CreateServer(accept, handlers, port);
  SetServerName(server, name);
  SetServerInfo(server, info);
  return server;
}

void DestroyServer(ServerData* server) {
  if (server == nullptr) {
    return;
  }
  std::unique_ptr<ServerData> owned = TakeServer(server);
  if (owned == nullptr) {
    PrintNetworkMessage("LumoConnection (DestroyServer): not a running server\n");
    return;
  }
  // An accept handler cannot wait for its own thread to end.
  if (owned->thread.get_id() == std::this_thread::get_id()) {
    PrintNetworkMessage("LumoConnection (DestroyServer): not from the server's own thread\n");
    std::lock_guard lock(ServerDataRecords().mutex);
    ServerDataRecords().servers.push_back(std::move(owned));
    return;
  }
  StopServer(*owned);
  // The connections forget the server before it is freed: their close
  // events come later.
  std::vector<ConnectionData*> connections;
  {
    std::lock_guard lock(owned->lock);
    connections.swap(owned->connections);
    for (ConnectionData* connection : connections) {
      connection->server = nullptr;
    }
  }
  for (ConnectionData* connection : connections) {
    CloseConnection(connection);
  }
  DestroySocket(owned->socket, true);
}

uint32_t MultiCast(ServerData* server, const void* data, uint32_t length) {
  if (server == nullptr) {
    return 0;
  }
  std::lock_guard lock(server->lock);
  for (ConnectionData* connection : server->connections) {
    Write(connection, data, length);
  }
  return static_cast<uint32_t>(server->connections.size());
}

bool SetServerName(ServerData* server, const char* text) {
  if (server == nullptr || text == nullptr) {
    return false;
  }
  std::lock_guard lock(server->lock);
  server->name = text;
  return true;
}

bool SetServerInfo(ServerData* server, const char* text) {
  if (server == nullptr || text == nullptr) {
    return false;
  }
  std::lock_guard lock(server->lock);
  server->info = text;
  return true;
}

bool GetServerName(ServerData* server, char* buffer) {
  if (server == nullptr || buffer == nullptr) {
    return false;
  }
  std::lock_guard lock(server->lock);
  CopyText(server->name.c_str(), buffer);
  return true;
}

bool GetServerInfo(ServerData* server, char* buffer) {
  if (server == nullptr || buffer == nullptr) {
    return false;
  }
  std::lock_guard lock(server->lock);
  CopyText(server->info.c_str(), buffer);
  return true;
}

void RemoveServerConnection(ServerData* server, ConnectionData* connection) {
  if (server == nullptr) {
    return;
  }
  std::lock_guard lock(server->lock);
  auto& connections = server->connections;
  connections.erase(std::remove(connections.begin(), connections.end(), connection), connections.end());
}

void DestroyAllServers() {
  std::list<std::unique_ptr<ServerData>> servers;
  {
    std::lock_guard lock(ServerDataRecords().mutex);
    servers.swap(ServerDataRecords().servers);
  }
  for (const auto& server : servers) {
    StopServer(*server);
    std::lock_guard lock(server->lock);
    for (ConnectionData* connection : server->connections) {
      connection->server = nullptr;
    }
    DestroySocket(server->socket, true);
  }
}

size_t ServerCount() {
  std::lock_guard lock(ServerDataRecords().mutex);
  return ServerDataRecords().servers.size();
}
