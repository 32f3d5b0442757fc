#pragma once
// Puts the tutorial's step cursor in its place among the persistent managers made at start-up,
// and gives every match screen its in-match guide and helper hints (InstallMatchGuidance).
void InstallTutorialManager();
// Every match presenter adds and initialises the guide and the helper on its own object.
void InstallMatchGuidance();
