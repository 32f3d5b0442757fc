#pragma once
// The backend client's progress values the title screens watch, and the account's sign-in kind.
#include <cstdint>

enum class LoginState : int32_t {
  None = -1,
  Init = 0,
  Create = 1,
  CreateSuccess = 2,
  NickName = 3,
  NickNameSucces = 4,
  LoginSuccess = 5,
  UserInfo = 6,
  UserInfoSuccess = 7,
  End = 8,
  Fail = 9,
  Error = 10,
};

enum class PatchState : int32_t {
  None = 0,
  Init = 1,
  Check = 2,
  WaitDownload = 3,
  StartDownload = 4,
  Downloading = 5,
  EndDownload = 6,
  LoadChart = 7,
  Loading = 8,
  ForceDownload = 9,
  EndLoad = 10,
  Error = 11,
};

enum class LoginType : int32_t { None = 0, Guest = 1, Google = 2, Facebook = 3, Apple = 4 };

// What an account is linked to by CustomToFederation.
enum class FederationType : int32_t { Google = 0, Facebook = 1, Platform = 2 };
