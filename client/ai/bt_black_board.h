#pragma once
// The keyed fact store through which check nodes pass facts to priority and action nodes.
// A read of an absent key adds it with the zero value, so a read never fails.
#include <map>

enum class BTKey : int {
  None = 0,
  HasSP = 1,
  HasMP = 2,
  IsAccessCreature = 3,
  IsAccessCreatureActive = 4,
  IsWaitingCreatureActive = 5,
  IsBattle = 6,
  IsExecuteBreakCreature = 7,
  KeepSpawnCount = 8,
  FortressSpawnCount = 9,
  CoreCount = 10,
  TreasureCount = 11,
  TrapCount = 12,
  RunLineIndex = 13,
  AccessCreatureIndex = 14,
};

class BTBlackBoard {
 public:
  virtual ~BTBlackBoard() = default;
  virtual void Dispose();

  void SetValueFloat(BTKey key, float value) { _floatDic[key] = value; }
  void SetValueInt(BTKey key, int value) { _intDic[key] = value; }
  void SetValueBool(BTKey key, bool value) { _boolDic[key] = value; }
  float GetValueFloat(BTKey key) { return _floatDic[key]; }
  int GetValueInt(BTKey key) { return _intDic[key]; }
  bool GetValueBool(BTKey key) { return _boolDic[key]; }
  bool HasInt(BTKey key) const { return _intDic.count(key) != 0; }
  bool HasBool(BTKey key) const { return _boolDic.count(key) != 0; }

 private:
  std::map<BTKey, float> _floatDic;
  std::map<BTKey, int> _intDic;
  std::map<BTKey, bool> _boolDic;
};
