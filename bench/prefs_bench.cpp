// Latency of one saved-property write: set the record, then Save (one SQLite
// transaction with WAL and synchronous FULL, so one fsync at least). The store
// is made under $TMPDIR (else /tmp): point TMPDIR at the disk to be measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

namespace {

void BM_PrefsWriteAndSave(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-prefs-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    std::vector<double> latencyUs;
    latencyUs.reserve(1 << 16);
    {
        auto prefs = Prefs::Open(dir);
        int money = 100;
        for (auto _ : state) {
            std::string record =
                "{\"sound\":true,\"vibrate\":true,\"BGM\":true,\"tutorialCount\":0,\"tutorial\":true,"
                "\"saveStar\":[],\"skinUnlock\":[],\"skinUsed\":0,\"level\":1,\"money\":" +
                std::to_string(++money) + ",\"totalSkin\":0,\"usedSkin\":0}";
            auto start = std::chrono::steady_clock::now();
            prefs->SetString("_data", record);
            if (!prefs->Save()) state.SkipWithError("Save failed");
            auto end = std::chrono::steady_clock::now();
            latencyUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::filesystem::remove_all(dir);
    if (!latencyUs.empty()) {
        auto at = [&latencyUs](double q) {
            auto it = latencyUs.begin() + static_cast<long>(q * double(latencyUs.size() - 1));
            std::nth_element(latencyUs.begin(), it, latencyUs.end());
            return *it;
        };
        state.counters["median_us"] = at(0.5);
        state.counters["p90_us"] = at(0.9);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWriteAndSave)->MinTime(2.0)->UseRealTime();

}  // namespace
