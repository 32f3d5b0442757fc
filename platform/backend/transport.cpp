#include "platform/backend/transport.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "platform/backend/request_signature.h"

namespace backend {
namespace {

void SetTimeouts(httplib::Client& c, double seconds) {
  const auto total = std::chrono::duration<double>(seconds > 0 ? seconds : 0.001);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(total);
  c.set_connection_timeout(us);
  c.set_read_timeout(us);
  c.set_write_timeout(us);
}

}  // namespace

Transport::Transport(ClientSettings settings) : settings_(std::move(settings)) {}

Transport::~Transport() { Abort(); }

void Transport::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  for (auto* c : in_flight_) c->stop();
}

Result Transport::Send(const std::string& path, const Json& body, const std::string& token,
                       double timeout_seconds) {
  httplib::Client client(settings_.host, settings_.port);
  SetTimeouts(client, timeout_seconds);
  client.set_keep_alive(false);
  client.set_tcp_nodelay(true);  // small request parts must not wait for delayed ACKs
  {
    std::lock_guard lock(mutex_);
    if (aborted_) return Result::LocalFailure("Aborted", "client is shutting down");
    in_flight_.push_back(&client);
  }
  const std::string text = body.dump();
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  httplib::Headers headers{
      {kHeaderAppId, settings_.app_id},
      {kHeaderTimestamp, std::to_string(now)},
      {kHeaderSignature, SignRequest(settings_.signature_key, settings_.app_id, now, path, text)},
  };
  if (!token.empty()) headers.emplace(kHeaderAuthorization, "Bearer " + token);
  const auto started = std::chrono::steady_clock::now();
  auto reply = client.Post(path.c_str(), headers, text, "application/json");
  {
    std::lock_guard lock(mutex_);
    in_flight_.erase(std::find(in_flight_.begin(), in_flight_.end(), &client));
  }
  if (!reply) {
    const auto err = reply.error();
    // A read error is also what a dropped connection gives; only the time taken tells them apart.
    const bool timeout = err == httplib::Error::ConnectionTimeout ||
                         std::chrono::steady_clock::now() - started >=
                             std::chrono::duration<double>(timeout_seconds * 0.9);
    return Result::LocalFailure(timeout ? "Timeout" : "NetworkError",
                                "no answer: " + httplib::to_string(err));
  }
  return Result::FromReply(reply->status, reply->body);
}

}  // namespace backend
