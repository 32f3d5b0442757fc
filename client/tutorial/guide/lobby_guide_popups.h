#pragma once
// The lobby's two guidance popups: the picture tutorial of the home page (pages of pictures
// with previous, next, skip and close) and the speech-bubble hint that info buttons open
// above themselves.
#include <string>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"

class LobbyTutorialView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyTutorialView"; }
  static constexpr const char* PATH = "Cards/total_guide";

  engine::Weak<engine::ui::RawImage> Img_Guide;
  engine::Weak<engine::widgets::Button> Btn_Skip, Btn_Prior, Btn_Next, Btn_Close;
  // A page's words over its picture: the pictures are drawn without letters.
  engine::Weak<engine::ui::Text> Txt_Title, Txt_Desc;

  void Init();
  void Show(int page, int lastPage);
  // The picture of a page (0 first) in the string table's language.
  static std::string PictureKey(int page);
  // The string-table ids of a page's title and description (0 first).
  static std::string TitleId(int page);
  static std::string DescId(int page);
  const std::string& ShownKey() const { return shownKey_; }

 private:
  std::string shownKey_;
  uint64_t ticket_ = 0;
};

class LobbyTutorialPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyTutorialPresenter"; }
  engine::Weak<LobbyTutorialView> TutorialView;
  int maxHomeTutoPage = 2;  // the last page index
  int maxPage = 0;
  int curPage = 0;
  bool isInit = false;

  void Init();
  void Show();
  void Prior();
  void Next();
};

class PopupSubLobbyTutorial : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubLobbyTutorial"; }
  engine::Weak<LobbyTutorialPresenter> Tutorial;
  void Initialize() override;
  void Show(const PopupData& data) override;
};

class LobbyGuideView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyGuideView"; }
  engine::Weak<engine::ui::Image> BackGround;
  engine::Weak<engine::GameObject> window;
  engine::Weak<engine::ui::Text> TxT_Guide;

  void Init() {}
  // The bubble above a button at world `position` of `buttonSize`, the text centred or not.
  // A bubble that would leave the screen is pulled back inside it.
  void Show(const std::string& message, engine::Vec3 position, engine::Vec2 buttonSize, bool centred);
  void HideView();

 private:
  float maxWidth_ = 0;  // the bubble's width in the template
};

class PopupSubGuide : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubGuide"; }
  engine::Weak<LobbyGuideView> GuideView;
  // The hint's text, the world position and size of the button it opens above, and whether
  // the text is centred.
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyGuide;
    std::string message;
    engine::Vec3 position{};
    engine::Vec2 buttonSize{};
    bool centred = false;
  };

  void Initialize() override;
  void Show(const PopupData& data) override;
  // Opens the hint over the current page, above `button`.
  static void Open(const std::string& message, const engine::GameObject* button, bool centred);
};

void RegisterLobbyGuideComponents();
