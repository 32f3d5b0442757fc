#pragma once
// The JSON form of the match packets. Writing: one compact object, the members in the order
// the packet's Members() walks them, enumerations as numbers, absent texts and lists as null.
// Reading: a packet starts from the receiver's own defaults (tick and side), each member of the
// text with a known name is assigned, unknown members are skipped and missing ones keep the
// defaults. A text that is not a JSON object, or a member of the wrong kind or out of its
// field's range, gives no packet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/rules/packets/relay_packets.h"

namespace NetworkRelayUtil {

// The encoder and decoder walk packets through these visitors.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  void operator()(const char* name, int32_t& v);
  void operator()(const char* name, int64_t& v);
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    int32_t n = static_cast<int32_t>(v);
    (*this)(name, n);
  }
  void operator()(const char* name, NullableText& v);
  void operator()(const char* name, PacketList<int64_t>& v);
  void operator()(const char* name, PacketList<int32_t>& v);
  void operator()(const char* name, std::optional<CharacterData>& v);
  std::string Text() const;

  struct Impl;

 private:
  Impl* impl_;
};

class Reader {
 public:
  // False (Ok() false) when `text` is not one JSON object.
  explicit Reader(std::string_view text);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  void operator()(const char* name, int32_t& v);
  void operator()(const char* name, int64_t& v);
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    int32_t n = static_cast<int32_t>(v);
    (*this)(name, n);
    v = static_cast<E>(n);  // any number: the receiver checks the range
  }
  void operator()(const char* name, NullableText& v);
  void operator()(const char* name, PacketList<int64_t>& v);
  void operator()(const char* name, PacketList<int32_t>& v);
  void operator()(const char* name, std::optional<CharacterData>& v);
  bool Ok() const { return ok_; }
  // The first member that did not fit ("" when none).
  const std::string& Error() const { return error_; }

  struct Impl;

 private:
  void Fail(const char* name, const char* why);
  Impl* impl_;
  bool ok_ = true;
  std::string error_;
};

template <class T>
std::string ToJSon(const T& packet) {
  T copy = packet;
  Writer w;
  copy.Members(w);
  return w.Text();
}

// `defaults` holds the receiver's own tick and side; *error names what did not fit.
template <class T>
std::optional<T> GetPacket(std::string_view text, const RelayPacket& defaults, std::string* error = nullptr) {
  T packet;
  packet.tick = defaults.tick;
  packet.racesType = defaults.racesType;
  Reader r(text);
  if (r.Ok()) packet.Members(r);
  if (!r.Ok()) {
    if (error) *error = r.Error();
    return std::nullopt;
  }
  return packet;
}

}  // namespace NetworkRelayUtil
