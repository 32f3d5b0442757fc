#pragma once
#include <filesystem>
#include <string>

#include "platform/backend/crypto_util.h"

namespace backend {

struct ClientSettings {
  std::string host = "127.0.0.1";
  int port = 0;
  // Both in the service's form: lowercase UUID (8-4-4-4-12) followed by four digits.
  std::string app_id;
  std::string signature_key;
  double timeout_seconds = 100.0;      // asynchronous calls
  double sync_timeout_seconds = 5.0;   // calls that block the frame
  // Where the client keeps its device state ("backend.dat": guest identity and session
  // token, mode 0600) and the downloaded charts ("charts/"). Empty keeps both in memory only.
  std::filesystem::path data_dir;
};

}  // namespace backend
