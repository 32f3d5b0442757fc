#pragma once
// The lobby's small shared enumerations: its pages and where a picked card comes from.
#include <cstdint>

enum class LobbyMenuState : int32_t { None = -1, Shop = 0, Home = 1, Deck = 2 };

enum class FromCardType : int32_t { None = -2, Equip = -1, Thema = 0, Shared = 1, AnotherThemaCard = 2 };
