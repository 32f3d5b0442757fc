#pragma once
// A lane's touch areas while an event card is played on the board (the whole lane, each
// stage, the keep), its two buff icons and the guide's arrow.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

class FieldEventLineView : public engine::Component {
 public:
  const char* TypeName() const override { return "FieldEventLineView"; }

  engine::ui::Image* BackGround = nullptr;
  engine::ui::Image* TouchLine = nullptr;
  engine::ui::Image* TouchKeep = nullptr;
  std::vector<engine::ui::Image*> TouchSlotList;
  engine::GameObject* viewPrefab = nullptr;
  engine::GameObject* viewParent = nullptr;
  engine::GameObject* guideArrow = nullptr;

  void Init(int index);
  void ShowLine(bool onLine, bool onSlot, bool onKeep);
  int GetIndex() const { return myIndex_; }
  // The lane's buff icons (their objects; the buff presenter takes its view from each).
  const std::vector<engine::GameObject*>& GetBuffIcons() const { return buffIconViews_; }
  bool IsShowLine() const;
  void ShowGuide(bool isTreasure, int line);
  void HideGuide();

 private:
  std::vector<engine::GameObject*> buffIconViews_;
  int myIndex_ = -1;
};
