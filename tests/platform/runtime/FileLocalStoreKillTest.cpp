// A store written by a process that is killed (SIGKILL) at random moments, most of them in the
// middle of a write: the file left behind always loads, whole, as the last completed write or
// the one in flight, never as a mix or a torn prefix.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "runtime/DebugLog.h"
#include "runtime/FileLocalStore.h"

namespace {

namespace fs = std::filesystem;
using namespace runtime;

// Large enough that a write takes a while, so that kills land inside writes.
constexpr std::size_t kPadBytes = 64 << 10;

std::string pad(std::int64_t n) { return std::string(kPadBytes, static_cast<char>('a' + n % 26)); }

// The child: writes generation 1, 2, ... and reports each completed write on `done`.
[[noreturn]] void writeForever(const std::string& dir, std::int64_t from, int done) {
    auto store = FileLocalStore::open(dir, "Vardemont");
    for (std::int64_t n = from;; ++n) {
        store->data().set("generation", n);
        store->data().set("pad", pad(n));
        if (!store->flush()) _exit(3);
        if (::write(done, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

TEST(FileLocalStoreKill, AKilledWriteLeavesTheLastCompletedOrTheNewFileWhole) {
    testing_support::TempFolder folder("store-kill");
    ASSERT_FALSE(folder.path().empty());
    const fs::path dir = folder.path();
    std::mt19937 rng(25);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    std::int64_t last = 0;  // the generation the store held after the previous kill
    int midWrite = 0;
    const fs::path temp = dir / "Vardemont.json.tmp";
    const int kills = 30;
    for (int k = 0; k < kills; ++k) {
        // A temporary the kill before left behind goes, so that this kill's shows.
        fs::remove(temp);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(dir.string(), last + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Into the loop of writes first (the open reads and decodes the big file), then a kill
        // at a random moment of the next few writes.
        std::int64_t completed = last, n = 0;
        ASSERT_EQ(::read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "kill " << k;
        completed = n;
        if (k % 2 == 0) {
            // Every other kill waits for a write's temporary file to show, then a little.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!fs::exists(temp) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(10));
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng) / 30));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << k;
        // The last write the child saw complete before the kill.
        while (::read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) completed = n;
        ::close(pipeFds[0]);
        if (fs::exists(temp)) ++midWrite;

        DebugLog::Capture log;
        auto store = FileLocalStore::open(dir.string(), "Vardemont");
        EXPECT_FALSE(log.contains("damaged")) << "kill " << k;
        const Value* generation = store->data().find("generation");
        const Value* text = store->data().find("pad");
        ASSERT_TRUE(generation && generation->integer() && text && text->text()) << "kill " << k;
        const std::int64_t held = *generation->integer();
        EXPECT_GE(held, completed) << "kill " << k << ": a completed write was lost";
        EXPECT_LE(held, completed + 1) << "kill " << k;
        EXPECT_EQ(*text->text(), pad(held)) << "kill " << k << ": the record is not one write's";
        last = held;
    }
    // Most kills fall inside a write; without that this test would show nothing.
    EXPECT_GE(midWrite, kills / 4) << "of " << kills << " kills";
}

}  // namespace
