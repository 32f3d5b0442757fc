#pragma once
// Registers the title screens' components with the template registry and gives
// "SceneOpening" its driver (once; later calls do nothing). The program calls it after the
// framework's scenes are registered.
void RegisterTitle();
