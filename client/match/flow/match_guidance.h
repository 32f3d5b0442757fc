#pragma once
// The in-match guide and the Demon's helper hints as the match flow calls them. Both live in the
// guidance library above the match layer, which installs `MatchGuidance::attach`; a match
// presenter calls it once from its set-up, and without it a match simply has no guide.
#include <functional>

#include "client/board/presenter/match_services.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}
class CardData;
class SkylatchMain;
class SkylatchPresenter;

// The guide's hooks beyond the board's.
class MatchGuideLink : public GuideLink {
 public:
  // Shows the next guide after that many seconds (unless guides are off).
  virtual void StandByGuide(double seconds) = 0;
  virtual void ActionMana() = 0;
  virtual void ActionRun() = 0;
  // A card play of that side, before the side model applies it (none: nothing happens).
  virtual void ActionUseCardRunner(const CardData* card) = 0;
  virtual void ActionUseCardDemon(const CardData* card) = 0;
};

class MatchHelperLink {
 public:
  virtual ~MatchHelperLink() = default;
  // Binds the hint box of the Demon hand and starts the hints (a Demon player only).
  virtual void Load(engine::GameObject* box) = 0;
};

struct MatchGuidance {
  // Each link with the component that carries it, so a link outliving its component reads empty.
  engine::Weak<engine::Component> guideOwner, helperOwner;
  MatchGuideLink* guide = nullptr;
  MatchHelperLink* helper = nullptr;

  MatchGuideLink* Guide() const { return guideOwner.Get() ? guide : nullptr; }
  MatchHelperLink* Helper() const { return helperOwner.Get() ? helper : nullptr; }

  // Adds the guide and the helper to the presenter's object and initialises them with the match
  // root and the account's guide option at that moment.
  using Attach = std::function<MatchGuidance(SkylatchPresenter& presenter, SkylatchMain& root, bool guideOption)>;
  static inline Attach attach;
};
