/*
 * Flies a burst of pooled sprites from one object to another. Play cancels the flight before it,
 * places the active elements at the source, scatters them with PlayParticle and then sends them
 * off with PlayMove. Every wait of a flight shares one cancellation token; a cancelled wait
 * returns early instead of throwing, so the code after it must check the token before going on.
 */
#include "client/match/hud/ease_credit_component.h"

#include <chrono>
#include <random>

#include "client/framework/const_ui.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
std::mt19937 FreshGenerator() {
  static uint32_t salt = 0;
  // The growing salt gives different seeds to generators made within the same clock tick, so
  // sprites that start together still scatter differently.
  return std::mt19937(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) + ++salt);
}
// A delay of 0 to 0.199 s.
float BurstDelay(std::mt19937& rng) { return static_cast<float>(std::uniform_int_distribution<int>(0, 199)(rng)) / 1000.f; }

// A wait that a cancellation ends early instead of failing (the owner's end still fails it).
task::Task<> CancellableDelay(double seconds, engine::Lifetime owner, task::CancellationToken token) {
  try {
    co_await task::Delay(seconds, owner, token);
  } catch (const task::OperationCanceled&) {
    // If the owner has ended the exception goes on, which stops the caller before it touches its
    // own members.
    if (owner.Ended()) throw;
  }
}
}  // namespace

// ---- EaseCreditElement ----

void EaseCreditElement::Init(engine::ui::Image* sprite, float moveTime) {
  m_moveTime = moveTime;
  engine::GameObject* o = engine::GameObject::Create("Credit", Owner());
  auto* image = o->AddComponent<engine::ui::Image>();
  if (sprite) {
    image->SetSprite(sprite->GetSprite());
    image->SetColor(sprite->GetColor());
    image->SetRaycastTarget(false);
    Const::MatchOther(o, sprite->Owner());
  }
  o->SetActive(true);
  sprite_ = image;
  element = engine::Weak<engine::ui::Graphic>(image);
}

void EaseCreditElement::Show(bool isShow) {
  if (sprite_) sprite_->Owner()->SetActive(isShow);
}

void EaseCreditElement::Set(int range, engine::GameObject* fromObject, engine::GameObject* toObject,
                            std::function<void()> actionEnd) {
  m_FromPosition = fromObject ? Const::GetCenterPosition(fromObject) : engine::Vec3{};
  // Without a target the sprite's destination is its own source.
  m_ToPosition = toObject ? Const::GetCenterPosition(toObject) : m_FromPosition;
  m_Range = range;
  actionEnd_ = std::move(actionEnd);
  SetPosition(m_FromPosition.x, m_FromPosition.y, m_FromPosition.z);
  // The sprite starts transparent and at zero scale; PlayParticle's eases bring it in.
  SetAlpha(0);
  SetScale(0);
}

task::Task<> EaseCreditElement::PlayParticle(float delaySec, task::CancellationToken token) {
  EaseBaseComponent::Play();
  co_await CancellableDelay(delaySec, this, token);
  if (!token.IsCancellationRequested()) {
    auto rng = FreshGenerator();
    // A range of 500 gives -500 to 499, an offset of -0.5 to 0.499 world units. At zero the upper
    // bound must be 0 too, since -1 would lie below the lower bound.
    std::uniform_int_distribution<int> scatter(-m_Range, m_Range > 0 ? m_Range - 1 : 0);
    const float dx = static_cast<float>(scatter(rng)) / 1000.f, dy = static_cast<float>(scatter(rng)) / 1000.f;
    const engine::Vec3 from = m_FromPosition, to{from.x + dx, from.y + dy, from.z};
    IsPlay = true;
    SetPosition(from.x, from.y, from.z);
    Show(true);
    engine::Weak<EaseCreditElement> self(this);
    const engine::Lifetime life(this);
    tween::Tween(0.08f, 0, 1, tween::Curve::InOutQuad, life).Subscribe([self](const float& a) {
      if (auto* e = self.Get()) e->SetAlpha(a);
    });
    tween::Tween(0.16f, 0, 1, tween::Curve::InOutQuad, life).Subscribe([self](const float& s) {
      if (auto* e = self.Get()) e->SetScale(s);
    });
    tween::Tween(0.4f, 0, 1, tween::Curve::InOutQuad, life).Subscribe([self, from, to](const float& p) {
      if (auto* e = self.Get()) e->SetMove(from, to, p);
    });
    // This covers the longest of the three eases; the fade takes 0.08 s and the growth 0.16 s.
    co_await CancellableDelay(0.4, this, token);
  }
  IsPlay = false;
  // The action runs after a cancellation too, and PlayMove also calls it, so an action given to
  // Set can run once per phase. Play passes none.
  if (actionEnd_) actionEnd_();
}

task::Task<> EaseCreditElement::PlayMove(float delaySec, task::CancellationToken token) {
  co_await CancellableDelay(delaySec, this, token);
  if (!token.IsCancellationRequested() && sprite_) {
    IsPlay = true;
    // The flight starts where the scatter left the sprite, not at the source's centre.
    const engine::Vec3 start = sprite_->Owner()->GetTransform().WorldPosition(), to = m_ToPosition;
    engine::Weak<EaseCreditElement> self(this);
    const engine::Lifetime life(this);
    auto move = tween::Tween(m_moveTime, 0, 1, tween::Curve::InOutQuad, life).Subscribe([self, start, to](const float& p) {
      if (auto* e = self.Get()) e->SetMove(start, to, p);
    });
    co_await CancellableDelay(m_moveTime, this, token);
    if (!token.IsCancellationRequested()) {
      tween::Tween(0.3f, 1, 0, tween::Curve::InQuad, life).Subscribe([self](const float& a) {
        if (auto* e = self.Get()) e->SetAlpha(a);
      });
      co_await CancellableDelay(0.3, this, token);
      // After a cancellation the sprite is left alone, since a new flight may already be using
      // this element.
      if (!token.IsCancellationRequested()) Show(false);
    } else {
      // The ease is tied to the element's life and not to the token, so a cancelled flight has to
      // stop it by hand.
      move.Dispose();
    }
  }
  IsPlay = false;
  if (actionEnd_) actionEnd_();
}

// ---- EaseCreditComponent ----

void EaseCreditComponent::Awake() {
  if (Credit) Credit->Owner()->SetActive(false);
  if (!parentObject) parentObject = Owner();
}

void EaseCreditComponent::Stop() {
  if (s_cts) s_cts->Cancel();
  IsPlay = false;
  // A cancelled source can't be used again, so the next flight gets a fresh one. The old source is
  // cancelled first, which ends the waits that hold its token.
  s_cts.emplace();
}

EaseCreditElement* EaseCreditComponent::CreateElement(float moveTime) {
  // Sprites are made here rather than loaded, so a flight never waits for its pool to grow.
  engine::GameObject* o = engine::GameObject::Create("EaseCreditElement", parentObject ? parentObject : Owner());
  if (o->Parent() && o->Parent()->GetTransform().IsRect()) o->GetTransform().SetIsRect(true);
  auto* e = o->AddComponent<EaseCreditElement>();
  e->Init(Credit, moveTime);
  return e;
}

task::Task<> EaseCreditComponent::Init(int maxSprite, float moveTime) {
  // The earlier flight is cancelled before its elements are hidden and reused.
  Stop();
  while (static_cast<int>(elements.size()) < maxSprite) elements.push_back(CreateElement(moveTime));
  for (size_t i = 0; i < elements.size(); ++i) {
    elements[i]->Owner()->SetActive(static_cast<int>(i) <= maxSprite);
    // Pooled elements keep the time of their last use, so it is set again for each flight.
    elements[i]->m_moveTime = moveTime;
    elements[i]->Show(false);
  }
  co_return;
}

std::vector<EaseCreditElement*> EaseCreditComponent::GetActiveObject() const {
  std::vector<EaseCreditElement*> out;
  for (EaseCreditElement* e : elements)
    if (e && e->Owner()->ActiveSelf()) out.push_back(e);
  return out;
}

task::Task<> EaseCreditComponent::Play(engine::GameObject* fromTrasform, engine::GameObject* toTrasform, int playSprite,
                                       std::function<void()> actionEnd) {
  Init(playSprite, kMoveTime).Forget();
  // This has to follow Init, whose Stop clears the flag and also creates the source that the token
  // is taken from.
  IsPlay = true;
  const task::CancellationToken token = s_cts->Token();
  auto rng = FreshGenerator();
  const auto active = GetActiveObject();
  for (EaseCreditElement* e : active) e->Set(kSpriteRange, fromTrasform, toTrasform, nullptr);
  for (EaseCreditElement* e : active) e->PlayParticle(BurstDelay(rng), token).Forget();
  const engine::Lifetime life(this);
  // The longest scatter is a 0.199 s delay plus 0.4 s, or 0.599 s, so every sprite has settled
  // before the flight begins.
  co_await CancellableDelay(0.6, life, token);
  if (!token.IsCancellationRequested()) {
    for (EaseCreditElement* e : GetActiveObject()) e->PlayMove(BurstDelay(rng), token).Forget();
    // The last sprite arrives after at most 0.199 s plus 0.6 s, or 0.799 s, so all have landed
    // when actionEnd runs, though some may still be fading.
    co_await CancellableDelay(0.9, life, token);
  }
  // A cancelled flight leaves the flag alone, because it may already belong to the flight that
  // replaced it.
  if (!token.IsCancellationRequested()) IsPlay = false;
  if (actionEnd) actionEnd();
}
