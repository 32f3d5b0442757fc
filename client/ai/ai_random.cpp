/*
 * Holds no state of its own: both rolls go straight to Const.
 */
#include "client/ai/ai_random.h"

#include "client/data/const.h"

bool ConstRandom::GambleResult(int chance) { return Const::GambleResult(chance); }
int ConstRandom::RandomPick(int min, int max) { return Const::RandomPick(min, max); }
