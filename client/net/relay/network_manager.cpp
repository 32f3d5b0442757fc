#include "client/net/relay/network_manager.h"

#include <string>

#include "client/framework/debugb.h"
#include "client/net/relay/local_ticks.h"
#include "platform/engine/game_object.h"
#include "platform/rx/timers.h"

void NetworkManager::Init() { SocketIO = Owner()->AddComponent<NetworkSocket>(); }

void NetworkManager::Awake() {
  engine::Weak<NetworkManager> self(this);
  stamp_ = rx::EveryUpdate()
               .Subscribe([self](const int64_t&) {
                 NetworkManager* m = self.Get();
                 if (!m) return;
                 m->FrameTick = LocalNowTicks();
                 ++m->FrameCounter;
               })
               .AddTo(this);
  Debugb::framePrefix = [self] {
    const NetworkManager* m = self.Get();
    return m ? "[" + std::to_string(m->FrameCounter) + "] " : std::string();
  };
}

void NetworkManager::OnDestroy() {
  stamp_.Dispose();
  Debugb::framePrefix = nullptr;
}
