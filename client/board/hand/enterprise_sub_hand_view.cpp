/*
 * Shows cards through a scroller that recycles its views, and turns touches on them into
 * callbacks. The full Show ends the previous showing, stores cards and callbacks, lets the
 * scroller fill its views through UpdateItem and starts ReObservable, which waits for the scroller
 * and then subscribes to the views and the cooldown records. Those subscriptions belong to one
 * showing and end with Dispose. Since a view changes its card while scrolling, views are matched
 * to cards by id, and a view's card is read at the moment of use.
 */
#include "client/board/hand/enterprise_sub_hand_view.h"

#include "client/board/hand/play_card_view.h"
#include "client/board/hand/press_touch.h"
#include "client/framework/UI/reuse_component.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"
#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/rules/cooltime_model.h"
#include "platform/engine/game_object.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"

void EnterpriseSubHandView::Awake() { Owner()->SetActive(false); }

void EnterpriseSubHandView::Start() {
  engine::Weak<EnterpriseSubHandView> self(this);
  if (CloseSubHand) CloseSubHand->OnClick().Connect([self] {
      if (auto* v = self.Get()) v->OnClickClose();
    });
}

// Ends the touch subscriptions and whatever is tied to showing_, such as the cooldown watches. It
// may run with nothing shown, as it does on the first opening.
void EnterpriseSubHandView::Dispose() {
  for (auto& d : disposeReuseScroll) d.Dispose();
  disposeReuseScroll.clear();
  showing_.End();
}

bool EnterpriseSubHandView::IsShow() const { return Owner()->ActiveSelf(); }

void EnterpriseSubHandView::Show(bool isShow) {
  // Needed when opening too: with touches left over from an earlier showing, one touch would run
  // OnClickCard twice, marking the card and using it at once.
  Dispose();
  Owner()->SetActive(isShow);
  if (!isShow && reuseScoll) reuseScoll->SetCount(0);
}

void EnterpriseSubHandView::Show(std::vector<std::shared_ptr<const CardData>> cards,
                                 std::vector<const CardCooltimeData*> cooltimes, CardAction select, CardAction use,
                                 Action close, CardAction longSelect, Action pointerUp, engine::GameObject* parent) {
  // Comes before the new lists are stored, because it ends the watches that still read the old
  // cooldown records.
  Show(true);
  actionSelectCard = std::move(select);
  actionUseCard = std::move(use);
  actionLongSelectCard = std::move(longSelect);
  actionClose = std::move(close);
  actionPointerUp = std::move(pointerUp);
  if (parent) {
    GResourceManager::SetParent(Owner(), parent);
    // Without myRoot the list moves to the grandparent of `parent`; when that is missing too, it
    // stays under `parent`.
    engine::GameObject* root = myRoot ? myRoot.Get() : (parent->Parent() ? parent->Parent()->Parent() : nullptr);
    if (root) Owner()->SetParent(root, true);
  }
  // Cards, cooldowns and UpdateItem are all in place before SetCount, because filling an item
  // reads them.
  CardDatas = std::move(cards);
  eventCardCooltimeDatas = std::move(cooltimes);
  if (reuseScoll) {
    engine::Weak<EnterpriseSubHandView> self(this);
    reuseScoll->UpdateItem = [self](int index, engine::GameObject* item) {
      if (auto* v = self.Get()) v->UpdateItem(index, item);
    };
    reuseScoll->SetCount(static_cast<int>(CardDatas.size()));
  }
  // Dispose ended the previous lifetime, so the coroutine gets a fresh one.
  showing_.Restart(this);
  ReObservable(showing_.Get()).Forget();
}

void EnterpriseSubHandView::Show(std::vector<std::shared_ptr<const CardData>> cards, Actions actions,
                                 engine::GameObject* parent) {
  Show(std::move(cards), {}, nullptr, std::move(actions.use), std::move(actions.close), std::move(actions.longPress),
       std::move(actions.pointerUp), parent);
}

engine::GameObject* EnterpriseSubHandView::CardView(int64_t cardId) {
  PlayCardView* view = GetCardView(cardId);
  return view ? view->Owner() : nullptr;
}

void EnterpriseSubHandView::UpdateItem(int index, engine::GameObject* item) {
  PlayCardView* view = item ? item->GetComponent<PlayCardView>() : nullptr;
  if (!view || index < 0 || index >= static_cast<int>(CardDatas.size())) return;
  view->SetCard(CardDatas[static_cast<size_t>(index)], true);
  // A recycled view takes the cooldown of the card it now holds.
  for (const CardCooltimeData* record : eventCardCooltimeDatas)
    if (record && record->cardID == view->CardId()) view->SetCooltimer(record->Ratio);
  // Comes last, because the guide depends on the card that SetCard has just put in the view.
  ShowGuide(view);
}

// Checks every 0.01 s until the scroller reports IsCreated, and only then asks for its views. The
// component may be destroyed during a wait, so it is held weakly and checked again afterwards.
// Without a scroller there is nothing to subscribe to, and the coroutine returns.
task::Task<> EnterpriseSubHandView::ReObservable(engine::Lifetime showing) {
  engine::Weak<EnterpriseSubHandView> self(this);
  while (self.Alive() && (!self->reuseScoll || !self->reuseScoll->IsCreated.Value())) {
    if (!self->reuseScoll) co_return;
    co_await task::Delay(0.01, showing);
  }
  EnterpriseSubHandView* v = self.Get();
  if (!v) co_return;
  for (PlayCardView* card : v->GetAllPlayCardView()) {
    if (!card) continue;
    // One subscription serves whatever card the view comes to hold later, so the handlers look the
    // card up when they fire.
    engine::Weak<PlayCardView> weakCard(card);
    auto subs = PressTouch::BtnObservable(
        card->TouchObject(),
        [self, weakCard] {
          if (auto* s = self.Get()) s->OnClickCard(weakCard.Get());
        },
        [self, weakCard] {
          auto* s = self.Get();
          auto* c = weakCard.Get();
          if (s && c && c->Card && s->actionLongSelectCard) s->actionLongSelectCard(*c->Card);
        },
        [self] {
          if (auto* s = self.Get(); s && s->actionPointerUp) s->actionPointerUp();
        },
        showing);
    for (auto& d : subs) v->disposeReuseScroll.push_back(std::move(d));
  }
  // Each record shows on the view that holds its card, not on the view of the same index:
  // views are recycled while scrolling, and a card without a view has nothing to show.
  for (const CardCooltimeData* record : v->eventCardCooltimeDatas) {
    if (!record) continue;
    rx::Watch(showing, [record] { return record->Ratio; }).Subscribe([self, record](const float& ratio) {
      if (auto* s = self.Get()) s->ShowCooltime(*record, ratio);
    });
  }
}

// A view that is switched off can still carry the id of a card it held earlier, so inactive views
// are passed over.
void EnterpriseSubHandView::ShowCooltime(const CardCooltimeData& record, float ratio) {
  for (PlayCardView* view : GetAllPlayCardView())
    if (view && view->Owner()->ActiveSelf() && view->CardId() == record.cardID) view->SetCooltimer(ratio);
}

// The touched card's id goes to the views in turn, which marks its own view and unmarks the
// others. With cards 11, 12 and 13 and 12 marked, touching 13 unmarks 12, marks 13 and reports the
// pick; touching 13 again finds it marked, so its use is reported and the loop stops.
void EnterpriseSubHandView::OnClickCard(PlayCardView* cardView) {
  if (!cardView || !cardView->Card) return;
  // This copy keeps the card alive through the callbacks, which may refill the list and so change
  // what cardView holds.
  const std::shared_ptr<const CardData> touched = cardView->Card;
  for (PlayCardView* view : GetAllPlayCardView()) {
    if (!view) continue;
    if (view->IsSelect() && view->CardId() == touched->num) {
      if (actionUseCard) actionUseCard(*touched);
      return;
    }
    view->SelectCard(touched->num);
    if (view->IsSelect() && actionSelectCard) actionSelectCard(*touched);
  }
}

void EnterpriseSubHandView::UnSelectCard() {
  // No card matches -1, so the marks all go and the next touch counts as a first one.
  for (PlayCardView* view : GetAllPlayCardView())
    if (view) view->SelectCard(-1);
}

void EnterpriseSubHandView::OnClickClose() {
  if (actionClose) actionClose();
}

// Only passes the request on; hiding is left to the action. The Demon hand's OnCloseSubHand is
// empty, so its bar stays open.
void EnterpriseSubHandView::Hide() {
  if (actionClose) actionClose();
}

// Entries keep the scroller's view order, with null for an item that has no PlayCardView, so
// callers must check each one.
std::vector<PlayCardView*> EnterpriseSubHandView::GetAllPlayCardView() const {
  std::vector<PlayCardView*> out;
  if (!reuseScoll) return out;
  for (size_t i = 0; i < reuseScoll->ViewCount(); ++i) {
    engine::GameObject* o = reuseScoll->View(i);
    out.push_back(o ? o->GetComponent<PlayCardView>() : nullptr);
  }
  return out;
}

// Reads the scroller's preloaded items rather than its current views. The presenter subscribes to
// these once instead of at each showing.
std::vector<PlayCardView*> EnterpriseSubHandView::GetAllCard() const {
  std::vector<PlayCardView*> out;
  if (!reuseScoll) return out;
  for (auto& w : reuseScoll->_preloadComponent) out.push_back(w ? w->GetComponent<PlayCardView>() : nullptr);
  return out;
}

// Null when the card is in the list but no view holds it at the moment.
PlayCardView* EnterpriseSubHandView::GetCardView(int64_t id) const {
  for (PlayCardView* v : GetAllPlayCardView())
    if (v && v->CardId() == id) return v;
  return nullptr;
}

PlayCardView* EnterpriseSubHandView::GetCardViewEventCard(int64_t id) const {
  if (!reuseScoll || !reuseScoll->ScrollRect() || !reuseScoll->ScrollRect()->Content()) return nullptr;
  for (PlayCardView* v : reuseScoll->ScrollRect()->Content()->GetComponentsInChildren<PlayCardView>(false))
    if (v->CardId() == id) return v;
  return nullptr;
}

// `index` counts views, not cards: with 20 cards on 6 views, index 6 is already out of range.
PlayCardView* EnterpriseSubHandView::GetCardViewByIndex(int index) const {
  if (!reuseScoll || index < 0 || index >= static_cast<int>(reuseScoll->ViewCount())) return nullptr;
  engine::GameObject* o = reuseScoll->View(static_cast<size_t>(index));
  return o ? o->GetComponent<PlayCardView>() : nullptr;
}

void EnterpriseSubHandView::SetScrollIndex(int64_t id) {
  auto views = GetAllPlayCardView();
  for (size_t i = 0; i < views.size(); ++i)
    if (views[i] && views[i]->CardId() == id) {
      reuseScoll->MovePosition(static_cast<int>(i));
      return;
    }
}

// Only stores the rule. Views take it up when UpdateItem next fills them, so it should be set
// before Show.
void EnterpriseSubHandView::SetGuide(std::vector<CardCategory> category, std::vector<std::string> style,
                                     std::string noStyle) {
  guideCategoryList = std::move(category);
  guideIncludeStyleList = std::move(style);
  guideNoStyle = std::move(noStyle);
}

// An empty category list already means no guide, since ShowGuide loops over the categories. Marks
// on screen stay until their views are filled again.
void EnterpriseSubHandView::ClearGuide() {
  if (guideCategoryList.empty()) return;
  guideCategoryList.clear();
  guideIncludeStyleList.clear();
  guideNoStyle.clear();
}

// A card is marked when at least one category fits together with the include style at the same
// position; a missing or empty style accepts any card. With categories {A, B} and styles {"x"}, an
// A card needs "x" somewhere in its cardStyle, while a B card needs no style. A non-empty
// guideNoStyle found in cardStyle rules the card out for every category.
void EnterpriseSubHandView::ShowGuide(PlayCardView* cardView) {
  if (!cardView) return;
  // A recycled view may still show the mark of its previous card.
  cardView->SetGuide(false);
  for (size_t i = 0; i < guideCategoryList.size() && cardView->Card; ++i) {
    const CardData* d = nullptr;
    // The match prefers the default card's category and style; the card in the view serves only
    // when there is no such entry.
    if (FacadeManager::Meta && FacadeManager::Meta->Card) d = FacadeManager::Meta->Card->GetDefaultCard(cardView->Card->num);
    const CardData& card = d ? *d : *cardView->Card;
    const std::string include = i < guideIncludeStyleList.size() ? guideIncludeStyleList[i] : std::string();
    if (card.cardCategory == guideCategoryList[i] &&
        (include.empty() || card.cardStyle.find(include) != std::string::npos) &&
        (guideNoStyle.empty() || card.cardStyle.find(guideNoStyle) == std::string::npos))
      cardView->SetGuide(true);
  }
}
