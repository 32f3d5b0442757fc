#pragma once
// The toast: a one-line notice that opens, stays 2 s, closes by itself and plays the next
// queued notice; a touch skips to the next one.
#include <string>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/ui/text.h"

// The toast's line, on the intro scenes' toast or the lobby's.
struct IntroAlarmArgs {
  static constexpr PopupStyle kStyle = PopupStyle::SubIntroAlarm;
  std::string msg;
};
struct LobbyAlarmArgs {
  static constexpr PopupStyle kStyle = PopupStyle::SubLobbyAlarm;
  std::string msg;
};

class AlarmView : public engine::Component {
 public:
  const char* TypeName() const override { return "AlarmView"; }
  engine::Weak<engine::ui::Image> Img_NoticeBackground;  // the touch area
  engine::Weak<engine::GameObject> TfNotice;
  engine::Weak<engine::ui::Text> TxT_Notice;
  PopupStyle m_popupStyle = PopupStyle::None;
  bool IsAnim = false;

  void Show(const std::string& msg);
  void Close();
  void StopRoutines() { routines_.End(); }

 protected:
  void OnDisable() override { routines_.End(); }

 private:
  void SetBar(float v);
  engine::LifetimeScope routines_;  // ends with the view, and on disable
};

class AlarmPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "AlarmPresenter"; }
  engine::Weak<AlarmView> NoticeView;
  engine::Weak<engine::GameObject> close;
  bool isInitialized = false;
  std::vector<std::string> list;

  void Init(PopupStyle style);
  void Show(const std::string& msg);
  void PlayAlarm();
  void ForcePlayAlarm();
  void Hide();

 protected:
  void OnDisable() override { routines_.End(); }

 private:
  engine::LifetimeScope routines_;  // ends with the presenter, and on disable
};

class PopupSubAlarm : public PopupBase {
 public:
  const char* TypeName() const override { return "PopupSubAlarm"; }
  engine::Weak<AlarmPresenter> Alarm;
  PopupStyle closeStyle = PopupStyle::SubIntroAlarm;

  void Initialize() override;
  void Show(const PopupData& data) override;
};
