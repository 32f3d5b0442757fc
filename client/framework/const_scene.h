#pragma once
// The scene switch of Const (see client/data/const.h), with the framework that defines it.
#include <string_view>

namespace Const {

// The menu scene switch: stops the sound player, releases the scene's assets and loads the
// scene by name.
void LoadScene(std::string_view sceneName);

}  // namespace Const
