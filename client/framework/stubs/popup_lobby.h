#pragma once
// The Lobby page as far as the framework needs it until the lobby subsystem builds it.
#include <string>

#include "client/framework/UI/popup_base.h"

class PopupLobby : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupLobby"; }
  // A string id shown once when the lobby next opens ("" for none).
  static inline std::string ERROR_MSG;
};
