/*
 * Empties the three typed stores, after which reads yield zero values again.
 */
#include "client/ai/bt_black_board.h"

void BTBlackBoard::Dispose() {
  _floatDic.clear();
  _intDic.clear();
  _boolDic.clear();
}
