/*
 * Ties buff containers to what the board shows. ObservableEvent hooks the lanes' containers once,
 * then follows the firewall creatures through a watch on their instance ids. Both paths go through
 * Watch, which installs the add and remove handlers, and an added root buff goes on to
 * BuffAddEffect for its particle. Hooked containers are held in lanes_ and disposeList so their
 * handlers can still be cleared when a creature leaves or the presenter is destroyed. Init has to
 * come before ObservableEvent, which does nothing without the game and the view.
 */
#include "client/board/slot/field_effect_presenter.h"

#include <algorithm>
#include <set>

#include "client/board/lane/field_dummy.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/field_view.h"
#include "client/board/slot/buff_icon_view.h"
#include "client/data/enum_names.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/buff_container_data.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/watch.h"

void FieldEffectPresenter::Init(SkylatchMain* mainGame, FieldView* view) {
  m_MainGame = mainGame;
  m_View = view;
}

std::string FieldEffectPresenter::ParticleKey(CardCategory category) {
  switch (category) {
    case CardCategory::Spell:
    case CardCategory::ReinForce:
    case CardCategory::Dominent:
    case CardCategory::Fortify:
      return "Particle/" + std::string(EnumName(category)) + ".prefab";
    default:
      return "Particle/ETC.prefab";
  }
}

// Assigning the handlers replaces whatever the container had, so the last caller is the one it
// reports to. A null container is ignored.
void FieldEffectPresenter::Watch(const std::shared_ptr<BuffContainerData>& container,
                                 std::vector<engine::GameObject*> places) {
  if (!container) return;
  engine::Weak<FieldEffectPresenter> self(this);
  // Held weakly because the handler is stored in the container itself; a shared pointer here would
  // form a cycle that keeps the container alive.
  std::weak_ptr<BuffContainerData> weakBox = container;
  // The places are looked up again at each event: a template may still be filling them.
  container->onRootAdd = [self, weakBox, places](const BuffData& buff) {
    FieldEffectPresenter* p = self.Get();
    auto box = weakBox.lock();
    if (!p || !box) return;
    BuffIconView::SetBuffIcon(BuffIconView::Of(places), buff, true);
    p->BuffAddEffect(*box, buff);
  };
  container->onRootRemove = [self, places](const BuffData& buff) {
    if (self.Alive()) BuffIconView::SetBuffIcon(BuffIconView::Of(places), buff, false);
  };
}

void FieldEffectPresenter::ObservableEvent() {
  // The flag is set after the pointer checks, so a call made too early can be repeated, while a
  // later one cannot hook the lanes twice.
  if (observed_ || !m_MainGame || !m_View) return;
  observed_ = true;
  for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) {
    FieldLineData* line = m_MainGame->BattleField().GetLine(i);
    // The view list may be shorter than MAX_BATTLEFIELD_LINE; a lane without a view is skipped and
    // stays unhooked.
    FieldEventLineView* events = static_cast<size_t>(i) < m_View->FieldEventViewList.size() ? m_View->FieldEventViewList[i] : nullptr;
    if (!line || !events) continue;
    lanes_.push_back(line->Buffs);
    Watch(line->Buffs, events->GetBuffIcons());
  }
  // Firewalls come and go on their lanes; the set of instance ids is sampled every frame.
  engine::Weak<FieldEffectPresenter> self(this);
  rx::Watch(this, [self] {
    std::vector<int64_t> ids;
    if (auto* p = self.Get())
      for (FieldLineObjectView* lane : p->m_View->ObjectLines)
        if (lane)
          for (FieldObjectView* o : lane->Firewalls())
            if (o && o->GetSlotData()) ids.push_back(o->GetSlotData()->InstantId);
    // Sorted so that the same creatures met in another order give an equal vector.
    std::sort(ids.begin(), ids.end());
    return ids;
  }).Subscribe([self](const std::vector<int64_t>& ids) {
    FieldEffectPresenter* p = self.Get();
    if (!p) return;
    const std::set<int64_t> now(ids.begin(), ids.end());
    // Walks from the back so an erase does not shift entries still to be visited. With three
    // entries k takes 2, 1, 0; with none the test ends the loop at once.
    for (size_t k = p->disposeList.size(); k-- > 0;)
      if (!now.count(p->disposeList[k].instanceID)) {
        if (auto& box = p->disposeList[k].container) box->onRootAdd = box->onRootRemove = nullptr;
        p->disposeList.erase(p->disposeList.begin() + static_cast<long>(k));
      }
    for (FieldLineObjectView* lane : p->m_View->ObjectLines)
      if (lane)
        for (FieldObjectView* o : lane->Firewalls()) {
          if (!o || !o->GetSlotData()) continue;
          const int64_t id = o->GetSlotData()->InstantId;
          if (std::none_of(p->disposeList.begin(), p->disposeList.end(),
                           [id](const EffectDispose& d) { return d.instanceID == id; }))
            p->EnrollCreatureEvent(o);
        }
  });
}

void FieldEffectPresenter::EnrollCreatureEvent(FieldObjectView* creatureView) {
  SlotData* slot = creatureView ? creatureView->GetSlotData() : nullptr;
  if (!slot) return;
  auto* dummy = dynamic_cast<FieldDummy*>(creatureView);
  // A view that is not a FieldDummy offers no icon places, but its added buffs still reach
  // BuffAddEffect.
  Watch(slot->Buff, dummy ? dummy->BuffIcons : std::vector<engine::GameObject*>{});
  disposeList.push_back({slot->InstantId, slot->Buff});
}

// Finds the entry by InstantId and clears the handlers on the container stored there. A creature
// still on its lane is enrolled again the next time the set of ids changes.
void FieldEffectPresenter::CancelCreatureEvent(FieldObjectView* creatureView) {
  SlotData* slot = creatureView ? creatureView->GetSlotData() : nullptr;
  if (!slot) return;
  for (auto it = disposeList.begin(); it != disposeList.end(); ++it)
    if (it->instanceID == slot->InstantId) {
      if (it->container) it->container->onRootAdd = it->container->onRootRemove = nullptr;
      disposeList.erase(it);
      return;
    }
}

void FieldEffectPresenter::BuffAddEffect(const BuffContainerData& container, const BuffData& buff) {
  auto* target = dynamic_cast<CreatureSlotData*>(container.GetBuffTarget());
  // Without a creature target the buff belongs to the lane: the container gives the index, and
  // GetModelPlace is passed null.
  const int lane = target ? target->LineIndex : container.GetBuffLine();
  if (!m_View || lane < 0 || static_cast<size_t>(lane) >= m_View->ObjectLines.size() || !m_View->ObjectLines[lane]) return;
  engine::GameObject* anchor = m_View->ObjectLines[lane]->GetModelPlace(target);
  if (!anchor) return;
  // The effect plays on its own; the presenter keeps nothing of it. A category without its
  // effect template plays none rather than leaving a load waiting.
  const std::string key = ParticleKey(buff.buffCategory);
  if (!GResourceManager::AssetExists(key)) return;
  if (ObjectPool* pool = ObjectPool::instance.Get()) pool->GetPrefab<engine::GameObject>(key, anchor).Forget();
}

void FieldEffectPresenter::OnDestroy() {
  // The containers are shared and may outlive the presenter, so the handlers are taken off here.
  for (auto& box : lanes_)
    if (box) box->onRootAdd = box->onRootRemove = nullptr;
  for (auto& d : disposeList)
    if (d.container) d.container->onRootAdd = d.container->onRootRemove = nullptr;
  disposeList.clear();
}
