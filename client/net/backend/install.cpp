/*
 * Fills two start-up hooks, each of which attaches a manager, stores it in FacadeManager and
 * initialises it. The backend hook has to run first, because NetworkAnalytics::Init fetches its
 * client through FacadeManager::NetBE.
 */
#include "client/net/backend/install.h"

#include "client/framework/facade_manager.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/backend/network_be_manager.h"

void InstallBackendManagers() {
  FacadeManager::attachBackend = [](engine::GameObject* root) {
    FacadeManager::NetBE = FacadeManager::AttachToObject<NetworkBEManager>(root);
    FacadeManager::NetBE->Init(
        [](const std::string& operation, const std::string& reply) { FacadeManager::NetworkException(operation, reply); });
  };
  FacadeManager::attachAnalytics = [](engine::GameObject* root) {
    FacadeManager::NetAnalytics = FacadeManager::AttachToObject<NetworkAnalytics>(root);
    FacadeManager::NetAnalytics->Init();
  };
}
