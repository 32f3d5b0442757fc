#pragma once
// The Demon's hand: no row of hand cards, but the event-card bar (a card scroller of the
// event-series cards with their cooldowns) that the Event button opens and closes; a second
// touch on a marked bar card checks its cooldown and credit and plays it or asks for a target.
#include "client/board/hand/hand_presenter.h"

class EnterpriseSubHandView;

class EnterpriseHandView : public HandView {
 public:
  const char* TypeName() const override { return "EnterpriseHandView"; }
  engine::Weak<engine::widgets::Button> EventButton;
  engine::Weak<EnterpriseSubHandView> SubHandView;
  engine::Weak<engine::GameObject> FocusEventView;

 protected:
  void Start() override;
};

class EnterpriseHandPresenter : public HandPresenter {
 public:
  const char* TypeName() const override { return "EnterpriseHandPresenter"; }
  engine::Weak<EnterpriseHandView> enterpriseHand;
  // The hint box of the Demon hand; it and the bar take turns.
  engine::Weak<engine::GameObject> HelperView;

  void Init(SkylatchMain* mainGame, engine::WeakLink<HandBoardLink> board, engine::WeakLink<HandHudLink> hud) override;
  void InitObservable() override;
  void Hide() override;
  void UnSelectedCard() override;
  void UseCard(int64_t selectCardId, int selectLine, int selectSlotLine, int64_t touchSlotID,
               std::function<void()> endAction) override;
  void UseCardAnimation(int64_t selectCardId) override;
  void SetAccessHand(engine::WeakLink<AccessHandPanelLink> accessHandView) override;

  void ShowSubHandView(bool isShow);
  void OnClickEventButton();
  void OnSelectCard(const CardData& card);
  void OnUseCard(const CardData& card);
  void OnLongSelectCard(const CardData& card);
  void OnPointerUp();
  void OnCloseSubHand() {}
  EnterpriseHandView* GetHandView() { return enterpriseHand.Get(); }

 private:
  EnterpriseSubHandView* Bar() const;
};
