// The sign-in record file and the option preferences of the account model.
#include <cstdlib>
#include <string>

#include "client/data/account_data.h"
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/file_manager.h"
#include "client/data/pref.h"
#include "client/data/str_meta.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/credentials.h"

namespace {

// The device language as the string table numbers it: Korean 23, anything else English 10.
int SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return std::string(v).rfind("ko", 0) == 0 ? Const::LANG_KOREAN : Const::LANG_ENGLISH;
  }
  return Const::LANG_ENGLISH;
}

std::string AccountPath() { return FileManager::GetSavePath(AccountData::SAVE_FILENAME); }

}  // namespace

void AccountData::Set(const LoginPacket* loginPacket) {
  if (!loginPacket) return;
  loginData_ = *loginPacket;
  SaveAccount();
}

bool AccountData::SaveAccount() {
  bool secretKept = loginData_.Password.empty() ? prefs::credentials::Erase(PASSWORD_CREDENTIAL)
                                                : prefs::credentials::Set(PASSWORD_CREDENTIAL, loginData_.Password);
  if (!secretKept) Debugb::Warn("[Account] the sign-in password could not be stored");
  try {
    FileManager::WriteToFile(AccountPath(), LoginPacketFileJson(loginData_).dump());
    return true;
  } catch (const FileManager::IoError& e) {
    Debugb::Error(std::string("[Account] SaveAccount: ") + e.what());
    return false;
  }
}

LoginPacket AccountData::LoadAccount() {
  auto text = prefs::ReadFile(AccountPath());
  if (!text) return LoginPacket{};
  auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    Debugb::Warn("[Account] account.json is not a sign-in record; starting signed out");
    return LoginPacket{};
  }
  LoginPacket packet = LoginPacketFromJson(doc);
  if (doc.contains("Password")) {
    // An older file kept the password in the clear: move it to the credential store and
    // rewrite the file without it (only once the secret is safely stored).
    if (packet.Password.empty() || prefs::credentials::Set(PASSWORD_CREDENTIAL, packet.Password)) {
      try {
        FileManager::WriteToFile(AccountPath(), LoginPacketFileJson(packet).dump());
        Debugb::Info("[Account] moved the sign-in password to the credential store");
      } catch (const FileManager::IoError& e) {
        Debugb::Error(std::string("[Account] could not rewrite account.json: ") + e.what());
      }
    }
  } else {
    packet.Password = prefs::credentials::Get(PASSWORD_CREDENTIAL).value_or("");
  }
  return packet;
}

void AccountData::InitOption() {
  IsVibe.SetValue(Pref::GetBool(Const::PREF_VIBE, true));
  IsGuide.SetValue(Pref::GetBool(Const::PREF_GUIDE, true));
  IsBGM.SetValue(Pref::GetBool(Const::PREF_BGM, true));
  IsSound.SetValue(Pref::GetBool(Const::PREF_SOUND, true));
  StrMeta::SetLang(Pref::GetInt(Const::PREF_LANGUAGE, SystemLanguage()));
}
