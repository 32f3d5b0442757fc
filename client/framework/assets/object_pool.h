#pragma once
// The match scene's store of inactive instances by asset key, with a texture table. Before a
// match it preloads what the local side's board, avatars and effects need (reporting loading
// steps 10 to 13); during the match views take instances and give them back; at match end
// the tables are emptied. Instances are never destroyed here: they go with the scene.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "client/data/enums.h"
#include "client/data/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/task/task.h"

class PoolData : public engine::Component {
 public:
  const char* TypeName() const override { return "PoolData"; }
  std::string poolKey;
  void SetKey(std::string key) { poolKey = std::move(key); }
  const std::string& GetKey() const { return poolKey; }
};

// What the preload needs of the two side models.
struct PoolPreloadSet {
  int64_t runnerCharacterId = 0;
  int64_t demonCharacterId = 0;
  std::vector<CardData> demonDeck;  // the Demon's battle deck, in deck order
};

class ObjectPool : public engine::Component {
 public:
  const char* TypeName() const override { return "ObjectPool"; }

  static inline engine::Weak<ObjectPool> instance;

  engine::Weak<engine::GameObject> ParentObject;  // the pool root
  std::map<std::string, std::deque<engine::Weak<engine::GameObject>>> objectDic;
  std::map<std::string, engine::render::TexturePtr> textureDic;
  std::map<std::string, engine::render::Sprite> spriteDic;
  RacesType myInfluenceType = RacesType::None;

  task::Task<> LoadInGameObject(PoolPreloadSet set, RacesType local);
  // The side models: anything with `characterId` and `Data().battleDeck.deckCards`.
  template <class RunnerM, class DemonM>
  task::Task<> LoadInGameObject(const RunnerM& runner, const DemonM& demon, RacesType local) {
    PoolPreloadSet set{runner.characterId, demon.characterId, {}};
    for (const auto& card : demon.Data().battleDeck.deckCards)
      if (card) set.demonDeck.push_back(*card);
    return LoadInGameObject(std::move(set), local);
  }

  // An instance of the key under `parent`, shown; null (logged) when the key names nothing.
  template <class T = engine::GameObject>
  task::Task<T*> GetPrefab(std::string key, engine::GameObject* parent);
  void PushPrefabToPool(engine::GameObject* object);
  task::Task<engine::render::TexturePtr> GetTexture(std::string key);
  void GetTexture(std::string key, std::function<void(engine::render::TexturePtr)> callback);
  task::Task<engine::render::Sprite> GetSprite(std::string sheetKey, std::string spriteName);
  task::Task<engine::render::Sprite> GetSpriteNoSheet(std::string key);
  void UnLoadObjectPool();
  static void SetParent(engine::GameObject* object, engine::GameObject* parent);

  size_t QueueSize(const std::string& key) const {
    auto it = objectDic.find(key);
    return it == objectDic.end() ? 0 : it->second.size();
  }
  bool HasQueue(const std::string& key) const { return objectDic.count(key) != 0; }

  // Preload steps (public for tests of one step).
  task::Task<> CreateCommon(PoolPreloadSet set);
  task::Task<> CreateRunner(PoolPreloadSet set);
  task::Task<> CreateDevil(PoolPreloadSet set);
  task::Task<> CreateEffect();
  task::Task<engine::GameObject*> CreateInstance(std::string key, engine::GameObject* parent);
  void ObjectEnroll(const std::string& key, engine::GameObject* object);
  task::Task<> LoadTexture(std::string key);

 protected:
  void Awake() override { instance = this; }

 private:
  engine::GameObject* Root() const;
  task::Task<engine::GameObject*> TakeInstance(std::string key);
  task::Task<> CreateAvatarView(std::string viewType, int64_t characterId);
};

template <class T>
task::Task<T*> ObjectPool::GetPrefab(std::string key, engine::GameObject* parent) {
  engine::Weak<engine::GameObject> parentRef(parent);
  engine::GameObject* o = co_await TakeInstance(std::move(key));
  if (!o) co_return nullptr;
  SetParent(o, parentRef.Get());
  o->SetActive(true);
  if constexpr (std::is_same_v<T, engine::GameObject>) co_return o;
  else co_return o->GetComponent<T>();
}
