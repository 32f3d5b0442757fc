#pragma once
// Base of both hands: picks one card (a second touch plays a card that needs no target),
// exchanges SP for credit, shows the credit and the SP overflow gauge, and mirrors the card
// plays the match applies. The hand only selects; the board decides where a card goes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/board/board_enums.h"
#include "client/board/hand/hand_asset_bar.h"
#include "client/board/hand/hand_links.h"
#include "client/board/hand/hand_view.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_link.h"
#include "platform/rx/reactive_property.h"

class CardData;
class PlayCardView;
class PlayerData;
class SelectCardInfoView;
class SkylatchMain;

class HandPresenter : public engine::Component {
 public:
  static constexpr const char* soundGainCredit = "ingame_change_ap";

  const char* TypeName() const override { return "HandPresenter"; }

  // The hand's SP and credit bar; found among the hand's children at Init when not set.
  HandAssetBarLink* AssetBar = nullptr;
  engine::Weak<HandView> Hand;
  engine::Weak<SelectCardInfoView> CardInfoView;  // optional
  rx::ReactiveProperty<int64_t> SelectCardId{-1};
  rx::ReactiveProperty<int64_t> SelectSlotId{-1};

  // The board and the HUD may go before the hand (a match scene torn down): the hand then
  // calls neither.
  virtual void Init(SkylatchMain* mainGame, engine::WeakLink<HandBoardLink> board, engine::WeakLink<HandHudLink> hud);
  virtual void StartGame();
  virtual void InitObservable();
  virtual void Show() {}
  virtual void Hide() {}
  virtual void SetStateRun(StateRun state) { (void)state; }
  virtual void SelectedCard(const std::vector<PlayCardView*>& cardViews, int64_t id);
  virtual void UnSelectedCard() {}
  virtual void UseCard(int64_t selectCardId, int selectLine, int selectSlotLine, int64_t touchSlotID,
                       std::function<void()> endAction);
  virtual void UseCardAnimation(int64_t selectCardId) { (void)selectCardId; }
  virtual void SetAccessHand(engine::WeakLink<AccessHandPanelLink> accessHandView) { m_AccessHandView = accessHandView; }
  virtual void UpdateGainCredit(int ap);
  virtual void ObservableCardView(const std::vector<PlayCardView*>& cardViews);

  void ShowInfo(int64_t id);
  void ActionGainCredit();
  // A card dropped on a lane: picked, then played there; true when the board took the play.
  bool DropCard(int64_t cardId, int lineIndex);
  // Lets each of `cardViews` be dragged onto a lane.
  void DragCardViews(const std::vector<PlayCardView*>& cardViews);

  // What the board presenters call.
  void ShowDisableCardPick(bool show);
  void ShowEventLineRemoveImg(bool show);
  engine::GameObject* ViewObject() { return Owner(); }
  int PrevMana() const { return prevMana; }

 protected:
  PlayerData& HomePlayer();
  // Binds the asset bar (when the template carries one) to `side`.
  void BindAssetBar(RacesType side);
  std::string Text(const char* id) const;
  void PlaySfx(const char* name);
  void FloatingText(const char* id);
  // Every frame's sample of a value, for as long as the hand lives.
  template <class Getter, class Fn>
  void WatchValue(Getter getter, Fn fn);

  SkylatchMain* m_MainGame = nullptr;
  engine::WeakLink<HandBoardLink> m_Board;
  engine::WeakLink<HandHudLink> m_Hud;
  engine::WeakLink<AccessHandPanelLink> m_AccessHandView;
  int prevMana = -1;
};
