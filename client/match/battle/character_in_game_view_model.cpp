/*
 * Loads the character holders, keeps the current avatar and shadow views, and passes states on to
 * them. LoadCharacter and LoadShadowCharacter share LoadCharacterView, which reuses a live view or
 * builds a holder and puts the model into it. Loading suspends, so the objects involved are held
 * weakly and looked up again afterwards. CreatureViewModel forwards forced animations directly to
 * a creature's view.
 */
#include "client/match/battle/character_in_game_view_model.h"

#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/field_view.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/match/battle/character_in_game_view.h"
#include "client/rules/skylatch_main.h"

namespace {
// The key is taken by value because the coroutine may still need it after the caller's string is
// gone.
task::Task<engine::GameObject*> LoadInstance(std::string key, engine::GameObject* parent) {
  if (ObjectPool* pool = ObjectPool::instance.Get()) co_return co_await pool->GetPrefab(std::move(key), parent);
  co_return co_await GResourceManager::LoadPrefab(std::move(key), parent);
}
}  // namespace

void CharacterInGameViewModel::SetState(StateAvatar state, const std::string& extra) {
  if (state == prevState) return;
  // The first state shown is Idle, whatever was asked for. prevState records what was shown, so
  // asking for Run twice at the start plays Idle and then Run.
  const StateAvatar shown = prevState == StateAvatar::None ? StateAvatar::Idle : state;
  prevState = shown;
  if (avatarView) avatarView->SetAnimation(shown, extra);
  if (avatarShadowView) avatarShadowView->SetAnimation(shown, extra);
}

void CharacterInGameViewModel::SetAvatarTarget(engine::GameObject* tfTarget) {
  if (avatarView) avatarView->SetTarget(tfTarget);
}

task::Task<CharacterInGameView*> CharacterInGameViewModel::LoadCharacter(std::string viewType, std::string path,
                                                                         engine::GameObject* parent) {
  engine::Weak<CharacterInGameViewModel> self(this);
  CharacterInGameView* view = co_await LoadCharacterView(std::move(viewType), std::move(path), avatarView, parent);
  // The view model may have been destroyed during the load; the view is then still returned but
  // stored nowhere. A failed load stores null.
  if (auto* s = self.Get()) s->avatarView = view;
  co_return view;
}

task::Task<CharacterInGameView*> CharacterInGameViewModel::LoadShadowCharacter(std::string path, engine::GameObject* parent) {
  engine::Weak<CharacterInGameViewModel> self(this);
  CharacterInGameView* view = co_await LoadCharacterView("AvatarShadowView", std::move(path), avatarShadowView, parent);
  if (auto* s = self.Get()) s->avatarShadowView = view;
  co_return view;
}

task::Task<CharacterInGameView*> CharacterInGameViewModel::LoadCharacterView(std::string viewType, std::string path,
                                                                             CharacterInGameView* view,
                                                                             engine::GameObject* parent) {
  engine::Weak<engine::GameObject> parentRef(parent);
  engine::Weak<CharacterInGameView> viewRef(view);
  // A view that is still alive is reused with the model it has; path matters only when a new
  // holder is built.
  if (!viewRef.Alive()) {
    engine::GameObject* holder = co_await LoadInstance("InGame/" + viewType + ".prefab", parentRef.Get());
    if (!holder) co_return nullptr;
    engine::Weak<engine::GameObject> holderRef(holder);
    CharacterInGameView* found = holder->GetComponent<CharacterInGameView>();
    if (!found) found = holder->GetComponentInChildren<CharacterInGameView>(true);
    if (!found) co_return nullptr;
    viewRef = engine::Weak<CharacterInGameView>(found);
    engine::GameObject* model = path.empty() ? nullptr : co_await LoadInstance(path, parentRef.Get());
    // The second load suspends again, so the holder found above may be gone by now.
    if (!viewRef.Alive()) co_return nullptr;
    // A missing model is not a failure: the holder is still returned and shown.
    if (model) viewRef.Get()->SetModel(model);
  }
  CharacterInGameView* v = viewRef.Get();
  if (!v) co_return nullptr;
  // Needed for reused views, which AvatarViewModel::End may have switched off.
  v->Owner()->SetActive(true);
  if (engine::GameObject* p = parentRef.Get()) GResourceManager::SetParent(v->Owner(), p);
  co_return v;
}

void CharacterInGameViewModel::Destroy() {
  if (avatarView) engine::GameObject::Destroy(avatarView->Owner());
  // Cleared so that later calls skip the destroyed view and the next LoadCharacter builds a new
  // holder.
  avatarView = nullptr;
}

// ---- CreatureViewModel ----

void CreatureViewModel::Init(SkylatchMain* mainGame, FieldView* fieldView) {
  m_MainGame = mainGame;
  m_FieldView = fieldView;
  // Points into the game object, so it must not be used after the game is gone.
  m_FieldModel = mainGame ? &mainGame->BattleField() : nullptr;
}

void CreatureViewModel::ForcePlayAnimation(FieldObjectView* fieldObject, StateCreature state) {
  if (fieldObject) ForcePlayAnimation(fieldObject->CreatureView(), state);
}

void CreatureViewModel::ForcePlayAnimation(CreatureViewLink* view, StateCreature state) {
  // No previous state is compared here, so forcing the same state again asks the view to play it
  // again.
  if (view) view->SetAnimation(state);
}
