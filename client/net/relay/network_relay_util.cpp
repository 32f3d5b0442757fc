/*
 * Turns match packets into JSON text and back with nlohmann's ordered_json. A packet's Members()
 * calls one operator() overload per member on the Writer or Reader it is given. The Writer adds
 * each value to one object that Text() prints at the end, while the Reader parses the whole text
 * in its constructor and then overwrites only the members it finds. The Reader's first misfit is
 * kept and turns its later calls into no-ops, so Ok() has to be asked after the walk, not only
 * before it.
 */
#include "client/net/relay/network_relay_util.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace NetworkRelayUtil {

using Json = nlohmann::ordered_json;

// Starting from object() matters for a packet that adds no members: it prints {} where a default
// Json would print null.
struct Writer::Impl {
  Json j = Json::object();
};

Writer::Writer() : impl_(new Impl) {}
Writer::~Writer() { delete impl_; }

void Writer::operator()(const char* name, int32_t& v) { impl_->j[name] = v; }
void Writer::operator()(const char* name, int64_t& v) { impl_->j[name] = v; }
void Writer::operator()(const char* name, NullableText& v) {
  impl_->j[name] = v ? Json(*v) : Json(nullptr);
}
// An empty list is written as [] and a null one as null, so the receiver can tell them apart.
void Writer::operator()(const char* name, PacketList<int64_t>& v) {
  impl_->j[name] = v.IsNull() ? Json(nullptr) : Json(v.Items());
}
void Writer::operator()(const char* name, PacketList<int32_t>& v) {
  impl_->j[name] = v.IsNull() ? Json(nullptr) : Json(v.Items());
}
void Writer::operator()(const char* name, std::optional<CharacterData>& v) {
  if (!v) {
    impl_->j[name] = nullptr;
    return;
  }
  Json c;
  to_json(c, *v);
  impl_->j[name] = std::move(c);
}

std::string Writer::Text() const {
  // Texts that are not valid UTF-8 are written with replacement characters rather than failing.
  return impl_->j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

struct Reader::Impl {
  Json j;
  // Reads an integer member into the range of Int; nullopt when it does not fit.
  template <class Int>
  static std::optional<Int> Integer(const Json& v) {
    // A number with a fraction or exponent is stored as floating point, so even 3.0 is refused
    // here, as are texts and booleans.
    if (!v.is_number_integer()) return std::nullopt;
    // The unsigned case must come first: 9223372036854775808 read as int64_t would wrap to a
    // negative number and pass the range test below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
      return static_cast<Int>(u);
    }
    const auto s = v.get<int64_t>();
    if (s < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        s > static_cast<int64_t>(std::numeric_limits<Int>::max()))
      return std::nullopt;
    return static_cast<Int>(s);
  }
  template <class Int>
  static bool List(const Json& v, PacketList<Int>& out) {
    // Null counts as a valid list and is passed on as null, not as an empty one.
    if (v.is_null()) {
      out.SetNull();
      return true;
    }
    if (!v.is_array()) return false;
    std::vector<Int> items;
    items.reserve(v.size());
    for (const Json& item : v) {
      auto n = Integer<Int>(item);
      if (!n) return false;
      items.push_back(*n);
    }
    // Items are gathered separately and assigned last, so one bad element leaves the caller's list
    // as it was.
    out = std::move(items);
    return true;
  }
};

Reader::Reader(std::string_view text) : impl_(new Impl) {
  // With exceptions off, bad syntax or text after the object yields a discarded value instead of a
  // throw. Fail then clears ok_, which the member overloads test before they touch j.
  impl_->j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (impl_->j.is_discarded() || !impl_->j.is_object()) Fail("", "not a JSON object");
}
Reader::~Reader() { delete impl_; }

// Keeps the first reason only. Fail("level", "not a 32-bit integer") gives "level: not a 32-bit
// integer"; the empty name used for the whole text drops the colon.
void Reader::Fail(const char* name, const char* why) {
  if (!ok_) return;
  ok_ = false;
  error_ = std::string(name) + (*name ? ": " : "") + why;
}

// A missing or refused member leaves v alone. The enumeration overload in the header needs this,
// because it writes its number back whatever happened. The contains() test also keeps j[name] from
// inserting a null.
void Reader::operator()(const char* name, int32_t& v) {
  if (!ok_ || !impl_->j.contains(name)) return;
  if (auto n = Impl::Integer<int32_t>(impl_->j[name])) v = *n;
  else Fail(name, "not a 32-bit integer");
}

void Reader::operator()(const char* name, int64_t& v) {
  if (!ok_ || !impl_->j.contains(name)) return;
  if (auto n = Impl::Integer<int64_t>(impl_->j[name])) v = *n;
  else Fail(name, "not a 64-bit integer");
}

void Reader::operator()(const char* name, NullableText& v) {
  if (!ok_ || !impl_->j.contains(name)) return;
  const Json& t = impl_->j[name];
  // An explicit null clears the text, whereas a missing member keeps the default.
  if (t.is_null()) v.reset();
  else if (t.is_string()) v = t.get<std::string>();
  else Fail(name, "not a text");
}

void Reader::operator()(const char* name, PacketList<int64_t>& v) {
  if (!ok_ || !impl_->j.contains(name)) return;
  if (!Impl::List(impl_->j[name], v)) Fail(name, "not a list of 64-bit integers");
}

void Reader::operator()(const char* name, PacketList<int32_t>& v) {
  if (!ok_ || !impl_->j.contains(name)) return;
  if (!Impl::List(impl_->j[name], v)) Fail(name, "not a list of 32-bit integers");
}

namespace {

// The character record member by member: missing members keep their defaults, as for packets.
bool ReadCharacter(const Json& j, CharacterData& c) {
  // The range comes from the field's own type. Enumerations are read as int32_t and cast without a
  // check that the number is a named value.
  auto integer = [&](const char* n, auto& field) {
    using F = std::remove_reference_t<decltype(field)>;
    if (!j.contains(n)) return true;
    if constexpr (std::is_enum_v<F>) {
      auto v = Reader::Impl::Integer<int32_t>(j[n]);
      if (v) field = static_cast<F>(*v);
      return v.has_value();
    } else {
      auto v = Reader::Impl::Integer<F>(j[n]);
      if (v) field = *v;
      return v.has_value();
    }
  };
  auto text = [&](const char* n, std::string& field) {
    if (!j.contains(n)) return true;
    // These fields are plain strings without a null state, so null becomes the empty text.
    if (j[n].is_null()) field.clear();
    else if (j[n].is_string()) field = j[n].get<std::string>();
    else return false;
    return true;
  };
  auto ids = [&](const char* n, std::vector<int64_t>& field) {
    if (!j.contains(n)) return true;
    PacketList<int64_t> list;
    if (!Reader::Impl::List(j[n], list)) return false;
    field = list.Items();
    return true;
  };
  // The chain stops at the first misfit and leaves the record half filled, which is harmless
  // because the caller drops it.
  bool ok = integer("used", c.used) && integer("num", c.num) && integer("price", c.price) && text("name", c.name) &&
            integer("races", c.races) && text("style", c.style) && text("desc", c.desc) &&
            text("skills", c.skills) && text("modelPath", c.modelPath) && text("cardCoverPath", c.cardCoverPath) &&
            text("spriteName", c.spriteName) && text("backColor", c.backColor) && integer("thema", c.thema) &&
            ids("skillIds", c.skillIds) && ids("cardIds", c.cardIds);
  if (!ok) return false;
  if (j.contains("coverPaths")) {
    const Json& covers = j["coverPaths"];
    // Cleared before the null test, so a null list also ends up empty and entries never add to
    // older ones.
    c.coverPaths.clear();
    if (!covers.is_null()) {
      if (!covers.is_array()) return false;
      for (const Json& cover : covers) {
        if (!cover.is_string()) return false;
        c.coverPaths.push_back(cover.get<std::string>());
      }
    }
  }
  // A null avatar keeps the default speed, unlike a null text, which empties its field.
  if (j.contains("avatar") && !j["avatar"].is_null()) {
    const Json& a = j["avatar"];
    if (!a.is_object()) return false;
    if (a.contains("speed")) {
      auto s = Reader::Impl::Integer<int32_t>(a["speed"]);
      if (!s) return false;
      c.avatar.speed = *s;
    }
  }
  return true;
}

}  // namespace

void Reader::operator()(const char* name, std::optional<CharacterData>& v) {
  if (!ok_ || !impl_->j.contains(name)) return;
  const Json& c = impl_->j[name];
  if (c.is_null()) {
    v.reset();
    return;
  }
  // Decoding into a fresh record means v changes only when the whole record fits, and members
  // missing from the text take CharacterData's defaults rather than v's present values.
  CharacterData record;
  if (!c.is_object() || !ReadCharacter(c, record)) {
    Fail(name, "not a character record");
    return;
  }
  v = std::move(record);
}

}  // namespace NetworkRelayUtil
