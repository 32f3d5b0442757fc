/*
 * Shows one slot's data on its on-screen piece and passes touches back to the board. Init stores
 * the slot and the board link and starts the watches; SetObject then loads the art and sets the
 * parts that are filled in once. The watches belong to binding_, which is restarted by a new Init
 * and ended by CutObservable or RemoveObject, so a pooled object stops following its former slot.
 * RunnerSlotDummy adds a pop-up driven by ProduceAction, which runs on a life of its own, pop_.
 */
#include "client/board/slot/slot_dummy.h"

#include "client/board/hand/board_art.h"
#include "client/board/hand/press_touch.h"
#include "client/data/card_meta_data.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "platform/engine/game_object.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

namespace {
void SetShown(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
// Switches the whole object that owns the widget, so its children go with it; an unset reference
// is ignored.
template <class W>
void SetShownW(const W& w, bool on) {
  if (w) w->Owner()->SetActive(on);
}
}  // namespace

// Runs the watch on the current binding, so Restart or End stops it. The template is defined in
// this source file, so code in another one cannot instantiate it.
template <class Getter, class Fn>
void SlotDummy::WatchBound(Getter getter, Fn fn) {
  rx::Watch(binding_.Get(), std::move(getter)).Subscribe(std::move(fn));
}

// The slot and the board are stored before StartObservable, which copies both into its watches.
// The badges start hidden, and the token watches show them when there is something to count.
void SlotDummy::Init(SlotBoardLink* manager, std::shared_ptr<SlotData> slotData) {
  m_SlotData = std::move(slotData);
  m_FieldPresenter = manager;
  SetShown(Token.Get(), false);
  SetShown(FoodToken.Get(), false);
  StartObservable();
}

void SlotDummy::StartObservable() {
  binding_.Restart(this);
  const engine::Lifetime life = binding_.Get();
  engine::Weak<SlotDummy> self(this);
  if (GuideButton) {
    // The action is read at the moment of the click, so SetGuide can supply or replace it after
    // this connection is made.
    const auto id = GuideButton->OnClick().Connect([self] {
      if (auto* s = self.Get(); s && s->guideAction_ && s->m_SlotData) s->guideAction_(s->m_SlotData);
    });
    engine::Weak<engine::widgets::Button> button(GuideButton.Get());
    auto link = std::make_shared<engine::LifetimeLink>(life.OnEnd([button, id] {
      if (auto* b = button.Get()) b->OnClick().Disconnect(id);
    }));
    (void)link;  // kept by nothing: the end callback itself stays registered with the life
    SetShownW(GuideButton, false);
  }
  if (TouchBox) {
    engine::GameObject* touch = TouchBox->Owner();
    PressTouch::BtnObservable(touch, [self] {
      if (auto* s = self.Get()) s->OnClickSelect(true);
    }, [self] {
      if (auto* s = self.Get()) s->OnClickSelectInfo();
    }, nullptr, life);
  }
  // This connection is not undone when the binding ends; the life test makes a handler left from
  // an earlier binding do nothing.
  if (CloseSubMenu)
    CloseSubMenu->OnClick().Connect([self, life] {
      if (auto* s = self.Get(); s && !life.Ended()) s->Select(false);
    });
  // Without a slot the buttons above are still connected, but nothing is watched.
  if (!m_SlotData) return;
  std::shared_ptr<SlotData> slot = m_SlotData;
  SlotBoardLink* board = m_FieldPresenter;
  if (board)
    WatchBound([board] { return board->SelectTerminalInstantId(); }, [self](const int64_t& id) {
      if (auto* s = self.Get(); s && id == -1) s->Select(false);
    });
  WatchBound([slot] { return std::pair<int64_t, int64_t>(slot->ProducePoint, slot->ProducePointMax); },
             [self](const std::pair<int64_t, int64_t>& p) {
               auto* s = self.Get();
               if (!s || !s->ProduceSlide) return;
               s->ProduceSlide->SetMinValue(0);
               s->ProduceSlide->SetMaxValue(static_cast<float>(p.second));
               // The bar shows the maximum less ProducePoint: with a maximum of 5 and 2 points the
               // range is 0 to 5 and the value 3.
               s->ProduceSlide->SetValue(static_cast<float>(p.second - p.first));
             });
  if (Power) {
    // Everything is passed as a parameter because the lambda object is a temporary: its captures
    // would be gone once the coroutine resumed after the load, while parameters live in the
    // coroutine's own frame.
    [](engine::Weak<SlotDummy> w, std::string name, engine::Lifetime l) -> task::Task<> {
      auto sprite = co_await BoardArt::Sprite(std::move(name));
      if (auto* s = w.Get(); s && !l.Ended() && s->Power) s->Power->SetSprite(sprite);
    }(self, CardMetaData::GetPowerSpritePath(slot->PowerType), life)
                                                                          .Forget();
  }
  WatchBound([slot] { return slot->Power; }, [self](const int32_t& power) {
    if (auto* s = self.Get(); s && s->PowerCount) s->PowerCount->SetText(power < 0 ? "0" : std::to_string(power));
  });
  WatchBound([slot] { return slot->Token; }, [self](const int32_t& token) {
    auto* s = self.Get();
    if (!s) return;
    SetShown(s->Token.Get(), token > 0);
    if (s->TokenText) s->TokenText->SetText(std::to_string(token));
  });
  WatchBound([slot] { return slot->FoodToken; }, [self](const int32_t& token) {
    auto* s = self.Get();
    if (!s) return;
    SetShown(s->FoodToken.Get(), token > 0);
    if (s->Food_TokenText) s->Food_TokenText->SetText(std::to_string(token));
  });
}

// Fills in art, name, power and production bar after a short delay, and ends by clearing the
// selection. The life is taken before the first wait, so the test after the load can tell whether
// the binding is still the same one.
task::Task<> SlotDummy::SetObject() {
  engine::Weak<SlotDummy> self(this);
  const engine::Lifetime life = binding_.Get();
  co_await task::Delay(0.001, life);
  SlotDummy* s = self.Get();
  if (!s || !s->m_SlotData) co_return;
  // A shared copy keeps the slot's data alive through the load, even if RemoveObject drops the
  // member meanwhile.
  std::shared_ptr<SlotData> slot = s->m_SlotData;
  auto art = co_await BoardArt::Texture(CardMetaData::GetSlotTexturePath(slot->Card.num));
  s = self.Get();
  if (!s || life.Ended()) co_return;  // unbound or rebound while the art loaded
  if (s->Active) s->Active->SetTexture(art);
  SetShownW(s->Power, slot->Power > 0);
  if (s->PowerCount) s->PowerCount->SetText(Const::STR_DIGIT_00(slot->Power));
  if (s->DummyName) s->DummyName->SetText(slot->DefaultCard.name.empty() ? slot->Card.name : slot->DefaultCard.name);
  if (s->TouchToggle && s->m_FieldPresenter) s->TouchToggle->SetGroup(s->m_FieldPresenter->SelectSlotGroup());
  // Hidden first, then shown if at least one of the card's skills counts as a product bar for the
  // board.
  SetShownW(s->ProduceSlide, false);
  if (s->m_FieldPresenter)
    for (int64_t id : slot->Card.skillIds)
      if (s->m_FieldPresenter->IsProductBar(id)) SetShownW(s->ProduceSlide, true);
  s->Select(false);
}

// Selecting also reports this slot's id to the board; deselecting changes this piece alone.
void SlotDummy::OnClickSelect(bool isOn) {
  if (isOn && m_FieldPresenter && m_SlotData) m_FieldPresenter->SetSelectDeviceInstantId(m_SlotData->InstantId);
  Select(isOn);
}

void SlotDummy::OnClickSelectInfo() {
  if (m_FieldPresenter && m_SlotData) m_FieldPresenter->ActionSelectCardShow(m_SlotData->Card, 4, true);
}

// Sets the flag, the toggle and the sub menu together and returns the value it was given.
// ShowSubMenu is empty in this class and is there for subclasses to override.
bool SlotDummy::Select(bool isSelect) {
  selected_ = isSelect;
  if (TouchToggle) TouchToggle->SetIsOn(isSelect, false);
  ShowSubMenu(isSelect);
  return isSelect;
}

// Swaps the active and inactive pictures. Cost is hidden on activation but left as it was
// otherwise, and the production bar can appear only on an active piece.
void SlotDummy::SetActiveObject(bool isActive) {
  SetShownW(DeActive, !isActive);
  SetShownW(Active, isActive);
  if (isActive) SetShown(Cost.Get(), false);
  SetShownW(ProduceSlide, false);
  if (isActive && m_FieldPresenter && m_SlotData)
    for (int64_t id : m_SlotData->Card.skillIds)
      if (m_FieldPresenter->IsProductBar(id)) SetShownW(ProduceSlide, true);
}

// Stops the updates but keeps m_SlotData, so HasSlot stays true; RemoveObject is what lets go of
// the slot.
void SlotDummy::CutObservable() { binding_.End(); }

// The action is stored even when the button stays hidden, and a piece without a slot never shows
// it.
void SlotDummy::SetGuide(StateSelectDevice state, SlotAction action) {
  guideAction_ = std::move(action);
  bool show = false;
  if (m_SlotData) {
    const FieldType f = m_SlotData->Card.fieldType;
    show = (state == StateSelectDevice::Tool && f == FieldType::Tool) ||
           (state == StateSelectDevice::Food && f == FieldType::Food) ||
           (state == StateSelectDevice::Element && f == FieldType::Element);
  }
  SetShownW(GuideButton, show);
}

void SlotDummy::SetActiveLockCover(bool locked) { SetShown(LockCover.Get(), locked); }

// Hides the badges, plays the dissolve and then runs the action. If the piece is destroyed before
// the effect ends, the action is not run.
task::Task<> SlotDummy::PlayDissolve(std::function<void()> action) {
  engine::Weak<SlotDummy> self(this);
  SetShownW(Power, false);
  SetShown(Cost.Get(), false);
  SetShown(FoodToken.Get(), false);
  SetShown(Token.Get(), false);
  SetShownW(ProduceSlide, false);
  if (Mask) Mask->SetEnabled(false);
  if (EffectDissolve* d = dissolve.Get()) {
    d->SetDissolve(true);
    d->PlayScale(1.5f, 1.5f);
    co_await d->PlayDissolve(1.5f);
  } else {
    // Without an effect the wait is still 1.5 s, so the action comes at the same time either way.
    co_await task::Delay(1.5, self);
  }
  SlotDummy* s = self.Get();
  if (!s) co_return;
  // The effect and the mask are put back because the object may return to the pool and be used
  // again.
  if (EffectDissolve* d = s->dissolve.Get()) d->SetDissolve(false);
  if (s->Mask) s->Mask->SetEnabled(true);
  if (action) action();
}

void SlotDummy::RemoveObject() {
  // The binding ends before the slot is dropped and the object handed over, so no watch of this
  // binding is left running on a pooled object.
  binding_.End();
  m_SlotData.reset();
  if (ObjectPool* pool = ObjectPool::instance.Get()) pool->PushPrefabToPool(Owner());
  else engine::GameObject::Destroy(Owner());
}

void RunnerSlotDummy::Init(SlotBoardLink* manager, std::shared_ptr<SlotData> slotData) {
  SlotDummy::Init(manager, std::move(slotData));
  if (AniCredit) {
    // UpdateProduceAction starts the pop-up from the scale and position recorded here.
    originManaScale = AniCredit->GetTransform().LocalScale();
    originManaPos = AniCredit->GetTransform().LocalPosition();
    AniCredit->SetActive(false);
  }
}

task::Task<> RunnerSlotDummy::SetObject() {
  engine::Weak<RunnerSlotDummy> self(this);
  co_await SlotDummy::SetObject();
  RunnerSlotDummy* s = self.Get();
  if (!s || !s->m_SlotData) co_return;
  std::shared_ptr<SlotData> slot = s->m_SlotData;
  rx::Watch(s->Binding(), [slot] { return slot->ProduceAction; }).Subscribe([self](const int32_t& v) {
    if (auto* r = self.Get()) r->UpdateProduceAction(v);
  });
}

void RunnerSlotDummy::UpdateProduceAction(int value) {
  // Setting ProduceAction to 0 below is itself a change of the watched value, and this test ends
  // the call that follows from it.
  if (value == 0 || !m_SlotData) return;
  // Marks the amount as taken. Without the reset, earning 3 twice would leave the field at 3 and
  // the second gain would not show as a change.
  m_SlotData->ProduceAction = 0;
  engine::GameObject* pop = AniCredit.Get();
  if (!pop) return;
  if (auto* text = pop->GetComponentInChildren<engine::ui::Text>(true)) text->SetText(Const::STR_DIGIT_00(value));
  engine::Transform& t = pop->GetTransform();
  t.SetLocalPosition(originManaPos);
  t.SetLocalScale(originManaScale);
  pop->SetActive(true);
  // A new amount restarts this life, which ends the tweens of the pop-up before it.
  pop_.Restart(this);
  const engine::Lifetime life = pop_.Get();
  engine::Weak<engine::GameObject> w(pop);
  const engine::Vec3 scale = originManaScale, pos = originManaPos;
  tween::Tween(0.8f, 0, 1, tween::Curve::OutQuad, life).Subscribe([w, scale](const float& e) {
    if (auto* o = w.Get()) o->GetTransform().SetLocalScale(scale * e);
  });
  tween::Stream(1.6f, life).Subscribe([w, pos](const float& p) {
    // Rises 80 units over 1.6 s; OutBack goes a little past the end point and comes back to it.
    if (auto* o = w.Get()) o->GetTransform().SetLocalPosition(pos + engine::Vec3{0, 80, 0} * tween::Evaluate(tween::Curve::OutBack, p));
  });
  [](engine::Weak<engine::GameObject> o, engine::Lifetime l) -> task::Task<> {
    // The rise ends at 1.6 s, so the amount rests for about half a second before it is hidden.
    co_await task::Delay(2.1, l);
    if (auto* g = o.Get()) g->SetActive(false);
  }(w, life)
                                                                                   .Forget();
}
