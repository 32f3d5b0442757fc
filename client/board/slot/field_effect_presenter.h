#pragma once
// Buffs on the board: each root buff added to a lane or to a firewall creature takes an icon
// place and plays its category's particle effect at the lane's server or the creature's
// model; removing the root buff frees its place. Firewalls are watched while on their lane.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/board/board_parts.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"

class BuffContainerData;
class FieldObjectView;
class FieldView;
class SkylatchMain;
struct BuffData;

class FieldEffectPresenter : public engine::Component, public FieldEffectLink {
 public:
  const char* TypeName() const override { return "FieldEffectPresenter"; }

  struct EffectDispose {
    int64_t instanceID = -1;
    std::shared_ptr<BuffContainerData> container;
  };

  SkylatchMain* m_MainGame = nullptr;
  FieldView* m_View = nullptr;
  std::vector<EffectDispose> disposeList;

  void Init(SkylatchMain* mainGame, FieldView* view);
  void ObservableEvent() override;
  void EnrollCreatureEvent(FieldObjectView* creatureView);
  void CancelCreatureEvent(FieldObjectView* creatureView);
  void BuffAddEffect(const BuffContainerData& container, const BuffData& buff);

  // "Particle/{name}.prefab": the category's own name for the four buff categories with an
  // effect of their own, "ETC" for every other.
  static std::string ParticleKey(CardCategory category);

 protected:
  void OnDestroy() override;

 private:
  void Watch(const std::shared_ptr<BuffContainerData>& container, std::vector<engine::GameObject*> places);
  std::vector<std::shared_ptr<BuffContainerData>> lanes_;
  bool observed_ = false;
};
