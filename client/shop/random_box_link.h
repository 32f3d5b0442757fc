#pragma once
// The one road from an opened box to its reveal. The lobby that hosts the shop installs its
// opening (`PopupLobby::ShowRandomBox`) while it lives: it runs the caller's roll, payment and
// gift (one write, `ShopPurchase`), refreshes the lobby's pages and counters when the write is
// answered, and opens the reveal of what the box gave. The shop's boxes, the box purchase
// popup, the home page's timed rewards and the profile's level reward open boxes through it.
// With no lobby up there is nothing to reveal a box in, and nothing is rolled or paid.
#include <functional>
#include <string>

#include "client/shop/shop_purchase.h"

struct RandomBoxRequest {
  std::string sprite = "shop_box_1";  // the box art the reveal shows
  // Rolls the box, pays for it and gives it in one write; `done` receives the write's answer.
  std::function<ShopPurchase::Result(ShopPurchase::Done done)> open;
  // The caller's own follow-up to the answer, run before the reveal opens.
  ShopPurchase::Done done;
  // The reveal opens over the sub-popups already open (the profile stays under it) instead of
  // replacing them.
  bool overOpenPopups = false;
};

class RandomBoxLink {
 public:
  using Opener = std::function<ShopPurchase::Result(RandomBoxRequest)>;
  // `owner` installs its opener; a later owner replaces it, and only the owner removes it.
  static void Install(const void* owner, Opener opener);
  static void Remove(const void* owner);
  // The installed opener's result; NoBox (and nothing rolled) with none installed.
  static ShopPurchase::Result Open(RandomBoxRequest request);
};
