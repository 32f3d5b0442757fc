// User-record writes over HTTP (8 clients at once, each waiting for its answer through Poll)
// against direct SQLite upserts of the same rows on the same storage settings. Loopback only,
// a fixed number of writes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/backend/client.h"
#include "platform/backend/crypto_util.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

using backend::Json;
constexpr int kClients = 8;
constexpr int kWritesPerClient = 250;

double g_http_rate = 0;
double g_sqlite_rate = 0;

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

void BM_HttpUserRecordWrites(benchmark::State& state) {
  TempFolder dir;
  backend_server::Settings s;
  s.port = 0;
  s.database = (dir.path / "backend.db").string();
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.password_cost = backend_server::PasswordCost::Min;
  s.threads = kClients;
  backend_server::SqliteStore store(s.database);
  backend_server::Service service(store, s);
  backend_server::HttpServer server(service, s);
  const int port = server.Bind();
  std::thread serving([&] { server.Run(); });
  while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> failures{0};
  for (auto _ : state) {
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        backend::Client client;
        backend::ClientSettings cs;
        cs.port = port;
        cs.app_id = s.app_id;
        cs.signature_key = s.signature_key;
        client.Initialize(cs);
        // Each client's own answer arrives through Poll, as in the game's frame loop.
        auto wait = [&](auto start_call) {
          bool done = false;
          backend::Result result;
          start_call([&](const backend::Result& r) {
            result = r;
            done = true;
          });
          while (!done) {
            client.Poll();
            std::this_thread::yield();
          }
          return result;
        };
        const std::string id = "bench-" + std::to_string(c) + "-" + backend::RandomHex(4);
        wait([&](auto d) { client.CustomSignUp(id, "pw", d); });
        wait([&](auto d) { client.Insert("UserInfo", UserRecord(c, 0), d); });
        const Json where{{"owner_inDate", client.UserInDate()}};
        for (int w = 0; w < kWritesPerClient; ++w) {
          const Json row = UserRecord(c, w);
          const auto t0 = std::chrono::steady_clock::now();
          const auto r = wait([&](auto d) { client.Update("UserInfo", where, row, d); });
          latencies[c].push_back(
              std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
          if (!r.IsSuccess()) ++failures;
        }
      });
    }
    for (auto& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_http_rate = kClients * kWritesPerClient / seconds;
  }
  server.Stop();
  serving.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  state.counters["writes_per_s"] = g_http_rate;
  state.counters["p50_us"] = Percentile(all, 0.50);
  state.counters["p99_us"] = Percentile(all, 0.99);
  state.counters["failures"] = failures.load();
}

void BM_DirectSqliteUpserts(benchmark::State& state) {
  TempFolder dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir.path / "direct.db").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE rows(seq INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,"
               " table_name TEXT NOT NULL, owner_id INTEGER NOT NULL, data TEXT NOT NULL,"
               " updated_ms INTEGER NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO rows(in_date, table_name, owner_id, data, updated_ms) "
                     "VALUES(?, 'UserInfo', ?, ?, ?) ON CONFLICT(in_date) DO UPDATE SET "
                     "data = excluded.data, updated_ms = excluded.updated_ms",
                     -1, &st, nullptr);
  std::vector<double> latencies;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int w = 0; w < kWritesPerClient; ++w) {
      for (int c = 0; c < kClients; ++c) {
        const auto t0 = std::chrono::steady_clock::now();
        // The same work per write as the service: the record as text, then one upsert.
        const std::string text = UserRecord(c, w).dump();
        const std::string key = "row-" + std::to_string(c);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, c);
        sqlite3_bind_text(st, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, w);
        sqlite3_step(st);
        sqlite3_reset(st);
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_sqlite_rate = kClients * kWritesPerClient / seconds;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.counters["writes_per_s"] = g_sqlite_rate;
  state.counters["p50_us"] = Percentile(latencies, 0.50);
  state.counters["p99_us"] = Percentile(latencies, 0.99);
}

BENCHMARK(BM_DirectSqliteUpserts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpUserRecordWrites)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_http_rate > 0 && g_sqlite_rate > 0)
    std::printf("ratio http/sqlite writes per second = %.3f (%.0f / %.0f)\n",
                g_http_rate / g_sqlite_rate, g_http_rate, g_sqlite_rate);
  return 0;
}
