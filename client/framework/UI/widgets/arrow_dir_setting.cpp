/*
 * Hides every listed arrow and then activates the one whose enum value is its index in go_Arrow,
 * so at most one slot is switched on per call.
 */
#include "client/framework/UI/widgets/arrow_dir_setting.h"

#include "client/data/debugb.h"

void ArrowDirSetting::AllClear() {
  for (auto& a : go_Arrow)
    if (auto* o = a.Get()) o->SetActive(false);
}

void ArrowDirSetting::ShowArrow(StateArrow arrow) {
  AllClear();
  const int i = static_cast<int>(arrow);
  // None is -1 and ends here, with all arrows already hidden. The check also covers a list that is
  // too short for the direction.
  if (i < 0 || i >= static_cast<int>(go_Arrow.size())) {
    Debugb::LogWarning("[ui] no arrow at index ", i);
    return;
  }
  if (auto* o = go_Arrow[static_cast<size_t>(i)].Get()) o->SetActive(true);
}
