#pragma once
// Hands the framework's start-up the backend and analytics managers, so GlobalObjects attaches
// them in their place of its order. Called once by the program (and by tests) before start-up.
void InstallBackendManagers();
