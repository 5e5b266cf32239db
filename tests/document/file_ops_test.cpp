// The system's file operations keep the contract the load and the save rely
// on: exclusive creation, byte-exact reading and writing, names inspected
// without following links, errors as values in the generic category. Links,
// mode bits and owners are POSIX matters here; the Windows side of them
// (attributes, links there) is in tests/windows.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "document/file_errors.h"
#include "document/file_ops.h"
#include "tests/support/file_checks.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Reads an open file to its end, through whatever sizes the reads give.
std::string ReadRest(FileOps& ops, FileHandle file) {
    std::string bytes;
    // The bytes are gathered by repeated reads; `got` starts at 0 on each pass, so a read that
    // reports nothing ends the loop and the collected bytes are returned.
    char buffer[3];  // small, so that the loop goes round
    for (;;) {
        std::size_t got = 0;
        EXPECT_FALSE(ops.Read(file, buffer, sizeof buffer, got));
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

TEST(SystemFileOps, CreateNewWritesBytesThatReadBackExactly) {
    TempDir dir;
    SystemFileOps ops;
    // Seven bytes: a, CR, LF, b, NUL, c, CR. The length is given explicitly because a C string
    // would stop at the NUL, and the lone CR at the end checks that nothing is translated.
    const std::string bytes("a\r\nb\0c\r", 7);
    FileHandle file = kNoFile;
    // The operations return std::error_code, which converts to false when there is no error, so
    // ASSERT_FALSE means "succeeded".
    ASSERT_FALSE(ops.Open(dir / "new", OpenMode::CreateNew, file));
    std::size_t put = 0;
    ASSERT_FALSE(ops.Write(file, bytes.data(), bytes.size(), put));
    // The whole 7 bytes are expected from one call for a buffer this small.
    EXPECT_EQ(put, bytes.size());
    EXPECT_FALSE(ops.Flush(file));
    EXPECT_FALSE(ops.Close(file));

    ASSERT_FALSE(ops.Open(dir / "new", OpenMode::Read, file));
    FileInfo info;
    ASSERT_FALSE(ops.InspectOpen(file, info));
    EXPECT_TRUE(info.exists && info.regular && !info.directory && !info.link);
    // A size of 7 on disk shows the write added no line-ending conversion.
    EXPECT_EQ(info.size, bytes.size());
    EXPECT_EQ(ReadRest(ops, file), bytes);
    EXPECT_FALSE(ops.Close(file));
}

#ifndef _WIN32
TEST(SystemFileOps, CreateNewNeverTakesAnExistingNameNorFollowsALink) {
    TempDir dir;
    SystemFileOps ops;
    WriteFile(dir / "victim", "must stay");
    fs::create_symlink(dir / "victim", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    // The name is a regular file, a link to one, or a link to nothing. CreateNew must refuse all
    // three with file_exists, including the dangling link.
    for (const char* name : {"victim", "link", "dangling"}) {
        FileHandle file = kNoFile;
        std::error_code error = ops.Open(dir / name, OpenMode::CreateNew, file);
        EXPECT_EQ(error, std::errc::file_exists) << name;
        // A refused open leaves the handle at kNoFile.
        EXPECT_EQ(file, kNoFile);
    }
    EXPECT_EQ(ReadFile(dir / "victim"), "must stay");
    // The dangling link's target was not created, so the open did not go through the link.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}
#endif

TEST(SystemFileOps, ErrorsComeInTheGenericCategoryWithTheSystemsText) {
    TempDir dir;
    SystemFileOps ops;
    FileHandle file = kNoFile;
    std::error_code error = ops.Open(dir / "missing", OpenMode::Read, file);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // EXPECT_EQ against an errc would also match a system-category code of the same meaning;
    // comparing category addresses pins the generic category itself.
    EXPECT_EQ(&error.category(), &std::generic_category());
    EXPECT_EQ(error.message(), std::strerror(ENOENT));
    EXPECT_EQ(ops.Remove(dir / "missing"), std::errc::no_such_file_or_directory);
#ifndef _WIN32
    // Windows flushes no directory on its own: SyncDirectory does nothing there.
    EXPECT_EQ(ops.SyncDirectory(dir / "missing"), std::errc::no_such_file_or_directory);
#endif
    // Syncing an existing directory succeeds on every platform.
    EXPECT_FALSE(ops.SyncDirectory(dir.path()));
}

TEST(SystemFileOps, InspectSeesNamesWithoutFollowingLinks) {
    TempDir dir;
    SystemFileOps ops;
    WriteFile(dir / "file", "12345");
    fs::create_directory(dir / "sub");
    std::set<fs::path> expectedNames = {"file", "sub"};
#ifndef _WIN32
    const std::string longTarget = std::string(300, 'x') + "/end";  // more than a first buffer
    // The target does not exist, so the link dangles; Inspect must still report the link itself.
    fs::create_symlink(longTarget, dir / "link");
    expectedNames.insert("link");
#endif

    FileInfo info;
    // A missing name is not an error: Inspect succeeds and sets exists to false.
    ASSERT_FALSE(ops.Inspect(dir / "missing", info));
    EXPECT_FALSE(info.exists);
    ASSERT_FALSE(ops.Inspect(dir / "file", info));
    EXPECT_TRUE(info.exists && info.regular);
    EXPECT_EQ(info.size, 5u);
#ifndef _WIN32
    EXPECT_EQ(info.owner, ::geteuid());
    ASSERT_FALSE(ops.Inspect(dir / "link", info));
    // `!info.regular` shows the link was not followed to a file.
    EXPECT_TRUE(info.exists && info.link && !info.regular);
#endif
    ASSERT_FALSE(ops.Inspect(dir / "sub", info));
    EXPECT_TRUE(info.exists && info.directory);

#ifndef _WIN32
    fs::path target;
    ASSERT_FALSE(ops.ReadLink(dir / "link", target));
    // The whole 304-byte target comes back, not a truncated first read.
    EXPECT_EQ(target, longTarget);
#endif

    std::vector<fs::path> names;
    // Only entry names are listed, without "." or "..". They are compared as a set because the
    // order is not fixed.
    ASSERT_FALSE(ops.ListDirectory(dir.path(), names));
    std::set<fs::path> listed(names.begin(), names.end());
    EXPECT_EQ(listed, expectedNames);
}

#ifndef _WIN32
TEST(SystemFileOps, PermissionsAndOwnerAreTakenFromAnotherFile) {
    TempDir dir;
    SystemFileOps ops;
    FileHandle file = kNoFile;
    ASSERT_FALSE(ops.Open(dir / "new", OpenMode::CreateNew, file));
    FileInfo like;
    // 0604: owner read and write, group nothing, others read.
    like.mode = 0604;
    // Root may give the file away; anyone may give it to themselves.
    like.owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    like.group = ::geteuid() == 0 ? 65533 : ::getegid();
    EXPECT_FALSE(ops.SetPermissions(file, like));
    EXPECT_FALSE(ops.SetOwner(file, like));
    FileInfo info;
    ASSERT_FALSE(ops.InspectOpen(file, info));
    EXPECT_EQ(info.mode, 0604u);
    EXPECT_EQ(info.owner, like.owner);
    EXPECT_EQ(info.group, like.group);
    EXPECT_FALSE(ops.SetOwner(file, FileInfo()));  // nothing to give: nothing done
    EXPECT_FALSE(ops.Close(file));
    // The mode is read again from the name after close, without following links, to show it
    // reached the file on disk.
    EXPECT_EQ(testing::ModeNotFollowingLinks(dir / "new"), 0604u);
}
#endif

// Windows has no in-kernel copy (tests/windows checks that it says so).
#ifndef _WIN32
TEST(SystemFileOps, CopyRangeCopiesEveryByte) {
    TempDir dir;
    SystemFileOps ops;
    const std::string bytes(100000, 'q');
    WriteFile(dir / "from", bytes);
    FileHandle in = kNoFile, out = kNoFile;
    ASSERT_FALSE(ops.Open(dir / "from", OpenMode::Read, in));
    ASSERT_FALSE(ops.Open(dir / "copy", OpenMode::CreateNew, out));
    std::size_t total = 0;
    for (;;) {
        std::size_t copied = 0;
        // Up to 1 MiB is asked for per call, more than the 100000 bytes, but the loop continues
        // because a call may copy less.
        std::error_code error = ops.CopyRange(in, out, 1 << 20, copied);
        if (error) {
            ops.Close(in);
            ops.Close(out);
            // Both handles are closed before GTEST_SKIP, which returns from the test.
            GTEST_SKIP() << "no in-kernel copy here: " << error.message();
        }
        // Zero bytes copied marks the end of the input.
        if (copied == 0)
            break;
        total += copied;
    }
    EXPECT_EQ(total, bytes.size());
    EXPECT_FALSE(ops.Close(in));
    EXPECT_FALSE(ops.Close(out));
    EXPECT_EQ(ReadFile(dir / "copy"), bytes);
}
#endif

TEST(SystemFileOps, ReplacePutsTheBytesInPlace) {
    TempDir dir;
    SystemFileOps ops;
    const std::string bytes(100000, 'q');
    WriteFile(dir / "copy", bytes);
    WriteFile(dir / "target", "old");
    // Replace moves "copy" over "target". The listing then shows that the source name is gone and
    // no second file is left.
    ASSERT_FALSE(ops.Replace(dir / "copy", dir / "target"));
    EXPECT_EQ(ReadFile(dir / "target"), bytes);
    EXPECT_EQ(testing::Listing(dir.path()), std::set<std::string>{"target"});
    EXPECT_FALSE(ops.Remove(dir / "target"));
    EXPECT_FALSE(fs::exists(dir / "target"));
}

// The program's own errors keep the generic EINVAL and ENOENT values, so errc comparisons still
// match, while ReasonOf gives their own wording. Other codes get the system's text, and an empty
// code gives an empty string.
TEST(OwnReasons, KeepTheGenericValuesWithTheirOwnTexts) {
    std::error_code notRegular = NotRegularFileError();
    EXPECT_EQ(notRegular, std::errc::invalid_argument);
    EXPECT_EQ(notRegular.value(), EINVAL);
    EXPECT_EQ(ReasonOf(notRegular), "not a regular file");
    std::error_code dangling = DanglingLinkError();
    EXPECT_EQ(dangling, std::errc::no_such_file_or_directory);
    EXPECT_EQ(dangling.value(), ENOENT);
    EXPECT_EQ(ReasonOf(dangling), "it is a symbolic link to a file that does not exist");
    EXPECT_EQ(ReasonOf(std::make_error_code(std::errc::is_a_directory)), std::strerror(EISDIR));
    EXPECT_EQ(ReasonOf(std::error_code()), "");
}

}  // namespace
}  // namespace corvale
