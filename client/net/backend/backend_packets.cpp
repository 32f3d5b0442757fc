/*
 * Turns backend records into text for the log. Each ToString lists its members as name and value
 * pairs and leaves the layout and the masking to PacketText.
 */
#include "client/net/backend/backend_packets.h"

#include "client/data/enum_names.h"

std::string PacketText(const std::string& typeName,
                       const std::vector<std::pair<std::string, std::string>>& members) {
  std::string text = typeName;
  for (const auto& [name, value] : members) {
    text += "\n" + name + " : ";
    // The match is on the exact member name. Four stars are written whatever the length, while an
    // empty password stays empty, so the log shows only whether one was set.
    if (name == "Password")
      text += value.empty() ? "" : "****";
    else
      text += value;
  }
  return text;
}

std::string ServerStatusPacket::ToString() const {
  return PacketText("ServerStatusPacket", {{"ServerStatus", ServerStatus}});
}

std::string VersionCheckPacket::ToString() const {
  return PacketText("VersionCheckPacket", {{"Version", Version}, {"ForceUpdate", ForceUpdate}});
}

std::string ToString(const LoginPacket& p) {
  return PacketText("LoginPacket", {{"Id", p.Id},
                                    {"Password", p.Password},
                                    {"NickName", p.NickName},
                                    {"ErrorCode", p.ErrorCode},
                                    {"StatusCode", p.StatusCode},
                                    {"InDate", p.InDate},
                                    {"Influence", std::string(EnumName(p.Influence))}});
}
