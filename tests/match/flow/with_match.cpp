// Linked into the test binaries that play matches from the real lobby: the fixture registers the
// lobby's scene and the match scenes.
#include "client/lobby/scene_lobby.h"
#include "client/match/flow/scene_ingame.h"
#include "tests/framework/framework_fixture.h"

namespace {
const bool registered = [] {
  fw_test::registerAppScenes = [] {
    RegisterLobby();
    RegisterMatch();
  };
  return true;
}();
}  // namespace
