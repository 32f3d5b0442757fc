// Sign-up, the sign-in kinds, sessions, nickname and the user's own record.
#include <sodium.h>

#include "platform/backend/crypto_util.h"
#include "platform/backend/federation_token.h"
#include "services/backend/request_fields.h"
#include "services/backend/service.h"

namespace backend_server {
namespace {

// Turns a credential, which may be an id with a password, a guest key, a federation token or a
// kept session, into an account and then into a session made by IssueSession. The sign-in paths
// run in one order: read the fields, prove the credential, find or create the account, ask
// AccountRefusal about an account that already existed, issue the session. The guest and
// federation paths look up first and create on a miss, so they sign up and sign in through one
// route. Handlers that read c.account do so without testing it, so their routes must require a
// session.
constexpr size_t kMaxId = 64;
constexpr size_t kMaxPassword = 256;

Reply Unauthorized(const std::string& message) {
  return Service::Error(401, "BadUnauthorizedException", message);
}

// Capital letters are refused because the text itself is hashed for the look-up: the same key in
// another case would hash differently and lead to a second account.
bool IsHexKey(const std::string& k) {
  if (k.size() < 32 || k.size() > 128) return false;
  for (char c : k) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// The limit comes before the hashing, so a caller over it costs no password work. The uniqueness
// of the id is left to CreateAccount, with no look-up beforehand that another sign-up could
// overtake.
Reply Service::SignUp(Call& c) {
  const std::string id = TextField(c.body, "id", kMaxId, TextRule::NoControl);
  const std::string password = TextField(c.body, "password", kMaxPassword, TextRule::Any);
  if (auto limited = LimitSignIn(id, c)) return *limited;
  NewAccount a;
  a.in_date = NewInDate(NowMs());
  a.login_type = "custom";
  a.custom_id = id;
  auto hash = HashPassword(password);
  if (!hash) return PasswordsBusy();
  a.password_hash = std::move(*hash);
  a.created_ms = NowMs();
  Account created;
  if (store_.CreateAccount(a, &created) == WriteStatus::Duplicate) {
    // The 409 reveals that the id exists, so it counts as a failure for the limiter, just as a
    // wrong password does.
    sign_ins_.Failed(id, c.address, NowMs());
    return Error(409, "DuplicatedParameterException", "duplicated customId");
  }
  return IssueSession(created, 201);
}

Reply Service::Login(Call& c) {
  const std::string id = TextField(c.body, "id", kMaxId, TextRule::NoControl);
  const std::string password = TextField(c.body, "password", kMaxPassword, TextRule::Any);
  if (auto limited = LimitSignIn(id, c)) return *limited;
  std::string hash;
  auto a = store_.AccountByCustomId(id, &hash);
  // An empty hash is what tells CheckPassword that there is no such account.
  if (!a) hash.clear();
  // An unknown id is checked too, so that how long the answer takes tells nothing.
  const auto matches = CheckPassword(hash, password);
  // A full queue proves nothing about the password, so no failure is counted here.
  if (!matches) return PasswordsBusy();
  if (!*matches) {
    sign_ins_.Failed(id, c.address, NowMs());
    return Unauthorized("bad customId or password");
  }
  // Reading *a relies on CheckPassword not answering true for an empty hash. The refusal comes
  // after the match, so a caller without the password can't learn the state of the account.
  if (auto refused = AccountRefusal(*a)) return *refused;
  return IssueSession(*a, 200);
}

// The key acts as the whole credential, and the store receives its hash, not the key.
Reply Service::GuestLogin(Call& c) {
  const std::string key = TextField(c.body, "guest_key", 128, TextRule::NoControl);
  if (!IsHexKey(key)) throw BadRequest("guest_key must be 32 to 128 hex characters");
  const std::string key_hash = backend::HashSecret(key);
  // Two passes settle a race: if the create on the first pass loses to another request, the
  // look-up on the second finds the winner's account. Failing both times ends in the 500 below.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (auto a = store_.AccountByGuestKey(key_hash)) {
      if (auto refused = AccountRefusal(*a)) return *refused;
      return IssueSession(*a, 200);
    }
    NewAccount n;
    n.in_date = NewInDate(NowMs());
    n.login_type = "guest";
    n.guest_key_hash = key_hash;
    n.created_ms = NowMs();
    Account created;
    if (store_.CreateAccount(n, &created) == WriteStatus::Ok) return IssueSession(created, 201);
    // Another request of the same device created it meanwhile: sign in to that one.
  }
  return Error(500, "ServerErrorException", "guest account could not be made");
}

namespace {

// The verified claims, or the reply that refuses them.
struct Verified {
  // When this is empty, refusal is the reply to send; when it is set, refusal is a default Reply
  // with status 200 and must not be returned.
  std::optional<backend::FederationClaims> claims;
  Reply refusal;
};

Verified VerifyToken(const Json& body, const Settings& settings) {
  const std::string token = TextField(body, "token", 4096, TextRule::NoControl);
  const std::string kind = TextField(body, "kind", 32, TextRule::NoControl);
  auto key = settings.federation_public_keys.find(kind);
  if (key == settings.federation_public_keys.end())
    return {std::nullopt, Service::Error(400, "BadParameterException", "unknown federation kind")};
  std::string why;
  // The check takes seconds, so the milliseconds are divided: 1700000000123 becomes 1700000000.
  auto claims = backend::VerifyFederationToken(token, key->second, kind, NowMs() / 1000, &why);
  if (!claims) return {std::nullopt, Unauthorized("federation token refused: " + why)};
  return {claims, {}};
}

}  // namespace

Reply Service::FederationLogin(Call& c) {
  // The value is not used afterwards.
  OptionalText(c.body, "channel", 64, TextRule::NoControl);
  auto v = VerifyToken(c.body, settings_);
  if (!v.claims) return v.refusal;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Kind and subject identify the account together, so the same subject under two kinds is two
    // accounts. An existing account keeps its stored email here; FederationEmail is what changes
    // it.
    if (auto a = store_.AccountByFederation(v.claims->kind, v.claims->subject)) {
      if (auto refused = AccountRefusal(*a)) return *refused;
      return IssueSession(*a, 200);
    }
    NewAccount n;
    n.in_date = NewInDate(NowMs());
    n.login_type = v.claims->kind;
    n.federation_kind = v.claims->kind;
    n.federation_subject = v.claims->subject;
    n.email = v.claims->email;
    n.created_ms = NowMs();
    Account created;
    if (store_.CreateAccount(n, &created) == WriteStatus::Ok) return IssueSession(created, 201);
  }
  return Error(500, "ServerErrorException", "federated account could not be made");
}

// Looks the account up as FederationLogin does, but neither creates one on a miss nor issues a
// session.
Reply Service::FederationCheck(Call& c) {
  auto v = VerifyToken(c.body, settings_);
  if (!v.claims) return v.refusal;
  auto a = store_.AccountByFederation(v.claims->kind, v.claims->subject);
  if (!a) return Error(404, "NotFoundException", "no account with this federation");
  if (auto refused = AccountRefusal(*a)) return *refused;
  return Reply{200, Json{{"inDate", a->in_date}}};
}

Reply Service::TokenLogin(Call& c) {
  // The kept token is spent: a fresh one replaces it.
  store_.RemoveSession(c.token_hash);
  return IssueSession(*c.account, 200);
}

Reply Service::Logout(Call& c) {
  store_.RemoveSession(c.token_hash);
  return Reply{200, Json::object()};
}

Reply Service::FederationLink(Call& c) {
  auto v = VerifyToken(c.body, settings_);
  if (!v.claims) return v.refusal;
  switch (store_.LinkFederation(c.account->id, v.claims->kind, v.claims->subject,
                                v.claims->email)) {
    case WriteStatus::Duplicate:
      return Error(409, "DuplicatedParameterException", "federation already used by an account");
    // The account was there when the session was checked, so it went away between that and this
    // write; the answer is 401, as for a session without an account.
    case WriteStatus::Missing:
      return Unauthorized("account does not exist");
    case WriteStatus::Ok:
      break;
  }
  return Reply{200, Json{{"loginType", v.claims->kind}}};
}

Reply Service::FederationEmail(Call& c) {
  auto v = VerifyToken(c.body, settings_);
  if (!v.claims) return v.refusal;
  // The address is taken from the token, so the token has to be for the federation already linked:
  // another valid token of the same kind but with a different subject is refused.
  if (c.account->federation_kind != v.claims->kind ||
      c.account->federation_subject != v.claims->subject)
    return Error(400, "BadParameterException", "token is not this account's federation");
  store_.SetEmail(c.account->id, v.claims->email);
  return Reply{200, Json::object()};
}

// Values here are plain JSON, not wrapped by type as in the table rows, and an absent or empty one
// is sent as null.
Reply Service::UserInfo(Call& c) {
  const Account& a = *c.account;
  Json row = Json::object();
  row["inDate"] = a.in_date;
  row["nickname"] = a.nickname ? Json(*a.nickname) : Json(nullptr);
  row["loginType"] = a.login_type;
  row["emailForFindPassword"] = a.email.empty() ? Json(nullptr) : Json(a.email);
  row["federationId"] = a.federation_kind.empty() ? Json(nullptr) : Json(a.federation_kind);
  return Reply{200, Json{{"row", row}}};
}

Reply Service::Nickname(Call& c) {
  const std::string nick = OptionalText(c.body, "nickname", 200, TextRule::Any);
  // The length is counted in code points, not bytes: 20 Korean syllables take 60 bytes and pass,
  // 21 characters do not. Testing n == 0 first also keeps front() and back() off an empty string.
  const size_t n = CodePoints(nick);
  const bool bad = n == 0 || n > 20 || !ValidUtf8NoControl(nick) || nick.front() == ' ' ||
                   nick.back() == ' ';
  if (bad) return Error(400, "BadParameterException", "bad nickname");
  switch (store_.SetNickname(c.account->id, nick)) {
    case WriteStatus::Duplicate:
      return Error(409, "DuplicatedParameterException", "duplicated nickname");
    case WriteStatus::Missing:
      return Unauthorized("account does not exist");
    case WriteStatus::Ok:
      break;
  }
  return Reply{200, Json::object()};
}

}  // namespace backend_server
