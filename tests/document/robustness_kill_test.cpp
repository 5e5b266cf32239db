// A save stopped dead at any moment (SIGKILL on POSIX systems,
// TerminateProcess on Windows): before each of its file operations in turn,
// half-way through each write, and at random moments of a long save.
// Afterwards, seen from this (another) process, sshd2_config is the old file
// or the new one, whole; the backup the old backup or a whole copy of the old
// file; and the next save removes whatever the stopped one left and
// succeeds.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "document/writer.h"
#include "tests/document/helper_process.h"
#include "tests/document/save_scenes.h"
#include "tests/support/case_names.h"
#include "tests/support/document_helpers.h"
#include "tests/support/file_checks.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::Content;
using testing::EditedRecord;
using testing::HelperOptions;
using testing::HelperRun;
using testing::Lay;
using testing::Rendered;
using testing::RunSaveHelper;
using testing::Scene;
using testing::StartCase;

struct Outcome {
    bool whole = false;  // every check held
    bool configIsNew = false;
    bool leftSomething = false;
};

std::set<std::string> CleanNames(const Scene& scene, bool linked) {
    std::set<std::string> names = {(scene.dir / kConfigFileName).string(),
                                   (scene.dir / kBackupFileName).string()};
    if (linked)
        names.insert(scene.configBytes.string());
    return names;
}

// What a stopped save left, checked from here; then the next save, of
// `record` (what the helper saves: loading the new file gives it again).
Outcome CheckAfterStop(const Scene& scene, SettingsRecord record, const std::string& newConfig,
                       bool linked) {
    Outcome outcome;
    const fs::path config = scene.dir / kConfigFileName;
    if (linked) {
        EXPECT_TRUE(fs::is_symlink(config));
    }
    std::optional<std::string> now = Content(scene.configBytes);
    outcome.configIsNew = now == newConfig;
    EXPECT_TRUE(outcome.configIsNew || now == scene.oldConfig)
        << "sshd2_config is neither the old file nor the new one: "
        << (now ? std::to_string(now->size()) + " bytes" : std::string("missing"));
    std::optional<std::string> backup = Content(scene.dir / kBackupFileName);
    EXPECT_TRUE(backup == scene.oldBackup || (scene.oldConfig && backup == scene.oldConfig))
        << "the backup is neither the old backup nor the old file";
    outcome.leftSomething = scene.Names() != CleanNames(scene, linked);

    SystemFileOps noFlush(false);
    SaveResult next = SaveConfig(scene.dir, record, noFlush);
    EXPECT_TRUE(next.Succeeded()) << next.Message();
    EXPECT_EQ(Content(scene.configBytes), newConfig);
    EXPECT_EQ(scene.Names(), CleanNames(scene, linked)) << "the next save left files behind";
    outcome.whole = !::testing::Test::HasFailure();
    return outcome;
}

class KillAtEveryOperation : public ::testing::TestWithParam<StartCase> {};

TEST_P(KillAtEveryOperation, LeavesTheConfigurationWhole) {
    std::vector<std::string> kinds;
    {
        Scene scene;
        Lay(scene, GetParam());
        HelperRun run = RunSaveHelper({"save", scene.dir.string()});
        ASSERT_TRUE(run.started) << "cannot run " << testing::SaveHelperPath();
        ASSERT_EQ(run.Value("saved"), "yes")
            << "exit code " << run.exitCode << ", output: " << run.output;
        for (const std::string& op : run.Values("op"))
            kinds.push_back(
                op.substr(op.find(' ') + 1, op.find(' ', op.find(' ') + 1) - op.find(' ') - 1));
    }
    ASSERT_GT(kinds.size(), 10u);

    int trials = 0, whole = 0;
    for (std::size_t k = 1; k <= kinds.size() && !HasFailure(); ++k) {
        bool partial = kinds[k - 1] == "write" || kinds[k - 1] == "copy";
        for (bool midway : {false, true}) {
            if (midway && !partial)
                continue;
            SCOPED_TRACE("killed " + std::string(midway ? "half-way through" : "before") +
                         " operation " + std::to_string(k) + " (" + kinds[k - 1] + ")");
            Scene scene;
            Lay(scene, GetParam());
            bool linked = fs::is_symlink(scene.dir / kConfigFileName);
            const SettingsRecord record = EditedRecord(scene);
            const std::string newConfig = Rendered(record);
            HelperOptions options;
            options.environment = {"CORVALE_KILL_AT=" + std::to_string(k)};
            if (midway)
                options.environment.push_back("CORVALE_KILL_HOW=midway");
            HelperRun run = RunSaveHelper({"save", scene.dir.string()}, options);
            ASSERT_TRUE(run.killed) << "exit code " << run.exitCode << ", output: " << run.output;
            ++trials;
            whole += CheckAfterStop(scene, record, newConfig, linked).whole;
        }
    }
    EXPECT_EQ(whole, trials);
    std::cout << "[ kills    ] " << GetParam().label << ": " << trials << " kills at operations, "
              << whole << " left the files whole\n";
}

const StartCase kKillStarts[] = {
    {"ConfigAndBackup", testing::ConfigAndBackup},
    {"NoConfig", testing::NoConfig},
    {"LeftoversOfAStoppedSave", testing::LeftoversOfAStoppedSave},
#ifndef _WIN32  // symbolic links: POSIX only
    {"SymlinkedConfig", testing::SymlinkedConfig},
#endif
};

INSTANTIATE_TEST_SUITE_P(Saves, KillAtEveryOperation, ::testing::ValuesIn(kKillStarts),
                         testing::CaseLabel());

// Large files, so that a save lasts long enough for kills at random moments
// to fall anywhere in it, mid-copy and mid-write included.
void LongSave(Scene& s) {
    testing::ConfigHere(s);
    s.oldConfig = testing::kOldConfig + "#" + std::string(128 << 10, 'c');  // a long comment
    s.oldBackup = testing::kOlderBackup;
    s.bigList = std::string(128 << 10, 'u');
}

TEST(KillAtRandomMoments, LeavesTheConfigurationWhole) {
    const StartCase start{"LongSave", LongSave};
    const std::string usersBytes = std::to_string(128 << 10);
    long shortest = 0;      // of a few saves, so that most kills fall inside one
    SettingsRecord record;  // the same every time: worked out once
    std::string newConfig;
    for (int i = 0; i < 5; ++i) {
        Scene scene;
        Lay(scene, start);
        record = EditedRecord(scene);
        newConfig = Rendered(record);
        HelperRun run = RunSaveHelper({"save", scene.dir.string(), "--users-bytes", usersBytes});
        ASSERT_TRUE(run.started) << "cannot run " << testing::SaveHelperPath();
        ASSERT_EQ(run.Value("saved"), "yes")
            << "exit code " << run.exitCode << ", output: " << run.output;
        long took = std::stol(run.Value("took"));
        shortest = i == 0 ? took : std::min(shortest, took);
    }

#ifdef _WIN32
    // A trial costs ten times as much under Wine (starting a program most).
    constexpr int kTrials = 500;
#else
    constexpr int kTrials = 2000;
#endif
    std::mt19937 random(6);
    std::uniform_int_distribution<long> delay(0, shortest);
    int killed = 0, whole = 0, newFound = 0, leftovers = 0;
    for (int i = 0; i < kTrials && !HasFailure(); ++i) {
        Scene scene;
        Lay(scene, start);
        const long after = delay(random);
        HelperOptions options;
        options.killAfter = std::chrono::microseconds(after);
        SCOPED_TRACE("killed " + std::to_string(after) + " us into a save of about " +
                     std::to_string(shortest) + " us");
        HelperRun run =
            RunSaveHelper({"save", scene.dir.string(), "--users-bytes", usersBytes}, options);
        ASSERT_TRUE(run.killed || run.Value("saved") == "yes")
            << "exit code " << run.exitCode << ", output: " << run.output;
        killed += run.killed;
        Outcome outcome = CheckAfterStop(scene, record, newConfig, false);
        whole += outcome.whole;
        newFound += outcome.configIsNew;
        leftovers += outcome.leftSomething;
    }
    EXPECT_EQ(whole, kTrials);
    std::cout << "[ kills    ] " << kTrials << " timed kills (" << killed
              << " of them stopped by it): " << whole << " left the files whole; new file found "
              << newFound << " times, a stopped save's files " << leftovers << " times\n";
    // The kills must have fallen inside the save, not all before or after it.
    EXPECT_GT(killed, 0);
    EXPECT_GT(leftovers, 0);
}

}  // namespace
}  // namespace corvale
