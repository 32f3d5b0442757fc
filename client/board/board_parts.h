#pragma once
// What the board presenters call on the hand, the slot strip and the board's popups. The
// hand and slot classes implement these next to their component base; a field view finds
// them on its template's children by these types.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/board/board_enums.h"
#include "client/data/enums.h"
#include "platform/rx/reactive_property.h"

namespace engine {
class GameObject;
namespace widgets {
class Button;
}
}
class CardData;
class CreatureSlotData;
class DeviceSlotData;
class EnterpriseModel;
class MatchPresenterLink;

// The local player's hand.
class HandLink {
 public:
  virtual ~HandLink() = default;
  // The picked card's number, -1 none.
  virtual rx::ReactiveProperty<int64_t>& SelectCardId() = 0;
  virtual void UnSelectedCard() = 0;
  virtual void Hide() = 0;
  // The cover that stops picks while a played card is on its way.
  virtual void ShowDisableCardPick(bool show) = 0;
  virtual void ShowEventLineRemoveImg(bool show) = 0;
  virtual engine::GameObject* ViewObject() = 0;
};

// The Runner's hand adds the run button and the pending slot choice.
class RunnerHandLink : public virtual HandLink {
 public:
  virtual rx::ReactiveProperty<StateRunButton>& IsReadyPlayRun() = 0;
  virtual rx::ReactiveProperty<StateSelectDevice>& SelectDevice() = 0;
  bool IsPushedRun() {
    const auto s = IsReadyPlayRun().Value();
    return s == StateRunButton::Pushed || s == StateRunButton::CardPushed;
  }
};

// The Runner's slot strip.
class SlotStripLink {
 public:
  virtual ~SlotStripLink() = default;
  virtual void Init(MatchPresenterLink* manager) = 0;
  virtual void Add(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) = 0;
  virtual void Remove(RacesType race, const std::shared_ptr<DeviceSlotData>& slot) = 0;
  virtual void SelectSlot(int64_t instantId) = 0;
  // Offers the slots that fit `state` (None: no guide); `pick` gets the touched slot's id.
  virtual void DeviceGuide(StateSelectDevice state, std::function<void(int64_t)> pick) = 0;
  virtual void HideDetail() = 0;
  // The lock cover on every slot object.
  virtual void SetLockCover(bool show) = 0;
  // The element panel's skill touch areas.
  virtual void SkillHideTouch(bool hide) = 0;
};

// The card info popup beside `parent` (none: where it stands): the plain information form, and
// the reverse-summon form whose accept gets the card's number.
class CardInfoLink {
 public:
  virtual ~CardInfoLink() = default;
  virtual void Show(const CardData& card, std::function<void()> close, engine::GameObject* parent) = 0;
  virtual void ReverseSet(const CardData& card, std::function<void(int64_t)> accept, engine::GameObject* parent) = 0;
  virtual void Hide() = 0;
  // The background whose deselection closes the popup (may be none).
  virtual engine::GameObject* BackgroundObject() = 0;
};

// The Demon's scrolling card list for a lane.
class SubHandLink {
 public:
  struct Actions {
    std::function<void(const CardData&)> use;
    std::function<void()> close;
    std::function<void(const CardData&)> longPress;
    std::function<void()> pointerUp;
  };
  virtual ~SubHandLink() = default;
  virtual void Init(EnterpriseModel* demon) = 0;
  // The cards are the model's own records, so the list follows their live cost.
  virtual void Show(std::vector<std::shared_ptr<const CardData>> cards, Actions actions, engine::GameObject* parent) = 0;
  // Closes and empties the list.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The list's view of a card (the help box is placed over it), or none.
  virtual engine::GameObject* CardView(int64_t cardId) = 0;
};

// The run warning banner.
class WarningLink {
 public:
  virtual ~WarningLink() = default;
  virtual void Init() = 0;
  virtual void StartWarning() = 0;
};

// The tooltip of the Runner's slots on the Demon's board.
class SlotTooltipLink {
 public:
  virtual ~SlotTooltipLink() = default;
  virtual void Init() = 0;
  virtual bool IsOpen() const = 0;
  virtual void ShowTooltip() = 0;
  virtual void Hide() = 0;
  virtual void SlotRefresh(const std::vector<std::shared_ptr<DeviceSlotData>>& slots) = 0;
  virtual engine::GameObject* TouchShowTooltip() = 0;
  // Whether the match is a solo one (the rows then show level 1); asked at each refresh.
  virtual void SetSoloMatch(std::function<bool()> isSolo) { (void)isSolo; }
};

// The local player's emoticon picker on the board.
class EmoticonLink {
 public:
  virtual ~EmoticonLink() = default;
  // The local side's emoticon, as its own copy of the emoticon call arrives.
  virtual void NetShowEmoticon() = 0;
  // The picker's buttons, which the board wires: the emoticons in order, the mute toggle and
  // the balloon that opens them (null where the template has none).
  virtual std::vector<engine::widgets::Button*> EmoticonButtons() const = 0;
  virtual engine::widgets::Button* LockButton() const = 0;
  virtual engine::widgets::Button* BalloonButton() const = 0;
  virtual void OnClickEmoticon(int index) = 0;
  virtual void OnClickEmoticonOpen() = 0;
  // Shows the balloon as allowed or muted, after the preference.
  virtual void SetEmoticonAllowStatus() = 0;
};

// The close-up camera of the accessed object.
class ObjectCameraLink {
 public:
  virtual ~ObjectCameraLink() = default;
  virtual void SetCamera(int lineIndex, int accessIndex, engine::GameObject* target, engine::GameObject* modelPlace,
                         float distance) = 0;
  // Shows or hides the close-up: its camera films, and its picture stands on the screen.
  virtual void ShowCamera(bool isShow) = 0;
};

// The buff effects on the board.
class FieldEffectLink {
 public:
  virtual ~FieldEffectLink() = default;
  virtual void ObservableEvent() = 0;
};
