#pragma once
// What the board needs of the match flow: the match presenter, the HUD, the battle dialog, the
// access camera window, the avatar mover and the character visuals. The match-flow code
// implements these; the board holds them as plain pointers that live as long as the match scene.
#include <cstdint>
#include <functional>
#include <string>

#include "client/board/board_enums.h"
#include "client/data/chart_enums.h"
#include "client/data/enums.h"

namespace engine {
class GameObject;
}
class CardData;
class CreatureSlotData;
class ObjectCameraLink;

// The access camera window with the battle wait timer (a component of the field view).
class AccessCamLink {
 public:
  virtual ~AccessCamLink() = default;
  virtual void Show(bool isShow, engine::GameObject* targetUiPlace, std::function<void()> touchAction) = 0;
  virtual void EndTimer() = 0;
};

// The firewall battle dialog during the crash-skill steps.
class BattleDialogLink {
 public:
  virtual ~BattleDialogLink() = default;
  virtual void CrashSubroutine(int64_t skillNumber) = 0;
};

// The HUD presenter.
class HudLink {
 public:
  virtual ~HudLink() = default;
  virtual void ShowAccessFirewallView(bool isShow, AccessCamLink* accessCam, ObjectCameraLink* objectCamera,
                                      engine::GameObject* backgroundCamera, std::function<void()> closeAction) = 0;
  virtual void GiveUpFirewall() = 0;
  // The hand card help box placed over `target` (none: closed).
  virtual void ShowHandCardHelp(const std::string& title, const std::string& desc, engine::GameObject* target) = 0;
  virtual void CloseHandCardHelp() = 0;
  // Produced credit flying from `from` to the HUD's credit counter.
  virtual void PlayCreditFlight(engine::GameObject* from, int amount) = 0;
};

// A board model's looping idle decoration (a firewall's or a server's cover, a creature's
// sprite), which the Demon's board object starts when it resets the object's look.
class IdleCoverLink {
 public:
  virtual ~IdleCoverLink() = default;
  virtual void Show(bool isShow) = 0;
};

// A board model's character view (creature, cover or avatar).
class CreatureViewLink {
 public:
  virtual ~CreatureViewLink() = default;
  // Plays the state's timeline from its start; its length in seconds (0 when it has none).
  virtual float SetAnimation(StateCreature state) = 0;
  // Sets the model's animator trigger ("Wait", "Idle", ...).
  virtual void SetTrigger(const std::string& trigger) = 0;
};

// The avatar mover and the avatar's character view.
class AvatarLink {
 public:
  virtual ~AvatarLink() = default;
  virtual void MoveAvatar(engine::GameObject* target, engine::GameObject* shadowTarget, int64_t durationMs) = 0;
  virtual void HideShadow() = 0;
  virtual void End() = 0;
  virtual void SetState(StateAvatar state, const std::string& elementText) = 0;
  // Turns the avatar to `target` (none: its own view).
  virtual void SetAvatarTarget(engine::GameObject* target) = 0;
  // Loads the avatar (and, with a shadow lane, its shadow) as seen by `viewer`.
  virtual void LoadAvatar(RacesType viewer, const std::string& modelPath, engine::GameObject* place,
                          engine::GameObject* shadowPlace) = 0;
  // Plays a creature view's state outside the avatar's own reactions.
  virtual void ForcePlayAnimation(CreatureViewLink* view, StateCreature state) = 0;
};

// The in-match guide's hooks (none in a match without guides).
class GuideLink {
 public:
  virtual ~GuideLink() = default;
  virtual void ActionActiveObject(const CardData& defaultCard) = 0;
  virtual void ActionRaiseUp() = 0;
  virtual void ActionCompletion() = 0;
};

// The match presenter.
class MatchPresenterLink {
 public:
  virtual ~MatchPresenterLink() = default;
  // Requests a run state from this client (a run packet to both clients).
  virtual void NetStateRun(StateRun state) = 0;
  // The reverse spawn of the creature at (lane, stage), to both clients.
  virtual void ReverseSpawn(int lineIndex, int stageIndex) = 0;
  virtual HudLink* Hud() = 0;
  virtual AvatarLink* Avatar() = 0;
  virtual GuideLink* Guide() = 0;
  // The relay flags of this match.
  virtual bool IsTraining() const = 0;
  virtual bool IsSolo() const = 0;
  // The template of the opponent character's cover of that kind (the Runner's board shows
  // Demon objects under it until they are active), empty when it has none.
  virtual std::string CardCoverPath(CoverType cover) const = 0;
  // The Runner's character model template.
  virtual std::string RunnerModelPath() const = 0;
};
