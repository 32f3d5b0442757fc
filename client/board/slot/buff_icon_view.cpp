/*
 * Shows buffs in a fixed row of icon places. SetBuffIcon picks the place, then IconPush claims it,
 * starts the sprite load and plays the pop, or Remove frees it. The load ends later than the
 * claim, so gen_ ties each result to the claim that asked for it.
 */
#include "client/board/slot/buff_icon_view.h"

#include "client/board/hand/board_art.h"
#include "client/data/card_meta_data.h"
#include "client/rules/board/buff_container_data.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

void BuffIconView::IconPush(const BuffData& buffData) {
  Owner()->SetActive(true);
  isSet = true;
  buffRootID = buffData.rootID;
  const uint64_t gen = ++gen_;
  // The values are parameters, not captures: the coroutine frame keeps its parameters, while the
  // captures of this temporary lambda would die with the statement. For example, a push takes gen
  // 1, Remove makes it 2 and a new push 3, so the first sprite arriving with 1 is dropped.
  [](engine::Weak<BuffIconView> w, std::string name, uint64_t g) -> task::Task<> {
    auto sprite = co_await BoardArt::Sprite(std::move(name));
    // A place freed or taken again meanwhile keeps what it shows now.
    if (auto* v = w.Get(); v && v->gen_ == g && v->isSet && v->icon) v->icon->SetSprite(sprite);
  }(engine::Weak<BuffIconView>(this), CardMetaData::GetCardCategorySpriteIngame(buffData.buffCategory), gen)
                                                                                                          .Forget();
  BuffAnimExecute();
}

void BuffIconView::BuffAnimExecute() {
  engine::GameObject* target = icon ? icon->Owner() : Owner();
  engine::Weak<engine::GameObject> w(target);
  const engine::Lifetime life(target);
  // 720 degrees is two full turns, so the icon ends upright just as the two 0.15 second scale
  // steps finish.
  tween::Tween(0.3f, 0, 720, tween::Curve::Linear, life).Subscribe([w](const float& a) {
    if (auto* o = w.Get()) o->GetTransform().SetLocalEuler({0, 0, a});
  });
  [](engine::Weak<engine::GameObject> o, engine::Lifetime l) -> task::Task<> {
    auto scale = [o](float s) {
      if (auto* g = o.Get()) g->GetTransform().SetLocalScale({s, s, s});
    };
    tween::Tween(0.15f, 0, 10, tween::Curve::Linear, l).Subscribe(scale);
    co_await task::Delay(0.15, l);
    tween::Tween(0.15f, 10, 1.5f, tween::Curve::Linear, l).Subscribe(scale);
    co_await task::Delay(0.15, l);
    // Settles on exactly 1.5, whatever value the last tween step left.
    scale(1.5f);
  }(w, life)
                     .Forget();
}

void BuffIconView::Remove() {
  ++gen_;
  isSet = false;
  buffRootID = -1;
  // Cleared so that the next buff does not show the old picture while its own sprite loads.
  if (icon) icon->SetSprite({});
  Owner()->SetActive(false);
}

// With roots 7, free, 9, showing 4 fills the middle place, and hiding 7 then frees the first
// without moving 4 or 9. Showing one root twice takes two places, and each hide frees one.
void BuffIconView::SetBuffIcon(const std::vector<BuffIconView*>& icons, const BuffData& buffData, bool isShow) {
  for (BuffIconView* v : icons) {
    if (!v) continue;
    if (isShow && !v->isSet) {
      v->IconPush(buffData);
      return;
    }
    if (!isShow && v->buffRootID == buffData.rootID) {
      v->Remove();
      return;
    }
  }
}

std::vector<BuffIconView*> BuffIconView::Of(const std::vector<engine::GameObject*>& places) {
  std::vector<BuffIconView*> out;
  for (engine::GameObject* p : places)
    if (auto* v = p ? p->GetComponent<BuffIconView>() : nullptr) out.push_back(v);
  return out;
}
