#pragma once
// Puts the tutorial's step cursor in its place among the persistent managers made at start-up.
void InstallTutorialManager();
