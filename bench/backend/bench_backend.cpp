// User-record writes over HTTP against the baseline of a bare SQLite upsert of the same bytes
// (prepared statement, the backend's journal and sync settings, checkpoints off the write path as
// the backend runs them, one transaction for one write of each client: the best batching a bare
// writer gets beside that many clients, the record's text made beforehand), measured in the same
// run right before each HTTP run (the best of three). 8 clients run three such pairs; 1, 32 and
// 128 clients one each (the scaling run). Each client waits for its answer through Poll as the
// game's frame loop does (asleep until a completion is ready). Loopback only, a fixed number of
// writes.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "platform/backend/client.h"
#include "platform/backend/crypto_util.h"
#include "platform/log/log.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

using backend::Json;
using Clock = std::chrono::steady_clock;
constexpr int kTotalWrites = 4000;

// A user record of the size the game writes: the inventory, statistics and sixty cards.
Json UserRecord(int client, int write) {
  Json cards = Json::array();
  for (int i = 0; i < 60; ++i)
    cards.push_back(Json{{"CardId", 10100100 + i}, {"Level", Json{{"Level", 3}, {"Exp", 120 + i}}},
                         {"UseCount", write}});
  Json stats = Json::object();
  for (int i = 0; i < 28; ++i) stats["Counter" + std::to_string(i)] = write + i;
  return Json{{"SelectCharacter", 10200101},
              {"Level", Json{{"Level", 12}, {"Exp", 4000 + write}}},
              {"MyClass", 1},
              {"Inventory", Json{{"Gold", client * 1000 + write}, {"FreeDiamond", 5}}},
              {"Cards", cards},
              {"Statistic", stats},
              {"lastLogin", "2024-05-01T10:00:00.000Z"}};
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "skylatch-bench-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct Figures {
  double writes_per_s = 0;
  double p50_us = 0;
  double p99_us = 0;
  int failures = 0;
};

// The honest baseline of a backend write: the same row text upserted by a bare SQLite program
// with the backend's journal and sync settings, checkpoints on a thread of their own (as the
// backend runs them), and the best batching a writer gets beside `clients` concurrent clients:
// one transaction holds one write of each. Every write waits for its batch's commit.
Figures BareUpserts(int clients) {
  TempFolder dir;
  const std::string path = (dir.path / "direct.db").string();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
               "CREATE TABLE rows(seq INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,"
               " table_name TEXT NOT NULL, owner_id INTEGER NOT NULL, data TEXT NOT NULL,"
               " updated_ms INTEGER NOT NULL)",
               nullptr, nullptr, nullptr);
  std::atomic<bool> stop{false};
  std::thread checkpoints([&] {
    sqlite3* c = nullptr;
    sqlite3_open(path.c_str(), &c);
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sqlite3_wal_checkpoint_v2(c, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(c);
  });
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO rows(in_date, table_name, owner_id, data, updated_ms) "
                     "VALUES(?, 'UserInfo', ?, ?, ?) ON CONFLICT(in_date) DO UPDATE SET "
                     "data = excluded.data, updated_ms = excluded.updated_ms",
                     -1, &st, nullptr);
  const int rows = std::max(1, clients);
  std::vector<std::string> texts;
  for (int w = 0; w < kTotalWrites; ++w) texts.push_back(UserRecord(w % rows, w / rows).dump());
  std::vector<std::string> keys;
  for (int r = 0; r < rows; ++r) keys.push_back("row-" + std::to_string(r));
  std::vector<double> latencies;
  const auto start = Clock::now();
  for (int first = 0; first < kTotalWrites; first += rows) {
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const int last = std::min(kTotalWrites, first + rows);
    for (int w = first; w < last; ++w) {
      const std::string& key = keys[static_cast<size_t>(w % rows)];
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(st, 2, w % rows);
      sqlite3_bind_text(st, 3, texts[static_cast<size_t>(w)].data(),
                        static_cast<int>(texts[static_cast<size_t>(w)].size()), SQLITE_STATIC);
      sqlite3_bind_int64(st, 4, w);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    for (int w = first; w < last; ++w) latencies.push_back(us);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  stop = true;
  checkpoints.join();
  sqlite3_finalize(st);
  sqlite3_close(db);
  return {kTotalWrites / seconds, Percentile(latencies, 0.5), Percentile(latencies, 0.99), 0};
}

Figures HttpWrites(int clients) {
  TempFolder dir;
  backend_server::Settings s;
  s.port = 0;
  s.database = (dir.path / "backend.db").string();
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.password_cost = backend_server::PasswordCost::Min;
  s.sign_ins_per_address = 1 << 20;  // every client signs up from loopback
  s.password_checks_queued = 4096;    // and all at once
  backend_server::SqliteStore store(s.database);
  backend_server::Service service(store, s);
  backend_server::HttpServer server(service, s);
  const int port = server.Bind();
  std::thread serving([&] { server.Run(); });
  while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  const int per_client = std::max(1, kTotalWrites / clients);
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int> failures{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      backend::Client client;
      backend::ClientSettings cs;
      cs.port = port;
      cs.app_id = s.app_id;
      cs.signature_key = s.signature_key;
      cs.timeout_seconds = 30;
      client.Initialize(cs);
      auto wait = [&](auto start_call) {
        bool done = false;
        backend::Result result;
        start_call([&](const backend::Result& r) {
          result = r;
          done = true;
        });
        while (!done) {
          client.WaitForCompletion(1.0);
          client.Poll();
        }
        return result;
      };
      const std::string id = "bench-" + std::to_string(c) + "-" + backend::RandomHex(4);
      if (!wait([&](auto d) { client.CustomSignUp(id, "pw", d); }).IsSuccess()) ++failures;
      if (!wait([&](auto d) { client.Insert("UserInfo", UserRecord(c, 0), d); }).IsSuccess())
        ++failures;
      const Json where{{"owner_inDate", client.UserInDate()}};
      std::vector<Json> rows;
      for (int w = 0; w < per_client; ++w) rows.push_back(UserRecord(c, w));
      ++ready;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (int w = 0; w < per_client; ++w) {
        const auto t0 = Clock::now();
        const auto r = wait([&](auto d) {
          client.Update("UserInfo", where, rows[static_cast<size_t>(w)], d);
        });
        latencies[static_cast<size_t>(c)].push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (!r.IsSuccess()) ++failures;
      }
    });
  }
  while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = Clock::now();
  go = true;
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  server.Stop();
  serving.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  return {static_cast<double>(per_client * clients) / seconds, Percentile(all, 0.5),
          Percentile(all, 0.99), failures.load()};
}


void PrintRow(const std::string& name, const Figures& f) {
  std::printf("%-44s %12.0f %10.1f %10.1f %9d\n", name.c_str(), f.writes_per_s, f.p50_us, f.p99_us,
              f.failures);
}

}  // namespace

int main(int argc, char** argv) {
  slog::SetLevel(slog::Level::Warn);
  // Client counts may be named on the command line (profiling one run); all four by default.
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
  if (counts.empty()) counts = {1, 8, 32, 128};
  std::printf("%-44s %12s %10s %10s %9s\n", "run", "writes/s", "p50 us", "p99 us", "failures");
  // The machine is shared: each HTTP run is measured right after its own baseline, and the
  // baseline is the best of three (its checkpoints wait for a disk others use too), so a slow
  // moment never flatters the ratio. Three pairs for 8 clients; the median ratio is the figure.
  auto baseline = [](int clients) {
    Figures best = BareUpserts(clients);
    for (int i = 0; i < 2; ++i) {
      const Figures again = BareUpserts(clients);
      if (again.writes_per_s > best.writes_per_s) best = again;
    }
    return best;
  };
  std::vector<double> ratios;
  std::map<int, Figures> http;
  for (int clients : counts) {
    const int pairs = clients == 8 ? 3 : 1;
    for (int p = 0; p < pairs; ++p) {
      const Figures bare = baseline(clients);
      const Figures f = HttpWrites(clients);
      PrintRow("bare SQLite upsert, batches of " + std::to_string(clients) + " (best of 3)", bare);
      PrintRow("HTTP, " + std::to_string(clients) + " clients", f);
      std::printf("ratio http(%d clients)/bare upsert writes per second = %.3f (%.0f / %.0f)\n", clients,
                  f.writes_per_s / bare.writes_per_s, f.writes_per_s, bare.writes_per_s);
      if (clients == 8) ratios.push_back(f.writes_per_s / bare.writes_per_s);
      if (!http.count(clients) || f.writes_per_s > http[clients].writes_per_s) http[clients] = f;
    }
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio http(8 clients)/bare upsert = %.3f (of %zu pairs; goal >= 0.25)\n",
                ratios[ratios.size() / 2], ratios.size());
  }
  if (http.count(8))
    std::printf("p99 at 8 clients = %.1f ms (goal < 5)\n", http[8].p99_us / 1000);
  if (http.count(8) && http.count(32))
    std::printf("ratio http(32 clients)/http(8 clients) writes per second = %.2f (goal >= 1.5)\n",
                http[32].writes_per_s / http[8].writes_per_s);
  if (http.count(128))
    std::printf("p99 at 128 clients = %.1f ms (goal < 50), %d failed (goal 0)\n", http[128].p99_us / 1000,
                http[128].failures);
  return 0;
}
