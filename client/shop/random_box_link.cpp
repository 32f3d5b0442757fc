/*
 * Keeps one process-wide opener together with the owner that installed it, and forwards each box
 * request to it. Without an opener, or with a request that has no roll, the answer is NoBox and
 * nothing runs.
 */
#include "client/shop/random_box_link.h"

#include <utility>

#include "client/data/debugb.h"

namespace {
struct Installed {
  const void* owner = nullptr;
  RandomBoxLink::Opener opener;
};
Installed& Current() {
  static Installed installed;
  return installed;
}
}  // namespace

void RandomBoxLink::Install(const void* owner, Opener opener) { Current() = Installed{owner, std::move(opener)}; }

// The owner check lets an earlier owner call this late, after another has installed its opener,
// without removing the newer one.
void RandomBoxLink::Remove(const void* owner) {
  if (Current().owner == owner) Current() = Installed{};
}

ShopPurchase::Result RandomBoxLink::Open(RandomBoxRequest request) {
  if (!Current().opener || !request.open) {
    Debugb::Warn("[Shop] a box was opened with no lobby to reveal it");
    return ShopPurchase::Result::NoBox;
  }
  // A copy: the opener may replace itself while it runs.
  const Opener opener = Current().opener;
  return opener(std::move(request));
}
