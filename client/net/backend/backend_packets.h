#pragma once
// Records of the backend client's answers: server status and version, notices, and the text
// form the client logs them in.
#include <string>
#include <utility>
#include <vector>

#include "client/data/login_packet.h"

// The type name on one line, then "name : value" per member. A "Password" member is masked,
// so a record can be logged whatever it holds.
std::string PacketText(const std::string& typeName,
                       const std::vector<std::pair<std::string, std::string>>& members);

class BasePacket {
 public:
  virtual ~BasePacket() = default;
  virtual std::string ToString() const = 0;
};

class ServerStatusPacket : public BasePacket {
 public:
  std::string ServerStatus;
  std::string ToString() const override;
};

class VersionCheckPacket : public BasePacket {
 public:
  std::string Version;
  std::string ForceUpdate;
  std::string ToString() const override;
};

// The sign-in record's text form (its password masked).
std::string ToString(const LoginPacket& packet);

struct NoticeDBData {
  std::string content, postingDate, imageKey, inDate, uuid, linkUrl, isPublic, linkButtonName, author,
      title;
};
