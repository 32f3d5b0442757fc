#pragma once
// The game's scenes by name. "SceneIntro" and "SceneMain" carry their start-up components;
// the opening, match, training and tutorial scenes are empty until their subsystems fill them.
void RegisterScenes();
