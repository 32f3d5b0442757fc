/*
 * Runs one GET on a thread of its own and leaves the outcome in members for the caller to poll.
 * Run() fills status_, body_ and error_ without a lock and sets done_ last; readers must see
 * IsDone() true before touching them. mutex_ covers client_ and aborted_, through which Abort()
 * reaches the running exchange.
 */
#include "platform/backend/web_request.h"

#include <httplib.h>

#include <chrono>

namespace backend {
namespace {

// "http://host[:port]" and the path (at least "/"); false for any other form.
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
  constexpr std::string_view kScheme = "http://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return false;
  const size_t slash = url.find('/', kScheme.size());
  origin = url.substr(0, slash);
  path = slash == std::string::npos ? "/" : url.substr(slash);
  return origin.size() > kScheme.size();
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  // The thread gets a plain pointer, which the destructor keeps valid by joining. A shared_ptr
  // here could make the thread release the last reference and try to join itself.
  request->thread_ = std::thread([r = request.get(), url, timeoutSeconds] { r->Run(url, timeoutSeconds); });
  return request;
}

WebRequest::~WebRequest() {
  // Comes before the join, which could otherwise wait for the whole time-out.
  Abort();
  if (thread_.joinable()) thread_.join();
}

void WebRequest::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  if (client_) client_->stop();
}

void WebRequest::Run(std::string url, double timeoutSeconds) {
  std::string origin, path;
  if (!SplitUrl(url, origin, path)) {
    error_ = "unsupported address: " + url;
    // The release pairs with the acquire in IsDone(), so whoever sees true also sees the error
    // text.
    done_.store(true, std::memory_order_release);
    return;
  }
  httplib::Client client(origin);
  const auto limit = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0.001));
  client.set_connection_timeout(limit);
  client.set_read_timeout(limit);
  client.set_keep_alive(false);
  {
    std::lock_guard lock(mutex_);
    // Catches an Abort() made before there was a client to stop.
    if (aborted_) {
      error_ = "aborted";
      done_.store(true, std::memory_order_release);
      return;
    }
    client_ = &client;
  }
  auto reply = client.Get(path);
  bool aborted = false;
  {
    std::lock_guard lock(mutex_);
    // `client` is local to this function, so the pointer must be cleared under the lock before it
    // goes out of scope.
    client_ = nullptr;
    aborted = aborted_;
  }
  // An abort wins even when a full reply came in.
  if (aborted) {
    error_ = "aborted";
  } else if (!reply) {
    error_ = "no answer: " + httplib::to_string(reply.error());
  } else {
    status_ = reply->status;
    body_ = reply->body;
    // Status and body stay readable for such a reply, for example a 404 with its page.
    if (status_ < 200 || status_ > 299) error_ = "status " + std::to_string(status_);
  }
  done_.store(true, std::memory_order_release);
}

}  // namespace backend
