// The board's own templates, loaded when a match sets up its board.
#include "client/board/presenter/field_presenter.h"

#include "client/board/presenter/field_view.h"
#include "client/framework/assets/g_resource_manager.h"

// The choice is two-way: Demon gets its own prefab, and a race of another value gets the Runner's.
task::Task<TowerFieldView*> FieldPresenter::CreateFieldView(RacesType race, engine::GameObject* parent) {
  const char* key = race == RacesType::Demon ? "InGame/DemonTowerFieldView.prefab" : "InGame/RunnerTowerFieldView.prefab";
  co_return co_await GResourceManager::LoadPrefab<TowerFieldView>(key, parent);
}

// themaPath is the part below Modeling/Map without its extension: "Forest" gives the key
// "Modeling/Map/Forest.prefab".
task::Task<engine::GameObject*> FieldPresenter::CreateThemaMap(std::string themaPath, engine::GameObject* parent) {
  co_return co_await GResourceManager::LoadPrefab<engine::GameObject>("Modeling/Map/" + themaPath + ".prefab", parent);
}
