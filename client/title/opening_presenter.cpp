/*
 * Plays the opening as a chain of callbacks. LoadScene copies a cut-scene's rows and hands the
 * captions to the text view, NextScene loads the picture, and Play runs the row whose id is
 * openingDataPlayId. When a fade or the caption block ends, its callback moves that id on and
 * calls Play again; an id with no row leads to the next cut-scene. Coroutines and callbacks hold
 * the presenter weakly and check it again after waiting, because the scene may close meanwhile.
 */
#include "client/title/opening_presenter.h"

#include <algorithm>

#include "client/data/meta_data_manager.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/const_scene.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "platform/rx/timers.h"
#include "platform/task/waits.h"

engine::Color OpeningFadeColor(const std::string& style) {
  const size_t hash = style.find('#');
  // Text before the "#" is ignored, but what follows must be exactly 6 or 8 hex digits: "#FF0000"
  // is red, while "#FFF" falls back to black.
  if (hash == std::string::npos) return engine::Color::Black();
  const std::string hex = style.substr(hash + 1);
  const bool valid = (hex.size() == 6 || hex.size() == 8) &&
                     std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
  return valid ? ColorConvert::HexToColor(hex) : engine::Color::Black();
}

void OpeningPresenter::Start() {
  // Cut-scenes count from 1, which makes the first picture key "Opening/OpeningScene1".
  openingSceneIndex = 1;
  OnClick(CloseButton.Get(), this, [this] { Close(); });
  OnClick(SkipButton.Get(), this, [this] { OnClickSkipButton(); });
  OnClick(StartButton.Get(), this, [this] { Close(); });
  if (auto* b = CloseButton.Get()) b->SetActive(false);
  if (auto* b = StartButton.Get()) b->SetActive(false);
  LoadSceneForget(engine::Weak<OpeningPresenter>(this)).Forget();
}

task::Task<> OpeningPresenter::LoadSceneForget(engine::Weak<OpeningPresenter> self) {
  if (OpeningPresenter* p = self.Get()) co_await p->LoadScene();
}

task::Task<bool> OpeningPresenter::LoadScene() {
  const OpeningMetaData* chart = FacadeManager::Meta ? FacadeManager::Meta->Opening.get() : nullptr;
  const std::vector<OpeningData>* rows = chart ? chart->GetOpeningData(openingSceneIndex) : nullptr;
  if (!rows || rows->empty()) co_return false;
  openingPlayDataList = *rows;
  std::vector<OpeningData> talks;
  for (const OpeningData& r : openingPlayDataList)
    if (r.openingType == OpeningType::Talk) talks.push_back(r);
  // A cut-scene without captions counts as not loaded, just like one without rows, and Play then
  // offers Start.
  if (talks.empty()) co_return false;
  engine::Weak<OpeningPresenter> self(this);
  if (auto* v = textView.Get()) v->Init(talks, [self](int64_t id) {
    if (auto* p = self.Get()) p->OnEndTextView(id);
  });
  // Set before any picture loads, since NextScene ends in Play, which looks this id up.
  openingDataPlayId = openingPlayDataList.front().num;
  if (OpeningScene* current = playOpeningScene.Get()) {
    // The old picture is destroyed and the next one requested from its end action, so a dissolve
    // can finish first. In this branch true is returned without waiting for the new picture.
    current->Hide([self, picture = engine::Weak<OpeningScene>(current)] {
      if (OpeningScene* s = picture.Get()) engine::GameObject::Destroy(s->Owner());
      OpeningPresenter* p = self.Get();
      if (!p) return;
      p->playOpeningScene.Reset();
      p->NextScene().Forget();
    });
  } else {
    co_await NextScene();
  }
  co_return true;
}

task::Task<> OpeningPresenter::NextScene() {
  engine::Weak<OpeningPresenter> self(this);
  // Built before the first wait, while the presenter is known to exist.
  const std::string key = kPictureKey + std::to_string(openingSceneIndex);
  OpeningScene* picture = nullptr;
  // The asset system may still be starting when the scene opens first thing.
  if (!GResourceManager::s_Initialized) {
    try {
      co_await task::WaitUntil([] { return GResourceManager::s_Initialized; }, self);
    } catch (const task::OperationCanceled&) {
      co_return;
    }
  }
  if (!self.Alive()) co_return;
  try {
    picture = co_await GResourceManager::LoadPrefab<OpeningScene>(key, sceneParent.Get());
  } catch (const std::exception& e) {
    Debugb::LogWarning("[opening] ", key, ": ", e.what());
  }
  OpeningPresenter* p = self.Get();
  if (!p) {
    // The presenter went during the load, so nobody else would take the new picture; it is removed
    // here.
    if (picture) engine::GameObject::Destroy(picture->Owner());
    co_return;
  }
  if (!picture) {
    // No picture: the script stops at this cut-scene; Skip and Close still work.
    Debugb::LogWarning("[opening] no picture ", key);
    co_return;
  }
  p->playOpeningScene = picture;
  picture->Init();
  picture->Show();
  co_await p->Play();
}

task::Task<> OpeningPresenter::Play() {
  engine::Weak<OpeningPresenter> self(this);
  // Rows are found by id, not by position, so the ids within a cut-scene must run without gaps:
  // after row 4 a missing row 5 ends the cut-scene even if a row 6 exists.
  auto row = std::find_if(openingPlayDataList.begin(), openingPlayDataList.end(),
                          [this](const OpeningData& r) { return r.num == openingDataPlayId; });
  if (row == openingPlayDataList.end()) {
    ++openingSceneIndex;
    const bool loaded = co_await LoadScene();
    OpeningPresenter* p = self.Get();
    // Loading failed after the last row, which is how the end of the script is recognised.
    if (!loaded && p)
      if (auto* b = p->StartButton.Get()) b->SetActive(true);
    co_return;
  }
  switch (row->openingType) {
    case OpeningType::FadeOut:
    case OpeningType::FadeIn:
      if (auto* f = FadeInOut.Get())
        f->Set(OpeningFadeColor(row->style), row->speed, row->delay, row->openingType == OpeningType::FadeIn, [self] {
           if (auto* p = self.Get()) p->OnEndFadeInOut();
         })->Play();
      break;
    case OpeningType::Talk:
      if (auto* v = textView.Get()) v->Play();
      break;
    default:
      break;  // None and LoadImage stop the script here
  }
}

void OpeningPresenter::OnEndFadeInOut() {
  ++openingDataPlayId;
  Play().Forget();
}

void OpeningPresenter::OnEndTextView(int64_t lastTalkId) {
  // The text view plays all captions in one go, so the walk resumes after the last of them: with
  // captions 2 to 4 it goes on at row 5.
  openingDataPlayId = lastTalkId + 1;
  Play().Forget();
}

void OpeningPresenter::OnClickSkipButton() {
  // Drops the timer of an earlier press; otherwise it would hide Close before the new three
  // seconds are over.
  disposeTimer.Dispose();
  if (auto* b = CloseButton.Get()) b->SetActive(true);
  engine::Weak<OpeningPresenter> self(this);
  disposeTimer = rx::Timer(3.0, this).Subscribe([self](const int64_t&) {
    if (auto* p = self.Get())
      if (auto* b = p->CloseButton.Get()) b->SetActive(false);
  });
  // Completes a caption that is playing; during a fade the text view ignores the call, though
  // Close still appears.
  if (auto* v = textView.Get()) v->Skip();
}

void OpeningPresenter::Close() {
  // Stops the pending hide of the Close button before the scene changes.
  disposeTimer.Dispose();
  Const::LoadScene("SceneMain");
}

bool OpeningPresenter::IsCloseShown() const {
  auto* b = CloseButton.Get();
  return b && b->ActiveSelf();
}

bool OpeningPresenter::IsStartShown() const {
  auto* b = StartButton.Get();
  return b && b->ActiveSelf();
}

void OpeningPresenter::OnDestroy() {
  disposeTimer.Dispose();
  FacadeManager::DeActiveObjects();
}
