// The board presenter's side of a run: avatar and creature reactions, the access camera, the
// server opening and the firewall break.
#include <algorithm>

#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/data/enum_names.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"

void FieldPresenter::ObservableRun() {
  if (!m_MainGame) return;
  SkylatchMain* main = m_MainGame;
  // Each new avatar state leads to AvatarStateStep, which moves the avatar, animates the accessed
  // creature and reports progress of the run.
  Keep(rx::Watch(this, [main] { return main->BattleField().avatar.state(); }).Subscribe([this](const StateAvatar& s) {
    AvatarState(s);
  }));
}

// The argument is not used: ShowAccessCamView reads the state from the model, so the model must
// already hold the new state when this is called.
void FieldPresenter::SetStateRun(StateRun /*state*/) { ShowAccessCamView(); }

// Outside a firewall battle the window is hidden at once. In a battle it appears after
// RUN_MSG_TIMER, with the lane and access index read at the time of the call and not at the end of
// the wait.
void FieldPresenter::ShowAccessCamView() {
  if (!m_MainGame || !fieldView_) return;
  const StateRun state = m_MainGame->GetStateRun();
  const int accessIndex = m_MainGame->BattleField().GetAccessIndex();
  const int lane = m_MainGame->BattleField().LockLineIndex();
  if (state != StateRun::BattleFirewall) {
    fieldView_->AccessCamUIView(false, accessIndex, lane, [this] { OnClickAccessCam(); });
    return;
  }
  rx::Timer(Const::RUN_MSG_TIMER, this).Subscribe([this, accessIndex, lane](int64_t) {
    // The battle may have ended within the wait: no dialog for a battle that is over.
    if (!m_MainGame || m_MainGame->GetStateRun() != StateRun::BattleFirewall) return;
    // The Runner's client opens the firewall dialog straight away; a Demon in training gets it
    // with false as its first argument. The camera window below is then shown in all cases, so a
    // Demon outside training opens the dialog by clicking that window.
    if (HomeRace() == RacesType::Runner) {
      OnClickAccessCam();
    } else if (m_Manager && m_Manager->IsTraining() && Hud()) {
      Hud()->ShowAccessFirewallView(false, fieldView_->AccessCamView, ObjectCamera, BackgroundCamera,
                                    [this] { OnCloseAccessFirewallView(); });
    }
    fieldView_->AccessCamUIView(true, accessIndex, lane, [this] { OnClickAccessCam(); });
  });
}

void FieldPresenter::OnClickAccessCam() {
  if (Hud() && fieldView_)
    Hud()->ShowAccessFirewallView(true, fieldView_->AccessCamView, ObjectCamera, BackgroundCamera,
                                  [this] { OnCloseAccessFirewallView(); });
}

// Closing the dialog runs the same decision again: while the firewall battle lasts the window
// returns after the delay, and once the state has moved on it is hidden.
void FieldPresenter::OnCloseAccessFirewallView() { ShowAccessCamView(); }

// The step runs detached, so a state that arrives during the Run delay is handled without waiting
// for the earlier one.
void FieldPresenter::AvatarState(StateAvatar state) { AvatarStateStep(state).Forget(); }

task::Task<> FieldPresenter::AvatarStateStep(StateAvatar state) {
  if (!m_MainGame) co_return;
  // The presenter can be destroyed during the wait below. This weak reference is checked on
  // resuming, before a member is touched.
  engine::Weak<FieldPresenter> self(this);
  std::string element;
  auto& field = m_MainGame->BattleField();
  // Only a beaten firewall sends an element name with the state. Run instead waits while a run
  // message is set, so the avatar starts after the time given to that message.
  if (state == StateAvatar::SuccessFirewall) {
    if (auto creature = field.GetAccessSlotData()) element = std::string(EnumName(creature->Card.firewallType));
  } else if (state == StateAvatar::Run && !m_MainGame->Message().InGameRunMsg.throwMsg.empty()) {
    co_await task::Delay(Const::RUN_MSG_TIMER, this);
    if (!self.Alive()) co_return;
  }
  // Looked up after the wait, so the pointer is the current one and not one from before the delay.
  AvatarLink* avatar = m_Manager ? m_Manager->Avatar() : nullptr;
  if (avatar) avatar->SetState(state, element);
  CreatureState(state).Forget();
  SkylatchMain* main = m_MainGame;
  switch (state) {
    case StateAvatar::Set:
      rx::Timer(0.4, this).Subscribe([main](int64_t) {
        main->Message().AddDialogue(DialogueType::Summon, main->Runner().characterId);
      });
      break;
    case StateAvatar::ReStart: {
      // The pending hide timers of CreatureState are cancelled on a restart, so an old bypass
      // cannot hide a creature later. The list is moved out first, so it is not changed while it
      // is being walked.
      auto list = std::move(disposeList);
      disposeList.clear();
      for (auto& d : list) d.Dispose();
      break;
    }
    case StateAvatar::Run:
    case StateAvatar::Running: MoveStartAvatar(); break;
    case StateAvatar::Access:
      if (avatar) avatar->HideShadow();
      break;
    case StateAvatar::AccessFirewall:
      // The avatar is aimed at the accessed creature's model before the access is reported; the
      // report is sent only by a client for which IsSpeakingClient() holds.
      if (avatar)
        if (FieldLineObjectView* line = fieldView_ ? fieldView_->Line(field.GetRunLineIndex()) : nullptr)
          avatar->SetAvatarTarget(line->GetCreatureModelPlace(field.GetAccessIndex()));
      if (IsSpeakingClient() && m_Manager) m_Manager->NetStateRun(StateRun::Access);
      break;
    case StateAvatar::AccessHand:
    case StateAvatar::AccessServer:
      // A null target drops the firewall aimed at earlier, as the hand and the server have no
      // creature to face.
      if (avatar) avatar->SetAvatarTarget(nullptr);
      if (IsSpeakingClient() && m_Manager) m_Manager->NetStateRun(StateRun::Access);
      break;
    case StateAvatar::End:
      if (avatar) {
        avatar->End();
        avatar->HideShadow();
      }
      break;
    default: break;
  }
}

// Without a lane view for the shadow, the shadow shares the avatar's target: an avatar in lane 1
// at access index 2 sends both to that one place. With one, the shadow gets its own lane and
// index.
void FieldPresenter::MoveStartAvatar() {
  if (!m_MainGame) return;
  auto& field = m_MainGame->BattleField();
  FieldLineObjectView* line = fieldView_ ? fieldView_->Line(field.avatar.lineIndex) : nullptr;
  engine::GameObject* target = line ? line->GetTargetPlace(field.GetAccessIndex()) : nullptr;
  engine::GameObject* shadow = target;
  if (FieldLineObjectView* sl = fieldView_ ? fieldView_->Line(field.ShadowLineIndex()) : nullptr)
    shadow = sl->GetTargetPlace(field.GetAccessShadowIndex());
  if (AvatarLink* avatar = m_Manager ? m_Manager->Avatar() : nullptr) avatar->MoveAvatar(target, shadow, field.AvatarMoveTime());
}

// Plays the accessed creature's reaction to the avatar's state. A negative lane or index, a
// missing view or a missing record ends it quietly, and so does a state that maps to no animation.
task::Task<> FieldPresenter::CreatureState(StateAvatar state) {
  if (!m_MainGame || !fieldView_) co_return;
  auto& field = m_MainGame->BattleField();
  const int lane = field.avatar.lineIndex;
  const int accessIndex = field.GetAccessIndex();
  if (lane < 0 || accessIndex < 0) co_return;
  FieldLineObjectView* line = fieldView_->Line(lane);
  FieldObjectView* view = line ? line->GetTargetView(accessIndex) : nullptr;
  auto creature = field.GetAccessSlotData();
  if (!view || !creature) co_return;
  const bool active = creature->IsActive;
  StateCreature anim = StateCreature::None;
  switch (state) {
    case StateAvatar::Avoid:
      anim = active ? StateCreature::Act_Bypass : StateCreature::NoAct_Bypass;
      // On the Runner's client an inactive creature that is bypassed is hidden at once; in the
      // other cases it stays until the timer below fires.
      if (!active && HomeRace() == RacesType::Runner) creature->IsShowObject = false;
      break;
    case StateAvatar::AccessFirewall: anim = active ? StateCreature::Bat_Idle : StateCreature::None; break;
    case StateAvatar::SuccessFirewall: anim = StateCreature::Def_Fail; break;
    case StateAvatar::FailFirewall: anim = StateCreature::Def_Succ; break;
    case StateAvatar::Treasure: anim = StateCreature::Run_Get; break;
    case StateAvatar::Trap: anim = StateCreature::Run_Approach; break;
    default: break;
  }
  if (anim == StateCreature::None) co_return;
  // The animation's length sets the hide delay. With no creature view it is 0, so the hide follows
  // without a wait.
  const float length = view->CreatureView() ? view->CreatureView()->SetAnimation(anim) : 0.f;
  if (state == StateAvatar::Avoid) {
    // The weak pointer keeps the timer from holding the record alive, and disposeList lets a
    // restart cancel it.
    std::weak_ptr<CreatureSlotData> weak = creature;
    disposeList.push_back(rx::Timer(length, this).Subscribe([weak](int64_t) {
      if (auto c = weak.lock()) c->IsShowObject = false;
    }));
  }
}

// Opens a server only if it is still its lane's Treasure; a late call for a replaced or removed
// server is dropped with a warning. The opening ends through FinishOpening, by the trap callback
// or the timer, whichever comes first.
void FieldPresenter::OpenServer(int64_t instantId) {
  if (!m_MainGame) return;
  auto server = m_MainGame->BattleField().GetFieldObjectData(instantId);
  const FieldLineData* lane = server ? m_MainGame->BattleField().GetLine(server->LineIndex) : nullptr;
  if (!server || !lane || lane->Treasure != server) {
    Debugb::Warn("[board] open of server " + std::to_string(instantId) + " that is not on the board dropped");
    return;
  }
  const FieldType type = server->Card.fieldType;
  const uint64_t id = nextOpening_++;
  // The entry is stored before SkillEffect runs, so a callback made during that call would still
  // find it.
  openings_.push_back(Opening{id, server, false});
  const bool isTrap = type == FieldType::Trap || type == FieldType::ActiveTrap;
  if (isTrap) {
    // A trap that fires calls back once its animation has played: the opening then ends at
    // once instead of waiting out the timer below.
    engine::Weak<FieldPresenter> self(this);
    m_MainGame->Skill().SkillEffect(*server, [self, id, type] {
      FieldPresenter* p = self.Get();
      if (!p || !p->m_MainGame) return;
      if (type == FieldType::Trap) p->m_MainGame->Message().AddDialogue(DialogueType::Trap, p->m_MainGame->Demon().characterId);
      p->FinishOpening(id);
    });
  }
  m_MainGame->BattleField().OpenServer(isTrap, nullptr);
  // The chart value is in milliseconds and the timer takes seconds: 2500 gives 2.5.
  const double wait = static_cast<double>(m_MainGame->Charts().ConfigNumber("WAIT_OPEN_SERVER_TIME")) / 1000.0;
  rx::Timer(wait, this).Subscribe([this, id](int64_t) { FinishOpening(id); });
}

void FieldPresenter::FinishOpening(uint64_t id) {
  auto it = std::find_if(openings_.begin(), openings_.end(), [id](const Opening& o) { return o.id == id; });
  if (it == openings_.end() || it->done) return;  // an opening ends once
  auto server = it->server.lock();
  // Erased before the skill is used, so the other caller, or a call made from within the skill,
  // finds no entry for this id.
  openings_.erase(it);
  if (!server || !m_MainGame) return;
  // The server's skills are used while it still stands on the board; only then is it removed and
  // the end of the run reported.
  m_MainGame->Skill().UseSkill(*server, RacesType::Runner);
  m_MainGame->BattleField().RemoveObject(*server);
  EndRun();
}

void FieldPresenter::EndRun() {
  if (IsSpeakingClient() && m_Manager) m_Manager->NetStateRun(StateRun::End);
}

// Breaks the accessed firewall, plays its crash skills in order and reports one result. The lane
// and stage must match the firewall being accessed. dialog is a plain pointer used after waits, so
// it must outlive this task.
task::Task<> FieldPresenter::BreakFirewall(BattleDialogLink* dialog, int lineIndex, int stageIndex,
                                           std::vector<int64_t> crashSkills, bool isRunnerGiveUp) {
  if (!m_MainGame) co_return;
  engine::Weak<FieldPresenter> self(this);
  auto firewall = m_MainGame->BattleField().GetAccessSlotData();
  if (!firewall || firewall->LineIndex != lineIndex || firewall->StageIndex != stageIndex) {
    Debugb::Warn("[board] break of a firewall that is not being accessed dropped");
    co_return;
  }
  m_MainGame->BattleField().BreakFirewall();
  // Each crash skill number takes the first of the firewall's skill instances of that
  // number; the search stops at an instance that is gone.
  auto& skills = m_MainGame->Skill();
  std::vector<std::pair<int64_t, int64_t>> paired;  // (skill number, instance id)
  std::vector<int64_t> used;
  // With crash skills 7 and 7 and instances 11 and 12 both of number 7, the pairs are (7, 11) and
  // (7, 12). With instance 11 alone, the second 7 gets no pair and is not played.
  for (int64_t number : crashSkills) {
    for (int64_t instanceId : firewall->SkillIds) {
      SkillBaseModel* skill = skills.GetSkillBaseModel(instanceId);
      if (!skill) break;
      if (skill->GetSkillData().num == number && std::find(used.begin(), used.end(), instanceId) == used.end()) {
        paired.emplace_back(number, instanceId);
        used.push_back(instanceId);
        break;
      }
    }
  }
  FieldObjectView* view = fieldView_ ? fieldView_->GetFieldView(firewall->InstantId, lineIndex, stageIndex) : nullptr;
  // The view may go away during a wait. The remaining skills are then still applied to the model,
  // just without their animation.
  engine::Weak<FieldObjectView> viewRef(view);
  bool lost = false;
  for (const auto& [number, instanceId] : paired) {
    if (instanceId == 0) continue;
    if (FieldObjectView* v = viewRef.Get()) co_await v->UseSkill(number, nullptr);
    if (!self.Alive()) co_return;
    if (dialog) dialog->CrashSubroutine(number);
    // A true answer means the access is lost: failure is reported and the remaining pairs are not
    // played.
    if (m_MainGame->Skill().UseSkill(*firewall, instanceId, RacesType::Runner)) {
      lost = true;
      AccessResult(false);
      break;
    }
  }
  // Reached without a loss, the access succeeds unless the Runner gave up. As the loop reports
  // only a loss, a break that runs to its end reports one result.
  if (!lost) AccessResult(!isRunnerGiveUp);
  // The record captured at the start keeps its paired skills, whatever stands there now.
  const auto broken = firewall->SetNotDestroySkills(used);
  // used lists every paired instance, including those skipped after a loss, so they too count
  // among the ones passed to SetNotDestroySkills.
  m_MainGame->Skill().RunnerDestroySkill(broken, *firewall);
}
