/*
 * Signs a request, posts it on a kept or new connection and turns the outcome into a Result.
 * SendText() runs the loop: Take() a client, register it in in_flight_, post, unregister it, then
 * Give() it back if the connection can be kept. It may go round again once for a stale connection
 * and once for a wrong clock. mutex_ guards idle_, in_flight_ and aborted_ and is not held during
 * the post, so calls can run side by side and Abort() can reach them.
 */
#include "platform/backend/transport.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backend/request_signature.h"

namespace backend {
namespace {

void SetTimeouts(httplib::Client& c, double seconds) {
  // When the deadline has already passed, 1 ms is used in place of a zero or negative limit.
  const auto total = std::chrono::duration<double>(seconds > 0 ? seconds : 0.001);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(total);
  c.set_connection_timeout(us);
  c.set_read_timeout(us);
  c.set_write_timeout(us);
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A header holding a whole number, else 0.
int64_t IntHeader(const httplib::Result& reply, const char* name) {
  const std::string v = reply->get_header_value(name);
  // Eighteen characters always fit in 64 bits, so strtoll cannot overflow. A Retry-After given as
  // a date, or text such as "12s", ends as 0.
  if (v.empty() || v.size() > 18) return 0;
  char* end = nullptr;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  return *end == '\0' ? n : 0;
}

}  // namespace

Transport::Transport(ClientSettings settings) : settings_(std::move(settings)) {}

Transport::~Transport() { Abort(); }

void Transport::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  // These raw pointers are valid while the lock is held, because SendText() removes its own under
  // the same lock before its client is given back or destroyed.
  for (auto* c : in_flight_) c->stop();
  idle_.clear();
}

std::unique_ptr<httplib::Client> Transport::Take(bool* reused) {
  const auto now = std::chrono::steady_clock::now();
  const auto max_idle = std::chrono::duration<double>(settings_.idle_seconds);
  {
    std::lock_guard lock(mutex_);
    while (!idle_.empty()) {
      // Takes the most recently used connection first. One that has been idle too long is
      // destroyed here, which closes it, and the search goes on.
      Idle last = std::move(idle_.back());
      idle_.pop_back();
      if (now - last.since < max_idle) {
        *reused = true;
        return std::move(last.client);
      }
    }
  }
  *reused = false;
  const std::string scheme = settings_.use_tls ? "https://" : "http://";
  auto c = std::make_unique<httplib::Client>(scheme + settings_.host + ":" +
                                             std::to_string(settings_.port));
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);  // small request parts must not wait for delayed ACKs
  if (settings_.use_tls) {
    c->enable_server_certificate_verification(true);
    if (!settings_.tls_ca_file.empty()) c->set_ca_cert_path(settings_.tls_ca_file.c_str());
  }
  ++opened_;
  return c;
}

void Transport::Give(std::unique_ptr<httplib::Client> client) {
  std::lock_guard lock(mutex_);
  // A client that is not kept is destroyed with the parameter, closing its connection.
  if (aborted_ || static_cast<int>(idle_.size()) >= settings_.max_idle_connections) return;
  idle_.push_back({std::move(client), std::chrono::steady_clock::now()});
}

Result Transport::Send(const std::string& path, const Json& body, const std::string& token,
                       double timeout_seconds) {
  // The body is made into text once, so the signed bytes and the sent bytes are the same.
  return SendText(path, body.dump(), token, timeout_seconds);
}

Result Transport::SendText(const std::string& path, const std::string& text,
                           const std::string& token, double timeout_seconds) {
  const std::string authorization = token.empty() ? "" : "Bearer " + token;
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::duration<double>(timeout_seconds);
  // Each call makes a new nonce and reads the clock afresh with the learnt offset. The method,
  // path and text signed here must match what Post() sends below, or the server computes a
  // different MAC.
  auto sign = [&] {
    const int64_t now = UnixNow() + clock_offset_.load();
    const std::string nonce = NewNonce();
    httplib::Headers headers{
        {kHeaderAppId, settings_.app_id},
        {kHeaderTimestamp, std::to_string(now)},
        {kHeaderNonce, nonce},
        {kHeaderSignature,
         SignRequest(settings_.signature_key,
                     {settings_.app_id, now, nonce, "POST", path, authorization, text})},
    };
    if (!authorization.empty()) headers.emplace(kHeaderAuthorization, authorization);
    return std::make_pair(headers, now);
  };
  auto [headers, signed_at] = sign();
  bool resynced = false;
  bool retried_stale = false;
  for (;;) {
    bool reused = false;
    auto client = Take(&reused);
    // Measured again on each round, so a retry gets what remains of the caller's time and not a
    // full new limit.
    const double left =
        std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    SetTimeouts(*client, left);
    {
      // Checking and registering under one lock leaves no gap: an Abort() is either seen here or
      // finds this client in in_flight_.
      std::lock_guard lock(mutex_);
      if (aborted_) return Result::LocalFailure("Aborted", "client is shutting down");
      in_flight_.push_back(client.get());
    }
    const auto sent = std::chrono::steady_clock::now();
    auto reply = client->Post(path.c_str(), headers, text, "application/json");
    {
      std::lock_guard lock(mutex_);
      // Has to happen before the client is given away or destroyed on any path below, otherwise
      // Abort() could call stop() through a dangling pointer.
      in_flight_.erase(std::find(in_flight_.begin(), in_flight_.end(), client.get()));
    }
    if (!reply) {
      const auto err = reply.error();
      // A kept connection the server closed meanwhile fails at once: send the same signed
      // bytes again on a new one. Should the first copy have arrived after all, the server
      // refuses the second as a replay, so nothing is done twice.
      const bool stale = reused && (err == httplib::Error::Read || err == httplib::Error::Write) &&
                         std::chrono::steady_clock::now() - sent < std::chrono::milliseconds(500);
      if (stale && !retried_stale) {
        // Allowed once per call, so a server that keeps dropping connections cannot hold the loop.
        // The failed client is not given back and closes at the end of this round.
        retried_stale = true;
        continue;
      }
      // A read error is also what a dropped connection gives; only the time taken tells them
      // apart.
      const bool timeout = err == httplib::Error::ConnectionTimeout ||
                           std::chrono::steady_clock::now() - started >=
                               std::chrono::duration<double>(timeout_seconds * 0.9);
      // With a 10 second limit, a read error after 9 seconds or more is reported as "Timeout", an
      // earlier one as "NetworkError".
      return Result::LocalFailure(timeout ? "Timeout" : "NetworkError",
                                  "no answer: " + httplib::to_string(err));
    }
    const int64_t server_time = IntHeader(reply, kHeaderServerTime);
    // If the server says 1000 and this clock says 940, the offset becomes 60 and later signatures
    // add it. Refusals teach it too, which the second signing below depends on.
    if (server_time > 0) clock_offset_ = server_time - UnixNow();
    const bool closing = reply->get_header_value("Connection") == "close";
    const int status = reply->status;
    Result result = Result::FromReply(status, reply->body, IntHeader(reply, "Retry-After"));
    // Done before the clock check, so a request signed again can use this same connection.
    if (!closing) Give(std::move(client));
    // Refused for its time stamp: this machine's clock is off. Sign again on the server's.
    if (status == 403 && !resynced && server_time > 0 &&
        std::llabs(server_time - signed_at) > 30) {
      // Reached when the stamp was more than 30 seconds off: 31 is signed again, 30 is not, and a
      // 403 within that range goes to the caller as a genuine refusal. The flag limits this to one
      // extra attempt.
      resynced = true;
      // Signs with a new nonce as well as the corrected time, so the server does not take the
      // second request for a replay.
      std::tie(headers, signed_at) = sign();
      continue;
    }
    return result;
  }
}

}  // namespace backend
