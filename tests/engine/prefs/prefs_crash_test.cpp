// A writer killed at any moment leaves the store holding one whole record that
// it wrote, never a mix of two and never less than what a Save acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "PrefsTestDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

namespace {

// Larger than a page, so a torn write would show as a padding that does not match.
std::string Padding(int64_t seq) {
    std::string pad;
    pad.reserve(9000);
    uint64_t x = static_cast<uint64_t>(seq) * 2654435761u + 1;
    while (pad.size() < 9000) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        pad.push_back(static_cast<char>('a' + x % 26));
    }
    return pad;
}

std::string Record(int64_t seq) {
    nlohmann::ordered_json j;
    j["level"] = seq;
    j["pad"] = Padding(seq);
    return j.dump();
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir, int64_t firstSeq, int ackFd) {
    Log::SetStderrEnabled(false);
    auto prefs = Prefs::Open(dir);
    for (int64_t seq = firstSeq;; ++seq) {
        prefs->SetString("_data", Record(seq));
        prefs->SetInt("_seq", static_cast<int>(seq));  // same transaction as the record
        if (prefs->Save() && write(ackFd, &seq, sizeof seq) != sizeof seq) _exit(3);
    }
}

}  // namespace

TEST(PrefsCrash, WriterKilledAtRandomMomentsLeavesOneCompleteRecord) {
    prefstest::TestDir dir;
    std::mt19937 rng(7321);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int64_t lastAcked = -1;

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(dir.path(), int64_t(round) * 1000000, fds[1]);
        }
        close(fds[1]);
        int64_t seq;
        // The first writer gets to finish one Save, so every later check has a record to find.
        if (round == 0) {
            ASSERT_EQ(read(fds[0], &seq, sizeof seq), static_cast<ssize_t>(sizeof seq));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
        if (round == 0) lastAcked = seq;
        ssize_t n;
        while ((n = read(fds[0], &seq, sizeof seq)) == static_cast<ssize_t>(sizeof seq)) lastAcked = seq;
        close(fds[0]);

        LogCapture log;
        auto prefs = Prefs::Open(dir.path());
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
        ASSERT_TRUE(prefs->HasKey("_data"));
        auto record = nlohmann::json::parse(prefs->GetString("_data"), nullptr, false);
        ASSERT_FALSE(record.is_discarded()) << "torn record";
        int64_t stored = record["level"].get<int64_t>();
        EXPECT_EQ(record["pad"].get<std::string>(), Padding(stored)) << "torn record " << stored;
        EXPECT_EQ(prefs->GetInt("_seq"), stored) << "record and counter from different Saves";
        EXPECT_GE(stored, lastAcked) << "an acknowledged Save was lost";
        lastAcked = stored;
    }
}
