#include "client/framework/data_facade.h"

#include "client/framework/facade_manager.h"

DataFacade::DataFacade() : account(std::make_unique<AccountData>(FacadeManager::Meta)), matching(std::make_unique<MatchingData>()) {}
