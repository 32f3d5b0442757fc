/*
 * Forwards the game's device requests to one plugin object and brings the answers back through
 * stored callbacks. NativeManager owns the plugin and two helpers that borrow it, all made in
 * initial(), which the singleton base runs from its creation callback. Requests with an answer
 * work in two halves: the first stores a callback, and a separate entry point taking text delivers
 * the result later. Each kind of request has one callback slot, so a new request replaces the one
 * still waiting.
 */
#pragma once
// The door to the device's own services. Only the neutral plugin is installed here: every
// operation returns at once without effect (the Android plugin needs an Android device).
#include <functional>
#include <string>
#include <vector>

#include "client/framework/singleton.h"
#include "platform/rx/reactive_property.h"

struct NativeNotice {
  bool IsInspection = false;
  std::string InspectionUrl;
  bool IsEvent = false;
  std::string EventUrl;
};

// The base plugin doubles as the neutral one: its operations have harmless bodies, so a device
// plugin overrides just what it supports.
class NativePluginBase {
 public:
  // A virtual call inside a constructor runs this class's own Init, so an override in a derived
  // plugin is not reached from here.
  NativePluginBase() { Init(); }
  virtual ~NativePluginBase() = default;
  virtual void Init() {}
  virtual void SDKInit() {}
  virtual void Call(const std::string& method, const std::vector<std::string>& args) { (void)method, (void)args; }
  virtual void Log(const std::string& text) { (void)text; }
  virtual bool CheckhasGalleryPermission() { return false; }
  virtual void RequestPermission(const std::string& title, const std::string& message) { (void)title, (void)message; }
  virtual bool AddImageToGallery(const std::string& path) {
    (void)path;
    // Reports success although nothing is stored, so a caller carries on as if the image had been
    // saved.
    return true;
  }
  virtual void ShareImage(const std::string& path) { (void)path; }
  // Only stores the callback. It runs when CallBackFreeSpace is called, and a second request
  // before that replaces the first.
  virtual void GetFreeSpace(std::function<void(const std::string&)> callback) { m_CallBackFreeSpace = std::move(callback); }
  virtual void CallBackFreeSpace(const std::string& text) {
    Log("[test] CallBackFreeSpace " + text);
    if (m_CallBackFreeSpace) m_CallBackFreeSpace(text);
  }
  virtual void StartTask() {}
  virtual void StopTask() {}
  virtual void PlayVibration() {}

 protected:
  std::function<void(const std::string&)> m_CallBackFreeSpace;
};

// Base of the helpers that talk through the plugin. The pointer is borrowed, so the plugin must
// outlive the helper; before Init, Log and Call do nothing.
class NativeSDKBase {
 public:
  virtual ~NativeSDKBase() = default;
  virtual void Init(NativePluginBase* plugin) { m_NativePugin = plugin; }
  void Log(const std::string& text) {
    if (m_NativePugin) m_NativePugin->Log(text);
  }
  void Call(const std::string& method, const std::vector<std::string>& args) {
    if (m_NativePugin) m_NativePugin->Call(method, args);
  }

 protected:
  NativePluginBase* m_NativePugin = nullptr;
};

class NativeAnalytics : public NativeSDKBase {
 public:
  enum class Key {
    login, logout, server_time, user_id, character_name, character_job, character_level, zone_enter, zone_id,
    colosseum_start, colosseum_end, colosseum_result, dungeon_start, dungeon_end, dungeon_id, item_add, item_used,
    item_potential_upgrage, item_socket_upgrage, item_slate_upgrage, item_equip_upgrage, item_id, item_level,
    potential_id, potential_level, skill_levelup, skill_id, skill_level, socket_id, socket_awake, smithy_id,
    smithy_make, quest_id, quest_start, quest_restart, quest_result, quest_success, quest_cancel, user_die,
  };
  // One event parameter with its value already turned into text: the int 7 becomes "7" and the
  // bool true becomes "True".
  struct Params {
    Key Name;
    std::string Value;
    Params(Key k, std::string v) : Name(k), Value(std::move(v)) {}
    Params(Key k, int v) : Name(k), Value(std::to_string(v)) {}
    Params(Key k, bool v) : Name(k), Value(v ? "True" : "False") {}
  };
};

class NativeWebView : public NativeSDKBase {
 public:
  std::function<void()> m_Close;
  std::function<void(const std::string&)> m_MessageCallBack;
  void CloseWebView() {
    // Both callbacks are cleared before the close callback runs. It may therefore install new ones
    // or call CloseWebView again without being run twice or having its new callbacks wiped.
    auto close = std::move(m_Close);
    m_Close = nullptr;
    m_MessageCallBack = nullptr;
    if (close) close();
  }
};

class NativeManager : public AutoSingletonMB<NativeManager> {
 public:
  const char* TypeName() const override { return "NativeManager"; }

  void Init() {}
  void Login() {}
  void LogOut() {}
  void FabricInit() {}
  void DownloadNoticeJson() {}
  void FabricException(const std::string&, const std::string&, const std::string&) {}
  void EventLog(NativeAnalytics::Key, const std::vector<NativeAnalytics::Params>&) {}
  void LoadWebView(const std::string&) {}
  void Log(const std::string&) {}
  template <class... Args>
  static std::string Message(const Args&... args) {
    // The arguments are joined from left to right without separators. Numbers go through
    // std::to_string, so Message("hp ", 1.5) gives "hp 1.500000" and a bool adds "1" or "0".
    std::string out;
    ((out += ToText(args)), ...);
    return out;
  }
  void ForceLog(const std::string& text) {
    // The plugin is null until initial() has run, which is why the forwarding methods test it
    // first.
    if (m_NativePlugin) m_NativePlugin->Log(text);
  }
  void PlayVibration() {
    if (m_NativePlugin) m_NativePlugin->PlayVibration();
  }
  // A missing plugin reads as a missing permission.
  bool CheckhasGalleryPermission() { return m_NativePlugin && m_NativePlugin->CheckhasGalleryPermission(); }
  void RequestPermission(const std::string& t, const std::string& m) {
    if (m_NativePlugin) m_NativePlugin->RequestPermission(t, m);
  }
  void ShareImage(const std::string& p) {
    if (m_NativePlugin) m_NativePlugin->ShareImage(p);
  }
  void GetFreeSpace(std::function<void(const std::string&)> cb) {
    if (m_NativePlugin) m_NativePlugin->GetFreeSpace(std::move(cb));
  }
  bool AddImageToGallery(const std::string& p) { return m_NativePlugin && m_NativePlugin->AddImageToGallery(p); }
  void StartTask() {
    if (m_NativePlugin) m_NativePlugin->StartTask();
  }
  void StopTask() {
    if (m_NativePlugin) m_NativePlugin->StopTask();
  }
  // The second half of GetFreeSpace: the text handed in here reaches the stored callback through
  // the plugin.
  void OnGetFreeSpace(const std::string& text) {
    if (m_NativePlugin) m_NativePlugin->CallBackFreeSpace(text);
  }
  void CheckNetworkState(std::function<void(int)> callback) {
    // Stored before the plugin is called, so that a plugin answering at once through OnNetworkType
    // already finds it.
    m_NetworkType = std::move(callback);
    if (m_NativePlugin) m_NativePlugin->Call("GetNetworkState", {});
  }
  void OnNetworkType(const std::string& text);
  void ShowToast(const std::string& text) {
    if (m_NativePlugin) m_NativePlugin->Call("ShowToast", {text});
  }
  // Only the two callbacks are used. They wait in the web view helper until CloseWebView drops
  // them, running the close callback and not the message one.
  void InitWebView(engine::GameObject*, std::function<void()> close, std::function<void(const std::string&)> message, bool, bool) {
    if (!m_NativeWebView) return;
    m_NativeWebView->m_Close = std::move(close);
    m_NativeWebView->m_MessageCallBack = std::move(message);
  }
  void CloseWebView() {
    if (m_NativeWebView) m_NativeWebView->CloseWebView();
  }
  void StartBalanceEventLog();
  // Forgets the path but leaves the file on disk; the next start picks a name from the new time.
  void StopBalanceEventLog() {
    BalanceLogEnable = false;
    m_BalancelogPath.clear();
  }

  bool BalanceLogEnable = false;
  rx::ReactiveProperty<bool> IsLoaded{false};
  const NativeNotice& Notice() const { return m_Notice; }
  const std::string& BalanceLogPath() const { return m_BalancelogPath; }

 protected:
  void initial() override;

 private:
  static std::string ToText(const std::string& s) { return s; }
  // Building a std::string from a null pointer is undefined, so null becomes empty text.
  static std::string ToText(const char* s) { return s ? s : ""; }
  template <class T>
  static std::string ToText(const T& v) {
    return std::to_string(v);
  }

  // Declared before the helpers: members are destroyed in reverse order, so the plugin goes last
  // and the helpers' borrowed pointers stay valid until then.
  std::unique_ptr<NativePluginBase> m_NativePlugin;
  std::unique_ptr<NativeAnalytics> m_Analytics;
  std::unique_ptr<NativeWebView> m_NativeWebView;
  std::string m_BalancelogPath;
  NativeNotice m_Notice;
  std::function<void(int)> m_NetworkType;
};
