/*
 * Turns relay messages into packets and back with one field list per message type. Encoding writes
 * the version and a type byte derived from the variant index, then runs the message's Fields with
 * a Writer; decoding checks both bytes, default-constructs the alternative the type selects and
 * runs the same Fields with a Reader. The order of calls in a field list is therefore the wire
 * layout. The Reader keeps its first error and later reads yield zeros or empty texts, so field
 * lists carry no checks and the outcome is judged once at the end.
 */
#include "platform/relay/protocol.h"

#include <concepts>
#include <type_traits>

namespace relay::wire {
namespace {

// Message type bytes are the variant index plus a base; client and server ranges differ so a
// message sent the wrong way never decodes. New messages are appended, never renumbered.
constexpr uint8_t kClientTypeBase = 1;
// Client types now run from 1 to 11 and server types from 64 to 80, so client messages can grow up
// to type 63 before the ranges meet.
constexpr uint8_t kServerTypeBase = 64;

// These values go on the wire in front of each property value, so changing one breaks peers that
// use the old number.
enum class Tag : uint8_t { Int32 = 1, Int64 = 2, Bool = 3, Text = 4 };

// Texts: a non-empty field refuses "" when read; Long texts carry a u32 length.
enum class TextKind { MayBeEmpty, NonEmpty };

// Writer and Reader offer the same calls, so each message's field list below (`Fields`) is
// written once and serves both directions. The writer cuts what exceeds a field's limit (the
// reader would refuse it); the reader checks every length, range and tag.
class Writer {
 public:
  static constexpr bool kWrites = true;
  explicit Writer(Bytes& out) : out_(out) {}

  void U8(uint8_t v) { out_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(uint16_t v) { Le(v); }
  void U32(uint32_t v) { Le(v); }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Le(static_cast<uint64_t>(v)); }
  template <class E>
  void Enum(const E& v, int /*min*/, int /*max*/, const char* /*what*/) {
    // The enum's own size picks the width: DisconnectCause takes one byte, ErrorCode two. Changing
    // an underlying type changes the format.
    if constexpr (sizeof(E) == 1) U8(static_cast<uint8_t>(v));
    else Le(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  void Text(const std::string& s, size_t max, TextKind = TextKind::MayBeEmpty) {
    // The length is taken after the cut, so prefix and bytes agree. Limits passed to Text must fit
    // a u16; the largest in use is 4096.
    const size_t n = Cut(s, max);
    U16(static_cast<uint16_t>(n));
    Append(s, n);
  }
  void LongText(const std::optional<std::string>& s, size_t max) {
    // The presence byte keeps a missing argument apart from an empty one: none is the byte 0,
    // while "" is 1 followed by a zero u32 length.
    Bool(s.has_value());
    if (!s) return;
    const size_t n = Cut(*s, max);
    U32(static_cast<uint32_t>(n));
    Append(*s, n);
  }
  void Value(const PropertyValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) { U8(uint8_t(Tag::Int32)); I32(*i); }
    else if (auto* l = std::get_if<int64_t>(&v)) { U8(uint8_t(Tag::Int64)); I64(*l); }
    else if (auto* b = std::get_if<bool>(&v)) { U8(uint8_t(Tag::Bool)); Bool(*b); }
    else { U8(uint8_t(Tag::Text)); Text(std::get<std::string>(v), kMaxTextValueBytes); }
  }
  void Props(const Properties& props) {
    // Properties is a sorted map, so a set that is too large keeps its first 64 keys in key order,
    // and equal sets encode to equal bytes.
    const size_t n = props.size() < kMaxPropertiesPerSet ? props.size() : kMaxPropertiesPerSet;
    U8(static_cast<uint8_t>(n));
    size_t i = 0;
    for (const auto& [key, value] : props) {
      if (i++ == n) break;
      Text(key, kMaxKeyBytes);
      Value(value);
    }
  }
  // A counted list; the count is a u8 or u16 depending on Count.
  template <class Count, class T, class Each>
  void List(const std::vector<T>& items, size_t max, Each each) {
    // max must fit Count, or the cast below would wrap and the count would no longer match the
    // items written; 4096 with u16 and 255 with u8 both do.
    const size_t n = items.size() < max ? items.size() : max;
    Le(static_cast<Count>(n));
    for (size_t i = 0; i < n; ++i) each(*this, items[i]);
  }

 private:
  static size_t Cut(const std::string& s, size_t max) { return s.size() < max ? s.size() : max; }
  void Append(const std::string& s, size_t n) {
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  template <class T>
  void Le(T v) {
    // Lowest byte first, whatever the machine's own byte order: a u16 of 0x1234 is sent as 34 12.
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  Bytes& out_;
};

class Reader {
 public:
  static constexpr bool kWrites = false;
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool ok() const { return error_ == nullptr; }
  const char* error() const { return error_ ? error_ : ""; }
  bool AtEnd() const { return pos_ == in_.size(); }
  void Fail(const char* why) {
    // Only the first reason is kept, since later failures are usually consequences of it.
    if (!error_) error_ = why;
  }

  void U8(uint8_t& v) { v = Le<uint8_t>(); }
  void Bool(bool& v) {
    const uint8_t b = Le<uint8_t>();
    // Refusing other values leaves each boolean exactly one valid encoding.
    if (b > 1) Fail("boolean out of range");
    v = b == 1;
  }
  void U16(uint16_t& v) { v = Le<uint16_t>(); }
  void U32(uint32_t& v) { v = Le<uint32_t>(); }
  void I32(int32_t& v) { v = static_cast<int32_t>(Le<uint32_t>()); }
  void I64(int64_t& v) { v = static_cast<int64_t>(Le<uint64_t>()); }
  template <class E>
  void Enum(E& v, int min, int max, const char* what) {
    // The int16_t cast restores the sign before widening: bytes FF FF become -1 and fail the range
    // check rather than reading as 65535.
    const int raw = sizeof(E) == 1 ? int(Le<uint8_t>()) : int(static_cast<int16_t>(Le<uint16_t>()));
    // v is still assigned after a failure, but DecodeVariant then discards the whole message, so
    // the value never reaches a caller.
    if (raw < min || raw > max) Fail(what);
    v = static_cast<E>(raw);
  }
  void Text(std::string& s, size_t max, TextKind kind = TextKind::MayBeEmpty) {
    s = Chars(Le<uint16_t>(), max, kind);
  }
  void LongText(std::optional<std::string>& s, size_t max) {
    bool present = false;
    Bool(present);
    if (!present) {
      s.reset();
      return;
    }
    s = Chars(Le<uint32_t>(), max, TextKind::MayBeEmpty);
  }
  void Value(PropertyValue& v) {
    const uint8_t tag = Le<uint8_t>();
    // Each known tag returns from the switch, so reaching Fail means the tag matched none. After
    // an earlier error the tag reads as 0 and also lands there, where Fail leaves the first reason
    // in place.
    switch (static_cast<Tag>(tag)) {
      case Tag::Int32: { int32_t i = 0; I32(i); v = i; return; }
      case Tag::Int64: { int64_t l = 0; I64(l); v = l; return; }
      case Tag::Bool: { bool b = false; Bool(b); v = b; return; }
      case Tag::Text: { std::string t; Text(t, kMaxTextValueBytes); v = std::move(t); return; }
    }
    Fail("unknown property tag");
  }
  void Props(Properties& props) {
    props.clear();
    const uint8_t n = Le<uint8_t>();
    if (n > kMaxPropertiesPerSet) Fail("too many properties");
    // Testing ok() on each round stops the loop at once after a bad count or a broken entry.
    for (uint8_t i = 0; i < n && ok(); ++i) {
      std::string key;
      PropertyValue value;
      Text(key, kMaxKeyBytes, TextKind::NonEmpty);
      Value(value);
      if (!ok()) break;
      // emplace does not overwrite, so a repeated key is detected here and refuses the message
      // instead of one value silently winning.
      if (!props.emplace(std::move(key), std::move(value)).second) Fail("duplicate property key");
    }
  }
  template <class Count, class T, class Each>
  void List(std::vector<T>& items, size_t max, Each each) {
    items.clear();
    const Count n = Le<Count>();
    if (n > max) Fail("list too long");
    // Items are added one at a time rather than reserved from the count, so a packet that claims
    // 4096 entries but ends early stops at the first entry it cannot fill.
    for (Count i = 0; i < n && ok(); ++i) each(*this, items.emplace_back());
  }

 private:
  template <class T>
  T Le() {
    if (!ok()) return 0;
    // pos_ never passes the end, so the subtraction cannot wrap. Comparing what is left with what
    // is needed also avoids an overflowing pos_ + n, as in Chars.
    if (in_.size() - pos_ < sizeof(T)) {
      Fail("truncated");
      return 0;
    }
    T v = 0;
    // The byte is widened to T before the shift; a 64-bit value needs shifts up to 56, too far for
    // a plain int.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(T(in_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    return v;
  }
  std::string Chars(size_t n, size_t max, TextKind kind) {
    if (!ok()) return {};
    // The field's limit is tested before the remaining input, so an oversized length is reported
    // as such even when the packet is also too short.
    if (n > max) {
      Fail("text too long");
      return {};
    }
    if (n == 0 && kind == TextKind::NonEmpty) Fail("empty text");
    if (in_.size() - pos_ < n) {
      Fail("truncated");
      return {};
    }
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  const char* error_ = nullptr;
};

// The message as the codec sees it: read-only when writing, filled in when reading.
template <class T, class IO>
using M = std::conditional_t<IO::kWrites, const T, T>;

constexpr TextKind kNonEmpty = TextKind::NonEmpty;

// ---- field lists, one per message ----

template <class IO>
void Player(IO& io, M<PlayerInfo, IO>& p) {
  io.I32(p.actor_id);
  io.Text(p.nickname, kMaxNicknameBytes);
  io.Bool(p.inactive);
  io.Props(p.properties);
}

// Messages without members, such as Ping or LeftRoom, consist of the two header bytes alone. The
// constraint matters: a new message that has members but no field list fails to compile instead of
// being sent empty.
template <class IO, class Empty>
  requires std::is_empty_v<std::remove_const_t<Empty>>
void Fields(IO&, Empty&) {}

template <class IO>
void Fields(IO& io, M<c2s::Hello, IO>& m) {
  io.Text(m.app_id, kMaxAppIdBytes);
  io.Text(m.nickname, kMaxNicknameBytes, kNonEmpty);
}
template <class IO>
void Fields(IO& io, M<c2s::CreateRoom, IO>& m) {
  io.Text(m.name, kMaxRoomNameBytes, kNonEmpty);
  io.U8(m.max_players);
  io.U32(m.player_ttl_ms);
  io.Bool(m.open);
  io.Bool(m.visible);
  // Two separate sets, each with its own count and its own limit of 64; the room's comes first.
  io.Props(m.room_properties);
  io.Props(m.player_properties);
}
template <class IO>
void Fields(IO& io, M<c2s::JoinRoom, IO>& m) {
  io.Text(m.name, kMaxRoomNameBytes, kNonEmpty);
  io.Props(m.player_properties);
}
template <class IO>
void Fields(IO& io, M<c2s::LeaveRoom, IO>& m) { io.Bool(m.become_inactive); }
template <class IO>
void Fields(IO& io, M<c2s::SetProperty, IO>& m) {
  io.Text(m.key, kMaxKeyBytes, kNonEmpty);
  io.Value(m.value);
}
template <class IO>
void Fields(IO& io, M<c2s::SetRoomFlags, IO>& m) {
  io.Bool(m.open);
  io.Bool(m.visible);
}
template <class IO>
void Fields(IO& io, M<c2s::Call, IO>& m) {
  io.Text(m.name, kMaxCallNameBytes, kNonEmpty);
  io.LongText(m.argument, kMaxCallArgumentBytes);
}
template <class IO>
void Fields(IO& io, M<c2s::LoadScene, IO>& m) { io.Text(m.name, kMaxSceneNameBytes, kNonEmpty); }

template <class IO>
void Fields(IO& io, M<s2c::Welcome, IO>& m) { io.U32(m.timeout_ms); }
template <class IO>
void Fields(IO& io, M<s2c::Disconnect, IO>& m) {
  // Accepted range is 0 to 8, so a new cause also needs kMaxDisconnectCause raised or the reader
  // refuses it.
  io.Enum(m.cause, 0, kMaxDisconnectCause, "unknown disconnect cause");
}
template <class IO>
void Fields(IO& io, M<s2c::RoomList, IO>& m) {
  io.Bool(m.full);
  // The u16 count is needed because 4096 entries do not fit a u8. The lambda names IO itself, so
  // it too works in both directions.
  io.template List<uint16_t>(m.entries, kMaxRoomListEntries, [](IO& e_io, auto& e) {
    e_io.Text(e.name, kMaxRoomNameBytes, kNonEmpty);
    e_io.U8(e.max_players);
    e_io.U8(e.player_count);
    e_io.Bool(e.open);
    e_io.Bool(e.removed);
    e_io.U32(e.order);
  });
}
template <class IO, class Failure>
void FailureFields(IO& io, Failure& m) {
  // The range starts at 1 because no error code is 0; a zeroed field is therefore refused.
  io.Enum(m.code, 1, kMaxErrorCode, "unknown error code");
  io.Text(m.message, kMaxMessageTextBytes);
}
template <class IO>
void Fields(IO& io, M<s2c::CreateFailed, IO>& m) { FailureFields(io, m); }
template <class IO>
void Fields(IO& io, M<s2c::JoinFailed, IO>& m) { FailureFields(io, m); }
template <class IO>
void Fields(IO& io, M<s2c::JoinedRoom, IO>& m) {
  io.Bool(m.created);
  io.I32(m.local_actor_id);
  auto& room = m.room;
  io.Text(room.name, kMaxRoomNameBytes, kNonEmpty);
  io.U8(room.max_players);
  io.U32(room.player_ttl_ms);
  io.Bool(room.is_open);
  io.Bool(room.is_visible);
  io.Props(room.custom_properties);
  io.I32(room.master_actor_id);
  // Empty is allowed here, unlike in LoadScene and SceneChanged, because a room can be joined
  // before its master has loaded a scene.
  io.Text(room.scene, kMaxSceneNameBytes);
  io.template List<uint8_t>(m.players, kMaxPlayersPerRoom, [](IO& p_io, auto& p) { Player(p_io, p); });
}
template <class IO>
void Fields(IO& io, M<s2c::PlayerEntered, IO>& m) { Player(io, m.player); }
template <class IO>
void Fields(IO& io, M<s2c::PlayerLeft, IO>& m) {
  io.I32(m.actor_id);
  io.Bool(m.inactive);
}
template <class IO>
void Fields(IO& io, M<s2c::PropertyChanged, IO>& m) {
  io.I32(m.actor_id);
  io.Text(m.key, kMaxKeyBytes, kNonEmpty);
  io.Value(m.value);
}
template <class IO>
void Fields(IO& io, M<s2c::MasterSwitched, IO>& m) { io.I32(m.actor_id); }
template <class IO>
void Fields(IO& io, M<s2c::RoomFlags, IO>& m) {
  io.Bool(m.open);
  io.Bool(m.visible);
}
template <class IO>
void Fields(IO& io, M<s2c::Call, IO>& m) {
  // The rest matches the layout of c2s::Call; only the sender's id is put in front.
  io.I32(m.sender_actor_id);
  io.Text(m.name, kMaxCallNameBytes, kNonEmpty);
  io.LongText(m.argument, kMaxCallArgumentBytes);
}
template <class IO>
void Fields(IO& io, M<s2c::SceneChanged, IO>& m) { io.Text(m.name, kMaxSceneNameBytes, kNonEmpty); }

template <class Variant>
Bytes EncodeVariant(const Variant& message, uint8_t base) {
  Bytes out;
  Writer w(out);
  w.U8(kProtocolVersion);
  // For example, c2s::CreateRoom has index 4 and gets type 5, while s2c::Pong has index 2 and gets
  // type 66. Inserting an alternative in the middle of a variant would renumber those after it.
  w.U8(static_cast<uint8_t>(base + message.index()));
  std::visit([&](const auto& m) { Fields<Writer>(w, m); }, message);
  return out;
}

// Builds the alternative with the given index at run time.
template <class Variant, size_t I = 0>
std::optional<Variant> DecodeAlternative(size_t index, Reader& r) {
  if constexpr (I < std::variant_size_v<Variant>) {
    if (index == I) {
      std::variant_alternative_t<I, Variant> m;
      Fields<Reader>(r, m);
      // Returned even if a field failed to read; DecodeVariant checks the reader before passing it
      // on.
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
  uint8_t version = 0, type = 0;
  r.U8(version);
  r.U8(type);
  std::optional<Variant> out;
  // Checked before the type, because another version may number or lay out its messages
  // differently. The ok() tests keep a truncated header reported as truncated.
  if (r.ok() && version != kProtocolVersion) r.Fail("unsupported version");
  // Keeps type - base from going negative: a client message of type 5 given to the server-message
  // decoder stops here, below 64.
  if (r.ok() && type < base) r.Fail("unknown message type");
  if (r.ok()) out = DecodeAlternative<Variant>(type - base, r);
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes");
  if (!r.ok()) {
    if (error) *error = r.error();
    // Drops whatever was decoded so far, so callers never see a partly filled message. On success
    // *error is left untouched.
    return std::nullopt;
  }
  return out;
}

}  // namespace

const char* ToString(DisconnectCause cause) {
  // Without a default case, compilers can warn when a new cause has no text; values outside the
  // enum fall through to "unknown".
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

std::string LogSafe(std::string_view text, size_t max_bytes) {
  std::string out;
  const size_t n = text.size() < max_bytes ? text.size() : max_bytes;
  // Room for the three dots, so the result can be up to three bytes longer than max_bytes.
  out.reserve(n + 3);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable. With a limit of 4,
    // "ab", a line feed and "cd" become "ab?c...".
    out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  }
  if (text.size() > n) out += "...";
  return out;
}

}  // namespace relay::wire
