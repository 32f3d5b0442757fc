/*
 * Plays a one-shot card flight in two calls. Init measures the end points, starts the texture load
 * and leaves the card transparent at zero size; Play then activates it and runs the timed steps,
 * about two seconds in all, before calling the end action.
 */
#include "client/board/slot/ease_slot_card_component.h"

#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/const_ui.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void EaseSlotCardComponent::Awake() {
  if (SlotCard) SlotCard->Owner()->SetActive(false);
}

EaseSlotCardComponent* EaseSlotCardComponent::Init(engine::GameObject* fromObject, engine::GameObject* toObject,
                                                   std::string path, std::function<void()> endAction) {
  // Both centres are measured once, here, so the flight does not follow objects that move later.
  m_FromPosition = Const::GetCenterPosition(fromObject);
  m_ToPosition = Const::GetCenterPosition(toObject);
  m_ActionEnd = std::move(endAction);
  const uint64_t load = ++loads_;
  [](engine::Weak<EaseSlotCardComponent> self, std::string key, uint64_t id) -> task::Task<> {
    engine::render::TexturePtr t = co_await GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(key, true);
    if (auto* c = self.Get(); c && c->loads_ == id && c->SlotCard) c->SlotCard->SetTexture(t);
  }(engine::Weak<EaseSlotCardComponent>(this), std::move(path), load)
                                                                    .Forget();
  // Play activates the picture through `element`, so Init comes first. Zero alpha and scale keep
  // the card from flashing up before the first tween step.
  element = SlotCard.Get();
  SetPosition(m_FromPosition.x, m_FromPosition.y, m_FromPosition.z);
  SetAlpha(0);
  SetScale(0);
  return this;
}

void EaseSlotCardComponent::Play() {
  EaseBaseComponent::Play();
  if (auto* e = element.Get()) e->Owner()->SetActive(true);
  [](engine::Weak<EaseSlotCardComponent> self, task::CancellationToken token) -> task::Task<> {
    auto alpha = [self](const float& a) {
      if (auto* c = self.Get()) c->SetAlpha(a);
    };
    auto scale = [self](const float& s) {
      if (auto* c = self.Get()) c->SetScale(s);
    };
    try {
      tween::Tween(1, 0, 1, tween::Curve::InQuad, self).Subscribe(alpha);
      // Growth ends after 0.4 seconds, so the card holds size 1.5 for the remaining 0.6 while its
      // alpha still rises.
      tween::Tween(0.4f, 0, 1.5f, tween::Curve::OutQuad, self).Subscribe(scale);
      co_await task::Delay(1, self, token);
      tween::Tween(0.8f, 0, 1, tween::Curve::InOutQuad, self).Subscribe([self](const float& e) {
        if (auto* c = self.Get()) {
          c->SetMove(c->m_FromPosition, c->m_ToPosition, e);
          // Starts at the 1.5 the growth ended on, so there is no jump: 1.25 halfway, 1 at the
          // target.
          c->SetScale(1.5f - 0.5f * e);
        }
      });
      co_await task::Delay(0.8, self, token);
      tween::Tween(0.2f, 1, 0, tween::Curve::InQuad, self).Subscribe(alpha);
      co_await task::Delay(0.2, self, token);
    } catch (const task::OperationCanceled&) {
      // A cancelled flight skips its remaining steps; the end action still runs.
    }
    // Stands outside the try so that finished and cancelled flights both reach it; a destroyed
    // component skips it.
    if (auto* c = self.Get(); c && c->m_ActionEnd) c->m_ActionEnd();
  }(engine::Weak<EaseSlotCardComponent>(this), s_cts->Token())
                                                             .Forget();
}
