#pragma once
// The Lobby page as far as the framework needs it until the lobby subsystem builds it.
#include "client/framework/UI/popup_base.h"

class PopupLobby : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupLobby"; }
};
