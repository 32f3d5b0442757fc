#include "services/backend/http_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/backend/request_signature.h"
#include "platform/log/log.h"
#include "services/backend/http_connection.h"
#include "services/backend/http_gate.h"
#include "services/backend/service.h"

namespace backend_server {
namespace {

// Set by the request handler when the connection cannot be trusted for another request.
thread_local bool t_close_after = false;

void Refuse(httplib::Response& res, int status, const char* code, const char* message) {
  res.status = status;
  res.set_header("Connection", "close");
  res.set_content(Json{{"errorCode", code}, {"message", message}}.dump(), "application/json");
  t_close_after = true;
}

// Chunk framing may add to the body's bytes; beyond this much it is not a client of ours.
size_t WireLimit(const Settings& s) { return static_cast<size_t>(s.max_body_bytes) * 2 + 4096; }

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// cpp-httplib's request parser and router over our connections: its accept loop hands each
// socket to the gate instead of keeping a thread on it.
class HttpServer::Parser : public httplib::Server {
 public:
  Parser() {
    new_task_queue = [] { return new InlineQueue(); };
  }
  bool ProcessRequest(httplib::Stream& s, bool close, bool& closed) {
    return process_request(s, close, closed, nullptr);
  }
  int ListenSocket() const { return svr_sock_; }

  HttpGate* gate = nullptr;

 private:
  // Runs the accept loop's job at once: the job only hands the socket over.
  struct InlineQueue : httplib::TaskQueue {
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
  };
  bool process_and_close_socket(socket_t sock) override {
    if (gate) gate->Admit(sock);
    else ::close(sock);
    return true;
  }
};

HttpServer::HttpServer(Service& service, const Settings& settings)
    : service_(service), settings_(settings), parser_(std::make_unique<Parser>()),
      port_(settings.port) {
  const Settings& s = settings_;
  if (!s.tls_certificate.empty()) {
    std::string error;
    tls_ = MakeServerTls(s.tls_certificate, s.tls_private_key, &error);
    if (!tls_) {
      slog::Error("[backend] TLS unavailable: " + error);
      usable_ = false;
    }
  }
  GateLimits limits;
  limits.workers = s.threads;
  limits.max_connections = static_cast<size_t>(s.max_connections);
  limits.max_connections_per_address = static_cast<size_t>(s.max_connections_per_address);
  limits.max_queued_requests = static_cast<size_t>(s.max_queued_requests);
  limits.max_head_bytes = static_cast<size_t>(s.max_head_bytes);
  limits.max_body_bytes = static_cast<uint64_t>(s.max_body_bytes);
  limits.max_body_wire_bytes = WireLimit(s);
  limits.head_timeout = std::chrono::milliseconds(s.header_timeout_ms);
  limits.body_timeout = std::chrono::milliseconds(s.body_timeout_ms);
  limits.min_body_bytes_per_second = static_cast<uint64_t>(s.min_body_bytes_per_second);
  limits.keep_alive = std::chrono::milliseconds(s.keep_alive_ms);
  gate_ = std::make_unique<HttpGate>(limits, tls_.get(), [this](Connection& c, size_t head) {
    return ServeOne(c, head);
  });
  parser_->gate = gate_.get();

  parser_->set_keep_alive_timeout(std::max<time_t>(1, s.keep_alive_ms / 1000));
  parser_->set_keep_alive_max_count(static_cast<size_t>(s.keep_alive_requests));
  // The body limit is ours (the handler below): cpp-httplib's own would read and discard an
  // oversized body first.
  // SO_REUSEADDR only: a restart binds at once, but a second server on the same port fails
  // instead of silently sharing its connections (what SO_REUSEPORT would allow).
  parser_->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  const size_t max_body = static_cast<size_t>(s.max_body_bytes);
  auto handle = [this](const httplib::Request& req, httplib::Response& res,
                       const std::string& body) {
    Request r;
    r.method = req.method;
    r.path = req.path;
    r.body = body;
    r.remote_address = req.remote_addr;
    r.app_id = req.get_header_value(backend::kHeaderAppId);
    r.timestamp = req.get_header_value(backend::kHeaderTimestamp);
    r.nonce = req.get_header_value(backend::kHeaderNonce);
    r.signature = req.get_header_value(backend::kHeaderSignature);
    r.authorization = req.get_header_value(backend::kHeaderAuthorization);
    if (hook_) hook_(r);
    Reply reply = service_.Handle(r);
    res.status = reply.status;
    res.set_header(backend::kHeaderServerTime, std::to_string(UnixNow()));
    if (reply.retry_after_seconds > 0)
      res.set_header("Retry-After", std::to_string(reply.retry_after_seconds));
    if (!reply.stream) {
      res.set_content(reply.body.dump(-1, ' ', false, Json::error_handler_t::replace),
                      "application/json");
      return;
    }
    // Written as it is made, in pieces of a socket buffer's size.
    res.set_chunked_content_provider(
        "application/json", [stream = std::move(reply.stream)](size_t, httplib::DataSink& sink) {
          std::string pending;
          auto flush = [&] {
            const bool ok = pending.empty() || sink.write(pending.data(), pending.size());
            pending.clear();
            return ok;
          };
          const bool written = stream([&](std::string_view piece) {
            pending.append(piece);
            return pending.size() < 64 * 1024 || flush();
          });
          if (!written || !flush()) return false;
          sink.done();
          return true;
        });
  };
  parser_->Post(".*", [handle](const httplib::Request& req, httplib::Response& res) {
    handle(req, res, std::string());
  });
  parser_->Post(".*", [handle, max_body](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) {
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity")
      return Refuse(res, 415, "BadParameterException", "compressed bodies are not accepted");
    if (req.has_header("Content-Length")) {
      const std::string text = req.get_header_value("Content-Length");
      char* end = nullptr;
      const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || n > max_body)
        return Refuse(res, 413, "BadParameterException", "request body too large");
    }
    // The body is taken piece by piece and refused as soon as it passes the limit, so a body
    // without a length (chunked) is never buffered past it either.
    std::string body;
    bool too_large = false;
    const bool complete = reader([&](const char* data, size_t size) {
      if (body.size() + size > max_body) {
        too_large = true;
        return false;
      }
      body.append(data, size);
      return true;
    });
    if (too_large) return Refuse(res, 413, "BadParameterException", "request body too large");
    if (!complete) return Refuse(res, 400, "BadParameterException", "request body incomplete");
    handle(req, res, body);
  });
}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::ServeOne(Connection& c, size_t head_bytes) {
  // The gate gathered the whole request: the parser never waits for the client, so a slow
  // sender never holds a worker.
  ConnectionStream stream(c, Clock::now(), std::chrono::milliseconds(settings_.write_timeout_ms),
                          head_bytes, WireLimit(settings_));
  const bool last = c.requests_served + 1 >= settings_.keep_alive_requests;
  bool closed = false;
  t_close_after = false;
  const bool ok = parser_->ProcessRequest(stream, last, closed);
  const bool sent = stream.Flush();
  return ok && sent && !last && !closed && !t_close_after && !stream.OverLimit();
}

int HttpServer::Bind() {
  if (!usable_) return -1;
  if (!IsLoopbackAddress(settings_.bind) && !tls_ && !settings_.allow_plain_http) {
    slog::Error("[backend] refusing plain HTTP on " + settings_.bind +
                ": configure TLS or allow_plain_http");
    return -1;
  }
  if (port_ == 0) {
    port_ = parser_->bind_to_any_port(settings_.bind);
    if (port_ <= 0) return -1;
  } else if (!parser_->bind_to_port(settings_.bind, port_)) {
    return -1;
  }
  // cpp-httplib listens with a backlog of 5; a burst of clients must not overflow it.
  ::listen(parser_->ListenSocket(), settings_.listen_backlog);
  return port_;
}

bool HttpServer::Run() {
  if (!usable_) return false;
  run_started_ = true;
  if (stop_requested_) {  // stopped before it began
    run_done_ = true;
    return true;
  }
  gate_->Start();
  const bool served = parser_->listen_after_bind();
  run_done_ = true;
  gate_->Stop();
  return served;
}

void HttpServer::Stop() {
  // cpp-httplib's stop() does nothing until its loop runs: a stop that comes just before the
  // loop starts waits for it, or the loop would serve on.
  stop_requested_ = true;
  if (run_started_) {
    while (!parser_->is_running() && !run_done_)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (parser_) parser_->stop();
  if (gate_) gate_->Stop();
}

bool HttpServer::IsRunning() const { return parser_->is_running(); }

void HttpServer::Admit(int fd) { gate_->Admit(fd); }

size_t HttpServer::QueuedRequests() const { return gate_->QueuedRequests(); }

}  // namespace backend_server
