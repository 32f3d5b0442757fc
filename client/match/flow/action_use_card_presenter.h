#pragma once
// Plays the match's card-action queue one entry at a time: it picks where the card comes from
// (the local hand) and where its effect goes (a slot, a lane's server or firewall place), lets
// the card-use view animate it, and only then runs the entry's end action (which applies the
// card) and its follow-up. A failing animation never stops the queue: the entry's actions still
// run and the next entry plays.
#include <cstdint>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/task/task.h"

namespace engine {
class GameObject;
}
class ActionCardUseView;
class PlayCardView;
class SkylatchMain;
class SkylatchPresenter;
struct ActionUseCardData;

class ActionUseCardPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "ActionUseCardPresenter"; }

  engine::Weak<ActionCardUseView> ActionCardView;
  bool isPlaying = false;

  void Init(SkylatchPresenter* manager, SkylatchMain* mainGame);
  task::Task<> PlayAction();
  task::Task<> PlayUseCardAction(engine::GameObject* cardPlace, const ActionUseCardData& entry);
  task::Task<> PlayTrapCardAction(const ActionUseCardData& entry);
  static int GetCardIndex(const std::vector<PlayCardView*>& cards, int64_t cardId);
  // Where a card's effect goes on this client's board (none: no flight).
  engine::GameObject* TargetPlace(const ActionUseCardData& entry, int* laneNumber) const;
  // Entries played so far (tests).
  int PlayedCount() const { return played_; }

 private:
  engine::GameObject* HandPlace(int64_t cardId) const;
  SkylatchPresenter* m_manager = nullptr;
  SkylatchMain* m_mainGame = nullptr;
  int played_ = 0;
};
