#pragma once
// The intro page against a real backend: the title's components and scenes registered, with
// helpers to read and answer the common message dialog and to touch the page's buttons
// through the pointer dispatch.
#include <string>
#include <vector>

#include "client/framework/UI/message_popup.h"
#include "client/framework/UI/popup_manager.h"
#include "client/title/popup_intro.h"
#include "client/title/title_components.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/world.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace title_test {

class IntroTest : public be_test::BackendClientTest {
 protected:
  void RegisterPages() override { RegisterTitle(); }
  void SetUp() override {
    BackendClientTest::SetUp();
    PopupIntro::openUrl = [this](const std::string& link) {
      openedLinks.push_back(link);
      return true;
    };
    NetworkBEManager::quitApplication = [this] { ++quits; };
  }
  void TearDown() override {
    PopupIntro::openUrl = nullptr;
    PopupIntro::startupNotice.clear();
    NetworkBEManager::quitApplication = nullptr;
    BackendClientTest::TearDown();
  }

  // "SceneIntro" with the title's scenes, its first frames run.
  void StartIntro() {
    RegisterScenes();
    RegisterTitle();
    engine::SceneManager::Get().LoadSceneNow("SceneIntro");
    Step(2);
  }
  PopupIntro* Intro() const {
    return FacadeManager::Popup ? dynamic_cast<PopupIntro*>(FacadeManager::Popup->GetPopup(PopupStyle::Intro)) : nullptr;
  }
  LoginView& Login() const { return *Intro()->loginView.Get(); }

  MessagePresenter* Dialog() const {
    if (!FacadeManager::Popup) return nullptr;
    auto* p = dynamic_cast<PopupSubMessage*>(FacadeManager::Popup->GetPopup(PopupStyle::SubIntroMessage));
    if (!p || !p->Owner()->ActiveInHierarchy()) return nullptr;
    return p->Message.Get();
  }
  // The texts of the queued messages, the shown one first.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    if (MessagePresenter* m = Dialog())
      for (const auto& e : m->messageList) out.push_back(e.msg);
    return out;
  }
  std::string ShownMessage() const {
    auto m = Messages();
    return m.empty() ? std::string() : m.front();
  }
  // Answers the shown message with its left (red) or right (blue) button.
  void Answer(bool right) {
    if (MessagePresenter* m = Dialog()) m->CloseMsg(right);
    Step();
  }

  static engine::GameObject* FindActive(engine::GameObject* o, const std::string& name) {
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return nullptr;
    if (o->Name() == name) return o;
    for (engine::GameObject* c : o->Children())
      if (engine::GameObject* hit = FindActive(c, name)) return hit;
    return nullptr;
  }
  // A press and release at the centre of the active object `name`, as a player's touch, with
  // no frame run after it: an answer to what it asked cannot arrive before the next Step.
  bool Press(const std::string& name) {
    engine::GameObject* target = nullptr;
    for (engine::GameObject* r : engine::World::Get().Roots())
      if ((target = FindActive(r, name))) break;
    if (!target) return false;
    engine::Vec3 c[4];
    target->GetTransform().WorldCorners(c);
    const engine::Vec2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    auto& input = engine::input::PointerInput::Get();
    input.Dispatch({engine::input::PointerEvent::Down, -1, centre, 0});
    input.Dispatch({engine::input::PointerEvent::Up, -1, centre, 0});
    return true;
  }
  // A touch as Press does, then one frame.
  bool Tap(const std::string& name) {
    if (!Press(name)) return false;
    Step();
    return true;
  }
  // The page has its status and version answers: nothing pending.
  bool VersionPassed() {
    return Until([&] { return Intro() && Intro()->VersionPassed(); });
  }
  bool StartShown() const {
    IntroView* v = Intro() ? Intro()->introView.Get() : nullptr;
    return v && v->StartButton.Get() && v->StartButton->ActiveInHierarchy();
  }

  std::vector<std::string> openedLinks;
  int quits = 0;
};

}  // namespace title_test
