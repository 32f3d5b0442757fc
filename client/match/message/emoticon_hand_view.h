#pragma once
// The emoticon picker on the local board: a balloon that opens four emoticon buttons and a
// mute toggle. A chosen emoticon goes to both clients; the sender's own copy plays here for
// 3 s, the opponent's on the top bar. A muted player neither sends nor sees any.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/board/board_parts.h"
#include "client/rules/packets/relay_packets.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/widgets/button.h"
#include "platform/task/task.h"

enum class EmoticonType : int32_t { angry = 0, joy = 1, sad = 2, surprise = 3 };
const char* EmoticonName(EmoticonType type);

class EmoticonHandView : public engine::Component, public EmoticonLink {
 public:
  const char* TypeName() const override { return "EmoticonHandView"; }
  static constexpr const char* EMOTION_SHEET = "UI/Ingame/emotion_{0}_sheet.png";
  static constexpr double kFrameSeconds = 0.15;
  static constexpr double kShowSeconds = 3.0;

  std::vector<engine::widgets::Button*> Emoticons;
  engine::widgets::Button* LockBtn = nullptr;
  engine::ui::Image* EmoticonBalloon = nullptr;
  engine::GameObject* EmojiIcon = nullptr;
  engine::GameObject* FaceICon = nullptr;
  engine::ui::Image* img_FaceIcon = nullptr;
  float emoticonMoveDistance = 15;
  float spaceX = 20;
  float upScale = 1.3f;
  engine::render::Sprite emoticon_Allow;
  engine::render::Sprite emoticon_NotAllow;
  int choiceIndex = 0;
  engine::Vec2 originPos{};
  std::vector<engine::Vec2> emoPosList;
  bool isSlideOnState = false;
  bool isShowEmoticon = false;
  bool isAnimationPlaying = false;

  // `spriteName`: the local character's sprite name; `races`: the local side; `send`: the
  // relay's emoticon call to both clients.
  task::Task<> Init(std::string spriteName, RacesType races, std::function<void(const EmoticonPacket&)> send);
  static bool IsAllowed();
  static std::string FrameName(const std::string& spriteName, int index, int frame);
  std::vector<engine::widgets::Button*> EmoticonButtons() const override { return Emoticons; }
  engine::widgets::Button* LockButton() const override { return LockBtn; }
  engine::widgets::Button* BalloonButton() const override;
  void SetEmoticonAllowStatus() override;
  void OnClickEmoticonOpen() override;
  void OnClickEmoticon(int index) override;
  // The own emoticon's 3 s show; the sender's copy of the emoticon call starts it.
  void NetShowEmoticon() override { ShowEmoticon().Forget(); }
  task::Task<> ShowEmoticon();
  int FramesShown() const { return framesShown_; }
  int FrameRequests() const { return frameRequests_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Layout();
  task::Task<> ActionEmoticon(int index);
  task::Task<> SlideOnEmoticon();
  task::Task<> SlideOffEmoticon();
  void SetPosX(int index, float posX);
  task::Task<> ShakeEmotion();
  task::Task<> EmoticonAnimation();
  task::Task<engine::render::Sprite> Frame(int index, int frame);

  std::string spriteName_;
  RacesType races_ = RacesType::None;
  std::function<void(const EmoticonPacket&)> send_;
  int framesShown_ = 0;
  int frameRequests_ = 0;
};
