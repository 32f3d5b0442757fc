/*
 * Joins clients to relay rooms in the same process without a socket. A link hands its messages
 * straight to the rooms, and the rooms answer through Core into that link's inbox, which Poll
 * empties. There is no thread or lock here: the rooms move on only inside these calls, so one
 * thread at a time may use a relay and its links. Links and transports hold Core weakly, and a
 * link polled after the relay is gone reports Closed.
 */
#include "services/relay/embedded/in_process_relay.h"

#include <deque>
#include <unordered_map>

namespace relay {

namespace {
// Shared by the link and Core's map, so the link can still read its inbox after Core has dropped
// the entry.
struct LinkState {
  relay_server::SessionId session = 0;
  bool announced = false;       // Connected reported
  bool closed_by_relay = false;
  std::deque<Bytes> inbox;      // from the relay
  std::deque<Bytes> outbox;     // to the relay while it is stalled
};
}  // namespace

struct InProcessRelay::Core : relay_server::Outbox {
  // The rooms receive this object before links is constructed, so their constructor may keep the
  // reference but must not send through it.
  Core(relay_server::Settings settings, std::function<int64_t()> now)
      : rooms(std::move(settings), std::move(now), *this) {}

  void Send(relay_server::SessionId to, const Bytes& message) override {
    auto it = links.find(to);
    if (it != links.end()) it->second->inbox.push_back(message);
  }
  void Close(relay_server::SessionId who) override {
    auto it = links.find(who);
    if (it == links.end()) return;
    it->second->closed_by_relay = true;
    links.erase(it);
  }

  relay_server::RelayRooms rooms;
  std::unordered_map<relay_server::SessionId, std::shared_ptr<LinkState>> links;
  bool stalled = false;
};

namespace {

class InProcessLink final : public Link {
 public:
  InProcessLink(std::weak_ptr<InProcessRelay::Core> core, std::shared_ptr<LinkState> state)
      : core_(std::move(core)), state_(std::move(state)) {}
  ~InProcessLink() override {
    auto core = core_.lock();
    // A session the relay closed has already left the map, so it is not reported to the rooms
    // again.
    if (!core || state_->closed_by_relay) return;
    // Erased first, so that whatever the rooms send to this session while closing it finds no link
    // and is dropped.
    core->links.erase(state_->session);
    core->rooms.Closed(state_->session);
  }

  void Send(const Bytes& message) override {
    auto core = core_.lock();
    if (!core || state_->closed_by_relay) return;
    if (core->stalled) state_->outbox.push_back(message);
    else core->rooms.Receive(state_->session, message);
  }

  void Poll(std::vector<LinkEvent>& out) override {
    if (lost_) return;
    auto core = core_.lock();
    if (!core) {
      lost_ = true;
      out.push_back({LinkEvent::Kind::Closed, {}, true});
      return;
    }
    if (core->stalled) return;
    // Receive can lead to Close for this very link, hence the check on each round; what is left in
    // the outbox is then not delivered.
    while (!state_->outbox.empty() && !state_->closed_by_relay) {
      Bytes next = std::move(state_->outbox.front());
      state_->outbox.pop_front();
      core->rooms.Receive(state_->session, next);
    }
    // Ticking before the inbox is read lets answers to the messages above arrive in the same poll.
    core->rooms.Tick();
    if (!state_->announced) {
      state_->announced = true;
      out.push_back({LinkEvent::Kind::Connected, {}, false});
    }
    while (!state_->inbox.empty()) {
      out.push_back({LinkEvent::Kind::Message, std::move(state_->inbox.front()), false});
      state_->inbox.pop_front();
    }
    // Reported after the inbox, so the relay's last messages still reach the client; lost_ keeps
    // Closed from being reported twice.
    if (state_->closed_by_relay) {
      lost_ = true;
      out.push_back({LinkEvent::Kind::Closed, {}, true});
    }
  }

 private:
  std::weak_ptr<InProcessRelay::Core> core_;
  std::shared_ptr<LinkState> state_;
  bool lost_ = false;
};

class InProcessTransport final : public Transport {
 public:
  explicit InProcessTransport(std::weak_ptr<InProcessRelay::Core> core) : core_(std::move(core)) {}
  std::unique_ptr<Link> Open() override {
    auto core = core_.lock();
    if (!core) return nullptr;
    auto state = std::make_shared<LinkState>();
    state->session = core->rooms.Open();
    core->links[state->session] = state;
    return std::make_unique<InProcessLink>(core_, state);
  }

 private:
  std::weak_ptr<InProcessRelay::Core> core_;
};

}  // namespace

InProcessRelay::InProcessRelay(relay_server::Settings settings, std::function<int64_t()> now_ms)
    : core_(std::make_shared<Core>(std::move(settings), std::move(now_ms))) {}

InProcessRelay::~InProcessRelay() = default;

std::unique_ptr<Transport> InProcessRelay::MakeTransport() {
  return std::make_unique<InProcessTransport>(core_);
}

relay_server::RelayRooms& InProcessRelay::Rooms() { return core_->rooms; }
void InProcessRelay::Tick() {
  if (!core_->stalled) core_->rooms.Tick();
}
void InProcessRelay::Shutdown() { core_->rooms.Shutdown(); }
void InProcessRelay::SetStalled(bool stalled) { core_->stalled = stalled; }

}  // namespace relay
