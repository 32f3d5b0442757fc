#pragma once
// Registers the match screen widgets of this library (bars, core notice, battle dialog, access
// camera, character views, messages, emoticons, result) with the template loader. Idempotent.
void RegisterMatchViewComponents();
