#pragma once
// The engine's process-wide state, forgotten at once: the world's objects, the scheduler, the
// scenes, time and the installed clock, pointer and text input, the texture, text-line,
// template, asset and sound caches, the preferences folder. What is left is what a fresh
// process has, less the registrations made once at start (component types, resource
// fallbacks, fonts). Tests call it between cases that share one process; no Engine may be
// alive while it runs (an Engine starts from and ends in an empty world itself).
namespace engine {

void ResetProcessState();

}  // namespace engine
