#pragma once
// The flying-sprite effect: a burst of small sprites around a source that then fly to a
// target (credit, cores, the battle's credit). Each Play cancels the flight before it, whose
// end action then runs at once, so a follow-up tied to the end is never lost.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/framework/UI/ease_components.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

class EaseCreditElement : public EaseBaseComponent {
 public:
  const char* TypeName() const override { return "EaseCreditElement"; }
  bool IsPlay = false;
  engine::Vec3 m_FromPosition{};
  engine::Vec3 m_ToPosition{};
  int32_t m_Range = 0;  // thousandths of a world unit
  float m_moveTime = 0.6f;

  void Init(engine::ui::Image* sprite, float moveTime);
  void Show(bool isShow);
  void Set(int range, engine::GameObject* fromObject, engine::GameObject* toObject, std::function<void()> actionEnd);
  task::Task<> PlayParticle(float delaySec, task::CancellationToken token);
  task::Task<> PlayMove(float delaySec, task::CancellationToken token);
  engine::ui::Image* Sprite() const { return sprite_; }

 private:
  engine::ui::Image* sprite_ = nullptr;
  std::function<void()> actionEnd_;
};

class EaseCreditComponent : public engine::Component {
 public:
  const char* TypeName() const override { return "EaseCreditComponent"; }
  static constexpr const char* kElementKey = "Animation/EaseCreditElement.prefab";
  static constexpr float kMoveTime = 0.6f;
  static constexpr int kSpriteRange = 500;

  engine::ui::Image* Credit = nullptr;            // template sprite, hidden
  engine::GameObject* parentObject = nullptr;     // parent of the sprites (default: own object)
  std::vector<EaseCreditElement*> elements;       // the pool; only grows
  bool IsPlay = false;

  // Grows the pool to maxSprite elements, each from the sprite template, and leaves elements
  // 0..maxSprite active.
  task::Task<> Init(int maxSprite, float moveTime);
  // Flies the active sprites (see Init's count rule) and runs actionEnd 1.5 s later, or as
  // soon as another Play or Stop cancels this flight.
  task::Task<> Play(engine::GameObject* fromTrasform, engine::GameObject* toTrasform, int playSprite,
                    std::function<void()> actionEnd);
  void Stop();
  std::vector<EaseCreditElement*> GetActiveObject() const;

 protected:
  void Awake() override;
  void OnDestroy() override { Stop(); }

 private:
  EaseCreditElement* CreateElement(float moveTime);
  task::Task<EaseCreditElement*> LoadElement(float moveTime);
  int growing_ = 0;  // sprites on their way into the pool
  int activeMax_ = 0;
  bool warnedNoTemplate_ = false;
  std::optional<task::CancellationTokenSource> s_cts;
};
