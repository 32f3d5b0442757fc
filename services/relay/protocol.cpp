/*
 * Turns client and server messages into bytes and back. Encode writes a version byte, a type byte
 * and then the message's fields through Writer; the two Decode functions read the same layout
 * through Reader, and their result is empty unless the bytes form exactly one whole message. The
 * Put and Get overloads hold the field lists, so a pair must name the same fields in the same
 * order. Reader remembers its first failure, which lets a Get read straight through without checks
 * while DecodeVariant judges the outcome at the end.
 */
#include "services/relay/protocol.h"

#include <cstring>
#include <type_traits>

namespace relay_server {
namespace {

// Message type bytes are the variant index plus a base; client and server ranges differ so a
// message sent the wrong way never decodes. New messages are appended, never renumbered.
constexpr uint8_t kClientTypeBase = 1;
// Client messages have bytes 1 to 63 to themselves, so the client variant can hold 63 alternatives
// before the two ranges meet.
constexpr uint8_t kServerTypeBase = 64;

// These numbers go over the wire, so changing one breaks peers built with the old value. Zero is
// left out: a read past the end yields 0 and so matches no tag.
enum class Tag : uint8_t { Int32 = 1, Int64 = 2, Bool = 3, Text = 4 };

// Appends to a buffer owned by the caller, which must outlive the writer. It reports no errors:
// values over a limit are shortened, and an empty text is written even where the matching Get
// refuses one.
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(uint16_t v) { Le(v); }
  void U32(uint32_t v) { Le(v); }
  // Signed values travel as their two's complement bits: -2 becomes 0xFFFE, sent as FE FF, and
  // Reader casts it back.
  void I16(int16_t v) { Le(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Le(static_cast<uint64_t>(v)); }
  // Texts longer than the field allows are cut here; the decoder would refuse them anyway.
  void Text(const std::string& s, size_t max) {
    // The limit must fit in 16 bits, or the length written would wrap and no longer match the
    // bytes after it.
    const size_t n = s.size() < max ? s.size() : max;
    U16(static_cast<uint16_t>(n));
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void LongText(const std::string& s, size_t max) {
    const size_t n = s.size() < max ? s.size() : max;
    // The 32-bit length lets this limit go past 65535; call arguments use it.
    U32(static_cast<uint32_t>(n));
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Value(const PropertyValue& v) {
    // The tag goes first because the reader needs it to know what follows. The int32 value 5
    // becomes 01 05 00 00 00.
    if (auto* i = std::get_if<int32_t>(&v)) { U8(uint8_t(Tag::Int32)); I32(*i); }
    else if (auto* l = std::get_if<int64_t>(&v)) { U8(uint8_t(Tag::Int64)); I64(*l); }
    else if (auto* b = std::get_if<bool>(&v)) { U8(uint8_t(Tag::Bool)); Bool(*b); }
    else { U8(uint8_t(Tag::Text)); Text(std::get<std::string>(v), kMaxTextValueBytes); }
  }
  void Props(const Properties& props) {
    // The count is settled before the entries are written, so it has to match what the loop emits.
    // It takes one byte, so the limit must stay at or below 255.
    const size_t n = props.size() < kMaxPropertiesPerSet ? props.size() : kMaxPropertiesPerSet;
    U8(static_cast<uint8_t>(n));
    size_t i = 0;
    for (const auto& [key, value] : props) {
      // Stops after n entries when the set is over the limit; which ones are dropped depends on
      // the container's iteration order.
      if (i++ == n) break;
      Text(key, kMaxKeyBytes);
      Value(value);
    }
  }
  void Player(const PlayerInfo& p) {
    I32(p.actor_id);
    Text(p.nickname, kMaxNicknameBytes);
    Bool(p.inactive);
    Props(p.properties);
  }

 private:
  template <class T>
  void Le(T v) {
    // Lowest byte first, whatever the machine's own byte order: 0x1234 is written as 34 12.
    // Callers pass unsigned types, so the shift brings in no sign bits.
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  Bytes& out_;
};

// Reads from a view of the caller's bytes, which must outlive it; texts are copied out. After a
// failure the position stays put and further reads give zero, false or empty values, so callers
// may go on reading but must look at ok() before using anything.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool ok() const { return error_ == nullptr; }
  const char* error() const { return error_ ? error_ : ""; }
  bool AtEnd() const { return pos_ == in_.size(); }
  void Fail(const char* why) {
    // The first reason is kept, since later failures are often just its consequences: a tag read
    // past the end reports "truncated", not "unknown property tag". Only the pointer is stored, so
    // pass a string literal.
    if (!error_) error_ = why;
  }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return in_[pos_++];
  }
  bool Bool() {
    const uint8_t v = U8();
    // Just 0 and 1 are accepted, so a boolean has a single encoding.
    if (v > 1) Fail("boolean out of range");
    return v == 1;
  }
  uint16_t U16() { return Le<uint16_t>(); }
  uint32_t U32() { return Le<uint32_t>(); }
  int16_t I16() { return static_cast<int16_t>(Le<uint16_t>()); }
  int32_t I32() { return static_cast<int32_t>(Le<uint32_t>()); }
  int64_t I64() { return static_cast<int64_t>(Le<uint64_t>()); }
  std::string Text(size_t max, bool allow_empty = true) { return Chars(U16(), max, allow_empty); }
  std::string LongText(size_t max) { return Chars(U32(), max, true); }

  PropertyValue Value() {
    switch (static_cast<Tag>(U8())) {
      case Tag::Int32: return I32();
      case Tag::Int64: return I64();
      case Tag::Bool: return Bool();
      case Tag::Text: return Text(kMaxTextValueBytes);
    }
    // Reached when no case matched, which includes the 0 returned by a failed read. The value
    // returned next is a filler that the caller drops.
    Fail("unknown property tag");
    return int32_t{0};
  }
  Properties Props() {
    Properties props;
    const uint8_t n = U8();
    // A count over the limit fails here, and the loop then does not run at all.
    if (n > kMaxPropertiesPerSet) Fail("too many properties");
    for (uint8_t i = 0; i < n && ok(); ++i) {
      std::string key = Text(kMaxKeyBytes, false);
      PropertyValue value = Value();
      // Leaves before storing, so the filler from a failed read does not enter the set.
      if (!ok()) break;
      // A repeated key fails the whole message; neither value is silently preferred.
      if (!props.emplace(std::move(key), std::move(value)).second) Fail("duplicate property key");
    }
    return props;
  }
  PlayerInfo Player() {
    PlayerInfo p;
    p.actor_id = I32();
    p.nickname = Text(kMaxNicknameBytes);
    p.inactive = Bool();
    p.properties = Props();
    return p;
  }
  std::optional<std::string> OptionalLongText(size_t max) {
    // The flag keeps "no text" apart from an empty one: nothing is the single byte 00, while an
    // empty text is 01 00 00 00 00.
    if (!Bool()) return std::nullopt;
    return LongText(max);
  }

 private:
  bool Need(size_t n) {
    if (!ok()) return false;
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a huge
    // n.
    if (in_.size() - pos_ < n) {
      Fail("truncated");
      return false;
    }
    return true;
  }
  template <class T>
  T Le() {
    if (!Need(sizeof(T))) return 0;
    T v = 0;
    // The cast to T comes before the shift: an unwidened byte is an int, too narrow for the 56-bit
    // shift a 64-bit value needs.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(T(in_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    return v;
  }
  std::string Chars(size_t n, size_t max, bool allow_empty) {
    // The limit is checked before any bytes are touched, so a huge length prefix is refused
    // without allocating for it.
    if (n > max) {
      Fail("text too long");
      return {};
    }
    // Need() below then returns false because of this failure, so the empty string is returned
    // with the error set.
    if (n == 0 && !allow_empty) Fail("empty text");
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  const char* error_ = nullptr;
};

// ---- field lists, one per message, used by both directions ----

void Put(Writer& w, const c2s::Hello& m) {
  w.Text(m.app_id, kMaxAppIdBytes);
  w.Text(m.nickname, kMaxNicknameBytes);
}
// An empty application id still decodes and is left to the caller to judge; an empty nickname
// fails.
void Get(Reader& r, c2s::Hello& m) {
  m.app_id = r.Text(kMaxAppIdBytes);
  m.nickname = r.Text(kMaxNicknameBytes, false);
}
// Messages without fields are just the version and type bytes. The constraint makes the build fail
// if a message has fields but no Put and Get of its own.
template <class Empty>
  requires std::is_empty_v<Empty>
void Put(Writer&, const Empty&) {}
template <class Empty>
  requires std::is_empty_v<Empty>
void Get(Reader&, Empty&) {}

void Put(Writer& w, const c2s::CreateRoom& m) {
  w.Text(m.name, kMaxRoomNameBytes);
  w.U8(m.max_players);
  w.U32(m.player_ttl_ms);
  w.Bool(m.open);
  w.Bool(m.visible);
  w.Props(m.room_properties);
  w.Props(m.player_properties);
}
void Get(Reader& r, c2s::CreateRoom& m) {
  m.name = r.Text(kMaxRoomNameBytes, false);
  m.max_players = r.U8();
  m.player_ttl_ms = r.U32();
  m.open = r.Bool();
  m.visible = r.Bool();
  m.room_properties = r.Props();
  m.player_properties = r.Props();
}
void Put(Writer& w, const c2s::JoinRoom& m) {
  w.Text(m.name, kMaxRoomNameBytes);
  w.Props(m.player_properties);
}
void Get(Reader& r, c2s::JoinRoom& m) {
  m.name = r.Text(kMaxRoomNameBytes, false);
  m.player_properties = r.Props();
}
void Put(Writer& w, const c2s::LeaveRoom& m) { w.Bool(m.become_inactive); }
void Get(Reader& r, c2s::LeaveRoom& m) { m.become_inactive = r.Bool(); }
void Put(Writer& w, const c2s::SetProperty& m) {
  w.Text(m.key, kMaxKeyBytes);
  w.Value(m.value);
}
void Get(Reader& r, c2s::SetProperty& m) {
  m.key = r.Text(kMaxKeyBytes, false);
  m.value = r.Value();
}
void Put(Writer& w, const c2s::SetRoomFlags& m) {
  w.Bool(m.open);
  w.Bool(m.visible);
}
void Get(Reader& r, c2s::SetRoomFlags& m) {
  m.open = r.Bool();
  m.visible = r.Bool();
}
void Put(Writer& w, const c2s::Call& m) {
  w.Text(m.name, kMaxCallNameBytes);
  w.Bool(m.argument.has_value());
  if (m.argument) w.LongText(*m.argument, kMaxCallArgumentBytes);
}
void Get(Reader& r, c2s::Call& m) {
  m.name = r.Text(kMaxCallNameBytes, false);
  m.argument = r.OptionalLongText(kMaxCallArgumentBytes);
}
void Put(Writer& w, const c2s::LoadScene& m) { w.Text(m.name, kMaxSceneNameBytes); }
void Get(Reader& r, c2s::LoadScene& m) { m.name = r.Text(kMaxSceneNameBytes, false); }

void Put(Writer& w, const s2c::Welcome& m) { w.U32(m.timeout_ms); }
void Get(Reader& r, s2c::Welcome& m) { m.timeout_ms = r.U32(); }
void Put(Writer& w, const s2c::Disconnect& m) { w.U8(static_cast<uint8_t>(m.cause)); }
void Get(Reader& r, s2c::Disconnect& m) {
  const uint8_t v = r.U8();
  // The cast below still runs for a bad value, but the recorded failure makes DecodeVariant
  // discard the message.
  if (v > kMaxDisconnectCause) r.Fail("unknown disconnect cause");
  m.cause = static_cast<DisconnectCause>(v);
}
void Put(Writer& w, const s2c::RoomList& m) {
  // The list is cut to the limit the decoder enforces; a longer one would be refused whole.
  const size_t n = m.entries.size() < kMaxRoomListEntries ? m.entries.size() : kMaxRoomListEntries;
  w.Bool(m.full);
  w.U16(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const RoomListEntry& e = m.entries[i];
    w.Text(e.name, kMaxRoomNameBytes);
    w.U8(e.max_players);
    w.U8(e.player_count);
    w.Bool(e.open);
    w.Bool(e.removed);
    w.U32(e.order);
  }
}
void Get(Reader& r, s2c::RoomList& m) {
  m.full = r.Bool();
  const uint16_t n = r.U16();
  if (n > kMaxRoomListEntries) r.Fail("room list too long");
  // Stops at the first failed entry, so a short message with a large count does not keep adding
  // blank entries.
  for (uint16_t i = 0; i < n && r.ok(); ++i) {
    RoomListEntry e;
    e.name = r.Text(kMaxRoomNameBytes, false);
    e.max_players = r.U8();
    e.player_count = r.U8();
    e.open = r.Bool();
    e.removed = r.Bool();
    e.order = r.U32();
    m.entries.push_back(std::move(e));
  }
}
template <class Failure>
void PutFailure(Writer& w, const Failure& m) {
  w.I16(static_cast<int16_t>(m.code));
  w.Text(m.message, kMaxMessageTextBytes);
}
template <class Failure>
void GetFailure(Reader& r, Failure& m) {
  const int16_t code = r.I16();
  // Zero is refused too, so a failure message has to carry a real code.
  if (code < 1 || code > kMaxErrorCode) r.Fail("unknown error code");
  m.code = static_cast<ErrorCode>(code);
  m.message = r.Text(kMaxMessageTextBytes);
}
void Put(Writer& w, const s2c::CreateFailed& m) { PutFailure(w, m); }
void Get(Reader& r, s2c::CreateFailed& m) { GetFailure(r, m); }
void Put(Writer& w, const s2c::JoinFailed& m) { PutFailure(w, m); }
void Get(Reader& r, s2c::JoinFailed& m) { GetFailure(r, m); }
void Put(Writer& w, const s2c::JoinedRoom& m) {
  w.Bool(m.created);
  w.I32(m.local_actor_id);
  w.Text(m.name, kMaxRoomNameBytes);
  w.U8(m.max_players);
  w.U32(m.player_ttl_ms);
  w.Bool(m.open);
  w.Bool(m.visible);
  w.Props(m.room_properties);
  w.I32(m.master_actor_id);
  w.Text(m.scene, kMaxSceneNameBytes);
  // The count takes one byte, so kMaxPlayersPerRoom must not go above 255.
  const size_t n = m.players.size() < kMaxPlayersPerRoom ? m.players.size() : kMaxPlayersPerRoom;
  w.U8(static_cast<uint8_t>(n));
  for (size_t i = 0; i < n; ++i) w.Player(m.players[i]);
}
void Get(Reader& r, s2c::JoinedRoom& m) {
  m.created = r.Bool();
  m.local_actor_id = r.I32();
  m.name = r.Text(kMaxRoomNameBytes, false);
  m.max_players = r.U8();
  m.player_ttl_ms = r.U32();
  m.open = r.Bool();
  m.visible = r.Bool();
  m.room_properties = r.Props();
  m.master_actor_id = r.I32();
  // An empty scene name is accepted here, unlike in SceneChanged, where it fails.
  m.scene = r.Text(kMaxSceneNameBytes);
  const uint8_t n = r.U8();
  for (uint8_t i = 0; i < n && r.ok(); ++i) m.players.push_back(r.Player());
}
void Put(Writer& w, const s2c::PlayerEntered& m) { w.Player(m.player); }
void Get(Reader& r, s2c::PlayerEntered& m) { m.player = r.Player(); }
void Put(Writer& w, const s2c::PlayerLeft& m) {
  w.I32(m.actor_id);
  w.Bool(m.inactive);
}
void Get(Reader& r, s2c::PlayerLeft& m) {
  m.actor_id = r.I32();
  m.inactive = r.Bool();
}
void Put(Writer& w, const s2c::PropertyChanged& m) {
  w.I32(m.actor_id);
  w.Text(m.key, kMaxKeyBytes);
  w.Value(m.value);
}
void Get(Reader& r, s2c::PropertyChanged& m) {
  m.actor_id = r.I32();
  m.key = r.Text(kMaxKeyBytes, false);
  m.value = r.Value();
}
void Put(Writer& w, const s2c::MasterSwitched& m) { w.I32(m.actor_id); }
void Get(Reader& r, s2c::MasterSwitched& m) { m.actor_id = r.I32(); }
void Put(Writer& w, const s2c::RoomFlags& m) {
  w.Bool(m.open);
  w.Bool(m.visible);
}
void Get(Reader& r, s2c::RoomFlags& m) {
  m.open = r.Bool();
  m.visible = r.Bool();
}
void Put(Writer& w, const s2c::Call& m) {
  w.I32(m.sender_actor_id);
  w.Text(m.name, kMaxCallNameBytes);
  w.Bool(m.argument.has_value());
  if (m.argument) w.LongText(*m.argument, kMaxCallArgumentBytes);
}
void Get(Reader& r, s2c::Call& m) {
  m.sender_actor_id = r.I32();
  m.name = r.Text(kMaxCallNameBytes, false);
  m.argument = r.OptionalLongText(kMaxCallArgumentBytes);
}
void Put(Writer& w, const s2c::SceneChanged& m) { w.Text(m.name, kMaxSceneNameBytes); }
void Get(Reader& r, s2c::SceneChanged& m) { m.name = r.Text(kMaxSceneNameBytes, false); }

template <class Variant>
Bytes EncodeVariant(const Variant& message, uint8_t base) {
  Bytes out;
  Writer w(out);
  w.U8(kProtocolVersion);
  // The position in the variant decides the byte: the third alternative is 1 + 2 = 3 from a client
  // and 64 + 2 = 66 from the server. The sum must fit in one byte.
  w.U8(static_cast<uint8_t>(base + message.index()));
  std::visit([&](const auto& m) { Put(w, m); }, message);
  return out;
}

// Builds the alternative with the given index at run time.
template <class Variant, size_t I = 0>
std::optional<Variant> DecodeAlternative(size_t index, Reader& r) {
  // Compares the run-time index with I = 0, 1, 2 and so on until one matches. The test must be
  // constexpr, because naming an alternative past the last one would not compile.
  if constexpr (I < std::variant_size_v<Variant>) {
    if (index == I) {
      std::variant_alternative_t<I, Variant> m;
      Get(r, m);
      return Variant(std::move(m));
    }
    return DecodeAlternative<Variant, I + 1>(index, r);
  } else {
    r.Fail("unknown message type");
    return std::nullopt;
  }
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const uint8_t> bytes, uint8_t base,
                                     std::string* error) {
  Reader r(bytes);
  const uint8_t version = r.U8();
  const uint8_t type = r.U8();
  std::optional<Variant> out;
  if (r.ok() && version != kProtocolVersion) r.Fail("unsupported version");
  // Keeps the subtraction below from going negative, which would turn into a huge index. A
  // client's byte 3 given to the server decoder, with base 64, stops here.
  if (r.ok() && type < base) r.Fail("unknown message type");
  if (r.ok()) out = DecodeAlternative<Variant>(type - base, r);
  // Leftover bytes mean the two sides disagree on the fields, so adding a field to a message makes
  // older decoders refuse it.
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes");
  // A message that failed midway is sitting partly filled in out; this return is what keeps it
  // from the caller. *error is written only on failure.
  if (!r.ok()) {
    if (error) *error = r.error();
    return std::nullopt;
  }
  return out;
}

}  // namespace

const char* ToString(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "none";
    case DisconnectCause::ClientRequest: return "client request";
    case DisconnectCause::ServerTimeout: return "server time-out";
    case DisconnectCause::ClientTimeout: return "client time-out";
    case DisconnectCause::InvalidAppId: return "invalid application id";
    case DisconnectCause::ServerShutdown: return "server shut down";
    case DisconnectCause::RateLimited: return "rate limited";
    case DisconnectCause::ConnectFailed: return "connect failed";
    case DisconnectCause::IncompatibleVersion: return "incompatible version";
  }
  // Reached by a value that matches no enumerator, which a cast from a number can produce. A new
  // cause needs its own case above.
  return "unknown";
}

Bytes Encode(const ClientMessage& message) { return EncodeVariant(message, kClientTypeBase); }
Bytes Encode(const ServerMessage& message) { return EncodeVariant(message, kServerTypeBase); }

std::optional<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes,
                                                 std::string* error) {
  return DecodeVariant<ClientMessage>(bytes, kClientTypeBase, error);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes,
                                                 std::string* error) {
  return DecodeVariant<ServerMessage>(bytes, kServerTypeBase, error);
}

// Makes text fit for one log line: control bytes become '?', while bytes from 0x80 up pass
// unchanged. A cut text gains "...", so the result can be three bytes over max_bytes: "ab", a
// newline and "cd" with a limit of 3 gives "ab?...".
std::string LogSafe(std::string_view text, size_t max_bytes) {
  std::string out;
  const size_t n = text.size() < max_bytes ? text.size() : max_bytes;
  out.reserve(n + 3);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  }
  if (text.size() > n) out += "...";
  return out;
}

}  // namespace relay_server
