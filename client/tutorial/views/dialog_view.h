#pragma once
// The plain dialogue box (a narrator, or a guide page's text) and the speaker's box with its
// portrait and next marker, used by the tutorial and by the firewall dialog's guide pages.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/reactive_property.h"

class DialogView : public engine::Component {
 public:
  const char* TypeName() const override { return "DialogView"; }

  engine::Weak<engine::ui::Image> Background;
  engine::Weak<engine::GameObject> dialogBox;
  engine::Weak<engine::ui::Text> Name;
  engine::Weak<engine::ui::Text> dialogText;
  engine::Weak<engine::widgets::Button> CloseButton;
  std::function<void()> m_CloseAction;

  virtual void ObservableInit();
  // Shows the box with the text; the close button only when there is a close action.
  virtual void SetMessage(const std::string& actorName, const std::string& actorText, std::function<void()> closeAction,
                          bool showBG);
  virtual void UpdateString(const std::string& text);
  // Hides the box and runs the close action (which stays stored).
  virtual void Hide();
  void HideView();
  bool IsShown() const { return Owner()->ActiveSelf(); }

 protected:
  // Set up at once rather than at the first frame: a box is often shown in the frame it is
  // made, and its first Start must not hide what was just shown.
  void Awake() override;

 private:
  bool observed_ = false;
};

class DialogCharacterView : public DialogView {
 public:
  const char* TypeName() const override { return "DialogCharacterView"; }

  engine::Weak<engine::ui::RawImage> character;
  engine::Weak<engine::GameObject> NextObject;
  rx::ReactiveProperty<std::string> strText{std::string()};
  std::string strFullDialogText;

  void ObservableInit() override;
  void SetMessage(const std::string& actorName, const std::string& actorText, std::function<void()> closeAction,
                  bool showBG) override;
  // Closes once the whole text shows (it always does: there is no letter-by-letter typing).
  void Hide() override;
  void ShowFullText();
  // The portrait from the pool (a key without extension names a picture: ".png" is added).
  DialogCharacterView* SetCharacter(const std::string& key);
  const std::string& CharacterKey() const { return characterKey_; }

 private:
  std::string characterKey_;
  uint64_t portraitTicket_ = 0;
};
