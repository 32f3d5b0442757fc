#pragma once
// The paged guide over the firewall battle dialog: each page points the focus at one control
// of the dialog with its text beside it; a page either waits for a tap on its control (and
// then presses it) or moves on when its text box is closed. Inactive controls are passed over.
#include <functional>
#include <string>
#include <vector>

#include "client/match/hud/match_view_links.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets/button.h"

class DialogView;
class TutorialFocusView;

class GuideListView : public engine::Component {
 public:
  const char* TypeName() const override { return "GuideListView"; }
  engine::Weak<engine::GameObject> Box;
  engine::Weak<engine::GameObject> Text;
  bool useTouch = false;
  // A tap page presses its control.
  void SetClick();
};

class GuideView : public engine::Component, public GuidePagesLink {
 public:
  const char* TypeName() const override { return "GuideView"; }

  engine::Weak<TutorialFocusView> FocusView;
  engine::Weak<DialogView> dialogView;
  std::vector<engine::Weak<GuideListView>> guideLists;
  engine::Weak<engine::widgets::Button> GuideButton;
  std::vector<std::string> guideTexts;
  std::function<void(int)> actionEnd;
  int index = 0;
  bool isGuide = false;
  bool m_OnceGuide = false;

  void Init() override;
  // Shows every page from the first (with `once`, only the pages that wait for a tap).
  void SetGuide(bool once, std::function<void(int)> endAction) override;
  void ShowGuide();
  void NextGuide();
  void OnClickGuideButton();
  void HideView();
  // The page's text by its number ("ACCESS_VIEW_GUIDE_{n}").
  static std::string PageText(int page);

 protected:
  void Awake() override;
  void Start() override;

 private:
  GuideListView* Page() const;
  bool buttonConnected_ = false;
};
