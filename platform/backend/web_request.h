#pragma once
// One plain HTTP GET run on its own thread, for downloads that are not calls of the service
// (no signature, no session). The caller polls IsDone() from the main thread; nothing is
// called back, so a result is never delivered off the main thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace backend {

class WebRequest {
 public:
  // Starts the GET at once. `url` is "http://host[:port]/path"; any other form fails the
  // request with an error text.
  static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 30);
  ~WebRequest();  // aborts a request in flight and waits for its thread
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Ends a request in flight; it then finishes with an error.
  void Abort();

  // Valid once IsDone(). An error (no answer, a refused address, an abort or a status other
  // than 2xx) leaves Error() non-empty.
  bool HasError() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  int Status() const { return status_; }
  const std::string& Body() const { return body_; }

 private:
  WebRequest() = default;
  void Run(std::string url, double timeoutSeconds);

  std::mutex mutex_;
  httplib::Client* client_ = nullptr;
  bool aborted_ = false;
  std::atomic<bool> done_{false};
  int status_ = 0;
  std::string error_;
  std::string body_;
  std::thread thread_;
};

}  // namespace backend
