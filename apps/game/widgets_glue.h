#pragma once
// Connects the app's SDL events to the pointer dispatch and the focused text field.
namespace engine {
class App;
class Engine;
}  // namespace engine

void InstallWidgetInput(engine::App& app, engine::Engine& engine);

// Undoes InstallWidgetInput while the engine is still alive.
void UninstallWidgetInput(engine::App& app);
