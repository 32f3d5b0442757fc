#pragma once
// The character popup of the deck page (a tap on the middle, bought character of the
// carousel): portrait, name, level, type, experience and skill points, the story, and the
// character's three skill slots. A slot opens the upgrade window (points and gold; the new
// level slides in from the right); the points button opens the reset window, which gives all
// spent points back for dia.
#include <cstdint>
#include <vector>

#include "client/data/backend_records.h"
#include "client/data/records.h"
#include "client/framework/UI/popup_base.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"
#include "platform/task/task.h"

class PopupLobby;

class CharacterSkillSlotView : public engine::Component {
 public:
  const char* TypeName() const override { return "CharacterSkillSlotView"; }
  engine::Weak<engine::ui::Text> txt_Level, txt_Name, txt_UpgradeDesc, txt_UpgradeCost;
  engine::Weak<engine::GameObject> Btn_Upgard;
  int myIndex = 0;
  void Init(int index) { myIndex = index; }
  int Index() const { return myIndex; }
};

class CharacterSkillUpgradeView : public engine::Component {
 public:
  const char* TypeName() const override { return "CharacterSkillUpgradeView"; }
  engine::Weak<engine::GameObject> window, Background, Btn_Close, Btn_Upgrade, tf_CurSkill, tf_NextSkill;
  engine::Weak<engine::ui::Text> txt_CurSkillLevel, txt_CurSkillName, txt_CurSkillDesc, txt_NextSkillLevel,
      txt_NextSkillName, txt_NextSkillDesc, txt_UpgradeCost;
  engine::Weak<engine::ui::CanvasGroup> group;
  int levelCaching = 0;

  void Show(bool show);
  bool IsShown() const;
  // The current card fades while the next one takes its place; the current card then shows
  // the new level and both go back.
  task::Task<void> PlayUpgrade();

 private:
  engine::Vec2 cur_, next_;
  bool rested_ = false;
};

class SkillResetView : public engine::Component {
 public:
  const char* TypeName() const override { return "SkillResetView"; }
  engine::Weak<engine::GameObject> window, Background, Btn_Close, Btn_Reset;
  engine::Weak<engine::ui::Text> txt_LeftPoint, txt_ResetScrollCount, str_use;
  void Show(bool show);
  bool IsShown() const;
};

class SubCharacterInfoView : public engine::Component {
 public:
  const char* TypeName() const override { return "SubCharacterInfoView"; }
  engine::Weak<CharacterSkillUpgradeView> SkillUpgradeView;
  engine::Weak<SkillResetView> SkillResetView_;
  std::vector<engine::Weak<CharacterSkillSlotView>> SkillSlotViewList;
  engine::Weak<engine::GameObject> CharacterBoard, StoryBoard, Btn_Story, Btn_Guide, Btn_Point, Btn_Close;
  engine::Weak<engine::ui::Image> Img_Character, PortraitBack;
  engine::Weak<engine::ui::Text> txt_CharacterName, txt_CharacterLevel, txt_CharacterType, txt_CharacterExp, txt_Point, txt_Story;
  engine::Weak<engine::widgets::Slider> slider_Exp;

  void Init();
};

class SubCharacterInfoPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "SubCharacterInfoPresenter"; }
  engine::Weak<SubCharacterInfoView> InfoView;
  // Settings of the popup (its template may set others).
  int tempNeedResetScrollCount = 1;
  int tempNeedPoint = 1;
  int tempResetScrollRuby = 100;
  int tempUpgradePrice = 100000;

  void Init();
  // data[0]: the lobby page; data[1]: the character.
  void SettingCharacterInfo(const PopupData& data);
  void OnTouchUpgrade(int index);
  void OnClickSkillUpgrade();
  void OnClickSkillReset();
  void ShowResetWindow();
  void ShowGuide();
  void SwapBoards();

  const CharacterData& Character() const { return characterData_; }
  bool IsAnimating() const { return isAnimatedSkillLevelUp_; }
  int ChoiceSkillIndex() const { return choiceSkillIndex_; }

 private:
  NetworkBE::CharacterDB* Record() const;
  bool CanPay() const;
  void RefeshUpdate();
  void RefreshSkillViews();
  void SetUpgradeButtonTint();
  void GoToShop(const std::string& toast);
  void ResetRun();
  task::Task<void> UpgradeRun();
  CharacterData characterData_;
  engine::Weak<PopupLobby> main_;
  bool isInitalized_ = false;
  bool isAnimatedSkillLevelUp_ = false;
  int choiceSkillIndex_ = 0;
};

class PopupSubDeckCharacter : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubDeckCharacter"; }
  engine::Weak<SubCharacterInfoPresenter> Presenter;
  // The character shown (a copy of its chart row).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyCharacterInfo;
    CharacterData character;
  };
  void Initialize() override;
  void Show(const PopupData& data) override;
};
