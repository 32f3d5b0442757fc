// The asset manager's handle lists and sprite cache, and the object pool's take table, over a
// small asset folder made for the test.
#include <gtest/gtest.h>

#include <fstream>

#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/ingame_loading.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates/template.h"
#include "tests/framework/framework_fixture.h"

using engine::GameObject;

namespace {

// Checks how loaded assets are counted, shared, released and reused, against a throwaway folder
// that the fixture writes and points the catalogue at. Await joins the asynchronous loads to the
// test by running frames until a task is done. The pool fixture works on the same folder,
// initialises the manager, then adds a pool, its root and a user object as default parent. Handle
// lists and catalogue are reached through static calls, so the order of loads and resets within a
// test decides the counts it expects.
class AssetTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = data_ / "assets";
    // The files end in .prefab.json while the tests ask for .prefab, so the lookup adds the last
    // extension. The template's own name is x, which shows that an instance called BattleGround
    // got its name from the key.
    for (const char* key : {"InGame/BattleGround", "InGame/AvatarShadowView", "InGame/RunnerAvatarView",
                            "InGame/EnterpriseAvatarView", "InGame/FieldObject/RunnerFieldDummy",
                            "InGame/FieldObject/EnterpriseFieldDummy", "Particle/Fortify", "Particle/Dominent",
                            "Particle/Spell", "Particle/ReinForce", "Particle/ETC"})
      Write(std::string(key) + ".prefab.json", R"({"name":"x","children":[{"name":"part"}]})");
    Write("Opening/OpeningScene2.json", R"({"name":"x"})");
    // Only an .svg is written, yet the tests load Cards/card.png: a .png key has to find the
    // vector file of the same stem.
    Write("Cards/card.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#fff"/></svg>)");
    Write("UI/sheet.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4" fill="#f00"/></svg>)");
    Write("UI/sheet.sheet.json", R"({"sprites":[{"name":"a","rect":[0,0,4,4]},{"name":"b","rect":[4,0,4,4]}]})");
    assets::Catalogue::Get().SetRoot(root_);
  }
  void TearDown() override {
    assets::Catalogue::Get().SetRoot(fw_test::ContentDir() / "assets");
    FrameworkTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    // Needs root_ to be set. An ofstream makes no directories, so the folder comes first; the
    // temporary stream closes at the end of its statement, so the file is complete before a load
    // reads it.
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  // Runs frames until the task finishes.
  template <class T>
  T Await(task::Task<T> t) {
    // A task that is already done takes no frame. The limit of 200 turns one that never finishes
    // into a failed expectation instead of an endless loop.
    for (int i = 0; i < 200 && !t.IsDone(); ++i) Step();
    EXPECT_TRUE(t.IsDone());
    return t.Result();
  }
  void InitAssets() {
    GResourceManager::Instance().Init();
    Step(2);
    ASSERT_TRUE(GResourceManager::s_Initialized);
  }
  std::filesystem::path root_;
};

using Tex = engine::render::TexturePtr;

TEST_F(AssetTest, HandleListsFollowTheCacheFlag) {
  EXPECT_EQ(Await(GResourceManager::LoadAssetAsync<Tex>("Cards/none.png")), nullptr);
  EXPECT_EQ(GResourceManager::StaticHandleCount() + GResourceManager::KeptHandleCount(), 0u);

  for (int i = 0; i < 3; ++i) EXPECT_NE(Await(GResourceManager::LoadAssetAsync<Tex>("Cards/card.png")), nullptr);
  // The false flag puts this handle on the kept list: the static count stays at 3 while the
  // catalogue counts 3 + 1 = 4 references. ResetCache then releases three, leaving 1, and
  // ClearSelfCache the last.
  EXPECT_NE(Await(GResourceManager::LoadAssetAsync<Tex>("Cards/card.png", false)), nullptr);
  EXPECT_EQ(GResourceManager::StaticHandleCount(), 3u) << "every load takes a handle of its own";
  EXPECT_EQ(assets::Catalogue::Get().ReferenceCount("Cards/card.png"), 4);

  GResourceManager::ResetCache();
  EXPECT_EQ(GResourceManager::StaticHandleCount(), 0u);
  EXPECT_EQ(assets::Catalogue::Get().ReferenceCount("Cards/card.png"), 1) << "the kept load survives";
  GResourceManager::ClearSelfCache();
  EXPECT_EQ(assets::Catalogue::Get().ReferenceCount("Cards/card.png"), 0);

  Tex got;
  bool called = false;
  GResourceManager::LoadAssetAsync<Tex>("Cards/none.png", [&](Tex t) { got = t, called = true; });
  Step(3);
  EXPECT_TRUE(called) << "the callback form calls back with null too";
}

TEST_F(AssetTest, InstancesBeforeInitialisationFailWithTheExactText) {
  auto t = GResourceManager::LoadPrefab<GameObject>("InGame/BattleGround.prefab", nullptr);
  // Has to come before the try block: were the task not faulted, Result() would not throw and the
  // text check would be skipped without a failure.
  ASSERT_TRUE(t.IsFaulted());
  try {
    t.Result();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Whoa there friend!  We haven't init'd yet!");
  }
}

TEST_F(AssetTest, InstancesAreNamedAfterTheKeyAndPlacedUnderTheParent) {
  InitAssets();
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = Await(GResourceManager::LoadPrefabAsync<GameObject>("InGame/BattleGround.prefab", parent));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "BattleGround");
  EXPECT_EQ(a->Parent(), parent);
  GameObject* b = Await(GResourceManager::LoadPrefabAsync<GameObject>("Opening/OpeningScene2", nullptr));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "OpeningScene2");
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(Await(GResourceManager::LoadPrefabAsync<GameObject>("InGame/Missing.prefab", parent)), nullptr);
  EXPECT_EQ(GResourceManager::StaticHandleCount(), 0u) << "instances are not listed";
}

TEST_F(AssetTest, SpriteSheetsAreCachedPerSceneAndEmptiedByTheReset) {
  auto table = Await(GResourceManager::GetSpriteDict("UI/sheet.png"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->size(), 2u);
  EXPECT_TRUE(Await(GResourceManager::GetSprite("UI/sheet.png", "b")).Valid());
  EXPECT_FALSE(Await(GResourceManager::GetSprite("UI/sheet.png", "zzz")).Valid());
  bool called = false;
  GResourceManager::GetSprite("UI/sheet.png", "zzz", [&](engine::render::Sprite s) { called = !s.Valid(); });
  Step(2);
  EXPECT_TRUE(called);
  // Four requests have gone to the sheet by now, one for the table and three for sprites, and they
  // share one handle.
  EXPECT_EQ(GResourceManager::StaticHandleCount(), 1u) << "one load of the sheet";
  // The table is cleared in place, so code that still holds the pointer sees it empty. The next
  // GetSprite has to load the sheet again.
  GResourceManager::ResetCache();
  EXPECT_TRUE(table->empty()) << "a table handed out earlier is emptied";
  EXPECT_FALSE(GResourceManager::HasSheet("UI/sheet.png"));
  EXPECT_TRUE(Await(GResourceManager::GetSprite("UI/sheet.png", "a")).Valid());
  EXPECT_EQ(Await(GResourceManager::LoadAtlasDictionary("UI/nosheet.png")), nullptr);
}

class PoolTest : public AssetTest {
 protected:
  // The manager is initialised before anything is taken, since instances asked for earlier fault.
  // ParentObject is where pushed objects are parked, so it is set before the first push.
  void SetUp() override {
    AssetTest::SetUp();
    InitAssets();
    pool_ = GameObject::Create("Pool")->AddComponent<ObjectPool>();
    pool_->ParentObject = GameObject::Create("PoolRoot", pool_->Owner());
    FacadeManager::Meta = &meta_;
    user_ = GameObject::Create("User");
  }
  GameObject* Take(const std::string& key, GameObject* parent = nullptr) {
    return Await(pool_->GetPrefab<GameObject>(key, parent ? parent : user_));
  }
  ObjectPool* pool_ = nullptr;
  MetaDataManager meta_;
  GameObject* user_ = nullptr;
};

TEST_F(PoolTest, TakeTable) {
  const std::string key = "Particle/Spell.prefab";
  // No queue: a fresh instance, the key left with an empty queue.
  GameObject* first = Take(key);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(pool_->HasQueue(key));
  EXPECT_EQ(pool_->QueueSize(key), 0u);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->Parent(), user_);
  // Empty queue: another fresh instance, not enrolled.
  GameObject* second = Take(key);
  ASSERT_NE(second, nullptr);
  // Without PoolData the object carries no key, so the push below hides it and moves it under the
  // root but cannot queue it: the size stays 0.
  EXPECT_EQ(second->GetComponent<PoolData>(), nullptr);
  pool_->PushPrefabToPool(second);
  EXPECT_EQ(pool_->QueueSize(key), 0u);
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(second->Parent(), pool_->ParentObject.Get());
  // Unlike the second instance, the first was enrolled when its key got a queue, so pushing it
  // raises the size from 0 to 1.
  pool_->PushPrefabToPool(first);
  EXPECT_EQ(pool_->QueueSize(key), 1u);
  EXPECT_EQ(first->Parent(), pool_->ParentObject.Get());
  EXPECT_EQ(first->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
  // One queued: it is taken and a copy with the same name stays.
  GameObject* again = Take(key);
  EXPECT_EQ(again, first);
  ASSERT_EQ(pool_->QueueSize(key), 1u);
  GameObject* copy = pool_->objectDic[key].front().Get();
  EXPECT_NE(copy, first);
  EXPECT_EQ(copy->Name(), first->Name());
  EXPECT_FALSE(copy->ActiveSelf());
  // Three queued: the oldest comes out, two stay.
  pool_->PushPrefabToPool(first);
  // The queue now holds the copy, first and a new instance, in that order. Taking from three makes
  // no replacement, so the size falls to 3 - 1 = 2, whereas taking from a queue of one left it at
  // 1.
  pool_->ObjectEnroll(key, engine::Instantiate(first, nullptr));
  ASSERT_EQ(pool_->QueueSize(key), 3u);
  EXPECT_EQ(Take(key), copy);
  EXPECT_EQ(pool_->QueueSize(key), 2u);
  // Emptied: the key behaves as one that never had a queue.
  pool_->UnLoadObjectPool();
  EXPECT_FALSE(pool_->HasQueue(key));
  EXPECT_NE(Take(key), nullptr);
  EXPECT_EQ(pool_->QueueSize(key), 0u);
}

TEST_F(PoolTest, MissingTemplatesGiveNullAndAreNeverEnrolled) {
  EXPECT_EQ(Take("Particle/Nothing.prefab"), nullptr);
  EXPECT_EQ(pool_->QueueSize("Particle/Nothing.prefab"), 0u);
  GameObject* stray = GameObject::Create("stray");
  pool_->PushPrefabToPool(stray);  // no pool key: hidden under the root, outside every queue
  EXPECT_FALSE(stray->ActiveSelf());
}

TEST_F(PoolTest, MissingTexturesAreRememberedAsNull) {
  EXPECT_EQ(Await(pool_->GetTexture("Cards/none.png")), nullptr);
  EXPECT_TRUE(pool_->textureDic.count("Cards/none.png"));
  EXPECT_NE(Await(pool_->GetTexture("Cards/card.png")), nullptr);
  const size_t handles = GResourceManager::StaticHandleCount();
  EXPECT_NE(Await(pool_->GetTexture("Cards/card.png")), nullptr);
  EXPECT_EQ(GResourceManager::StaticHandleCount(), handles) << "a known key loads nothing again";
}

TEST_F(PoolTest, DemonPreloadMakesOnlyTheDemonSideAndReportsEveryStep) {
  std::vector<InGameLoading> steps;
  auto sub = InGameLoadingState::LoadingState().Subscribe([&](const InGameLoading& s) { steps.push_back(s); });
  // Subscribing may deliver the current state at once; clearing keeps the list to what the preload
  // itself reports.
  steps.clear();
  Await(pool_->LoadInGameObject(PoolPreloadSet{}, RacesType::Demon));
  Step(5);
  sub.Dispose();
  // LoadRunner appears although no runner view is made for this side, so a reported step does not
  // mean that objects were created in it.
  EXPECT_EQ(steps, (std::vector<InGameLoading>{InGameLoading::LoadCommon, InGameLoading::LoadRunner,
                                               InGameLoading::LoadDevil, InGameLoading::LoadEffect}));
  EXPECT_EQ(pool_->QueueSize("InGame/AvatarShadowView.prefab"), 1u);
  EXPECT_EQ(pool_->QueueSize("InGame/EnterpriseAvatarView.prefab"), 1u);
  EXPECT_EQ(pool_->QueueSize("InGame/FieldObject/EnterpriseFieldDummy.prefab"), 1u);
  // HasQueue is the stricter check here: a size of 0 would also hold for a key whose queue exists
  // but is empty.
  EXPECT_FALSE(pool_->HasQueue("InGame/RunnerAvatarView.prefab"));
  EXPECT_FALSE(pool_->HasQueue("InGame/FieldObject/RunnerFieldDummy.prefab"));
  for (const char* e : {"Fortify", "Dominent", "Spell", "ReinForce", "ETC"})
    EXPECT_EQ(pool_->QueueSize(std::string("Particle/") + e + ".prefab"), 1u) << e;
}

}  // namespace
