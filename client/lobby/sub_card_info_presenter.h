#pragma once
// The card info popup: one card of the player's collection in detail (grade, categories,
// description, the skills at the player's level of it, story, level progress) on two pages
// that snap into place, its level-up for gold, at the highest level the exchange of surplus
// experience for dia, and Use or Remove for the deck being edited.
#include <cstdint>
#include <string>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "client/lobby/card_exchange.h"
#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/engine/widgets/slider.h"
#include "platform/rx/disposable.h"

class CardData;
class CardEquipView;
class OverlapScrollRect;
class PopupLobby;

class SubCardInfoView : public engine::Component {
 public:
  const char* TypeName() const override { return "SubCardInfoView"; }
  engine::Weak<engine::GameObject> TileHolder;
  engine::Weak<engine::ui::Text> NameText, RarityText, FirstCategoryText, SecondCategoryText, CurDescText, NextDescText,
      StoryText, LevelText, SliderLevelText, priceText, TxT_overCardCnt;
  engine::Weak<OverlapScrollRect> StoryScroll;
  engine::Weak<engine::widgets::Slider> LevelSlider;
  engine::Weak<engine::GameObject> Go_UpIcon, LevelUpImage, UseButton, RemoveButton, Btn_Close, OverRow;
  engine::Weak<engine::ui::Image> GradeBoxImage, TypeBoxImage;
  std::vector<std::string> Btns, TypeBtns;  // sprite keys per grade, Common first
  std::vector<engine::Color> colors;        // text colour per grade
  engine::Weak<engine::widgets::ScrollRect> Scroll;
  std::vector<engine::Weak<engine::GameObject>> elementList, MarkList;
  std::string SelectMark, UnSelectMark;
  // The exchange window.
  engine::Weak<engine::GameObject> Go_ExChangeWindow, Img_ExChangeBG, Btn_ExChange, Btn_ExChangeClose, Btn_ExChangeExec,
      Btn_Min, Btn_Prior, Btn_Next, Btn_Max;
  engine::Weak<engine::ui::Text> TxT_MinCard, TxT_MinDiaReward, TxT_exchangeMaxCardCnt, TxT_Gold, TxT_Dia, TxT_CurExchangeCnt;

  void Init();
  CardEquipView* Tile() const;
  void MarkPage(int page);
  // Both scroll contents back at their resting places.
  void ResetScrolls();

 private:
  engine::Weak<CardEquipView> tile_;
  engine::Vec2 pagesRest_, storyRest_;
};

class SubCardInfoPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "SubCardInfoPresenter"; }
  engine::Weak<SubCardInfoView> View;
  int currentPage = 0;
  int maxPage = 1;

  void Init();
  // data[0]: the card id; data[1]: the lobby page; data[2]: where the card was picked from.
  void Show(const PopupData& data);
  void OnClickUseCard();
  void OnClickCardUpgrade();
  void OpenExchangeView();
  void ExchangeExecution();
  void ExchangeNext();
  void ExchangePrior();
  void ExchangeMax();
  void ExchangeMin();
  void CloseExchangeView();
  // The page with the smallest distance becomes current and the content glides to it.
  void ChoosePage();

  int64_t CardId() const { return cardId_; }
  FromCardType From() const { return from_; }
  const CardExchange& Exchange() const { return exchange_; }
  bool IsSnapping() const { return isSnap_; }
  float PageDistance(int page) const;

 protected:
  void Update() override;

 private:
  void Refresh();
  void SetCategories(const CardData& card);
  void UpdateExchangeTexts();
  std::vector<float> centerDistance_;
  bool isSnap_ = false, isInit_ = false;
  bool wasDragging_ = false;
  int64_t cardId_ = 0;
  FromCardType from_ = FromCardType::None;
  engine::Weak<PopupLobby> lobby_;
  CardExchange exchange_;
  int32_t exchangeGoldCost_ = 0;
};

class PopupSubDeckCard : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubDeckCard"; }
  engine::Weak<SubCardInfoPresenter> Presenter;
  // The card, and where the deck page took it from (Use or Remove then acts on the deck).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyCardInfo;
    int64_t cardId = 0;
    FromCardType from = FromCardType::None;
  };
  void Initialize() override;
  void Show(const PopupData& data) override;
};
