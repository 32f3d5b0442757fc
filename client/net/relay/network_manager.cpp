/*
 * Attaches an unconnected socket component, then on each update records the local time and a
 * running count. The log facade reads both through a callback that holds this object weakly.
 */
#include "client/net/relay/network_manager.h"

#include <string>
#include <utility>

#include "client/data/debugb.h"
#include "client/net/relay/local_ticks.h"
#include "platform/engine/game_object.h"
#include "platform/rx/timers.h"

void NetworkManager::Init() { SocketIO = Owner()->AddComponent<NetworkSocket>(); }

void NetworkManager::Awake() {
  engine::Weak<NetworkManager> self(this);
  stamp_ = rx::EveryUpdate(this)
               .Subscribe([self](const int64_t&) {
                 NetworkManager* m = self.Get();
                 if (!m) return;
                 m->FrameTick = LocalNowTicks();
                 ++m->FrameCounter;
               })
               .AddTo(this);
  // The log lines' frame stamp is this client's from now on.
  Debugb::SetFrameSource([self] {
    // The callback stays installed after OnDestroy, so once the object is gone it yields the pair
    // 0, 0.
    const NetworkManager* m = self.Get();
    return m ? std::pair<int64_t, int64_t>(m->FrameCounter, m->FrameTick) : std::pair<int64_t, int64_t>(0, 0);
  });
}

void NetworkManager::OnDestroy() {
  stamp_.Dispose();
}
