#pragma once
// Flies a slot card picture from one object to another: it fades and grows in, rests, glides
// to the target while shrinking back, and fades out. Templates may bind it; nothing in the
// match drives it.
#include <functional>
#include <string>

#include "client/framework/UI/ease_components.h"
#include "platform/engine/ui/raw_image.h"

class EaseSlotCardComponent : public EaseBaseComponent {
 public:
  const char* TypeName() const override { return "EaseSlotCardComponent"; }
  engine::Weak<engine::ui::RawImage> SlotCard;
  engine::Vec3 m_FromPosition, m_ToPosition;

  // From the centre of `fromObject` to that of `toObject`, showing the texture at `path`.
  EaseSlotCardComponent* Init(engine::GameObject* fromObject, engine::GameObject* toObject, std::string path,
                              std::function<void()> endAction);
  void Play() override;

 protected:
  void Awake() override;

 private:
  uint64_t loads_ = 0;  // a later Init's texture wins over an earlier one still loading
};
