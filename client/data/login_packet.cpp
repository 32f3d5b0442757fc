/*
 * Converts the sign-in record to and from JSON. Writing and reading are not symmetric: a password
 * is read if present but not written, and Influence goes out as a number yet may come in as a
 * number or as the enum's name.
 */
#include "client/data/login_packet.h"

namespace {

// A missing member and one that is not a string both give "", so callers cannot tell them apart.
std::string Text(const nlohmann::ordered_json& j, const char* name) {
  auto it = j.find(name);
  return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

nlohmann::ordered_json LoginPacketFileJson(const LoginPacket& p) {
  return nlohmann::ordered_json{{"Id", p.Id},
                                {"NickName", p.NickName},
                                {"ErrorCode", p.ErrorCode},
                                {"StatusCode", p.StatusCode},
                                {"InDate", p.InDate},
                                {"Influence", static_cast<int32_t>(p.Influence)}};
}

LoginPacket LoginPacketFromJson(const nlohmann::ordered_json& j) {
  LoginPacket p;
  if (!j.is_object()) return p;
  p.Id = Text(j, "Id");
  p.Password = Text(j, "Password");
  p.NickName = Text(j, "NickName");
  p.ErrorCode = Text(j, "ErrorCode");
  p.StatusCode = Text(j, "StatusCode");
  p.InDate = Text(j, "InDate");
  auto it = j.find("Influence");
  // A number or name that is no RacesType, or another JSON type, leaves side empty and ends as
  // None.
  if (it != j.end()) {
    std::optional<RacesType> side;
    if (it->is_number_integer()) side = EnumFromValue<RacesType>(it->get<int64_t>());
    if (it->is_string()) side = EnumFromName<RacesType>(it->get<std::string>());
    p.Influence = side.value_or(RacesType::None);
  }
  return p;
}
