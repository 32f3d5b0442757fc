#pragma once
// The Intro page as far as the framework needs it until the title subsystem builds it: the
// process-wide error word, the string table loaded on each show and the sign-in id read from
// the first data element.
#include <string>

#include "client/framework/UI/popup_base.h"

class PopupIntro : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupIntro"; }
  // The failing backend operation's name, shown when the page next opens.
  static inline std::string ErrorMsg;

  void Show(const PopupData& data) override;

  std::string signInId;   // empty: no stored sign-in record
  std::string shownError;  // the error word this show took over
};

class PopupLobby : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupLobby"; }
  // A string id shown once when the lobby next opens ("" for none).
  static inline std::string ERROR_MSG;
};
