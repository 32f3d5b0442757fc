#pragma once
// Registers the board's components by name, so the board templates can carry them.
void RegisterBoardComponents();
