#pragma once
// Shows a played card in the middle of the board for a moment, then sends an element-coloured
// effect to the place the card acts on, where it bursts; a Demon trap card that fires during a
// run shows, then flies to the Runner's first element slot or spins away. Every step is a timed
// tween on the frame loop, in scaled game seconds.
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class CardData;
class EffectDissolve;

class ActionCardUseView : public engine::Component {
 public:
  const char* TypeName() const override { return "ActionCardUseView"; }

  // Lengths of the steps, in seconds.
  static constexpr float kAppear = 0.25f, kGrow = 0.2f, kSettle = 0.05f, kDissolve = 1.0f, kFly = 0.45f,
                         kTail = 0.01f;
  static constexpr float kTrapAppear = 0.5f, kTrapHold = 0.6f, kTrapFly = 0.4f, kSpin = 0.5f;

  float scale = 0.333f;
  engine::Weak<engine::GameObject> go_Window, CardHolder, SplashHolder, PowerHolder, tf_OtherCardAppear,
      tf_OtherCardAppearDest, Desc_Container;
  engine::Weak<engine::ui::Text> TxT_Name, TxT_Desc, TxT_Power, TxT_Mana;
  engine::Weak<engine::ui::CanvasGroup> group;
  engine::Weak<engine::ui::RawImage> Img_Card;
  engine::Weak<engine::ui::Image> Img_Power;
  // Per element: index 0 for none, then Fire, Earth, Water, Light, Dark.
  std::vector<engine::Weak<engine::GameObject>> ps_elements, ps_explosions;
  engine::Vec3 destRot{0, 720, 0};
  // The card picture's dissolve (the frame and the name share it).
  engine::Weak<EffectDissolve> dissolve;
  // This client's side: its own cards start at the hand place.
  RacesType localRaces = RacesType::None;

  // The effect pair of an element: 0 for none, else the element's number + 1.
  static int EffectIndex(ElementType element);
  // The dissolve rim's colour for a card of that element.
  static engine::Color ElementEdge(ElementType element);

  void Init();
  task::Task<> PlayUseCardAction(RacesType useRaces, const CardData& cardData, std::string path,
                                 engine::GameObject* moveToPlace, engine::GameObject* fromObject, int lineNumber);
  task::Task<> PlayTrapCardAction(const CardData& cardData, std::string path, engine::GameObject* place,
                                  engine::GameObject* destPlace);
  task::Task<> Spin(float destScale);
  int ShownEffect() const { return shownEffect_; }

 protected:
  void Awake() override;

 private:
  task::Task<> Animate(float seconds, std::function<void(float)> step);
  void SetCard(const CardData& card, const std::string& path, bool withCost);
  void HideAll();
  engine::Vec3 originScale_{1, 1, 1}, originPos_{}, originEffectScale_{1, 1, 1};
  int shownEffect_ = -1;
};
