#pragma once
// Registers the framework's components with the template registry (once; later calls do
// nothing), so screen templates can carry them.
void RegisterFrameworkComponents();
