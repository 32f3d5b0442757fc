#pragma once
// Registers the slot strip's components by name, so its templates can carry them.
void RegisterSlotComponents();
