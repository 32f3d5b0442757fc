#pragma once
// The tutorial's own layer over the match screen: the three speaker boxes, the focus, the
// element table, the exit button and the cover over the hand. It shows what a speaker,
// focus or element-table step asks for.
#include <functional>
#include <string>

#include "client/data/enums.h"
#include "client/data/small_meta_data.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"

class DialogCharacterView;
class DialogView;
class TutorialFocusView;

class TutorialView : public engine::Component {
 public:
  const char* TypeName() const override { return "TutorialView"; }

  static constexpr const char* kRunnerPortrait = "Tutorial/Images/actor_2001";
  static constexpr const char* kDemonPortrait = "Tutorial/Images/actor_2002";

  engine::Weak<DialogCharacterView> RunnerDialogView;
  engine::Weak<DialogCharacterView> EnterpriseDialogView;
  engine::Weak<DialogView> SystemDialogView;
  engine::Weak<TutorialFocusView> FocusView;
  engine::Weak<engine::widgets::Button> ElementalObject;
  engine::Weak<engine::ui::RawImage> Img_ElementalTable;
  engine::Weak<engine::ui::Text> ElementalName, ElementalText;
  engine::Weak<engine::GameObject> RunnerFieldFocus, EnterpriseFieldFocus;
  engine::Weak<engine::widgets::Button> Btn_Exit;
  engine::Weak<engine::GameObject> HandLock;
  bool isTouch = false;

  // `onExit` runs on the first press of the exit button only. The button sits on the other
  // side of the screen for a Demon player.
  void Init(RacesType localSide, std::function<void()> onExit);
  void Hide();
  void ShowScenario(TutorialData& step, std::function<void()> action);
  void ShowElemental(TutorialData& step, std::function<void()> action);
  void HideElemental();
  void FocusViewShow(engine::GameObject* target, TutorialData& step, std::function<void()> action, bool useTouch);
  // The picture of the element table in the string table's language.
  static std::string ElementalTableKey();

 private:
  void OnExit();

  std::function<void()> onExit_;
  bool exitConnected_ = false;
  bool elementalConnected_ = false;
  std::function<void()> elementalAction_;
  uint64_t elementalTicket_ = 0;
};
