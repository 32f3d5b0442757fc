/*
 * Runs one operator command and reports it as text plus an exit code. The first word selects the
 * command; help and key generation are answered without a database, while the rest open the store,
 * seed its defaults through the service and then make their change. Simple changes share the "ok"
 * ending, and chart publishing prints its own counts. Exceptions from the store commands become an
 * error line.
 */
#include "services/backend/admin.h"

#include <ostream>

#include "platform/backend/crypto_util.h"
#include "platform/backend/time_format.h"
#include "services/backend/chart_publisher.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace backend_server {
namespace {

// An account by its in-date, or else by its custom id.
std::optional<Account> FindAccount(Store& store, const std::string& key) {
  if (auto a = store.AccountByInDate(key)) return a;
  return store.AccountByCustomId(key, nullptr);
}

// Lets optional trailing words be left out: for add-notice without an author or link, indexes 3 to
// 5 give empty text instead of reading past the end.
std::string Arg(const std::vector<std::string>& args, size_t i) {
  return i < args.size() ? args[i] : std::string();
}

}  // namespace

std::string AdminUsage() {
  return "admin commands (flags --config FILE, --db PATH before the command):\n"
         "  keygen                              new app id, signature key, provider key pair\n"
         "  publish-charts DIR                  publish DIR/*.json and regenerate PatchData\n"
         "  set-status VALUE                    server status (0 open, 1 closed, 2 maintenance)\n"
         "  set-version VERSION TYPE            latest version and its update kind\n"
         "  add-notice TITLE CONTENT [AUTHOR] [LINK_URL] [LINK_NAME]\n"
         "  broadcast SUBJECT MESSAGE           chat notification to every channel\n"
         "  add-post TITLE CONTENT [AUTHOR]     administrator post to every account\n"
         "  block ACCOUNT | unblock ACCOUNT     ACCOUNT: in-date or custom id\n"
         "  delete-account ACCOUNT\n";
}

// Exit codes: 0 for success, 1 when the work failed or was refused in part, 2 for wrong usage. A
// missing command prints the same text as help but counts as wrong usage.
int RunAdminCommand(const Settings& settings, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  const std::string cmd = Arg(args, 0);
  if (cmd.empty() || cmd == "help") {
    out << AdminUsage();
    return cmd.empty() ? 2 : 0;
  }
  // Handled before the store is opened, so keys can be made before a database exists. They are
  // only printed; nothing here saves them.
  if (cmd == "keygen") {
    const auto pair = backend::GenerateSigningKeyPair();
    out << "app_id " << backend::GenerateApplicationKey() << "\n"
        << "signature_key " << backend::GenerateApplicationKey() << "\n"
        << "provider_public_key " << pair.public_key_hex << "\n"
        << "provider_secret_key " << pair.secret_key_hex << "\n";
    return 0;
  }
  // n counts the words after the command, and args[0] is the command itself, so need(2) asks for
  // at least three entries. The branches index args directly only after this check.
  auto need = [&](size_t n) {
    if (args.size() >= n + 1) return true;
    err << "admin " << cmd << ": missing arguments\n" << AdminUsage();
    return false;
  };
  try {
    SqliteStore store(settings.database);
    Service service(store, settings);
    service.SeedDefaults();
    const int64_t now = NowMs();
    if (cmd == "publish-charts") {
      if (!need(1)) return 2;
      const auto r = PublishCharts(store, args[1]);
      out << "published " << r.published << ", unchanged " << r.unchanged << ", refused "
          << r.refused << "\n";
      // Charts that were accepted stay published even when another was refused and the code is 1.
      return r.refused == 0 ? 0 : 1;
    }
    if (cmd == "set-status") {
      if (!need(1)) return 2;
      store.SetValue("server_status", args[1]);
    } else if (cmd == "set-version") {
      if (!need(2)) return 2;
      store.SetValue("version", args[1]);
      store.SetValue("version_type", args[2]);
    } else if (cmd == "add-notice") {
      if (!need(2)) return 2;
      // The same id goes into the notice body and the store call, so it is made once and kept.
      const std::string in_date = NewInDate(now);
      Json n = Json::object();
      n["content"] = args[2];
      n["postingDate"] = backend::FormatUtcMs(now);
      n["imageKey"] = "";
      n["inDate"] = in_date;
      n["uuid"] = backend::RandomHex(16);
      n["linkUrl"] = Arg(args, 4);
      n["isPublic"] = "y";
      n["linkButtonName"] = Arg(args, 5);
      n["author"] = Arg(args, 3);
      n["title"] = args[1];
      store.AddNotice(in_date, n, now);
    } else if (cmd == "broadcast") {
      if (!need(2)) return 2;
      store.AddBroadcast(args[1], args[2], now);
    } else if (cmd == "add-post") {
      if (!need(2)) return 2;
      store.AddPost({NewInDate(now), args[1], args[2], Arg(args, 3), now});
    } else if (cmd == "block" || cmd == "unblock" || cmd == "delete-account") {
      if (!need(1)) return 2;
      auto a = FindAccount(store, args[1]);
      if (!a) {
        err << "no such account\n";
        return 1;
      }
      if (cmd == "delete-account") store.MarkDeleted(a->id);
      else store.SetBlocked(a->id, cmd == "block");
      // Blocking and deleting also remove the account's sessions, after the account itself has
      // been marked. Unblocking leaves sessions alone.
      if (cmd != "unblock") store.RemoveSessionsOf(a->id);
    } else {
      err << "unknown admin command " << cmd << "\n" << AdminUsage();
      return 2;
    }
    out << "ok\n";
    return 0;
  } catch (const std::exception& e) {
    err << "admin " << cmd << " failed: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace backend_server
