/*
 * Tells the component registry which class stands behind each component name and which member each
 * bound name fills. One guarded function does all of it, with a shared helper for the two dialog
 * classes, and ends by calling the lobby popups' own registration.
 */
#include "client/tutorial/tutorial_components.h"

#include "client/tutorial/guide/guide_view.h"
#include "client/tutorial/guide/help_text_view.h"
#include "client/tutorial/guide/helper_presenter.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "client/tutorial/guide/lobby_guide_popups.h"
#include "client/tutorial/views/dialog_view.h"
#include "client/tutorial/views/tutorial_focus_view.h"
#include "client/tutorial/views/tutorial_view.h"
#include "platform/engine/templates/component_registry.h"

namespace {

// T has to be named by the caller, since it cannot be deduced from the builder. Any class with
// these five members can use it; a renamed member breaks the build here, while a changed string
// does not.
template <class T, class B>
void BindDialog(B& b) {
  b.Bind("Background", &T::Background)
      .Bind("dialogBox", &T::dialogBox)
      .Bind("Name", &T::Name)
      .Bind("dialogText", &T::dialogText)
      .Bind("CloseButton", &T::CloseButton);
}

}  // namespace

void RegisterTutorialComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // One name stands for the whole list: once TutorialView is registered, a second call returns
  // before it registers anything again, the lobby popups included.
  if (r.Find("TutorialView")) return;
  {
    // The builder is kept in a variable because BindDialog takes a non-const reference, which a
    // temporary cannot bind to. The braces let the next class use the same variable name with its
    // own type.
    auto b = r.Register<DialogView>("DialogView");
    BindDialog<DialogView>(b);
  }
  {
    auto b = r.Register<DialogCharacterView>("DialogCharacterView");
    BindDialog<DialogCharacterView>(b);
    b.Bind("character", &DialogCharacterView::character).Bind("NextObject", &DialogCharacterView::NextObject);
  }
  // focusMask is given a further name, "FocusMask", which differs from the member's only in its
  // first letter.
  r.Register<TutorialFocusView>("TutorialFocusView")
      .Bind("focusMask", &TutorialFocusView::focusMask, "FocusMask")
      .Bind("CloseImage", &TutorialFocusView::CloseImage)
      .Bind("TouchImage", &TutorialFocusView::TouchImage);
  r.Register<TutorialView>("TutorialView")
      .Bind("RunnerDialogView", &TutorialView::RunnerDialogView)
      .Bind("EnterpriseDialogView", &TutorialView::EnterpriseDialogView)
      .Bind("SystemDialogView", &TutorialView::SystemDialogView)
      .Bind("FocusView", &TutorialView::FocusView)
      .Bind("ElementalObject", &TutorialView::ElementalObject)
      .Bind("Img_ElementalTable", &TutorialView::Img_ElementalTable)
      .Bind("ElementalName", &TutorialView::ElementalName)
      .Bind("ElementalText", &TutorialView::ElementalText)
      .Bind("RunnerFieldFocus", &TutorialView::RunnerFieldFocus)
      .Bind("EnterpriseFieldFocus", &TutorialView::EnterpriseFieldFocus)
      .Bind("Btn_Exit", &TutorialView::Btn_Exit)
      .Bind("HandLock", &TutorialView::HandLock);
  r.Register<HelperView>("HelperView").Bind("HelpText", &HelperView::HelpText);
  r.Register<HelperPresenter>("HelperPresenter");
  r.Register<InGameGuidePresenter>("InGameGuidePresenter");
  r.Register<HelpTextView>("HelpTextView")
      .Bind("Popup", &HelpTextView::Popup)
      .BindExplicit("Arrow", &HelpTextView::Arrow)
      .Bind("CloseButton", &HelpTextView::CloseButton)
      .Bind("TextName", &HelpTextView::TextName)
      .Bind("TextDesc", &HelpTextView::TextDesc)
      .BindExplicit("parent", &HelpTextView::parent);
  // useTouch is a plain value and not a reference to another object, so it is read from the
  // properties instead of being bound.
  r.Register<GuideListView>("GuideListView", [](GuideListView& c, const engine::PropertyReader& p) {
     p.Read("useTouch", c.useTouch);
   })
      .BindExplicit("Box", &GuideListView::Box)
      .BindExplicit("Text", &GuideListView::Text);
  r.Register<GuideView>("GuideView")
      .Bind("FocusView", &GuideView::FocusView)
      .Bind("dialogView", &GuideView::dialogView)
      .BindExplicit("guideLists", &GuideView::guideLists)
      .Bind("GuideButton", &GuideView::GuideButton);
  // This call has its own guard, so it does no harm if the lobby popups were registered earlier.
  RegisterLobbyGuideComponents();
}
