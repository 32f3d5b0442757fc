/*
 * Builds both models and gives the account model its writer, whether that is set before or after
 * construction.
 */
#include "client/framework/data_facade.h"

#include "client/framework/facade_manager.h"

DataFacade::DataFacade()
    : account(std::make_unique<AccountData>(FacadeManager::Meta, accountWriter_)), matching(std::make_unique<MatchingData>()) {}

void DataFacade::SetAccountWriter(IAccountWriter* writer) {
  accountWriter_ = writer;
  // Account() would create the holder, so it is called only when one exists.
  if (HasInstance()) Account().SetWriter(writer);
}
