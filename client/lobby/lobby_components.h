#pragma once
// The lobby's component classes, by the names its templates use.
void RegisterLobbyComponents();
