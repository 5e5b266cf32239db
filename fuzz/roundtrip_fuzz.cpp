// Any bytes as an sshd2_config, through the real files: load, save, load the
// saved file, save again. Checks that
//  - a record the save refuses (a line break in a text or path value) leaves
//    every file as it was;
//  - otherwise the save succeeds, the backup is the input byte for byte, the
//    new file is the template with the record's values and nothing else is
//    left in the directory;
//  - the record read back is the record saved, but for the forms a value
//    takes in the file (a path is trimmed, quoted and its backslashes turned);
//  - the second save writes the same bytes as the first.
// The saves skip only the flush to disk; every other file operation is real.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "document/file_ops.h"
#include "document/reader.h"
#include "document/text_rules.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/support/file_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace corvale;
using testing::Listing;

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "roundtrip_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// One scratch directory for the whole run, in memory where the system has it.
// Kept on the heap so that it outlives the static objects at exit, when the
// directory is removed.
const fs::path& WorkDirectory() {
    static const fs::path* directory = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
        std::string pattern = (base / "corvale-roundtrip-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            Fail("cannot make a scratch directory", pattern);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(WorkDirectory(), ignored);
        });
        return new fs::path(pattern);
    }();
    return *directory;
}

void Clear(const fs::path& directory) {
    for (const auto& entry : fs::directory_iterator(directory))
        fs::remove_all(entry.path());
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        Fail("cannot write", file.string());
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        Fail("cannot read", file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SettingsRecord Load(const fs::path& directory) {
    SettingsRecord record;
    LoadReport report = RunLoadSequence(directory, record);
    if (!report.configRead || !report.defaultsProblem.empty())
        Fail("load did not read the files", report.configProblem + report.defaultsProblem);
    return record;
}

// The record as the file gives it back after a save of `saved`.
SettingsRecord AsReadBack(SettingsRecord saved) {
    std::string* paths[] = {
        &saved.general.m_strTerminalProvider, &saved.general.m_strBannerMessageFile,
        &saved.user.m_strUserConfigDirectory, &saved.user.m_strAuthorizationFile,
        &saved.publicKey.m_strHostKeyFile,    &saved.publicKey.m_strPublicHostKeyFile,
        &saved.publicKey.m_strRandomSeedFile, &saved.sftp.m_strSubsystemSftp,
        &saved.sftp.m_strUserSftpDirectory,
    };
    for (std::string* path : paths)
        *path = PathFromConfig(PathToConfig(*path));
    // Text values are written as they stand and trimmed when read; a loaded
    // record has them trimmed already. Lists were tidied by the save itself.
    std::string* texts[] = {
        &saved.general.m_strMaxConnections,
        &saved.general.m_strIdleTimeout,
        &saved.network.m_strPort,
        &saved.network.m_strMaxBroadcastsPerSecond,
        &saved.crypto.m_strCiphers,
        &saved.crypto.m_strMACs,
        &saved.crypto.m_strRekeyIntervalSeconds,
        &saved.user.m_strLoginGraceTime,
        &saved.authentication.m_strPasswordGuesses,
        &saved.userRestrictions.m_strPermitUserTerminal,
    };
    for (std::string* text : texts)
        *text = std::string(TrimConfigSpace(*text));
    return saved;
}

SaveResult Save(const fs::path& directory, SettingsRecord& record) {
    SystemFileOps ops(false);
    return SaveConfig(directory, record, ops);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = WorkDirectory();
    const fs::path config = dir / kConfigFileName;
    const fs::path backup = dir / kBackupFileName;
    const std::set<std::string> savedFiles = {kConfigFileName, kBackupFileName};
    Clear(dir);
    Write(config, input);

    const SettingsRecord loaded = Load(dir);
    SettingsRecord first = loaded;
    std::string_view broken = SettingWithLineBreak(first);
    if (!broken.empty()) {
        SaveResult refused = Save(dir, first);
        if (refused.Succeeded() || refused.failure->step != SaveStep::CheckValues ||
            refused.failure->setting != broken)
            Fail("a value with a line break was not refused", refused.Message());
        if (Listing(dir) != std::set<std::string>{kConfigFileName} || Read(config) != input)
            Fail("a refused save changed the directory");
        if (!(first == loaded))
            Fail("a refused save changed the record");
        return 0;
    }

    SaveResult result = Save(dir, first);
    if (!result.Succeeded() || !result.notes.empty())
        Fail("first save", result.Message());
    const std::string saved = Read(config);
    if (Read(backup) != input)
        Fail("the backup is not the previous file");
    if (Listing(dir) != savedFiles)
        Fail("files left after the first save");
    SettingsRecord rendered = loaded;
    if (SubstitutePlaceholders(TemplateText(), rendered) != saved)
        Fail("the saved file is not the template with the record's values");

    SettingsRecord second = Load(dir);
    if (!(second == AsReadBack(first)))
        Fail("the record read back differs from the one saved", saved);

    result = Save(dir, second);
    if (!result.Succeeded() || !result.notes.empty())
        Fail("second save", result.Message());
    const std::string resaved = Read(config);
    if (resaved != saved)
        Fail("the second save wrote other bytes", saved + "\n----\n" + resaved);
    if (Read(backup) != saved || Listing(dir) != savedFiles)
        Fail("the files after the second save");
    return 0;
}
