#pragma once
// The castle card panel: six face-down cards in a shuffled order; the Runner touches one (or
// the wait picks for it), and both screens then turn them all face up with the pick marked.
#include <string>
#include <vector>

#include "client/board/hand/hand_links.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

class AccessHandCardView;

class CastleCardView : public engine::Component, public AccessHandPanelLink {
 public:
  const char* TypeName() const override { return "CastleCardView"; }

  engine::Weak<engine::GameObject> Cards, contents;
  std::vector<AccessHandCardView*> SelectHandCards;
  rx::ReactiveProperty<int32_t> SelectIndex{-1};
  std::vector<int32_t> CardNumbers;
  std::vector<std::string> CardNames;
  // Whether the local player may touch the cards (the Runner).
  bool localRunner = false;

  void Init(std::vector<std::string> cardNames, bool isLocalRunner);
  void LoadSprite(ThemaType demonThema);
  void Show(bool isShow, int selectIndex, const std::vector<int32_t>* cardNumbers, bool backPickResult);
  void Open();
  bool IsOpen() const;
  // AccessHandPanelLink: the hand opens the panel with a fresh shuffle and no pick.
  void ShowUnchosen() override { Show(true, -1, nullptr, false); }

 protected:
  void Start() override;

 private:
  void CollectCards();
};
