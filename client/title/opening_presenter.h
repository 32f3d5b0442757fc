#pragma once
// Drives "SceneOpening": walks the opening chart's rows of each cut-scene by id (fades one
// after another, the captions as one block), moves to the next picture when the rows run out,
// and offers Start after the last. Skip completes the caption and reveals Close for 3 s.
#include <cstdint>
#include <vector>

#include "client/data/small_meta_data.h"
#include "client/title/opening_fade.h"
#include "client/title/opening_scene.h"
#include "client/title/opening_text_view.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/disposable.h"
#include "platform/task/task.h"

class OpeningPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "OpeningPresenter"; }
  static constexpr const char* kPictureKey = "Opening/OpeningScene";

  engine::Weak<engine::GameObject> sceneParent;
  engine::Weak<OpeningTextView> textView;
  engine::Weak<OpeningFadeInOutComponent> FadeInOut;
  engine::Weak<engine::GameObject> CloseButton, SkipButton, StartButton;

  std::vector<OpeningData> openingPlayDataList;
  int32_t openingSceneIndex = 0;
  int64_t openingDataPlayId = 0;
  engine::Weak<OpeningScene> playOpeningScene;

  task::Task<bool> LoadScene();
  task::Task<> NextScene();
  task::Task<> Play();
  void OnEndFadeInOut();
  void OnEndTextView(int64_t lastTalkId);
  void OnClickSkipButton();
  void Close();

  bool IsCloseShown() const;
  bool IsStartShown() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static task::Task<> LoadSceneForget(engine::Weak<OpeningPresenter> self);
  rx::Disposable disposeTimer;
};

// The colour of a fade row: an HTML colour when the style holds "#", black otherwise (and
// black for a "#" text that is not a colour).
engine::Color OpeningFadeColor(const std::string& style);
