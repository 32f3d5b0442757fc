/*
 * Turns a state name into a running timeline. Init gathers the Animation components below the
 * model, GetPlayableDirector matches one against model name and state, and PlayDirector leaves
 * just that timeline's object active. Events travel the other way: a receiver on each timeline's
 * object hands them to Action, which calls the one marker callback. Init has to run first, since a
 * lookup finds nothing while the model name is empty.
 */
#include "client/match/battle/character_view.h"

// ---- ActionTimelineReceiver ----

void ActionTimelineReceiver::Init(CharacterView* characterView) {
  m_CharacterView = engine::Weak<CharacterView>(characterView);
  // The handler holds the receiver weakly, so an event that comes after its destruction is
  // dropped. The event's own string is ignored; listeners get the object's name instead.
  if (auto* anim = Owner()->GetComponent<engine::anim::Animation>())
    anim->OnEvent().Connect([w = engine::Weak<ActionTimelineReceiver>(this)](const std::string&) {
      if (auto* r = w.Get()) r->OnNotify();
    });
}

void ActionTimelineReceiver::OnNotify() {
  if (auto* view = m_CharacterView.Get()) view->Action(Owner()->Name());
}

// ---- CharacterView ----

void CharacterView::Init(const std::string& name, std::function<void(const std::string&)> actionMarker) {
  modelName = name;
  playableDirectorObjects.clear();
  // An Animation on the view's own object is left out, because switching that object off between
  // timelines would hide the whole model.
  for (auto* anim : Owner()->GetComponentsInChildren<engine::anim::Animation>(true))
    if (anim->Owner() != Owner()) playableDirectorObjects.push_back(anim);
  // Each timeline carries its own pose of the figure: only the playing one shows (the first
  // until something plays).
  for (size_t i = 0; i < playableDirectorObjects.size(); ++i) playableDirectorObjects[i]->Owner()->SetActive(i == 0);
  InitActionMarker(std::move(actionMarker));
}

void CharacterView::InitActionMarker(std::function<void(const std::string&)> actionMarker) {
  m_ActionMarker = std::move(actionMarker);
  // The callback is replaced on every call but a receiver is added once per object, so a repeated
  // Init does not report each event twice.
  for (auto* anim : playableDirectorObjects)
    if (!anim->Owner()->GetComponent<ActionTimelineReceiver>())
      anim->Owner()->AddComponent<ActionTimelineReceiver>()->Init(this);
}

void CharacterView::SetTarget(engine::GameObject* tfTarget) {
  if (targetObject && tfTarget) targetObject->GetTransform().SetWorldPosition(tfTarget->GetTransform().WorldPosition());
}

engine::anim::Animation* CharacterView::GetPlayableDirector(const std::string& state) const {
  if (modelName.empty()) return nullptr;
  const std::string key = modelName + "_" + state;
  // The exact name first: "Act_Idle" must not take "Act_Idle2", nor "Idle" take "NoAct_Idle".
  for (auto* anim : playableDirectorObjects)
    if (anim->Owner()->Name() == key) return anim;
  for (auto* anim : playableDirectorObjects)
    if (anim->Owner()->Name().find(key) != std::string::npos) return anim;
  return nullptr;
}

double CharacterView::Play(const std::string& state) {
  engine::anim::Animation* director = GetPlayableDirector(state);
  return director ? PlayDirector(director) : 0.0;
}

double CharacterView::PlayDirector(engine::anim::Animation* director) {
  for (auto* anim : playableDirectorObjects) {
    anim->Stop();
    anim->Owner()->SetActive(anim == director);
  }
  playableDirector = director;
  // The objects are already switched by now, so a timeline without clips still shows its pose and
  // reports a length of 0.
  const auto names = director->ClipNames();
  if (names.empty()) return 0.0;
  const std::string& own = director->Owner()->Name();
  const std::string clip = director->HasClip(own) ? own : names.front();
  return director->Play(clip);
}

void CharacterView::Action(const std::string& name) {
  if (m_ActionMarker) m_ActionMarker(name);
}

void EllieCharacterView::ShowSwordShoulder(bool isShow) {
  if (swordShoulder) swordShoulder->SetActive(isShow);
  if (sword) sword->SetActive(!isShow);
}
