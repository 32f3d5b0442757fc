/*
 * Keeps the instances of popup screens and turns a style into a visible screen. Show calls Get,
 * which reuses the instance found by GetPopup or builds one from its template, then puts the
 * screen under the manager, activates it and passes it the data. The object's name is the key
 * shared by Get, GetPopup and Hide. _listPopup holds weak handles, so a screen destroyed elsewhere
 * is simply no longer found.
 */
#include "client/framework/UI/popup_manager.h"

#include "client/framework/UI/popup_base.h"
#include "client/data/debugb.h"
#include "platform/engine/game_object.h"
#include "client/framework/UI/framework_components.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/ui/canvas.h"

namespace {
void PlaceAtOrigin(engine::GameObject* o) {
  engine::Transform& t = o->GetTransform();
  t.SetLocalScale({1, 1, 1});
  if (t.IsRect()) t.SetAnchoredPosition({0, 0});
  t.SetLocalPosition({0, 0, 0});
}
}  // namespace

void PopupManager::Awake() {
  engine::Transform& t = GetTransform();
  t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta({engine::ui::Canvas::kReferenceWidth, engine::ui::Canvas::kReferenceHeight});
  t.SetAnchoredPosition({engine::ui::Canvas::kReferenceWidth / 2, engine::ui::Canvas::kReferenceHeight / 2});
}

// Lobby gives "PopupLobby", and Get puts PopupPath in front to load "UI/Popup/PopupLobby".
std::string PopupManager::GetPopupName(PopupStyle style) { return std::string(PopupPrefix) + PopupStyleName(style); }

PopupBase* PopupManager::GetPopup(PopupStyle style) {
  const std::string name = GetPopupName(style);
  for (auto& w : _listPopup)
    if (PopupBase* p = w.Get(); p && !p->IsDestroying() && p->Owner()->Name() == name) return p;
  return nullptr;
}

PopupBase* PopupManager::Get(PopupStyle style, const PopupData& data) {
  (void)data;
  if (PopupBase* p = GetPopup(style)) return p;
  RegisterFrameworkComponents();
  const std::string name = GetPopupName(style);
  const std::string path = std::string(PopupPath) + name;
  if (!engine::Resources::Exists(path)) {
    Debugb::LogError("해당 리소스가 존재하지 않습니다 : ", PopupStyleName(style));
    return nullptr;
  }
  engine::GameObject* instance = engine::Resources::Instantiate(path, nullptr);
  PopupBase* screen = instance ? instance->GetComponent<PopupBase>() : nullptr;
  if (!screen) {
    Debugb::LogError("instPop is null");
    // An instance without a PopupBase is in no list, so it has to be destroyed here or it would
    // stay behind unused.
    if (instance) engine::GameObject::Destroy(instance);
    return nullptr;
  }
  PlaceAtOrigin(instance);
  // GetPopup and Hide compare this exact name; under another one, the next Get would build a
  // second copy.
  instance->SetName(name);
  _listPopup.emplace_back(screen);
  return screen;
}

PopupBase* PopupManager::Show(PopupStyle style, const PopupData& data) {
  PopupBase* screen = Get(style, data);
  if (IsDestroying()) return nullptr;
  Owner()->SetName("PopupManager");
  if (!screen) return nullptr;
  engine::GameObject* o = screen->Owner();
  o->SetParent(Owner(), false);
  // Placed again on every show, since the object has just been given its parent and may have been
  // moved while in use.
  PlaceAtOrigin(o);
  o->SetActive(true);
  if (!data.empty() && data.Style() != style) {
    // Only the untyped calls can get here: the record is another screen's.
    Debugb::Error("[Flow] " + PopupStyleName(style) + " opened with the arguments of " + PopupStyleName(data.Style()) +
                  ": shown without them");
    screen->Show(PopupData{});
    return screen;
  }
  screen->Show(data);
  return screen;
}

PopupBase* PopupManager::Show(const FlowManager::FlowNode& node) { return Show(node.Style, node.Data ? *node.Data : PopupData{}); }

void PopupManager::Hide(PopupStyle style) {
  const std::string name = GetPopupName(style);
  for (auto& w : _listPopup) {
    PopupBase* p = w.Get();
    // Screens already inactive are passed over, so their Hide does not run a second time.
    if (p && !p->IsDestroying() && p->Owner()->ActiveSelf() && p->Owner()->Name() == name) {
      p->Hide();
      return;
    }
  }
}

// Only forgets the handles; the screen objects themselves are not destroyed here.
void PopupManager::Destroy() { _listPopup.clear(); }
