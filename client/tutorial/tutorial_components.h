#pragma once
// Registers the tutorial's and the guidance views' component classes by name for templates.
void RegisterTutorialComponents();
