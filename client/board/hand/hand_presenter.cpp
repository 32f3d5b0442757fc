/*
 * Turns touches and drags on a hand's cards into requests to the board, and keeps the credit
 * counter and SP gauge in step with the home player's data. Init has to run before StartGame,
 * because the watches set up there read the player through m_MainGame. Taps arrive in SelectedCard
 * and drags in DropCard; both record the card in SelectCardId, which is also how a second touch on
 * the same card is recognised. The board link is tested before each use, so the hand carries on
 * without it.
 */
#include "client/board/hand/hand_presenter.h"

#include "client/board/hand/card_drag.h"
#include "client/board/hand/play_card_view.h"
#include "client/board/hand/press_touch.h"
#include "client/board/hand/select_card_info_view.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/UI/ease_components.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/rules/match_audio.h"
#include "client/rules/match_charts.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

// The subscription is tied to this component by AddTo, which is why the callbacks passed in may
// capture a plain `this`.
template <class Getter, class Fn>
void HandPresenter::WatchValue(Getter getter, Fn fn) {
  rx::Watch(this, std::move(getter)).Subscribe(std::move(fn)).AddTo(this);
}

// Dereferences m_MainGame, so it may be called only after Init has stored it.
PlayerData& HandPresenter::HomePlayer() { return m_MainGame->GetPlayerData(m_MainGame->GetHomeInfluence()); }

std::string HandPresenter::Text(const char* id) const { return m_MainGame->Charts().Text(id); }

void HandPresenter::PlaySfx(const char* name) { m_MainGame->Audio().PlaySfx(name); }

void HandPresenter::FloatingText(const char* id) { m_MainGame->Message().ShowFloatingText(Text(id)); }

void HandPresenter::BindAssetBar(RacesType side) {
  // A bar that is already set is kept; the search runs only while the pointer is null.
  if (!AssetBar) AssetBar = Owner()->GetComponentInChildren<HandAssetBarLink>(true);
  if (AssetBar && m_MainGame) AssetBar->Init(side, m_MainGame);
}

void HandPresenter::Init(SkylatchMain* mainGame, engine::WeakLink<HandBoardLink> board,
                         engine::WeakLink<HandHudLink> hud) {
  Owner()->SetActive(true);
  m_MainGame = mainGame;
  m_Board = board;
  m_Hud = hud;
  if (Hand) Hand->Init();
}

void HandPresenter::StartGame() {
  InitObservable();
  if (Hand) Hand->StartGame();
}

void HandPresenter::InitObservable() {
  HandView* view = Hand.Get();
  // Without a view nothing is watched, and prevMana keeps its initial -1.
  if (!view) return;
  if (view->Btn_Mana) {
    // This connection is not tied to the hand's lifetime as the watches are, so the handler goes
    // through a weak reference and does nothing once the hand is gone.
    engine::Weak<HandPresenter> self(this);
    view->Btn_Mana->OnClick().Connect([self] {
      if (auto* h = self.Get()) h->ActionGainCredit();
    });
  }
  // The watches below keep this raw pointer, so the player data must stay at the same address for
  // as long as they sample it.
  PlayerData* player = &HomePlayer();
  if (view->Img_ManaGuage) view->Img_ManaGuage->SetFillAmount(1);
  // The overflow gauge: full until SP is at its maximum, then the overflow's share. Its
  // maximum starts at 0, so the share is taken in floating point and read as empty then.
  WatchValue(
      [player] {
        // With 3 SP of 5 the gauge reads 1; at 5 of 5 with an overflow of 1 out of 4 it reads
        // 0.25.
        if (player->actionPoint < player->actionPointMax) return 1.f;
        if (player->overActionPointMax <= 0) return 0.f;
        return static_cast<float>(static_cast<double>(player->overActionPoint) /
                                  static_cast<double>(player->overActionPointMax));
      },
      [this](const float& fill) {
        if (Hand && Hand->Img_ManaGuage) Hand->Img_ManaGuage->SetFillAmount(fill);
      });
  WatchValue([player] { return player->credit; },
             [this](const int32_t& credit) {
               HandView* v = Hand.Get();
               // The floating effect plays only on a rise from a positive amount: 3 to 5 plays it,
               // while the first sample (prevMana is -1), a rise from 0 and any drop do not.
               if (prevMana > 0 && prevMana < credit && v && v->Efx_ManaFloating) v->Efx_ManaFloating->PlayAnim();
               prevMana = credit;
               if (v && v->Txt_ManaGauge) v->Txt_ManaGauge->SetText(std::to_string(credit));
             });
  if (view->EventLineRemoveImg) {
    // Touching the cover cancels the pending target choice. SelectCardId is left alone, so the
    // next touch on the same card counts as a second touch and brings the guide back.
    OnClick(view->EventLineRemoveImg->Owner(), this, [this] {
      ShowEventLineRemoveImg(false);
      if (m_Board) m_Board->ShowEventCardTouchGuide(false, false, false);
    });
  }
}

// Each tap action holds its own copy of the list, because a pick has to refresh the mark on every
// widget, not just the touched one. The card id is read at the moment of the tap, so a widget
// bound to another card later still picks the right one.
void HandPresenter::ObservableCardView(const std::vector<PlayCardView*>& cardViews) {
  for (PlayCardView* view : cardViews) {
    if (!view) continue;
    engine::Weak<PlayCardView> weakView(view);
    PressTouch::BtnObservable(
        view->TouchObject(),
        [this, cardViews, weakView] {
          if (m_Board) m_Board->ActionHideSelectCardInfo();
          if (auto* v = weakView.Get()) SelectedCard(cardViews, v->CardId());
        },
        nullptr, nullptr, this);
  }
  DragCardViews(cardViews);
}

void HandPresenter::DragCardViews(const std::vector<PlayCardView*>& cardViews) {
  engine::Weak<HandPresenter> self(this);
  for (PlayCardView* view : cardViews)
    if (CardDragTrigger* drag = CardDragTrigger::On(view ? view->TouchObject() : nullptr, view))
      drag->onDrop = [self](int64_t id, int lane) {
        // A drop that arrives after the hand has gone is reported as not taken.
        HandPresenter* h = self.Get();
        return h && h->DropCard(id, lane);
      };
}

bool HandPresenter::DropCard(int64_t cardId, int lineIndex) {
  // An unbound widget reports card id -1, so the sign test also turns away drags of empty widgets.
  if (!m_Board || cardId < 0 || lineIndex < 0) return false;
  m_Board->ActionHideSelectCardInfo();
  // The pick is recorded before the board is asked to play, so anything reading SelectCardId
  // during the play sees the dropped card.
  SelectCardId.SetValue(cardId);
  return m_Board->ActionUseCard(cardId, lineIndex, -1);
}

// The first touch only picks; a second touch on the same card acts. Starting from -1, touching
// card 7 stores 7 and marks it; touching 7 again enters the branch below and opens a guide or
// plays the card.
void HandPresenter::SelectedCard(const std::vector<PlayCardView*>& cardViews, int64_t id) {
  // -1 is both the empty pick and the id of an unbound widget, so without this test the two would
  // match as a second touch.
  if (id != -1 && id == SelectCardId.Value()) {
    const CardData* card = nullptr;
    for (PlayCardView* v : cardViews)
      if (v && v->Card && v->Card->num == id) {
        card = v->Card.get();
        break;
      }
    if (card && !MetaDataManager::IsEventRun(*card) && !MetaDataManager::IsDeviceCard(*card)) {
      switch (card->fieldType) {
        case FieldType::LineBuff:
          if (m_Board) m_Board->ShowEventCardTouchGuide(true, false, false);
          ShowEventLineRemoveImg(true);
          break;
        case FieldType::CreatureBuff:
        case FieldType::DeActiveCreatureBuff:
          if (m_Board) m_Board->ShowEventCardTouchGuide(false, true, false);
          ShowEventLineRemoveImg(true);
          break;
        case FieldType::KeepBuff:
          if (m_Board) m_Board->ShowEventCardTouchGuide(false, false, true);
          ShowEventLineRemoveImg(true);
          break;
        default:
          // Field types without a touch guide need no target, so the card is played at once.
          if (m_Board) m_Board->ActionUseCard(id, -1, -1);
          break;
      }
    }
  }
  // Stored only after the comparison above, which needs the previous pick.
  SelectCardId.SetValue(id);
  for (PlayCardView* v : cardViews)
    if (v) v->SelectCard(id);
}

// This base version animates nothing, so it runs endAction at once to let the caller's sequence
// continue.
void HandPresenter::UseCard(int64_t, int, int, int64_t, std::function<void()> endAction) {
  if (endAction) endAction();
}

void HandPresenter::ActionGainCredit() {
  PlaySfx(soundGainCredit);
  if (m_Board) m_Board->ActionHideSelectCardInfo();
  PlayerData& player = HomePlayer();
  if (m_Hud) m_Hud->GuideActionMana();
  // Exchanges exactly one SP for one credit; when the check fails, neither amount changes and a
  // message is shown.
  if (player.CheckAP(1)) {
    player.UseAP(1);
    player.AddCredit(1, false, -1);
  } else {
    FloatingText("MSG_ACTION_NOT_ENOUGH_SP");
  }
}

void HandPresenter::UpdateGainCredit(int ap) {
  if (Hand && Hand->Btn_Mana) Hand->Btn_Mana->SetInteractable(ap > 0);
}

void HandPresenter::ShowInfo(int64_t id) {
  // Any local side other than Demon is looked up as Runner.
  const RacesType race = m_MainGame->Session().LocalRaces() == RacesType::Demon ? RacesType::Demon : RacesType::Runner;
  auto card = m_MainGame->GetPlayerData(race).GetBattleCard(id);
  if (!card || !CardInfoView) return;
  CardInfoView->Show(*card, nullptr, nullptr);
}

void HandPresenter::ShowDisableCardPick(bool show) {
  if (Hand) Hand->ShowDisableCardPick(show);
}

void HandPresenter::ShowEventLineRemoveImg(bool show) {
  if (Hand) Hand->ShowEventLineRemoveImg(show);
}
