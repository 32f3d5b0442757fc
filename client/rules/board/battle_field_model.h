#pragma once
// The board of one match: five lanes, the run, shadow and wait lane markers, the Runner's
// avatar, the placement rules, and the board's side of a run (access, battles, timers).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/rules/board/avatar_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/model_timers.h"
#include "platform/rx/operators.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

class SkylatchMain;

// The cost figures of the current firewall battle (written by the battle dialog).
struct BattleModel {
  int ExpectFullManaCost = 0;
  int PassiveManaCost = 0;
  void Init() {}
};

class BattleFieldModel {
 public:
  static constexpr int kNoLine = -10;

  BattleFieldModel();
  ~BattleFieldModel();

  void Init(SkylatchMain* mainGame);
  void Load(const AvatarData& avatarData) { avatar.SetAvatarData(avatarData); }
  void EndGame();
  void Destroy();

  // Placement.
  bool CanUseCard(const CardData& card, int lineIndex, int lineSlotIndex);
  bool UseCard(const CardData& card, int lineIndex, int64_t instantId);
  int GetKeepTypeCount(CardCategory category) const;
  bool CanSpawnToKeel(CardCategory category) const;

  // Demon unit actions.
  bool IsLockLine(int lineIndex) const { return lineIndex == lockLineIndex_ || lineIndex == shadowLineIndex_; }
  bool CheckLockObject(const CreatureSlotData& unit) const { return IsLockLine(unit.LineIndex); }
  bool CheckActiveObject(const CreatureSlotData* unit) const { return unit && !unit->IsActive; }
  void ActiveObject(CreatureSlotData& unit) { unit.IsActive = true; }
  bool DestroyObject(CreatureSlotData& unit);
  bool RemoveObject(const CreatureSlotData& unit);
  bool NetCreatureReverseSpawn(int lineIndex, int stageIndex);
  void RemoveLineFirewall(int lineIndex, const std::shared_ptr<CreatureSlotData>& creature);

  // Queries. Lane -1 is the lane of the latest run; a lane outside 0..4 gives nullptr.
  FieldLineData* GetLine(int lineIndex);
  const FieldLineData* GetLine(int lineIndex) const;
  std::vector<std::shared_ptr<CreatureSlotData>> GetLineCreatures(int lineIndex) const;
  std::vector<std::shared_ptr<CreatureSlotData>> GetAllCreature() const;
  std::shared_ptr<CreatureSlotData> GetCreature(int lineIndex, int slotIndex) const;
  std::shared_ptr<CreatureSlotData> GetFieldObjectData(int64_t id) const;
  int CountFirewall(int lineIndex) const;
  bool IsFullFirewall(int lineIndex) const;
  int GetRunLineIndex() const { return runLineRecently_; }
  int LockLineIndex() const { return lockLineIndex_; }
  int ShadowLineIndex() const { return shadowLineIndex_; }
  int WaitLineIndex() const { return waitLineIndex_; }
  // Each change of a lane's server or firewalls (its index), and of the lock or shadow lane.
  rx::Observable<int> LaneChanges(int lineIndex) const;
  rx::Observable<rx::Unit> LockLineChanges() const { return lockLinesChanged_.AsObservable(); }

  // Runs.
  // `firstUnit`: the unit the run meets first as its sender saw the lane (see
  // FieldLineData::StartRunAt); 0 takes the lane as it is here.
  bool ReadyRun(int lineIndex, int64_t firstUnit = 0);
  // What a run packet starting on the lane carries as its first unit.
  int64_t FirstUnitOfRun(int lineIndex) const;
  void SetShadowLine(int selectLine);
  int GetAccessIndex() const;
  int GetAccessShadowIndex() const;
  std::shared_ptr<CreatureSlotData> GetAccessSlotData() const;
  bool CheckFirewall() const;
  int64_t AvatarMoveTime() const;
  void Access();
  void AvatarUpdate(StateAvatar state);
  void CheckEndAccessTiming(StateAvatar state);
  void CheckAccess();
  void WaitAccessFirewall();
  void BattleStart() { avatar.Battle(); }
  void WaitBattleFirewall();
  void CrashFirewall();
  void BreakFirewall();
  void FailFirewall();
  void SuccessFirewall();
  void PassFirewall();
  void PassServer();
  void NextFirewall();
  void AccessServer();
  void OpenServer(bool isTrap, std::function<void()> endAction) { avatar.OpenServer(isTrap, std::move(endAction)); }
  void EndRun();
  void ResetCreatures();
  void UpdateWaitTimer(const std::shared_ptr<CreatureSlotData>& unit, const std::function<void()>& action);
  void ResetWaitActive(CreatureSlotData* unit);
  void SetWaitLine(int line);
  void GiveUpFirewall();
  bool IsBattleTimerRunning() const;
  bool IsWaitingActivation() const;

  std::vector<FieldLineData> BattleFieldLines;
  BattleModel Battle;
  AvatarModel avatar;

 private:
  void FloatingText(const char* id);
  void CancelBattleTimer();

  void SetLockLines(int lockLine, int shadowLine);

  SkylatchMain* m_MainGame = nullptr;
  rx::Subject<int> laneChanges_;
  rx::Subject<rx::Unit> lockLinesChanged_;
  int lockLineIndex_ = kNoLine;
  int runLineRecently_ = 0;
  int shadowLineIndex_ = kNoLine;
  int waitLineIndex_ = -1;
  int64_t prevTick_ = 0;
  ModelTimers timers_;
  ModelTimers::Id avatarWatch_ = 0;
  ModelTimers::Id crashTimer_ = 0;    // the per-frame activation wait
  ModelTimers::Id activeWatch_ = 0;   // the watch on the accessed creature's activation
  ModelTimers::Id battleTimer_ = 0;   // both phases of the battle time limit
  ModelTimers::Id waitLineTimer_ = 0;
  ModelTimers::Id endAccessTimer_ = 0;
};
