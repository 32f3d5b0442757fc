#include "services/backend/http_gate.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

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

void HttpGate::Admit(int fd) {
  if (stopping_) {
    close(fd);
    return;
  }
  auto c = std::make_unique<Connection>(fd, tls_);
  if (open_.load() >= limits_.max_connections) {
    // Plain HTTP hears why; a TLS client would need a handshake first, so it is just closed.
    if (!tls_) c->WriteNow(Busy());
    return;
  }
  ++open_;
  c->reading_head = true;
  c->deadline = Clock::now() + limits_.head_timeout;
  {
    std::lock_guard lock(incoming_mutex_);
    incoming_.push_back(std::move(c));
  }
  Wake();
}

void HttpGate::Release(std::unique_ptr<Connection> c) {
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
  for (;;) {
    const std::string_view pending(c.Buffer().data() + c.Consumed(), c.Pending());
    const HeadScan scan = ScanHead(pending, c.scan_from, limits_.max_head_bytes);
    if (scan.kind == HeadScan::TooLarge) {
      static const std::string r = CannedReply(431, "Request Header Fields Too Large",
                                               "BadParameterException", "request head too large", 0);
      return Refuse(fd, r);
    }
    if (scan.kind == HeadScan::Complete) {
      epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
      auto owned = std::move(it->second.c);
      waiting_.erase(it);
      owned->scan_from = 0;
      gathered_.emplace_back(std::move(owned), scan.length);
      return;
    }
    c.scan_from = scan.resume_at;
    const size_t room = limits_.max_head_bytes + 1 - c.Pending();
    c.Compact();
    switch (c.Fill(room)) {
      case Io::Done:
        if (!c.reading_head) {
          c.reading_head = true;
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

void HttpGate::ThreadLoop() {
  std::unique_lock lock(ready_mutex_);
  for (;;) {
    if (stopping_) return;
    if (!ready_.empty()) {
      Ready r = std::move(ready_.front());
      ready_.pop_front();
      lock.unlock();
      ServeHere(std::move(r.first), r.second);
      lock.lock();
      continue;
    }
    if (!waiting_turn_taken_) {
      waiting_turn_taken_ = true;
      lock.unlock();
      Ready mine = Gather();
      if (mine.first) ServeHere(std::move(mine.first), mine.second);
      lock.lock();
      continue;
    }
    ++idle_;
    ready_cv_.wait(lock);
    --idle_;
  }
}

HttpGate::Ready HttpGate::Gather() {
  std::vector<epoll_event> events(256);
  auto last_sweep = Clock::now();
  while (!stopping_) {
    const int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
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
    }
    const auto now = Clock::now();
    if (now - last_sweep >= std::chrono::milliseconds(100)) {
      last_sweep = now;
      std::vector<std::pair<int, bool>> expired;
      for (const auto& [fd, w] : waiting_) {
        if (w.c->deadline <= now) expired.emplace_back(fd, w.c->reading_head);
      }
      static const std::string timeout =
          CannedReply(408, "Request Timeout", "RequestTimeout", "request head too slow", 0);
      for (const auto& [fd, reading] : expired) {
        if (reading) Refuse(fd, timeout);
        else Drop(fd);
      }
    }
    if (gathered_.empty()) continue;

    // The heads gathered in this round: queued for idle threads, and one served here when an
    // idle thread is left to take the waiting over.
    std::vector<Ready> refused;
    Ready mine;
    int woken = 0;
    {
      std::lock_guard lock(ready_mutex_);
      const bool hand_over = idle_ > static_cast<int>(gathered_.size()) - 1;
      size_t first = 0;
      if (hand_over) {
        mine = std::move(gathered_.front());
        first = 1;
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
        ++woken;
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
  c->reading_head = c->Pending() > 0;  // a pipelined request is already arriving
  c->deadline = Clock::now() + (c->reading_head ? limits_.head_timeout : limits_.keep_alive);
  // An idle connection goes straight into the epoll set, so whoever is waiting there needs no
  // wake-up: its next request wakes it. One whose next request is read already must be looked
  // at now. (Put into the set before it is handed back, so the waiting thread never takes it
  // before it is there; an event that comes first is seen again, the set being level-triggered.)
  const bool pipelined = c->reading_head;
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
