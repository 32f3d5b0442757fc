/*
 * Keeps ready-made game objects in queues by template key, next to caches of textures and sprites.
 * LoadInGameObject fills these in stages, with the runner and demon stages loading only for their
 * own side. TakeInstance removes an object from its queue, and PushPrefabToPool puts it back by
 * the key stored in its PoolData. Coroutines that use the pool's members after a wait hold a weak
 * reference and check it first, because the pool may be destroyed in the meantime.
 */
#include "client/framework/assets/object_pool.h"

#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/data_facade.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/data/const.h"
#include "client/framework/ingame_loading.h"
#include "platform/engine/templates/template.h"

namespace {

std::string EmotionSheet(const std::string& spriteName) {
  std::string s(Const::EMOTION_SHEET);
  // The constant must contain {0}: without it find gives npos and replace throws
  // std::out_of_range.
  s.replace(s.find("{0}"), 3, spriteName);
  return s;
}

// Picks the cards whose models CreateCommon loads ahead; cards of other field types are passed
// over.
bool IsBoardModel(FieldType t) {
  return t == FieldType::Treasure || t == FieldType::Core || t == FieldType::Trap || t == FieldType::Creature ||
         t == FieldType::ActiveTrap;
}

MetaDataManager* Meta() { return FacadeManager::Meta; }

std::string CharacterSprite(int64_t id) {
  if (Meta() && Meta()->Character)
    if (const CharacterData* c = Meta()->Character->GetCharacter(id)) return c->spriteName;
  // Missing metadata and an unknown id both end here with an empty name.
  return {};
}
}  // namespace

engine::GameObject* ObjectPool::Root() const {
  // A parent that is gone or being destroyed is passed over, so objects don't get attached to
  // something about to vanish.
  if (engine::GameObject* r = ParentObject.Get(); r && !r->IsDestroying()) return r;
  return Owner();
}

void ObjectPool::SetParent(engine::GameObject* object, engine::GameObject* parent) {
  GResourceManager::SetParent(object, parent);
}

// The set is passed by value here and to the stages, so each coroutine frame owns its copy across
// the waits.
task::Task<> ObjectPool::LoadInGameObject(PoolPreloadSet set, RacesType local) {
  engine::Weak<ObjectPool> self(this);
  // Must be set before the stages run, since CreateRunner and CreateDevil compare it with their
  // own side.
  myInfluenceType = local;
  co_await CreateCommon(set);
  if (!self.Alive()) co_return;
  co_await self->CreateRunner(set);
  if (!self.Alive()) co_return;
  co_await self->CreateDevil(set);
  if (!self.Alive()) co_return;
  co_await self->CreateEffect();
}

task::Task<> ObjectPool::CreateCommon(PoolPreloadSet set) {
  engine::Weak<ObjectPool> self(this);
  InGameLoadingState::SetLoadingState(InGameLoading::LoadCommon);
  co_await CreateAvatarView("AvatarShadowView", set.runnerCharacterId);
  if (!self.Alive()) co_return;
  for (const CardData& card : set.demonDeck)
    if (IsBoardModel(card.fieldType) && Meta() && Meta()->Card) {
      std::string key = Meta()->Card->GetCardModelPath(card.num);
      // Not awaited, so these models may still be loading when the stage ends. An empty path means
      // there is nothing to load.
      if (!key.empty()) self->CreateInstance(key, self->Root()).Forget();
    }
  // The returned table is dropped: the call is made to fill the resource manager's sheet cache. A
  // failed sheet gives null and does not stop the stage.
  co_await GResourceManager::LoadAtlasDictionary(EmotionSheet(CharacterSprite(set.runnerCharacterId)));
  co_await GResourceManager::LoadAtlasDictionary(EmotionSheet(CharacterSprite(set.demonCharacterId)));
  co_await GResourceManager::LoadAtlasDictionary(std::string(Const::INGAME_SHEET));
}

task::Task<> ObjectPool::CreateRunner(PoolPreloadSet set) {
  engine::Weak<ObjectPool> self(this);
  InGameLoadingState::SetLoadingState(InGameLoading::LoadRunner);
  // The loading state is set before this test, so it passes through this stage on either side even
  // when nothing is loaded.
  if (myInfluenceType != RacesType::Runner) co_return;
  CreateInstance(std::string(Const::FIELD_MODEL_PATH) + "RunnerFieldDummy.prefab", Root()).Forget();
  const int64_t other = DataFacade::Matching().otherCharacter.num;
  for (CoverType cover : {CoverType::Dice, CoverType::Treasure})
    if (Meta() && Meta()->Character) {
      std::string key = Meta()->Character->GetCardCoverPath(other, cover);
      if (!key.empty()) CreateInstance(key, Root()).Forget();
    }
  co_await CreateAvatarView("RunnerAvatarView", set.runnerCharacterId);
  for (const CardData& card : set.demonDeck) {
    if (!self.Alive()) co_return;
    // Awaited one by one, unlike in CreateDevil, so the stage ends only after the last texture;
    // the pool is checked again before each card.
    co_await self->LoadTexture(CardMetaData::GetCardSpritePath(card.num));
  }
}

task::Task<> ObjectPool::CreateDevil(PoolPreloadSet set) {
  engine::Weak<ObjectPool> self(this);
  InGameLoadingState::SetLoadingState(InGameLoading::LoadDevil);
  if (myInfluenceType != RacesType::Demon) co_return;
  CreateInstance(std::string(Const::FIELD_MODEL_PATH) + "EnterpriseFieldDummy.prefab", Root()).Forget();
  co_await CreateAvatarView("EnterpriseAvatarView", set.demonCharacterId);
  if (!self.Alive()) co_return;
  for (const CardData& card : set.demonDeck) self->LoadTexture(CardMetaData::GetCardSpritePath(card.num)).Forget();
}

task::Task<> ObjectPool::CreateEffect() {
  engine::Weak<ObjectPool> self(this);
  InGameLoadingState::SetLoadingState(InGameLoading::LoadEffect);
  for (const char* name : {"Fortify", "Dominent", "Spell", "ReinForce", "ETC"}) {
    if (!self.Alive()) co_return;
    // One template at a time. A missing one does not stop the rest, because CreateInstance catches
    // the error and returns null.
    co_await self->CreateInstance(std::string("Particle/") + name + ".prefab", self->Root());
  }
}

task::Task<> ObjectPool::CreateAvatarView(std::string viewType, int64_t characterId) {
  engine::Weak<ObjectPool> self(this);
  co_await CreateInstance("InGame/" + viewType + ".prefab", Root());
  // The view and the character's model are separate pool entries, so the view stays enrolled even
  // when no model can be looked up.
  if (!self.Alive() || !Meta() || !Meta()->Character) co_return;
  std::string model = Meta()->Character->GetCharacterModelPath(characterId);
  if (!model.empty()) co_await self->CreateInstance(model, self->Root());
}

task::Task<engine::GameObject*> ObjectPool::CreateInstance(std::string key, engine::GameObject* parent) {
  engine::Weak<ObjectPool> self(this);
  engine::GameObject* o = nullptr;
  // LoadPrefab throws while the assets are not initialised. Catching it here turns that into a
  // null result, which matters for the calls that use Forget and never look at the outcome.
  try {
    o = co_await GResourceManager::LoadPrefabAsync<engine::GameObject>(key, parent);
  } catch (const std::exception& e) {
    Debugb::LogError("[pool] CreateInstance failed ", key, " : ", e.what());
  }
  if (!o) {  // a missing template is never enrolled
    Debugb::LogWarning("[pool] no template for ", key);
    co_return nullptr;
  }
  if (!self.Alive()) co_return o;
  // The object is now in the queue and also returned, so a caller that wants it for itself has to
  // take it out again, as TakeInstance does.
  self->ObjectEnroll(key, o);
  co_return o;
}

void ObjectPool::ObjectEnroll(const std::string& key, engine::GameObject* object) {
  if (!object) return;
  object->SetActive(false);
  SetParent(object, Root());
  // PoolData carries the key along with the object, which is how PushPrefabToPool finds the right
  // queue. An existing one is reused and given the new key.
  PoolData* data = object->GetComponent<PoolData>();
  if (!data) data = object->AddComponent<PoolData>();
  data->SetKey(key);
  objectDic[key].emplace_back(object);
}

// Takes from the front of the key's queue. With A and B queued, the first call gives A and the
// second gives B but leaves a copy of B behind, so later calls need no load. An object from a
// queue is still inactive; activating it is left to the caller.
task::Task<engine::GameObject*> ObjectPool::TakeInstance(std::string key) {
  engine::Weak<ObjectPool> self(this);
  auto it = objectDic.find(key);
  if (it != objectDic.end()) {
    auto& queue = it->second;
    // Drop entries whose objects went away (taken and destroyed by their users).
    while (!queue.empty() && !queue.front().Alive()) queue.pop_front();
    if (queue.size() > 1) {
      engine::GameObject* o = queue.front().Get();
      queue.pop_front();
      co_return o;
    }
    if (queue.size() == 1) {
      engine::GameObject* o = queue.front().Get();
      queue.pop_front();
      // Keep one spare: a copy in memory, same name, same key.
      engine::GameObject* copy = engine::Instantiate(o, Root());
      copy->SetName(o->Name());
      ObjectEnroll(key, copy);
      co_return o;
    }
    // The queue is empty here either because the first take of a new key left it so or because its
    // objects were destroyed. The new object goes straight to the caller without being enrolled.
    engine::GameObject* fresh = nullptr;
    try {
      fresh = co_await GResourceManager::LoadPrefabAsync<engine::GameObject>(key, Root());
    } catch (const std::exception& e) {
      Debugb::LogError("[pool] GetPrefab failed ", key, " : ", e.what());
    }
    if (!fresh) Debugb::LogWarning("[pool] no template for ", key);
    co_return fresh;
  }
  engine::GameObject* o = co_await CreateInstance(key, Root());
  if (!o || !self.Alive()) co_return o;
  // CreateInstance has enrolled the object, so its entry must go, or the next call would hand out
  // the same one. It is searched for by identity, since other loads may have added entries during
  // the wait.
  auto& queue = self->objectDic[key];
  for (auto q = queue.begin(); q != queue.end(); ++q)
    if (q->Get() == o) {
      queue.erase(q);
      break;
    }
  co_return o;
}

void ObjectPool::PushPrefabToPool(engine::GameObject* object) {
  if (!object) return;
  object->SetActive(false);
  SetParent(object, Root());
  PoolData* data = object->GetComponent<PoolData>();
  // By now the object is hidden and under the root, even if it is refused. A key counts as known
  // while it has a queue, empty or not; after UnLoadObjectPool it is unknown until something is
  // enrolled under it again.
  if (!data || objectDic.find(data->GetKey()) == objectDic.end()) {
    Debugb::Log("[pool] not a pooled object: ", object->Name());
    return;
  }
  objectDic[data->GetKey()].emplace_back(object);
}

task::Task<> ObjectPool::LoadTexture(std::string key) {
  engine::Weak<ObjectPool> self(this);
  engine::render::TexturePtr t = co_await GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(key, true);
  if (!self.Alive()) co_return;
  // Tested after the wait, because another load may have stored the key meanwhile; the earlier
  // texture stays.
  if (self->textureDic.count(key)) {
    Debugb::Log("[pool] Texture Already Exist Path = ", key);
    co_return;
  }
  // A failed load gives null, which is stored as well, so GetTexture then returns null without
  // trying again.
  self->textureDic.emplace(key, t);
}

task::Task<engine::render::TexturePtr> ObjectPool::GetTexture(std::string key) {
  if (auto it = textureDic.find(key); it != textureDic.end()) co_return it->second;
  engine::Weak<ObjectPool> self(this);
  engine::render::TexturePtr t = co_await GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(key, true);
  if (!self.Alive()) co_return t;
  // If another caller stored the key during the wait, emplace changes nothing and the texture
  // already there is returned, so callers share one.
  auto [it, inserted] = self->textureDic.emplace(key, t);
  (void)inserted;
  co_return it->second;
}

void ObjectPool::GetTexture(std::string key, std::function<void(engine::render::TexturePtr)> callback) {
  [](engine::Weak<ObjectPool> self, std::string k, std::function<void(engine::render::TexturePtr)> cb) -> task::Task<> {
    if (!self.Alive()) co_return;
    engine::render::TexturePtr t = co_await self->GetTexture(std::move(k));
    // Called with null after a failed load, and also when the pool went away during the load; a
    // pool gone before the start means no call.
    if (cb) cb(t);
  }(engine::Weak<ObjectPool>(this), std::move(key), std::move(callback))
                                                                  .Forget();
}

task::Task<engine::render::Sprite> ObjectPool::GetSprite(std::string sheetKey, std::string spriteName) {
  // Not kept in spriteDic, because the resource manager already caches the whole sheet.
  co_return co_await GResourceManager::GetSprite(std::move(sheetKey), std::move(spriteName));
}

task::Task<engine::render::Sprite> ObjectPool::GetSpriteNoSheet(std::string key) {
  if (auto it = spriteDic.find(key); it != spriteDic.end()) co_return it->second;
  engine::Weak<ObjectPool> self(this);
  engine::render::Sprite s = co_await GResourceManager::LoadAssetAsync<engine::render::Sprite>(key, true);
  if (!self.Alive()) co_return s;
  // The same rule as for textures: the first stored sprite wins, and an empty one from a failed
  // load is kept too.
  auto [it, inserted] = self->spriteDic.emplace(key, s);
  (void)inserted;
  co_return it->second;
}

// Forgets the entries but makes no Destroy call on the objects. The asset handles stay on the
// resource manager's list until ResetCache releases them.
void ObjectPool::UnLoadObjectPool() {
  spriteDic.clear();
  textureDic.clear();
  objectDic.clear();
}
