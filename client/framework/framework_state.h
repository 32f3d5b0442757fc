#pragma once
// The framework's process-wide state, forgotten at once: the facade's managers, statics and
// install hooks, the data layer's hooks, the resource manager's caches, the account and
// matching data, the error words left for the intro page and the lobby, and the language.
// Registrations made once at start (scene builders of a test binary, the tutorial's install)
// stay. Tests call it between cases that share one process, with no Engine alive.
void ResetFrameworkState();
