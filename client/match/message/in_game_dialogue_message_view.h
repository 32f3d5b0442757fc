#pragma once
// One character line: the speaker's portrait slides in over a lane with a speech bubble, and
// leaves after about 3.25 s.
#include <vector>

#include "client/data/dialogue_data.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class SkylatchMain;

class InGameDialogueMessageView : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameDialogueMessageView"; }
  engine::GameObject* go_Window = nullptr;
  engine::GameObject* tf_CharacterHolder = nullptr;
  engine::GameObject* tf_DialogueHolder = nullptr;
  engine::GameObject* tf_Balloon = nullptr;
  engine::GameObject* tf_CharacterBack = nullptr;
  engine::ui::Image* img_Character = nullptr;
  engine::ui::Image* img_CharacterShadow = nullptr;
  engine::ui::Image* img_Symbol = nullptr;
  engine::ui::Text* txt_DialogueLeft = nullptr;
  engine::ui::Text* txt_DialogueRight = nullptr;
  float characterAppearTime = 0.25f;
  float dialogueAppearTime = 0.25f;
  float dialogueWaitTime = 2.5f;
  float dialogueBoxStartPosX = 250;
  std::vector<engine::Color> backColor;
  std::vector<engine::Color> symbolColor;
  float startPosX = 0;
  float characterBackStartPos = 0;
  float originScaleX = 1;
  float originBalloneScaleX = 1;

  void Init(SkylatchMain* mainGame);
  // Completes when the line has left the screen (also when the view goes away first).
  task::Task<> ShowDialogue(IngameDialogueData dialogueData, engine::GameObject* place);
  void ForceFinish();
  // The horizontal move that brings the span [left, right] (screen x from the left edge) inside a
  // screen of that width; a span wider than the screen is centred on it.
  static float ScreenShift(float left, float right, float screenWidth = 1080);

 protected:
  void Start() override;

 private:
  // Moves the shown window sideways so that the portrait and the bubble, where they come to rest,
  // stand inside the screen (over an outer lane they would reach past its edge).
  void KeepOnScreen(bool runner);
  SkylatchMain* m_MainGame = nullptr;
};
