/*
 * Plays the card-use and trap animations as coroutines that move one shared card holder through
 * timed steps and hide it at the end. Awake stores the resting transforms that the tweens scale
 * from and return to, so it has to run before an animation starts. Since the view can go away
 * during a wait, the play methods keep a weak reference to it and stop when it is no longer alive.
 * Both animations use the same holder, so they must run one after the other.
 */
#include "client/match/flow/action_card_use_view.h"

#include "client/data/card_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/records.h"
#include "client/framework/UI/effect_components.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/facade_manager.h"
#include "client/rules/board/slot_data.h"
#include "platform/engine/game_object.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

namespace {
// An unset or destroyed reference is skipped, so optional parts can be switched without a check at
// the call.
void Show(const engine::Weak<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.Get()) g->SetActive(on);
}
engine::Vec3 Scaled(engine::Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
}  // namespace

engine::Color ActionCardUseView::ElementEdge(ElementType element) {
  switch (element) {
    case ElementType::Fire: return {0.91f, 0.34f, 0.23f, 1};
    case ElementType::Earth: return {0.55f, 0.75f, 0.29f, 1};
    case ElementType::Water: return {0.23f, 0.61f, 0.91f, 1};
    case ElementType::Light: return {0.95f, 0.83f, 0.36f, 1};
    case ElementType::Dark: return {0.54f, 0.35f, 0.84f, 1};
    default: return {1.0f, 0.83f, 0.36f, 1};
  }
}

// Numbers 0 to 4 become 1 to 5, and anything outside that range shares index 0: 3 gives 4, while
// -1 and 7 give 0. The result can still lie past the end of a short effect list, so callers check
// the size.
int ActionCardUseView::EffectIndex(ElementType element) {
  const int n = static_cast<int>(element);
  return n < 0 || n > 4 ? 0 : n + 1;
}

void ActionCardUseView::Awake() {
  if (engine::GameObject* holder = CardHolder.Get()) {
    originScale_ = holder->GetTransform().LocalScale();
    originPos_ = holder->GetTransform().LocalPosition();
  }
  // The first effect's scale stands for all of them; with no effects the default of 1 stays.
  if (!ps_elements.empty())
    if (engine::GameObject* e = ps_elements.front().Get()) originEffectScale_ = e->GetTransform().LocalScale();
}

void ActionCardUseView::Init() {
  HideAll();
  if (auto* t = TxT_Name.Get()) t->SetText("");
}

void ActionCardUseView::HideAll() {
  Show(CardHolder, false);
  Show(SplashHolder, false);
  Show(PowerHolder, false);
  Show(Desc_Container, false);
  for (auto& e : ps_elements) Show(e, false);
  for (auto& e : ps_explosions) Show(e, false);
  Show(go_Window, false);
}

// The tween calls step with its progress while the delay of the same length is what the caller
// waits for. Both are bound to the view through the weak reference.
task::Task<> ActionCardUseView::Animate(float seconds, std::function<void(float)> step) {
  engine::Weak<ActionCardUseView> self(this);
  tween::Stream(seconds, self).Subscribe([step](const float& p) { step(p); });
  co_await task::Delay(seconds, self);
}

void ActionCardUseView::SetCard(const CardData& card, const std::string& path, bool withCost) {
  const MetaDataManager* meta = FacadeManager::Meta;
  // With the cost shown, the text comes from the exact card; without it, from the card's default
  // entry. If the tables or the entry are missing, the passed card is used.
  const CardData* named = meta && meta->Card ? (withCost ? meta->Card->Get(card.num) : meta->Card->GetDefaultCard(card.num))
                                             : nullptr;
  if (!named) named = &card;
  if (auto* t = TxT_Name.Get()) t->SetText(named->name);
  if (auto* t = TxT_Desc.Get()) t->SetText(named->desc);
  if (auto* t = TxT_Mana.Get()) t->SetText(withCost ? std::to_string(named->credit) : std::string());
  if (auto* t = TxT_Power.Get()) t->SetText("");
  Show(Desc_Container, true);
  // The texture arrives through a callback, so the image is held weakly and a late texture for a
  // destroyed image is dropped.
  engine::Weak<engine::ui::RawImage> picture = Img_Card;
  if (ObjectPool* pool = ObjectPool::instance.Get())
    pool->GetTexture(path, [picture](engine::render::TexturePtr tex) {
      if (auto* img = picture.Get()) img->SetTexture(std::move(tex));
    });
}

// The card moves in and settles, dissolves while the element's effect grows, and then the effect
// flies to the target and bursts there. Without a target or an effect object the flight is left
// out and the card still dissolves. cardData is read only before the first wait, so later steps do
// not depend on the caller's reference.
task::Task<> ActionCardUseView::PlayUseCardAction(RacesType useRaces, const CardData& cardData, std::string path,
                                                  engine::GameObject* moveToPlace, engine::GameObject* fromObject,
                                                  int lineNumber) {
  (void)lineNumber;  // the lane splash is hidden again in the same step, so it is not shown
  engine::Weak<ActionCardUseView> self(this);
  engine::Weak<engine::GameObject> target(moveToPlace);
  engine::GameObject* holder = CardHolder.Get();
  if (!holder) co_return;
  const bool own = useRaces == localRaces;
  SetCard(cardData, path, false);
  const int fx = EffectIndex(cardData.firewallType);
  shownEffect_ = fx;
  engine::GameObject* effect = static_cast<size_t>(fx) < ps_elements.size() ? ps_elements[fx].Get() : nullptr;
  engine::GameObject* burst = static_cast<size_t>(fx) < ps_explosions.size() ? ps_explosions[fx].Get() : nullptr;
  Show(PowerHolder, false);
  if (cardData.cardCategory == CardCategory::Element) {
    engine::Weak<engine::ui::Image> icon = Img_Power;
    // The lambda captures nothing and takes its inputs as parameters, because a coroutine keeps
    // its parameters in its own frame, while captures would die with the temporary lambda at the
    // end of this statement. The animation does not wait for the sprite.
    if (ObjectPool* pool = ObjectPool::instance.Get())
      [](ObjectPool* from, engine::Weak<engine::ui::Image> to, std::string name) -> task::Task<> {
        engine::render::Sprite s = co_await from->GetSprite(std::string(Const::INGAME_SHEET), name);
        if (auto* i = to.Get()) i->SetSprite(std::move(s));
      }(pool, icon, CardMetaData::GetPowerSpritePath(ElementPowerType(cardData.firewallType))).Forget();
    Show(PowerHolder, true);
  }
  Show(go_Window, true);

  engine::Transform& t = holder->GetTransform();
  engine::Vec3 from = originPos_, to = originPos_;
  // An own card starts at its hand place: setting the world position first lets LocalPosition give
  // that place in the holder's parent space. The shift is half the card's size, so a 100 by 140
  // card moves by +50 and -70. The other side's card travels between its two markers, with the
  // resting position standing in for a missing destination.
  if (own && fromObject) {
    t.SetWorldPosition(fromObject->GetTransform().WorldPosition());
    const engine::Vec2 size = t.Size();
    from = t.LocalPosition() + engine::Vec3(size.x * 0.5f, -size.y * 0.5f, 0);
  } else if (!own && tf_OtherCardAppear.Get()) {
    from = tf_OtherCardAppear->GetTransform().LocalPosition();
    to = tf_OtherCardAppearDest.Get() ? tf_OtherCardAppearDest->GetTransform().LocalPosition() : originPos_;
  }
  const float startScale = own ? scale : 0.0f;
  t.SetLocalPosition(from);
  t.SetLocalScale(Scaled(originScale_, startScale));
  if (auto* g = group.Get()) g->SetAlpha(1);
  holder->SetActive(true);
  EffectDissolve* picture = dissolve.Get();
  if (picture) {
    // The rim glows in the card's element colour (a card without one in the light of gold).
    picture->edgeColor = ElementEdge(cardData.firewallType);
    picture->SetDissolve(true);
  }

  const engine::Vec3 origin = originScale_;
  const float s0 = scale;
  // This move is not awaited. It runs beside the grow and settle steps, whose 0.2 and 0.05 seconds
  // add up to its 0.25.
  tween::Stream(kAppear, self).Subscribe([&t, from, to](const float& p) { t.SetLocalPosition(tween::Lerp(from, to, p)); });
  co_await Animate(kGrow, [&t, origin, s0](float p) {
    t.SetLocalScale(Scaled(origin, tween::Lerp(s0, 1.1f, tween::InOutQuad(p))));
  });
  if (!self.Alive()) co_return;
  co_await Animate(kSettle, [&t, origin](float p) {
    t.SetLocalScale(Scaled(origin, tween::Lerp(1.1f, 0.9f, tween::OutQuad(p))));
  });
  if (!self.Alive()) co_return;
  const engine::Vec3 fxScale = originEffectScale_;
  engine::Weak<engine::GameObject> fxRef(effect), burstRef(burst);
  if (target.Get() && effect) {
    effect->GetTransform().SetLocalPosition({0, 0, 0});
    effect->SetActive(true);
  }
  // The card breaks up in the dissolve while the element's effect grows.
  engine::Weak<EffectDissolve> pictureRef(dissolve);
  // Brings the effect to half its resting scale, which is where the flight picks it up. An effect
  // that was not switched on above is left alone.
  tween::Stream(kDissolve, self).Subscribe([fxRef, fxScale](const float& p) {
    if (engine::GameObject* e = fxRef.Get(); e && e->ActiveSelf())
      e->GetTransform().SetLocalScale(Scaled(fxScale, 0.5f * tween::InOutQuad(p)));
  });
  // Either branch supplies the wait for this step, so the timing holds for a card without a
  // dissolve component.
  if (EffectDissolve* d = pictureRef.Get())
    co_await d->PlayDissolve(kDissolve);
  else
    co_await task::Delay(kDissolve, self);
  if (!self.Alive()) co_return;
  Show(Desc_Container, false);
  if (auto* n = TxT_Name.Get()) n->SetText("");
  if (target.Get() && effect) {
    const engine::Vec3 a = effect->GetTransform().WorldPosition();
    // The start is fixed but the destination is read on each step, so the effect follows a target
    // that moves.
    co_await Animate(kFly, [fxRef, target, a, fxScale](float p) {
      engine::GameObject* e = fxRef.Get();
      engine::GameObject* dest = target.Get();
      if (!e || !dest) return;
      e->GetTransform().SetWorldPosition(tween::Lerp(a, dest->GetTransform().WorldPosition(), p));
      // The scale runs from 0.5 at the start to 1 halfway and back to 0.5 on arrival, so it joins
      // the growth above without a jump.
      const float grow = p < 0.5f ? 0.5f + 0.5f * tween::OutQuart(p * 2) : 1 - 0.5f * tween::InQuart((p - 0.5f) * 2);
      e->GetTransform().SetLocalScale(Scaled(fxScale, grow));
    });
    if (!self.Alive()) co_return;
    if (engine::GameObject* b = burstRef.Get(); b && target.Get()) {
      b->GetTransform().SetWorldPosition(target->GetTransform().WorldPosition());
      b->SetActive(true);
    }
    if (engine::GameObject* e = fxRef.Get()) e->SetActive(false);
  }
  if (EffectDissolve* d = pictureRef.Get()) d->SetDissolve(false);
  Show(SplashHolder, false);
  Show(CardHolder, false);
  Show(go_Window, false);
  co_await task::Delay(kTail, self);
}

// The card pops up from its place to the resting position, holds, and then either flies to
// destPlace or stays, spinning away in both cases.
task::Task<> ActionCardUseView::PlayTrapCardAction(const CardData& cardData, std::string path, engine::GameObject* place,
                                                   engine::GameObject* destPlace) {
  engine::Weak<ActionCardUseView> self(this);
  engine::Weak<engine::GameObject> dest(destPlace);
  engine::GameObject* holder = CardHolder.Get();
  if (!holder) co_return;
  engine::Transform& t = holder->GetTransform();
  if (place) t.SetWorldPosition(place->GetTransform().WorldPosition());
  SetCard(cardData, path, true);
  t.SetLocalScale({0, 0, 0});
  // Spin fades the group to 0, so the alpha has to be restored before the holder is shown again.
  if (auto* g = group.Get()) g->SetAlpha(1);
  Show(PowerHolder, false);
  holder->SetActive(true);
  Show(go_Window, true);
  const engine::Vec3 from = t.LocalPosition(), to = originPos_, origin = originScale_;
  co_await Animate(kTrapAppear, [&t, from, to, origin](float p) {
    // OutBack runs past 1 before it settles, so the card briefly grows beyond its resting size.
    const float e = tween::OutBack(p);
    t.SetLocalScale(Scaled(origin, e));
    t.SetLocalPosition(tween::Lerp(from, to, e));
  });
  if (!self.Alive()) co_return;
  co_await task::Delay(kTrapHold, self);
  if (!self.Alive()) co_return;
  if (dest.Get()) {
    const engine::Vec3 a = t.WorldPosition();
    co_await Animate(kTrapFly, [&t, a, dest](float p) {
      if (engine::GameObject* d = dest.Get())
        t.SetWorldPosition(tween::Lerp(a, d->GetTransform().WorldPosition(), tween::OutCubic(p)));
    });
    if (!self.Alive()) co_return;
    co_await Spin(0.25f);
  } else {
    co_await Spin(0.4f);
  }
  if (!self.Alive()) co_return;
  Show(Desc_Container, false);
  Show(go_Window, false);
  Show(CardHolder, false);
  co_await task::Delay(kTail, self);
}

// Turns, shrinks and fades the card together. destScale multiplies the scale the card has now, not
// the resting one, so 0.25 leaves a quarter of the present size. The default destRot of 720
// degrees makes two turns about y from an unrotated card.
task::Task<> ActionCardUseView::Spin(float destScale) {
  engine::GameObject* holder = CardHolder.Get();
  if (!holder) co_return;
  engine::Transform& t = holder->GetTransform();
  const engine::Vec3 rot0 = t.LocalEuler(), rot1 = destRot, scale0 = t.LocalScale();
  const engine::Vec3 scale1 = Scaled(scale0, destScale);
  co_await Animate(kSpin, [this, &t, rot0, rot1, scale0, scale1](float p) {
    const float e = tween::InOutQuart(p);
    t.SetLocalEuler(tween::Lerp(rot0, rot1, e));
    t.SetLocalScale(tween::Lerp(scale0, scale1, e));
    if (auto* g = group.Get()) g->SetAlpha(1 - e);
  });
}
