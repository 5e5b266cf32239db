// The Windows file operations against their contract, in directories with
// accented, CJK and overlong names: exclusive creation, exact bytes, the
// replace that never leaves a missing or half file, inspection, listing,
// removal, links, the errors the callers test for and the program's
// directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "document/file_io.h"
#include "document/file_ops.h"
#include "tests/support/win32_test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::Contents;
using testing::DirectoryFor;
using testing::Extended;
using testing::IsReadOnly;
using testing::Names;
using testing::Place;
using testing::SetReadOnly;
using testing::WriteBytes;

// clang-format off
const Place kPlaces[] = {
    {"Plain",    u8"plain"},
    {"Accented", u8"café"},
    {"Marks",    u8"ünïcødé"},
    {"Cjk",      u8"設定ファイル"},
    {"LongPath", nullptr},
};
// clang-format on

// Every byte value, and the line ends and end-of-file mark a text mode would
// change.
std::string AwkwardBytes() {
    // The text part mixes CR LF, a bare LF, CR CR LF and a 0x1A byte, which a text-mode read would
    // translate or stop at. The part comes to 42 bytes, and with the 256 single bytes and the
    // 3-byte tail the whole string is 301 bytes.
    std::string bytes = "first\r\nsecond\nthird\r\r\nCtrl-Z \x1a then more\r\n";
    // Each of the 256 values goes in once, embedded NUL included, so this part adds exactly 256
    // bytes.
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    // The string ends with LF then CR LF, so any conversion of the file's last bytes shows in the
    // comparison.
    return bytes + "\n\r\n";
}

// Every test runs once per entry of kPlaces, so five times, each in its own place under a fresh
// scratch directory.
class WindowsFileOpsTest : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        // m_dir is the place's directory inside the scratch directory, made before every test so
        // tests only add to it.
        m_dir = DirectoryFor(GetParam(), m_scratch.path());
        testing::MakeDirectories(m_dir);
        // Only the LongPath entry has a null name. The assert makes sure its path really passes
        // MAX_PATH; otherwise that run would test nothing a plain path does not.
        if (GetParam().name == nullptr) {
            ASSERT_GT(m_dir.native().size(), std::size_t(MAX_PATH));
        }
    }

    // A new file as a save lays one down: created, given its attribute,
    // written, flushed and closed.
    void CreateThroughOps(const fs::path& file, std::string_view bytes, bool readOnly) {
        FileHandle handle = kNoFile;
        // An ASSERT here returns only from this helper, and the calling test goes on with its
        // later checks failing.
        ASSERT_FALSE(m_ops.Open(file, OpenMode::CreateNew, handle)) << testing::Utf8(file);
        FileInfo like;
        like.readOnly = readOnly;
        // The attribute is set while the handle is still open and before any write; the read-only
        // test shows such a handle keeps writing.
        EXPECT_FALSE(m_ops.SetPermissions(handle, like));
        // Every ops call returns a std::error_code that is empty on success, hence EXPECT_FALSE
        // throughout.
        EXPECT_FALSE(WriteAll(m_ops, handle, bytes));
        EXPECT_FALSE(m_ops.Flush(handle));
        EXPECT_FALSE(m_ops.Close(handle));
    }

    // The real system operations under test, not a fake.
    SystemFileOps m_ops;
    testing::ScratchDirectory m_scratch;
    fs::path m_dir;
};

// CreateNew must fail on an existing file and on an existing directory alike, and leave the file's
// bytes as they were.
TEST_P(WindowsFileOpsTest, CreateNewTakesOnlyAFreeName) {
    fs::path file = m_dir / "sshd2_config";
    fs::path directory = m_dir / "taken";
    testing::MakeDirectories(directory);
    CreateThroughOps(file, "first", false);

    for (const fs::path& taken : {file, directory}) {
        SCOPED_TRACE(testing::Utf8(taken));
        // Starting from 7 rather than kNoFile shows that a failed Open writes kNoFile itself.
        FileHandle handle = 7;
        std::error_code failure = m_ops.Open(taken, OpenMode::CreateNew, handle);
        EXPECT_EQ(failure, std::errc::file_exists);
        // EXPECT_EQ with an errc only tests equivalence; this line also requires the generic
        // category exactly, which callers comparing codes rely on.
        EXPECT_EQ(failure.category(), std::generic_category());
        EXPECT_EQ(handle, kNoFile);
    }
    EXPECT_EQ(Contents(file), "first");
}

TEST_P(WindowsFileOpsTest, BytesComeBackExactly) {
    fs::path file = m_dir / "sshd2_config";
    const std::string bytes = AwkwardBytes();
    FileHandle out = kNoFile;
    ASSERT_FALSE(m_ops.Open(file, OpenMode::CreateNew, out));
    EXPECT_FALSE(WriteAll(m_ops, out, bytes));
    EXPECT_FALSE(m_ops.Flush(out));
    FileInfo written;
    // The size is taken through the still-open handle after Flush, and must be all 301 bytes.
    EXPECT_FALSE(m_ops.InspectOpen(out, written));
    EXPECT_EQ(written.size, bytes.size());
    EXPECT_FALSE(m_ops.Close(out));
    EXPECT_EQ(Contents(file), bytes);

    FileHandle in = kNoFile;
    ASSERT_FALSE(m_ops.Open(file, OpenMode::Read, in));
    std::string read;
    // With 301 bytes the loop makes 43 full reads, then one of zero. The third read (bytes 14 to
    // 20) ends on the CR of "\r\r\n", and the fourth starts on its LF.
    char chunk[7];  // reads that end inside a CR LF pair
    for (;;) {
        std::size_t got = 0;
        ASSERT_FALSE(m_ops.Read(in, chunk, sizeof chunk, got));
        // The end of the file is a read of zero bytes, not an error; the loop depends on that to
        // stop.
        if (got == 0)
            break;
        read.append(chunk, got);
    }
    EXPECT_FALSE(m_ops.Close(in));
    EXPECT_EQ(read, bytes);
}

TEST_P(WindowsFileOpsTest, ReadOnlyAttributeFollowsTheCallerBothWays) {
    FileHandle handle = kNoFile;
    // The handle is opened by CreateNew before any attribute is set, and stays open through every
    // change below.
    ASSERT_FALSE(m_ops.Open(m_dir / "scratch", OpenMode::CreateNew, handle));
    // Not even the archive attribute: clearing read-only then leaves none,
    // which Windows only takes when said as FILE_ATTRIBUTE_NORMAL.
    ASSERT_TRUE(SetFileAttributesW(Extended(m_dir / "scratch").c_str(), FILE_ATTRIBUTE_NORMAL));
    FileInfo like;
    // Set, cleared, then set again, each read back through the same handle. The last pass leaves
    // the file read-only for the write and the check after Close.
    for (bool readOnly : {true, false, true}) {
        like.readOnly = readOnly;
        EXPECT_FALSE(m_ops.SetPermissions(handle, like));
        FileInfo info;
        EXPECT_FALSE(m_ops.InspectOpen(handle, info));
        EXPECT_EQ(info.readOnly, readOnly);
    }
    // The handle opened before the attribute still writes.
    EXPECT_FALSE(WriteAll(m_ops, handle, "still writable"));
    EXPECT_FALSE(m_ops.Close(handle));
    EXPECT_EQ(Contents(m_dir / "scratch"), "still writable");
    EXPECT_TRUE(IsReadOnly(m_dir / "scratch"));
}

// Whether a second handle is open on the target during Replace, and whether it lets others delete
// or rename the file.
enum class Holder { None, SharingDelete, NotSharingDelete };

struct ReplaceCase {
    const char* label;
    bool targetExists;
    bool targetReadOnly;
    // Passed to CreateThroughOps, so the new file carries it before Replace runs.
    bool newReadOnly;  // what SetPermissions gave the new file
    Holder holder;     // another handle open on the target meanwhile
    // When false, the test does not demand a failure; either outcome is then checked against the
    // invariant below.
    bool mustSucceed;
};

// clang-format off
const ReplaceCase kReplaceCases[] = {
    {"no target",                  false, false, false, Holder::None,             true},
    {"no target, new read-only",   false, false, true,  Holder::None,             true},
    {"plain target",               true,  false, false, Holder::None,             true},
    {"new file read-only",         true,  false, true,  Holder::None,             true},
    {"over a read-only target",    true,  true,  true,  Holder::None,             true},
    {"read-only made writable",    true,  true,  false, Holder::None,             true},
    {"held, sharing delete",       true,  false, false, Holder::SharingDelete,    false},
    {"held, not sharing delete",   true,  false, false, Holder::NotSharingDelete, false},
};
// clang-format on

// The target is at every moment the old file or the new one: after a
// success the new bytes with the attribute asked for and nothing else left
// beside it; after a failure the old bytes and attribute, and the new file
// still there for the caller to remove.
TEST_P(WindowsFileOpsTest, ReplacePutsTheNewFileInPlaceOrLeavesTheOld) {
    const std::string oldBytes = "old\r\ncontent\r\n";
    // The new bytes are longer than the old, so a partial copy or mixed content cannot equal
    // either.
    const std::string newBytes = "new\r\ncontent, longer\r\n";
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own directory, "case0" to "case7", from its index in the array. The
        // final names check then sees only that case's files.
        fs::path directory = m_dir / (std::string("case") + std::to_string(&c - kReplaceCases));
        testing::MakeDirectories(directory);
        fs::path target = directory / "sshd2_config";
        fs::path temporary = directory / "sshd2_config.corvale-tmp.abc123";
        FileInfo before;
        if (c.targetExists) {
            WriteBytes(target, oldBytes);
            SetReadOnly(target, c.targetReadOnly);
            // The old file's identity is kept so that a success can be shown to put a different
            // file under the name.
            ASSERT_FALSE(m_ops.Inspect(target, before));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.holder != Holder::None) {
            // The holder always shares reading and writing; FILE_SHARE_DELETE is added only for
            // the SharingDelete case.
            DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
            if (c.holder == Holder::SharingDelete)
                share |= FILE_SHARE_DELETE;
            held = CreateFileW(Extended(target).c_str(), GENERIC_READ, share, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        // The new file is laid down after the holder opened the target, as in a save racing
        // another reader.
        CreateThroughOps(temporary, newBytes, c.newReadOnly);

        std::error_code failure = m_ops.Replace(temporary, target);

        // Reading through the held handle shows the old file itself was never rewritten, whichever
        // file the name now points to.
        if (held != INVALID_HANDLE_VALUE) {
            // The held file is the old one, whole, whatever happened to the name.
            EXPECT_EQ(testing::ReadToEnd(held), oldBytes);
            CloseHandle(held);
        }
        if (c.mustSucceed) {
            EXPECT_FALSE(failure) << failure.message();
        }
        // For the held cases both branches are allowed, but each must hold completely.
        if (!failure) {
            EXPECT_EQ(Contents(target), newBytes);
            EXPECT_EQ(IsReadOnly(target), c.newReadOnly);
            FileInfo after;
            EXPECT_FALSE(m_ops.Inspect(target, after));
            if (c.targetExists) {
                // A different file index means the new file was moved into place, not copied over
                // the old file's contents.
                EXPECT_NE(after.fileIndex, before.fileIndex);
            }
        } else {
            EXPECT_EQ(Contents(target), oldBytes) << failure.message();
            EXPECT_EQ(IsReadOnly(target), c.targetReadOnly);
            EXPECT_EQ(Contents(temporary), newBytes);
            // The temporary is removed here so the names check below holds in the failure branch
            // too.
            EXPECT_FALSE(m_ops.Remove(temporary));
        }
        // Either way only the target name remains: no temporary, backup or other file is left
        // beside it.
        EXPECT_EQ(Names(directory), std::set<std::wstring>{L"sshd2_config"});
    }
}

// A scanner or an indexer holding the target for a moment: Replace waits it
// out. One that keeps holding it gets a failure within a second, the target
// intact.
TEST_P(WindowsFileOpsTest, ReplaceWaitsOutOnlyABriefHolder) {
    fs::path target = m_dir / "sshd2_config";
    fs::path temporary = m_dir / "sshd2_config.corvale-tmp.abc123";
    WriteBytes(target, "old");
    CreateThroughOps(temporary, "new", false);
    // Opens the target sharing only reading, which blocks both writing and deleting for as long as
    // it is held.
    auto hold = [&] {
        return CreateFileW(Extended(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    HANDLE held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto start = std::chrono::steady_clock::now();
    // A non-empty error_code means failure: the holder stays open for the whole call, so Replace
    // must give up, and within a second.
    EXPECT_TRUE(m_ops.Replace(temporary, target));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    CloseHandle(held);
    // After that failure the old bytes are intact, and the temporary is still there for the second
    // attempt.
    EXPECT_EQ(Contents(target), "old");

    held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The thread closes the holder after 30 ms while Replace is running, so success here needs
    // Replace to retry.
    std::thread release([held] {
        Sleep(30);
        CloseHandle(held);
    });
    std::error_code failure = m_ops.Replace(temporary, target);
    // Joined before the checks, so the handle is closed whatever Replace returned.
    release.join();
    EXPECT_FALSE(failure) << failure.message();
    EXPECT_EQ(Contents(target), "new");
}

TEST_P(WindowsFileOpsTest, ReplaceRefusesADirectoryTarget) {
    fs::path target = m_dir / "sshd2_config";
    testing::MakeDirectories(target);
    CreateThroughOps(m_dir / "new", "new", false);
    // The new file is left as it was and the directory stays empty: nothing is moved into or over
    // it.
    EXPECT_EQ(m_ops.Replace(m_dir / "new", target), std::errc::is_a_directory);
    EXPECT_EQ(Contents(m_dir / "new"), "new");
    EXPECT_EQ(Names(target), std::set<std::wstring>{});
}

TEST_P(WindowsFileOpsTest, RemoveDeletesOnlyFiles) {
    WriteBytes(m_dir / "plain", "x");
    WriteBytes(m_dir / "read-only", "x");
    // The read-only attribute must not stop Remove.
    SetReadOnly(m_dir / "read-only", true);
    testing::MakeDirectories(m_dir / "directory");

    EXPECT_FALSE(m_ops.Remove(m_dir / "plain"));
    EXPECT_FALSE(m_ops.Remove(m_dir / "read-only"));
    EXPECT_EQ(m_ops.Remove(m_dir / "directory"), std::errc::is_a_directory);
    // "plain" has just been removed, so it now serves as a missing file, next to one whose parent
    // directory does not exist either.
    for (const fs::path& missing : {m_dir / "plain", m_dir / "nowhere" / "file"}) {
        std::error_code failure = m_ops.Remove(missing);
        EXPECT_EQ(failure, std::errc::no_such_file_or_directory) << testing::Utf8(missing);
        EXPECT_EQ(failure.category(), std::generic_category());
    }
    // Only the refused directory is left.
    EXPECT_EQ(Names(m_dir), std::set<std::wstring>{L"directory"});
}

TEST_P(WindowsFileOpsTest, InspectTellsWhatIsUnderAName) {
    for (const fs::path& missing : {m_dir / "sshd2_config", m_dir / "nowhere" / "sshd2_config"}) {
        FileInfo info;
        // Preset to true to show that Inspect clears it. A missing name, or a missing parent, is a
        // successful answer, not an error.
        info.exists = true;
        EXPECT_FALSE(m_ops.Inspect(missing, info)) << testing::Utf8(missing);
        EXPECT_FALSE(info.exists);
    }

    fs::path file = m_dir / "sshd2_config";
    WriteBytes(file, "12345");
    SetReadOnly(file, true);
    FileInfo info;
    ASSERT_FALSE(m_ops.Inspect(file, info));
    EXPECT_TRUE(info.exists);
    EXPECT_TRUE(info.regular);
    EXPECT_FALSE(info.directory);
    EXPECT_FALSE(info.link);
    EXPECT_TRUE(info.readOnly);
    EXPECT_EQ(info.size, 5u);
    // Windows inspection leaves the POSIX mode, owner and group at zero.
    EXPECT_FALSE(info.mode || info.owner || info.group);
    auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // The tolerance is one hour in nanoseconds, 3.6e12, which needs the int64 cast because it
    // overflows a 32-bit int.
    EXPECT_LT(std::abs(now - info.modifiedNanoseconds), std::int64_t(3600) * 1000000000);

    // The same file seen through an open handle: the identity a save
    // compares to tell a replaced file from the one it read.
    FileHandle handle = kNoFile;
    ASSERT_FALSE(m_ops.Open(file, OpenMode::Read, handle));
    FileInfo open;
    EXPECT_FALSE(m_ops.InspectOpen(handle, open));
    EXPECT_FALSE(m_ops.Close(handle));
    // Path inspection and open-handle inspection must agree field for field on the same file.
    EXPECT_EQ(open.device, info.device);
    EXPECT_EQ(open.fileIndex, info.fileIndex);
    EXPECT_EQ(open.size, info.size);
    EXPECT_EQ(open.modifiedNanoseconds, info.modifiedNanoseconds);
    FileInfo other;
    WriteBytes(m_dir / "other", "12345");
    ASSERT_FALSE(m_ops.Inspect(m_dir / "other", other));
    // Same size and bytes but another file, so the identity is not derived from content.
    EXPECT_NE(other.fileIndex, info.fileIndex);

    FileInfo directory;
    ASSERT_FALSE(m_ops.Inspect(m_dir, directory));
    EXPECT_TRUE(directory.exists);
    EXPECT_TRUE(directory.directory);
    EXPECT_FALSE(directory.regular);
}

TEST_P(WindowsFileOpsTest, ListDirectoryGivesEveryNameButDots) {
    std::vector<fs::path> names;
    // A new place's directory is empty, and listing it is a success with no names.
    EXPECT_FALSE(m_ops.ListDirectory(m_dir, names));
    EXPECT_TRUE(names.empty());

    // Accented and CJK names, plus one subdirectory, which must be listed like the files.
    const std::set<std::wstring> expected = {L"sshd2_config", L"sshd2_config_backup",
                                             fs::path(u8"ñandú.txt").native(),
                                             fs::path(u8"設定").native(), L"sub"};
    for (const std::wstring& name : expected) {
        if (name == L"sub")
            testing::MakeDirectories(m_dir / name);
        else
            WriteBytes(m_dir / name, "x");
    }
    ASSERT_FALSE(m_ops.ListDirectory(m_dir, names));
    std::set<std::wstring> listed;
    for (const fs::path& name : names)
        listed.insert(name.native());
    EXPECT_EQ(listed, expected);
    // The set would hide duplicates; equal sizes show each name came back once.
    EXPECT_EQ(names.size(), expected.size());

    EXPECT_EQ(m_ops.ListDirectory(m_dir / "nowhere", names), std::errc::no_such_file_or_directory);
    // Listing a file fails, and names ends empty after the failure.
    EXPECT_TRUE(m_ops.ListDirectory(m_dir / "sshd2_config", names));
    EXPECT_TRUE(names.empty());
}

TEST_P(WindowsFileOpsTest, ErrorsCarryTheMeaningCallersTestFor) {
    // Non-kNoFile again, so each failing Open must reset it.
    FileHandle handle = 7;
    for (const fs::path& missing : {m_dir / "sshd2_config", m_dir / "nowhere" / "sshd2_config"}) {
        std::error_code failure = m_ops.Open(missing, OpenMode::Read, handle);
        EXPECT_EQ(failure, std::errc::no_such_file_or_directory) << testing::Utf8(missing);
        EXPECT_EQ(failure.category(), std::generic_category());
        EXPECT_EQ(handle, kNoFile);
    }
    EXPECT_EQ(m_ops.Open(m_dir, OpenMode::Read, handle), std::errc::is_a_directory);

    // An error without a meaning for the callers keeps the system's code and
    // the system's text.
    std::error_code invalid = m_ops.Open(m_dir / "bad<name>", OpenMode::Read, handle);
    EXPECT_EQ(invalid.category(), std::system_category());
    EXPECT_EQ(invalid.value(), ERROR_INVALID_NAME);
    EXPECT_FALSE(invalid.message().empty());
    // Searching for "nknown" catches both "Unknown" and "unknown", so the message must be the
    // system's real text.
    EXPECT_EQ(invalid.message().find("nknown"), std::string::npos) << invalid.message();

    WriteBytes(m_dir / "sshd2_config", "x");
    fs::path target;
    // ReadLink on a regular file is invalid_argument, not a missing-file error.
    EXPECT_EQ(m_ops.ReadLink(m_dir / "sshd2_config", target), std::errc::invalid_argument);

    char byte = 0;
    // count starts at 1 so the later CopyRange check shows it being set to 0.
    std::size_t count = 1;
    EXPECT_EQ(m_ops.Read(kNoFile, &byte, 1, count), std::errc::bad_file_descriptor);
    EXPECT_EQ(m_ops.Close(kNoFile), std::errc::bad_file_descriptor);

    // No in-kernel copy: the caller copies through Read and Write.
    FileHandle in = kNoFile;
    FileHandle out = kNoFile;
    ASSERT_FALSE(m_ops.Open(m_dir / "sshd2_config", OpenMode::Read, in));
    ASSERT_FALSE(m_ops.Open(m_dir / "copy", OpenMode::CreateNew, out));
    // Asking for 1 MiB (1 << 20 bytes) must fail as unsupported and report zero bytes copied, so
    // the caller falls back to Read and Write.
    EXPECT_EQ(m_ops.CopyRange(in, out, 1 << 20, count), std::errc::function_not_supported);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(m_ops.Close(in));
    EXPECT_FALSE(m_ops.Close(out));
}

// Creating a symbolic link takes a privilege (or developer mode) on Windows,
// and Wine does not make real ones: the test says so and skips there.
TEST_P(WindowsFileOpsTest, LinksAreSeenAndReadNotFollowed) {
    fs::path file = m_dir / "sshd2_config.real";
    fs::path link = m_dir / "sshd2_config";
    WriteBytes(file, "content");
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // The target is stored relative to the link's own directory.
    bool made = CreateSymbolicLinkW(Extended(link).c_str(), L"sshd2_config.real", kUnprivileged);
    // The test goes on only when the name really is a reparse point afterwards.
    DWORD attributes = GetFileAttributesW(Extended(link).c_str());
    if (!made || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "no symbolic link can be made here";

    FileInfo info;
    // Inspect reports the link itself, not the file it points to.
    ASSERT_FALSE(m_ops.Inspect(link, info));
    EXPECT_TRUE(info.exists);
    EXPECT_TRUE(info.link);
    EXPECT_FALSE(info.regular);
    fs::path target;
    EXPECT_FALSE(m_ops.ReadLink(link, target));
    // ReadLink returns the stored relative text as it was given.
    EXPECT_EQ(target, fs::path("sshd2_config.real"));
    // Removing the link must leave the target's bytes and name alone.
    EXPECT_FALSE(m_ops.Remove(link));
    EXPECT_EQ(Contents(file), "content");
    EXPECT_EQ(Names(m_dir), std::set<std::wstring>{L"sshd2_config.real"});
}

TEST_P(WindowsFileOpsTest, ProgramDirectoryIsWhereTheProgramLies) {
    FileInfo self;
    // The program's own file must be found as a regular file in ProgramDirectory().
    ASSERT_FALSE(m_ops.Inspect(ProgramDirectory() / CORVALE_TEST_PROGRAM, self));
    EXPECT_TRUE(self.regular);

    // A copy of this program started from the test's directory reports its own.
    wchar_t selfName[32768];
    // GetModuleFileNameW with a null module gives the running executable. 32768 wide characters is
    // the longest extended-length path.
    DWORD length = GetModuleFileNameW(nullptr, selfName, 32768);
    ASSERT_GT(length, 0u);
    fs::path copy = m_dir / CORVALE_TEST_PROGRAM;
    // TRUE makes the copy fail rather than overwrite an existing file.
    ASSERT_TRUE(CopyFileW(Extended(selfName).c_str(), Extended(copy).c_str(), TRUE));
    fs::path report = m_scratch.path() / "program-directory";
    // Asks the copy to write the directory it finds into a report outside m_dir, quoting both
    // paths for the spaces and non-ASCII characters in them.
    std::wstring commandLine =
        L"\"" + copy.native() + L"\" --write-program-directory \"" + report.native() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Past MAX_PATH only the \\?\ form names the program at all.
    std::wstring program = GetParam().name != nullptr ? copy.native() : Extended(copy);
    // Only the long-path run may skip when the process cannot start; the other places must start
    // it.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        DWORD error = GetLastError();
        if (GetParam().name == nullptr)
            GTEST_SKIP() << "this system starts no program from a path this long (" << error << ")";
        FAIL() << "CreateProcessW failed with " << error;
    }
    // After 60 s a still-running child has exit code STILL_ACTIVE, not 0, so the assert below
    // fails rather than hangs. Presetting 1 covers a failed query.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(exitCode, 0u);

    std::optional<std::string> reported = Contents(report);
    ASSERT_TRUE(reported);
    // The report holds raw wchar_t bytes, so the character count is the byte count divided by
    // sizeof(wchar_t).
    fs::path seen(std::wstring(reinterpret_cast<const wchar_t*>(reported->data()),
                               reported->size() / sizeof(wchar_t)));
    FileInfo seenInfo;
    FileInfo expected;
    ASSERT_FALSE(m_ops.Inspect(seen, seenInfo)) << testing::Utf8(seen);
    ASSERT_FALSE(m_ops.Inspect(m_dir, expected));
    EXPECT_TRUE(seenInfo.directory) << testing::Utf8(seen);
    EXPECT_EQ(seenInfo.fileIndex, expected.fileIndex) << testing::Utf8(seen);
    EXPECT_EQ(seenInfo.device, expected.device);
}

// Each place's label becomes the test name suffix, e.g.
// Places/WindowsFileOpsTest.BytesComeBackExactly/Cjk.
INSTANTIATE_TEST_SUITE_P(Places, WindowsFileOpsTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace corvale
