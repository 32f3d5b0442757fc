#pragma once
// One icon place of a lane's or a firewall's buffs: the category icon of a root buff, shown
// with a spin-and-pop; places do not shift when one is freed.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

struct BuffData;

class BuffIconView : public engine::Component {
 public:
  const char* TypeName() const override { return "BuffIconView"; }
  engine::Weak<engine::ui::Image> icon;
  int64_t buffRootID = -1;
  bool isSet = false;

  void IconPush(const BuffData& buffData);
  void BuffAnimExecute();
  void Remove();

  // Showing: the first free place takes the buff (none free: no icon). Hiding: the first
  // place showing the buff's root is freed (none: nothing).
  static void SetBuffIcon(const std::vector<BuffIconView*>& icons, const BuffData& buffData, bool isShow);
  // The icon places carried by `places` (objects without one are skipped).
  static std::vector<BuffIconView*> Of(const std::vector<engine::GameObject*>& places);

 private:
  uint64_t gen_ = 0;
};
