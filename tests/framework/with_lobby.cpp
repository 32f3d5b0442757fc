// Linked into the test binaries that open the real lobby: the fixture registers its scene.
#include "client/lobby/scene_lobby.h"
#include "tests/framework/framework_fixture.h"

namespace {
const bool registered = [] {
  fw_test::registerAppScenes = RegisterLobby;
  return true;
}();
}  // namespace
