// Linked into the test binaries that play the tutorial from the real lobby: the fixture
// registers the lobby's scene, the match scenes and the tutorial scene.
#include "client/lobby/scene_lobby.h"
#include "client/match/flow/scene_ingame.h"
#include "client/tutorial/install.h"
#include "client/tutorial/scene_tutorial.h"
#include "tests/framework/framework_fixture.h"

namespace {
const bool registered = [] {
  InstallTutorialManager();
  fw_test::registerAppScenes = [] {
    RegisterLobby();
    RegisterMatch();
    RegisterTutorial();
  };
  return true;
}();
}  // namespace
