/*
 * Connects the title screens' C++ components to the templates they are built from. Each Register
 * call names a component type, and the chained Bind calls pair names used by the template with
 * members of that type, so instantiating a template can fill the members in. Property readers
 * handle values that are not plain references, such as the dissolve progress. RegisterTitle runs
 * the component part once per process and registers the opening scene on each call.
 */
#include "client/title/title_components.h"

#include "client/data/string_meta_component.h"
#include "client/framework/UI/framework_components.h"
#include "client/title/intro_view.h"
#include "client/title/login_view.h"
#include "client/title/opening_fade.h"
#include "client/title/opening_presenter.h"
#include "client/title/opening_scene.h"
#include "client/title/opening_text_view.h"
#include "client/title/popup_intro.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/templates/resources.h"

namespace {

using engine::ComponentRegistry;
using engine::PropertyReader;

// The material is created only if the template gives a dissolveProgress; otherwise
// DissolveMaterial is left as it was. A stated 0 still creates one, because the test is on the
// property being present and not on its value.
void ReadDissolve(OpeningDissolveScene& s, const PropertyReader& p) {
  float progress = 0;
  if (p.Read("dissolveProgress", progress)) {
    s.DissolveMaterial = engine::ui::Material::Create("UI/Dissolve");
    s.DissolveMaterial->SetFloat("_Progress", progress);
  }
}

// Shared registration for the opening's pictures. T must have accessible Background and
// openingObjects members; `read` stays empty for a picture without extra properties.
template <class T>
void RegisterPicture(ComponentRegistry& r, const char* name, std::function<void(T&, const PropertyReader&)> read = {}) {
  r.Register<T>(name, read).Bind("Background", &T::Background).BindExplicit("openingObjects", &T::openingObjects);
}

void RegisterComponents(ComponentRegistry& r) {
  // Localised labels of the title templates.
  r.Register<StringMetaComponent>("StringMetaComponent", [](StringMetaComponent& c, const PropertyReader& p) { p.Read("Id", c.Id); });
  // The strings are the names on the template side: changing one here without the template breaks
  // the link, while a C++ member can be renamed freely. Where a third argument is given, it is a
  // second name that may differ from the first, as "Caption" does for `text` further down.
  r.Register<PopupIntro>("PopupIntro")
      .BindExplicit("Canvas", &PopupIntro::Canvas)
      .Bind("tf_Window", &PopupIntro::tf_Window)
      .Bind("introView", &PopupIntro::introView, "IntroView")
      .Bind("loginView", &PopupIntro::loginView, "LoginView")
      .Bind("loadingBarView", &PopupIntro::loadingBarView, "LoadingBarView");
  r.Register<IntroView>("IntroView")
      .Bind("TextTouchToStart", &IntroView::TextTouchToStart)
      .Bind("StartButton", &IntroView::StartButton);
  r.Register<LoginView>("LoginView")
      .Bind("LoginObject", &LoginView::LoginObject)
      .Bind("NicknameObject", &LoginView::NicknameObject)
      .Bind("TestView", &LoginView::TestView)
      .Bind("LiveView", &LoginView::LiveView)
      .Bind("AccountInputField", &LoginView::AccountInputField)
      .Bind("NicknameInputField", &LoginView::NicknameInputField)
      .Bind("LoginButton", &LoginView::LoginButton)
      .Bind("FacebookLoginButton", &LoginView::FacebookLoginButton)
      .Bind("GoogleLoginButton", &LoginView::GoogleLoginButton)
      .Bind("GuestLoginButton", &LoginView::GuestLoginButton)
      .Bind("NicknameButton", &LoginView::NicknameButton)
      .Bind("LoginErrorLine", &LoginView::LoginErrorLine)
      .Bind("NicknameErrorLine", &LoginView::NicknameErrorLine);
  r.Register<OpeningPresenter>("OpeningPresenter")
      .Bind("sceneParent", &OpeningPresenter::sceneParent, "SceneParent")
      .Bind("textView", &OpeningPresenter::textView, "TextView")
      .Bind("FadeInOut", &OpeningPresenter::FadeInOut)
      .Bind("CloseButton", &OpeningPresenter::CloseButton)
      .Bind("SkipButton", &OpeningPresenter::SkipButton)
      .Bind("StartButton", &OpeningPresenter::StartButton);
  r.Register<OpeningTextView>("OpeningTextView")
      .Bind("Text", &OpeningTextView::Text, "Text")
      .BindExplicit("openingTextComponentList", &OpeningTextView::openingTextComponentList);
  r.Register<OpeningTextComponent>("OpeningTextComponent")
      .Bind("TextBox", &OpeningTextComponent::TextBox, "TextBox")
      .Bind("text", &OpeningTextComponent::text, "Caption")
      .Bind("shadow", &OpeningTextComponent::shadow, "Shadow");
  r.Register<OpeningFadeInOutComponent>("OpeningFadeInOutComponent").Bind("FadeInImage", &OpeningFadeInOutComponent::FadeInImage, ".");
  RegisterPicture<OpeningScene>(r, "OpeningScene");
  // This picture and the next share ReadDissolve through their common base, OpeningDissolveScene;
  // the plain OpeningScene has no reader.
  RegisterPicture<OpeningScene4>(r, "OpeningScene4", [](OpeningScene4& s, const PropertyReader& p) { ReadDissolve(s, p); });
  RegisterPicture<OpeningScene5>(r, "OpeningScene5", [](OpeningScene5& s, const PropertyReader& p) { ReadDissolve(s, p); });
}

}  // namespace

// Can be called repeatedly: the static flag protects the component registry from a second
// registration, while the scene entry is always renewed.
void RegisterTitle() {
  static bool components = false;
  if (!components) {
    components = true;
    RegisterFrameworkComponents();
    RegisterComponents(ComponentRegistry::Get());
  }
  // The scene table is cleared between tests; the opening scene is registered each call.
  engine::SceneManager::Get().Register("SceneOpening", [] {
    // The screen is a root canvas of its own, sized to the reference screen.
    engine::Resources::Instantiate("UI/Opening/SceneOpening", nullptr);
  });
}
