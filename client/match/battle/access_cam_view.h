#pragma once
// Two small widgets of a run at a lane stage: the access camera window with the battle's wait
// time (touching it opens the battle dialog again), and one card of the access hand.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/board/presenter/match_services.h"
#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/slider.h"
#include "platform/rx/disposable.h"

class SkylatchMain;

class AccessCamView : public engine::Component, public AccessCamLink {
 public:
  const char* TypeName() const override { return "AccessCamView"; }
  static constexpr float tickDigit = 10000000.0f;  // ticks per second

  engine::widgets::Button* MiniView = nullptr;
  engine::widgets::Slider* TimerSlider = nullptr;
  engine::ui::Text* TxT_Timer = nullptr;
  std::function<void()> onClick;
  int64_t TimerCount = 0;
  int64_t TimerLimit = 0;
  int64_t prevTick = 0;
  bool isActiveTimer = false;

  void Init(SkylatchMain* mainGame) { m_MainGame = mainGame; }
  void Show(bool isShow, engine::GameObject* parent, std::function<void()> touch) override;
  void StartTimer();
  void UpdateTimer();
  void EndTimer() override;
  void OnClickMiniView();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Window() const;
  SkylatchMain* m_MainGame = nullptr;
  rx::Disposable dispose_;
};

class AccessHandCardView : public engine::Component {
 public:
  const char* TypeName() const override { return "AccessHandCardView"; }
  engine::widgets::Button* SelectButton = nullptr;
  engine::GameObject* GameObjectOn = nullptr;
  engine::GameObject* GameObjectOff = nullptr;
  engine::GameObject* SelectToggle = nullptr;
  engine::ui::RawImage* OnCardImage = nullptr;
  engine::ui::RawImage* OffCardImage = nullptr;
  int32_t Index = 0;
  int32_t CardNumber = 0;

  // Asset keys of the back for a theme (empty: the template's own) and of a face.
  static std::string BackKey(ThemaType thema);
  static std::string FaceKey(int32_t cardNumber, bool badPickResult);

  void Init(ThemaType thema);
  void Show(bool isOpen, int32_t index, int32_t cardNumber, bool badPickResult);
  void Open(bool isOpen, const std::vector<int32_t>* listSelected);
};
