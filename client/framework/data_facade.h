#pragma once
// The process-wide data holder, made on the first read of either property: the account
// first (which reads the stored sign-in record), then the opponent record.
#include <memory>

#include "client/data/account_data.h"
#include "client/framework/singleton.h"
#include "client/data/matching_data.h"

class DataFacade : public Singleton<DataFacade> {
 public:
  static AccountData& Account() { return *Instance().account; }
  static MatchingData& Matching() { return *Instance().matching; }
  // The account model's backend writer; the backend manager sets it when it starts, and a
  // holder made later gets it too.
  static void SetAccountWriter(IAccountWriter* writer);

 private:
  friend class Singleton<DataFacade>;
  DataFacade();
  std::unique_ptr<AccountData> account;
  std::unique_ptr<MatchingData> matching;
  static inline IAccountWriter* accountWriter_ = nullptr;
};
