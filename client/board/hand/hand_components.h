#pragma once
// Registers the hands' and card widgets' components by name, so their templates can carry them.
void RegisterHandComponents();
