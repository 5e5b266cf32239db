// Where a save takes a symbolic link sshd2_config to lead: every form of
// target a link can hold on either system, joined to the link's directory
// unless it stands alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "document/file_ops.h"
#include "document/reader.h"
#include "document/writer.h"
#include "tests/support/file_checks.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::TempDir;

// Says sshd2_config is a symbolic link to `target`, and stops the save at
// the next look at a name: the one the save took the link to lead to.
class LinkedConfigOps : public SystemFileOps {
public:
    LinkedConfigOps(fs::path link, fs::path target)
        : SystemFileOps(false), m_link(std::move(link)), m_target(std::move(target)) {}

    std::error_code Inspect(const fs::path& path, FileInfo& info) override {
        info = FileInfo();
        if (path != m_link)
            return std::make_error_code(std::errc::permission_denied);
        info.exists = true;
        info.link = true;
        return {};
    }
    std::error_code ReadLink(const fs::path& path, fs::path& target) override {
        target = path == m_link ? m_target : fs::path();
        return path == m_link ? std::error_code()
                              : std::make_error_code(std::errc::invalid_argument);
    }

private:
    fs::path m_link;
    fs::path m_target;
};

struct LinkCase {
    const char* label;
    std::function<fs::path(const fs::path& dir)> target;    // as the link holds it
    std::function<fs::path(const fs::path& dir)> resolved;  // where the save must look
};

TEST(SaveLinks, TargetIsTakenFromTheLinksDirectoryUnlessItStandsAlone) {
    TempDir dir;
    // clang-format off
    const LinkCase cases[] = {
        {"relative",         [](const fs::path&) { return fs::path("elsewhere") / "real.conf"; },
                             [](const fs::path& d) { return d / "elsewhere" / "real.conf"; }},
        {"up a directory",   [](const fs::path&) { return fs::path("..") / "real.conf"; },
                             [](const fs::path& d) { return d / ".." / "real.conf"; }},
#ifdef _WIN32
        {"absolute",         [](const fs::path&) { return fs::path("D:\\conf\\real.conf"); },
                             [](const fs::path&) { return fs::path("D:\\conf\\real.conf"); }},
        {"drive's root",     [](const fs::path&) { return fs::path("\\conf\\real.conf"); },
                             [](const fs::path& d) { return d.root_name() / "\\conf\\real.conf"; }},
        {"drive-relative",   [](const fs::path& d) { return d.root_name() / "real.conf"; },
                             [](const fs::path& d) { return d / "real.conf"; }},
        {"server",           [](const fs::path&) { return fs::path("\\\\server\\share\\real.conf"); },
                             [](const fs::path&) { return fs::path("\\\\server\\share\\real.conf"); }},
        {"server, slashes",  [](const fs::path&) { return fs::path("//server/share/real.conf"); },
                             [](const fs::path&) { return fs::path("//server/share/real.conf"); }},
#else
        {"absolute",         [](const fs::path&) { return fs::path("/etc/ssh2/real.conf"); },
                             [](const fs::path&) { return fs::path("/etc/ssh2/real.conf"); }},
        {"two slashes",      [](const fs::path&) { return fs::path("//etc/real.conf"); },
                             [](const fs::path&) { return fs::path("//etc/real.conf"); }},
#endif
    };
    // clang-format on
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.label);
        LinkedConfigOps ops(dir / kConfigFileName, c.target(dir.path()));
        SettingsRecord record;
        SaveResult result = SaveConfig(dir.path(), record, ops);
        ASSERT_FALSE(result.Succeeded());
        EXPECT_EQ(result.failure->step, SaveStep::FindFiles);
        EXPECT_EQ(result.failure->file, c.resolved(dir.path()).string());
    }
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{});
}

}  // namespace
}  // namespace corvale
