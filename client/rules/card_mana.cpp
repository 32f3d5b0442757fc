// The frame-sampled stream of a card's MP cost (the hand cards show it).
#include "client/data/records.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/watch.h"

rx::Observable<int32_t> CardData::ObservableMana(engine::Lifetime owner) const {
  std::shared_ptr<const int32_t> cell = totalMana_.Shared();
  return rx::Watch(owner, [cell] { return *cell < 0 ? 0 : *cell; });
}
