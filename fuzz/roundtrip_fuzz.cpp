// Any bytes as an sshd2_config, through the real files: load, save, load the
// saved file, save again. Checks that
//  - the save succeeds (a loaded value never holds a line feed, and a lone
//    carriage return is no line break), the backup is the input byte for
//    byte, the new file is the template with the record's values followed
//    by the input's lines of unknown keys (worked out here on their own), and
//    nothing else is left in the directory;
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
#include "document/settings_table.h"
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

// What the save writes after the template for this input: each line (up to
// a line feed, a carriage return before it left out) whose first word after
// its white space is no known key, and that is neither blank nor a comment,
// under the heading.
std::string CarriedSection(std::string_view input) {
    std::string lines;
    std::size_t pos = 0;
    while (pos < input.size()) {
        std::size_t lf = input.find('\n', pos);
        bool ended = lf != std::string_view::npos;
        std::string_view line = input.substr(pos, (ended ? lf : input.size()) - pos);
        pos = ended ? lf + 1 : input.size();
        if (ended && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view rest = line;
        while (!rest.empty() && IsConfigSpace(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty() || rest.front() == '#' || rest.front() == '*')
            continue;
        std::size_t word = 0;
        while (word < rest.size() && !IsConfigSpace(rest[word]))
            ++word;
        if (FindSetting(rest.substr(0, word)))
            continue;
        lines.append(line);
        lines += "\r\n";
    }
    if (lines.empty())
        return lines;
    return "\r\n" + std::string(kUnmanagedLinesHeading) + "\r\n" + lines;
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
    if (!broken.empty())
        Fail("a loaded value holds a line feed", std::string(broken));

    SaveResult result = Save(dir, first);
    if (!result.Succeeded() || !result.notes.empty())
        Fail("first save", result.Message());
    const std::string saved = Read(config);
    if (Read(backup) != input)
        Fail("the backup is not the previous file");
    if (Listing(dir) != savedFiles)
        Fail("files left after the first save");
    SettingsRecord rendered = loaded;
    if (SubstitutePlaceholders(TemplateText(), rendered) + CarriedSection(input) != saved)
        Fail("the saved file is not the template with the record's values and the carried lines",
             saved);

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
