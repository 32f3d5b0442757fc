#include "services/backend/http_gate.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/log/log.h"
#include "services/backend/request_head.h"

namespace backend_server {
namespace {

const std::string& Busy() {
  static const std::string r = CannedReply(503, "Service Unavailable", "ServiceUnavailable",
                                           "server busy, try again shortly", 1);
  return r;
}

}  // namespace

std::string CannedReply(int status, const char* reason, const char* code, const char* message,
                        int retry_after_seconds) {
  const std::string body =
      std::string("{\"errorCode\":\"") + code + "\",\"message\":\"" + message + "\"}";
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                  "\r\nContent-Type: application/json\r\nConnection: close\r\n";
  if (retry_after_seconds > 0) r += "Retry-After: " + std::to_string(retry_after_seconds) + "\r\n";
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return r;
}

HttpGate::HttpGate(GateLimits limits, SSL_CTX* tls, Serve serve)
    : limits_(limits), tls_(tls), serve_(std::move(serve)) {}

HttpGate::~HttpGate() { Stop(); }

void HttpGate::Start() {
  std::lock_guard guard(stop_mutex_);
  if (!threads_.empty()) return;
  stopping_ = false;
  waiting_turn_taken_ = false;
  idle_ = 0;
  serving_ = 0;
  next_sweep_ = Clock::now();
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = wake_;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
  // One thread more than serve at once: whenever every worker is busy, one still waits on the
  // connections (and queues what arrives).
  for (int i = 0; i < limits_.workers + 1; ++i) threads_.emplace_back([this] { ThreadLoop(); });
}

void HttpGate::Stop() {
  std::lock_guard guard(stop_mutex_);
  if (threads_.empty()) return;
  {
    std::lock_guard lock(ready_mutex_);
    stopping_ = true;
  }
  Wake();
  ready_cv_.notify_all();
  for (auto& t : threads_) t.join();
  threads_.clear();
  waiting_.clear();
  gathered_.clear();
  {
    std::lock_guard lock(incoming_mutex_);
    incoming_.clear();
  }
  {
    std::lock_guard lock(ready_mutex_);
    ready_.clear();
  }
  open_ = 0;
  {
    std::lock_guard lock(addresses_mutex_);
    per_address_.clear();
  }
  close(epoll_);
  close(wake_);
  epoll_ = wake_ = -1;
}

size_t HttpGate::QueuedRequests() const {
  std::lock_guard lock(ready_mutex_);
  return ready_.size();
}

void HttpGate::Wake() {
  const uint64_t one = 1;
  if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
}

size_t HttpGate::OpenConnectionsFrom(const std::string& address) const {
  std::lock_guard lock(addresses_mutex_);
  auto it = per_address_.find(address);
  return it == per_address_.end() ? 0 : it->second;
}

void HttpGate::Admit(int fd) {
  if (stopping_) {
    close(fd);
    return;
  }
  auto c = std::make_unique<Connection>(fd, tls_);
  bool admitted = open_.load() < limits_.max_connections;
  if (admitted) {
    std::lock_guard lock(addresses_mutex_);
    size_t& from = per_address_[c->RemoteAddress()];
    admitted = from < limits_.max_connections_per_address;
    if (admitted) ++from;
    else if (from == 0) per_address_.erase(c->RemoteAddress());
  }
  if (!admitted) {
    // Plain HTTP hears why; a TLS client would need a handshake first, so it is just closed.
    if (!tls_) c->WriteNow(Busy());
    return;
  }
  ++open_;
  c->phase = Connection::Phase::Head;
  c->deadline = Clock::now() + limits_.head_timeout;
  {
    std::lock_guard lock(incoming_mutex_);
    incoming_.push_back(std::move(c));
  }
  Wake();
}

void HttpGate::Release(std::unique_ptr<Connection> c) {
  {
    std::lock_guard lock(addresses_mutex_);
    auto it = per_address_.find(c->RemoteAddress());
    if (it != per_address_.end() && --it->second == 0) per_address_.erase(it);
  }
  // Uncounted before it closes: a client that saw the close may connect again at once.
  --open_;
  c.reset();
}

void HttpGate::Take(std::unique_ptr<Connection> c) {
  const int fd = c->Fd();
  Waiting& w = waiting_[fd];
  w.events = c->watched ? static_cast<uint32_t>(EPOLLIN) : 0u;
  c->watched = false;
  w.c = std::move(c);
  Watch(fd, EPOLLIN);
  Progress(fd);
}

void HttpGate::Watch(int fd, uint32_t events) {
  Waiting& w = waiting_[fd];
  if (w.events == events) return;
  epoll_event ev{};
  ev.events = events;
  ev.data.fd = fd;
  epoll_ctl(epoll_, w.events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &ev);
  w.events = events;
}

void HttpGate::Drop(int fd) {
  auto it = waiting_.find(fd);
  if (it == waiting_.end()) return;
  if (it->second.events) epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  auto c = std::move(it->second.c);
  waiting_.erase(it);
  Release(std::move(c));
}

void HttpGate::Refuse(int fd, const std::string& response) {
  auto it = waiting_.find(fd);
  if (it != waiting_.end()) it->second.c->WriteNow(response);
  Drop(fd);
}

void HttpGate::Progress(int fd) {
  auto it = waiting_.find(fd);
  if (it == waiting_.end()) return;
  Connection& c = *it->second.c;
  if (!c.handshaken) {
    switch (c.Handshake()) {
      case Io::Done:
        break;
      case Io::WantRead:
        return Watch(fd, EPOLLIN);
      case Io::WantWrite:
        return Watch(fd, EPOLLOUT);
      case Io::Closed:
        return Drop(fd);
    }
  }
  if (c.phase == Connection::Phase::Body) {
    GatherBody(fd, c);
    return;
  }
  for (;;) {
    const std::string_view pending(c.Buffer().data() + c.Consumed(), c.Pending());
    const HeadScan scan = ScanHead(pending, c.scan_from, limits_.max_head_bytes);
    if (scan.kind == HeadScan::TooLarge) {
      static const std::string r = CannedReply(431, "Request Header Fields Too Large",
                                               "BadParameterException", "request head too large", 0);
      return Refuse(fd, r);
    }
    if (scan.kind == HeadScan::Complete) {
      c.framing = ReadFraming(pending.substr(0, scan.length), limits_.max_body_bytes);
      if (c.framing.kind == BodyFraming::Refused) {
        return Refuse(fd, CannedReply(c.framing.status, c.framing.reason, "BadParameterException",
                                      c.framing.message, 0));
      }
      c.scan_from = 0;
      c.head_bytes = scan.length;
      c.chunks = ChunkScan();
      c.continue_sent = false;
      c.phase = Connection::Phase::Body;
      c.body_started = Clock::now();
      c.deadline = c.body_started + limits_.body_timeout;
      GatherBody(fd, c);
      return;
    }
    c.scan_from = scan.resume_at;
    const size_t room = limits_.max_head_bytes + 1 - c.Pending();
    c.Compact();
    switch (c.Fill(room)) {
      case Io::Done:
        if (c.phase == Connection::Phase::Idle) {
          c.phase = Connection::Phase::Head;
          c.deadline = Clock::now() + limits_.head_timeout;
        }
        continue;
      case Io::WantRead:
        return Watch(fd, EPOLLIN);
      case Io::WantWrite:
        return Watch(fd, EPOLLOUT);
      case Io::Closed:
        return Drop(fd);
    }
  }
}

bool HttpGate::GatherBody(int fd, Connection& c) {
  static const std::string too_large =
      CannedReply(413, "Payload Too Large", "BadParameterException", "request body too large", 0);
  static const std::string bad = CannedReply(400, "Bad Request", "BadParameterException",
                                             "request body framing not understood", 0);
  for (;;) {
    // The request's bytes start at Consumed(): the head, then what came of the body.
    const std::string_view body(c.Buffer().data() + c.Consumed() + c.head_bytes,
                                c.Pending() - c.head_bytes);
    size_t body_bytes = 0;
    bool complete = false;
    if (c.framing.kind == BodyFraming::Length) {
      body_bytes = static_cast<size_t>(c.framing.length);
      complete = body.size() >= body_bytes;
    } else {
      switch (c.chunks.Scan(body, limits_.max_body_bytes, &body_bytes)) {
        case ChunkScan::Result::Complete:
          complete = true;
          break;
        case ChunkScan::Result::Incomplete:
          if (body.size() > limits_.max_body_wire_bytes) {
            Refuse(fd, too_large);
            return true;
          }
          break;
        case ChunkScan::Result::TooLarge:
          Refuse(fd, too_large);
          return true;
        case ChunkScan::Result::Bad:
          Refuse(fd, bad);
          return true;
      }
    }
    if (complete) {
      auto it = waiting_.find(fd);
      if (it->second.events) epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
      auto owned = std::move(it->second.c);
      waiting_.erase(it);
      const size_t head = owned->head_bytes;
      owned->phase = Connection::Phase::Idle;
      gathered_.emplace_back(std::move(owned), head);
      return true;
    }
    if (c.framing.expect_continue && !c.continue_sent) {
      c.continue_sent = true;
      c.WriteNow("HTTP/1.1 100 Continue\r\n\r\n");
    }
    // Read no more than the body still owes (a chunked body: a buffer's worth at a time).
    size_t want = 16 * 1024;
    if (c.framing.kind == BodyFraming::Length) want = body_bytes - body.size();
    switch (c.Fill(want)) {
      case Io::Done:
        continue;
      case Io::WantRead:
        Watch(fd, EPOLLIN);
        return false;
      case Io::WantWrite:
        Watch(fd, EPOLLOUT);
        return false;
      case Io::Closed:
        Drop(fd);
        return true;
    }
  }
}

void HttpGate::Sweep(Clock::time_point now) {
  static const std::string head_timeout =
      CannedReply(408, "Request Timeout", "RequestTimeout", "request head too slow", 0);
  static const std::string body_timeout =
      CannedReply(408, "Request Timeout", "RequestTimeout", "request body too slow", 0);
  std::vector<std::pair<int, Connection::Phase>> expired;
  for (const auto& [fd, w] : waiting_) {
    const Connection& c = *w.c;
    bool late = c.deadline <= now;
    if (!late && c.phase == Connection::Phase::Body) {
      // A body that trickles holds its buffer only as long as it keeps a useful rate.
      const auto grace = std::chrono::seconds(1);
      const auto spent = now - c.body_started;
      if (spent > grace) {
        const double seconds = std::chrono::duration<double>(spent - grace).count();
        const double arrived = static_cast<double>(c.Pending() - c.head_bytes);
        late = arrived < seconds * static_cast<double>(limits_.min_body_bytes_per_second);
      }
    }
    if (late) expired.emplace_back(fd, c.phase);
  }
  for (const auto& [fd, phase] : expired) {
    if (phase == Connection::Phase::Head) Refuse(fd, head_timeout);
    else if (phase == Connection::Phase::Body) Refuse(fd, body_timeout);
    else Drop(fd);
  }
}

void HttpGate::ThreadLoop() {
  std::unique_lock lock(ready_mutex_);
  for (;;) {
    if (stopping_) return;
    // At most `workers` requests are served at once; one left queued waits for a place.
    if (!ready_.empty() && serving_ < limits_.workers) {
      Ready r = std::move(ready_.front());
      ready_.pop_front();
      ++serving_;
      lock.unlock();
      ServeHere(std::move(r.first), r.second);
      lock.lock();
      --serving_;
      continue;
    }
    if (!waiting_turn_taken_) {
      waiting_turn_taken_ = true;
      lock.unlock();
      Ready mine = Gather();
      const bool served = mine.first != nullptr;
      if (served) ServeHere(std::move(mine.first), mine.second);
      lock.lock();
      if (served) --serving_;
      continue;
    }
    ++idle_;
    ready_cv_.wait(lock);
    --idle_;
  }
}

HttpGate::Ready HttpGate::Gather() {
  std::vector<epoll_event> events(256);
  constexpr auto kSweepEvery = std::chrono::milliseconds(100);
  while (!stopping_) {
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next_sweep_ - Clock::now());
    const int timeout = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, kSweepEvery.count()));
    const int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
    // Connections back from a worker first: their events may be among these.
    std::vector<std::unique_ptr<Connection>> taken;
    {
      std::lock_guard lock(incoming_mutex_);
      taken.swap(incoming_);
    }
    for (auto& c : taken) Take(std::move(c));
    for (int i = 0; i < n; ++i) {
      const int fd = events[static_cast<size_t>(i)].data.fd;
      if (fd == wake_) {
        uint64_t count;
        (void)!read(wake_, &count, sizeof count);
        continue;
      }
      Progress(fd);
      // A complete request is served before the other connections are read: they stay ready
      // (level-triggered) for whoever waits next.
      if (!gathered_.empty()) break;
    }
    const auto now = Clock::now();
    if (now >= next_sweep_) {
      next_sweep_ = now + kSweepEvery;
      Sweep(now);
    }
    if (gathered_.empty()) continue;

    // The requests gathered in this round: one served here while a worker's place is free,
    // the others queued for idle threads. The waiting goes to an idle thread left over, or to
    // the first thread back from its request: with one thread more than workers, one is always
    // on its way when every worker's place is taken.
    std::vector<Ready> refused;
    Ready mine;
    int woken = 0;
    {
      std::lock_guard lock(ready_mutex_);
      const bool hand_over =
          serving_ + static_cast<int>(ready_.size()) < limits_.workers;
      size_t first = 0;
      if (hand_over) {
        mine = std::move(gathered_.front());
        first = 1;
        ++serving_;
      }
      for (size_t i = first; i < gathered_.size(); ++i) {
        if (ready_.size() >= limits_.max_queued_requests) {
          refused.push_back(std::move(gathered_[i]));
        } else {
          ready_.push_back(std::move(gathered_[i]));
          ++woken;
        }
      }
      gathered_.clear();
      if (hand_over) {
        waiting_turn_taken_ = false;
        if (idle_ > woken) ++woken;
      }
    }
    for (int i = 0; i < woken; ++i) ready_cv_.notify_one();
    for (auto& r : refused) {
      r.first->WriteNow(Busy());
      Release(std::move(r.first));
    }
    if (mine.first) return mine;
  }
  return {};
}

void HttpGate::ServeHere(std::unique_ptr<Connection> c, size_t head) {
  bool keep = false;
  try {
    keep = serve_(*c, head);
  } catch (const std::exception& e) {
    slog::Error(std::string("[backend] connection fault: ") + e.what());
  }
  if (!keep || stopping_) return Release(std::move(c));
  ++c->requests_served;
  c->Compact();
  c->scan_from = 0;
  // A pipelined request may be arriving already.
  const bool pipelined = c->Pending() > 0;
  c->phase = pipelined ? Connection::Phase::Head : Connection::Phase::Idle;
  c->deadline = Clock::now() + (pipelined ? limits_.head_timeout : limits_.keep_alive);
  // An idle connection goes straight into the epoll set, so whoever is waiting there needs no
  // wake-up: its next request wakes it. One whose next request is read already must be looked
  // at now. (Put into the set before it is handed back, so the waiting thread never takes it
  // before it is there; an event that comes first is seen again, the set being level-triggered.)
  if (!pipelined) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = c->Fd();
    c->watched = epoll_ctl(epoll_, EPOLL_CTL_ADD, c->Fd(), &ev) == 0;
  }
  const bool wake = pipelined || !c->watched;
  {
    std::lock_guard lock(incoming_mutex_);
    incoming_.push_back(std::move(c));
  }
  if (wake) Wake();
}

}  // namespace backend_server
