#pragma once
// The run banner that sweeps across the lane of the current run: the causing side sees its
// own text on its colour, the other side the receiving text on the opponent's colour.
#include "client/rules/in_game_msg_model.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class SkylatchMain;

class InGameRunMsgView : public engine::Component {
 public:
  const char* TypeName() const override { return "InGameRunMsgView"; }
  engine::ui::Text* txt_Msg = nullptr;
  engine::ui::Image* img_Wave = nullptr;
  engine::GameObject* go_Window = nullptr;
  engine::GameObject* tf_MsgHolder = nullptr;
  engine::GameObject* tf_WaveHolder = nullptr;
  engine::Color myColor{0.19f, 0.64f, 0.87f, 0.92f};
  engine::Color otherColer{0.83f, 0.24f, 0.31f, 0.92f};
  float slow = 4.0f;
  float backAppearTime = 0.6f;
  float txtAppearTime = 0.4f;
  float txtFastMovingTimer = 1.0f;
  float txtDisappearTimer = 0.4f;
  float centerIntervalX = 200;
  float rectSizeX = 0;

  void Init(SkylatchMain* mainGame);
  void ShowMsg(const RunMsgData& runMsgData, engine::GameObject* place);
  bool IsShowing() const { return showing_; }

 protected:
  void Start() override;

 private:
  task::Task<> RunMsg(RunMsgData data);
  SkylatchMain* m_MainGame = nullptr;
  engine::LifetimeScope routine_;  // the banner routine and its movements
  bool showing_ = false;
};
