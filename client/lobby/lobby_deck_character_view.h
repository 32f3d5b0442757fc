#pragma once
// The deck page's character carousel: one card per playable character on a sideways scroll.
// The card in the middle is the selected character: it glides to the middle marker, grows and
// gets the highlight frame; a swipe shrinks every card until the finger lifts, when the card
// nearest the middle is chosen; a tap beside the middle card moves one card that way; the
// arrows show on the sides that have more cards. `LobbyDeckCharacterPresenter` ties its flags
// to the scroll view's drag and tap and hands the middle card over to the deck model.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/task/task.h"

class CharacterCardRectScroll;
class CharacterDeckView;
class CharacterData;
class LobbyPagePresenter;

class LobbyDeckCharacterView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckCharacterView"; }
  engine::Weak<engine::GameObject> parent;  // where the cards are made (the scroll's content)
  engine::Weak<engine::GameObject> Highlight, CenterCursor, RectSlideBound;
  engine::Weak<CharacterCardRectScroll> ScrollRectSnap;
  std::vector<engine::Weak<engine::ui::Image>> Arrows;  // 0 points left, 1 right
  std::vector<engine::Weak<CharacterDeckView>> DeckList;
  engine::Weak<CharacterDeckView> choiceCharacterView;

  bool isSelecting = false, isSnapping = false, IsEnlarging = false, IsForceMoving = false;
  float normalWidth = 220, normalHeight = 350, enlargeWidth = 620, enlargeHeight = 400;
  float normalsize = 10, enlargeSize = 20, highlightSize = 20;
  std::vector<float> deckCenterDiffDistances;
  rx::ReactiveProperty<int> centerIndex{0};

  void Init(const std::vector<const CharacterData*>& characters, int initSelectCharacterIndex);
  void RefreshInfo();
  rx::Observable<int> GetCenterIndexObservable() const { return centerIndex.AsObservable(); }
  // A tap that moved nothing: one card towards the side it landed on (at or right of the
  // middle card: right).
  void TouchSideDeck();
  // Whether a touch (world point) lies on the middle card.
  bool IsCenterTouch(engine::Vec2 at) const;
  void SwipeMode();
  void SelectedMode();
  void ChoiceMode(bool isDrag) { isDrag ? SwipeMode() : SelectedMode(); }
  void StopScroll();
  // Another character made the middle one (a selection made elsewhere).
  void Select(int index) { SetSelectCharacter(index); }
  void LanguageUpdate();
  // The page was shown: the carousel glides to its middle card again.
  void ResetForShow();
  bool IsIdle() const { return !isSelecting && !isSnapping && !IsEnlarging; }

 protected:
  void Update() override;

 private:
  void SetSelectCharacter(int index);
  void ArrowShow(float seconds);
  void Enlarge();
  void UpdateDistances();
  void SnapStep();
  void FitHighlight();
  float CardX(const CharacterDeckView& card) const;
  task::Task<void> ForceMove(int index);
  uint64_t routine_ = 0;  // a newer routine (swipe, enlarge, forced move) replaces a running one
};

class LobbyDeckCharacterPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckCharacterPresenter"; }
  engine::Weak<LobbyDeckCharacterView> View;
  // The middle card changed to another character.
  std::function<void(int)> onSelect;
  // A tap on the middle card.
  std::function<void(int)> onCenterTouch;

  void Init(const std::vector<const CharacterData*>& characters, int index, LobbyPagePresenter* pager);
  void TouchCharacterDeckRect(bool isTouch);
  void RefreshInfo();
  void LanguageUpdate();
};
