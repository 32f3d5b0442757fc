#pragma once
// One client connection of the HTTP front: a non-blocking socket, optionally under TLS, with
// the bytes read ahead of the request parser. The gate reads whole requests (head and body)
// through it without a worker; a worker then parses the request from those bytes and writes
// the reply through ConnectionStream.
#include <openssl/ssl.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <httplib.h>

#include "services/backend/request_body.h"

namespace backend_server {

using Clock = std::chrono::steady_clock;

enum class Io { Done, WantRead, WantWrite, Closed };

class Connection {
 public:
  // Takes the socket (made non-blocking); `tls` null serves plain HTTP.
  Connection(int fd, SSL_CTX* tls);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int Fd() const { return fd_; }
  const std::string& RemoteAddress() const { return remote_address_; }
  int RemotePort() const { return remote_port_; }

  // TLS handshake step (Done at once for plain HTTP).
  Io Handshake();
  // Appends what can be read now to the read-ahead buffer; Done when something was read.
  Io Fill(size_t max_bytes);
  // Writes what can be written now; *written says how much.
  Io WriteSome(const char* data, size_t size, size_t* written);
  // Best effort, never blocks: for refusals written by the gate.
  void WriteNow(const std::string& text);

  // The read-ahead bytes not yet consumed.
  std::string& Buffer() { return buffer_; }
  size_t& Consumed() { return consumed_; }
  size_t Pending() const { return buffer_.size() - consumed_; }
  void Compact();

  // What the gate waits for: a next request (idle), the rest of a head, or of a body.
  enum class Phase { Idle, Head, Body };
  Phase phase = Phase::Idle;
  // Where the gate looked for the end of the head already.
  size_t scan_from = 0;
  // Body: the head's length, the body's framing, a chunked body's scan, when it began.
  size_t head_bytes = 0;
  BodyFraming framing;
  ChunkScan chunks;
  bool continue_sent = false;
  Clock::time_point body_started{};
  // When the connection must have sent what it owes (the head or body, or a first byte when
  // idle).
  Clock::time_point deadline{};
  bool handshaken = false;
  int requests_served = 0;
  // Already in the gate's epoll set: put there by the thread that served its last request.
  bool watched = false;

 private:
  int fd_;
  SSL* ssl_ = nullptr;
  std::string buffer_;
  size_t consumed_ = 0;
  std::string remote_address_;
  int remote_port_ = 0;
};

// The stream a worker hands to the request parser: the gathered bytes first, then the socket,
// never past `read_deadline`, and never more than `max_bytes` after the head whatever the
// body's transfer encoding says.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(Connection& c, Clock::time_point read_deadline,
                   std::chrono::milliseconds write_timeout, size_t head_bytes, size_t max_bytes);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override;

  // True when a read was refused because the request went past its byte limit.
  bool OverLimit() const { return over_limit_; }
  // Writes what the parser wrote so far; false when the connection failed or timed out.
  bool Flush();

 private:
  bool Wait(short events, Clock::time_point until) const;

  Connection& c_;
  Clock::time_point read_deadline_;
  std::chrono::milliseconds write_timeout_;
  static constexpr size_t kWriteBatch = 64 * 1024;
  size_t allowed_;  // bytes the parser may still read
  bool over_limit_ = false;
  std::string out_;  // written by the parser, not yet sent
};

}  // namespace backend_server
