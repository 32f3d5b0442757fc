/*
 * Moves bytes between a non-blocking client socket, plain or TLS, and the code that parses
 * requests. Connection makes single attempts and reports through Io what it would have to wait
 * for, so an event loop can drive it. ConnectionStream turns those attempts into blocking calls
 * with deadlines: it polls for whatever Io asked for and tries again. Both work on the same
 * read-ahead buffer, so bytes gathered earlier are handed to the parser before the socket is read
 * again.
 */
#include "services/backend/http_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace backend_server {
namespace {

constexpr size_t kReadChunk = 16 * 1024;

// Only the two WANT results can be retried; everything else, an orderly close by the peer
// included, becomes Closed. The OpenSSL error queue belongs to the thread, so entries left in it
// could distort the next SSL_get_error for another connection.
Io FromSsl(SSL* ssl, int rc) {
  switch (SSL_get_error(ssl, rc)) {
    case SSL_ERROR_WANT_READ:
      return Io::WantRead;
    case SSL_ERROR_WANT_WRITE:
      return Io::WantWrite;
    default:
      ERR_clear_error();
      return Io::Closed;
  }
}

}  // namespace

Connection::Connection(int fd, SSL_CTX* tls) : fd_(fd) {
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  // If the peer can't be determined, the address stays empty and the port 0.
  if (getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
      const auto* a = reinterpret_cast<sockaddr_in*>(&addr);
      inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
      remote_port_ = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
      const auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
      inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
      remote_port_ = ntohs(a->sin6_port);
    }
    remote_address_ = text;
  }
  if (tls) {
    ssl_ = SSL_new(tls);
    if (ssl_) {
      SSL_set_fd(ssl_, fd_);
      SSL_set_accept_state(ssl_);
    }
  }
  // Under TLS this stays false even if SSL_new failed; Handshake() then finds no ssl_ and answers
  // Closed.
  handshaken = tls == nullptr;
}

// The descriptor is closed last because SSL_shutdown still writes to it.
Connection::~Connection() {
  if (ssl_) {
    if (handshaken) SSL_shutdown(ssl_);  // one non-blocking attempt at a clean close
    SSL_free(ssl_);
  }
  shutdown(fd_, SHUT_RDWR);
  close(fd_);
}

Io Connection::Handshake() {
  if (handshaken) return Io::Done;
  if (!ssl_) return Io::Closed;
  const int rc = SSL_do_handshake(ssl_);
  if (rc == 1) {
    handshaken = true;
    return Io::Done;
  }
  return FromSsl(ssl_, rc);
}

// Makes one read of at most kReadChunk bytes. A limit of 0 returns Done without reading, so Done
// alone doesn't prove that the buffer grew.
Io Connection::Fill(size_t max_bytes) {
  if (max_bytes == 0) return Io::Done;
  const size_t want = std::min(kReadChunk, max_bytes);
  const size_t old = buffer_.size();
  buffer_.resize(old + want);
  ssize_t n;
  Io result = Io::Done;
  if (ssl_) {
    n = SSL_read(ssl_, buffer_.data() + old, static_cast<int>(want));
    if (n <= 0) result = FromSsl(ssl_, static_cast<int>(n));
  } else {
    do {
      n = recv(fd_, buffer_.data() + old, want, 0);
    } while (n < 0 && errno == EINTR);
    if (n == 0) result = Io::Closed;
    else if (n < 0) result = (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WantRead : Io::Closed;
  }
  // Cuts off the unused part of the enlarged buffer, also after a failure. With 100 bytes held and
  // 300 received, it went to 16484 and ends at 400.
  buffer_.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
  return result;
}

Io Connection::WriteSome(const char* data, size_t size, size_t* written) {
  *written = 0;
  if (size == 0) return Io::Done;
  if (ssl_) {
    // SSL_write takes an int length, so larger sizes are capped; the caller sends the rest
    // according to *written.
    const int n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
    if (n <= 0) return FromSsl(ssl_, n);
    *written = static_cast<size_t>(n);
    return Io::Done;
  }
  ssize_t n;
  do {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that could end the
    // process.
    n = send(fd_, data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WantWrite : Io::Closed;
  *written = static_cast<size_t>(n);
  return Io::Done;
}

void Connection::WriteNow(const std::string& text) {
  if (!handshaken) return;
  size_t done = 0;
  while (done < text.size()) {
    size_t n = 0;
    if (WriteSome(text.data() + done, text.size() - done, &n) != Io::Done) return;
    done += n;
  }
}

// Drops the consumed bytes and shifts scan_from with them: with 300 consumed, 320 becomes 20 and
// 250 becomes 0. Pending() is unchanged, but views into the buffer no longer hold.
void Connection::Compact() {
  buffer_.erase(0, consumed_);
  scan_from = scan_from > consumed_ ? scan_from - consumed_ : 0;
  consumed_ = 0;
}

ConnectionStream::ConnectionStream(Connection& c, Clock::time_point read_deadline,
                                   std::chrono::milliseconds write_timeout, size_t head_bytes,
                                   size_t max_bytes)
    : c_(c), read_deadline_(read_deadline), write_timeout_(write_timeout),
      allowed_(head_bytes + max_bytes) {}

// Polls in slices of at most a second and recomputes the time left after each, so a signal doesn't
// extend the deadline. Less than a whole millisecond left counts as expired. A hangup or error
// counts as ready, so the next read or write meets the failure itself.
bool ConnectionStream::Wait(short events, Clock::time_point until) const {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{c_.Fd(), events, 0};
    const int rc = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (rc > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (rc < 0 && errno != EINTR) return false;
  }
}

bool ConnectionStream::is_readable() const {
  return c_.Pending() > 0 || Wait(POLLIN, read_deadline_);
}

bool ConnectionStream::is_writable() const {
  // Writes are gathered first (Flush waits for the socket); only a closed peer says no.
  return c_.Fd() >= 0;
}

// Returns the bytes copied, 0 when the peer closed, or -1 on a timeout, a failed flush or a spent
// byte limit. Head and body draw on the same allowance.
ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (allowed_ == 0) {
    over_limit_ = true;
    return -1;
  }
  size = std::min(size, allowed_);
  // Anything written before a read that waits (an interim "100 Continue") goes out first.
  if (c_.Pending() == 0 && !out_.empty() && !Flush()) return -1;
  while (c_.Pending() == 0) {
    c_.Compact();
    // Tried before any waiting, because TLS may already hold decrypted bytes that poll can't see
    // on the socket.
    switch (c_.Fill(allowed_)) {
      case Io::Done:
        continue;
      case Io::Closed:
        return 0;
      case Io::WantRead:
        if (!Wait(POLLIN, read_deadline_)) return -1;
        continue;
      case Io::WantWrite:
        // A TLS read may have to send first; that wait still counts against the read deadline.
        if (!Wait(POLLOUT, read_deadline_)) return -1;
        continue;
    }
  }
  const size_t n = std::min(size, c_.Pending());
  std::memcpy(ptr, c_.Buffer().data() + c_.Consumed(), n);
  c_.Consumed() += n;
  allowed_ -= n;
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  // A reply's head and body leave in one write (one segment for a small reply, one wake-up
  // of the client); a large reply is written as it comes.
  out_.append(ptr, size);
  if (out_.size() >= kWriteBatch && !Flush()) return -1;
  // The full size is reported although the bytes may still be in out_; a connection failure can
  // show up only at a later Flush().
  return static_cast<ssize_t>(size);
}

bool ConnectionStream::Flush() {
  // One deadline covers the whole flush, so a client that accepts a few bytes at a time can't
  // renew it. On failure the unsent output is discarded and not tried again.
  const auto until = Clock::now() + write_timeout_;
  size_t done = 0;
  while (done < out_.size()) {
    size_t n = 0;
    switch (c_.WriteSome(out_.data() + done, out_.size() - done, &n)) {
      case Io::Done:
        done += n;
        break;
      case Io::Closed:
        out_.clear();
        return false;
      case Io::WantWrite:
        if (!Wait(POLLOUT, until)) {
          out_.clear();
          return false;
        }
        break;
      case Io::WantRead:
        if (!Wait(POLLIN, until)) {
          out_.clear();
          return false;
        }
        break;
    }
  }
  out_.clear();
  return true;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = c_.RemoteAddress();
  port = c_.RemotePort();
}

// The local address isn't looked up; callers get an empty string and port 0.
void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip.clear();
  port = 0;
}

int ConnectionStream::socket() const { return c_.Fd(); }

}  // namespace backend_server
