#pragma once
// The game's scenes by name. "SceneIntro" carries its start-up component; "SceneMain" is the
// lobby's (RegisterLobby); the opening, match, training and tutorial scenes are empty until
// their subsystems fill them.
void RegisterScenes();
