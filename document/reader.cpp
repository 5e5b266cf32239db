#include "document/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "document/settings_table.h"
#include "document/text_rules.h"
#include "document/texts.h"

namespace corvale {
namespace {

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// One part of a listen address, converted the way atoi reads a number, of
// which only the low eight bits are kept. Working modulo 256 gives the same
// octet as atoi for every number atoi can hold, and a defined one beyond.
std::uint32_t AddressOctet(std::string_view part) {
    std::size_t i = 0;
    while (i < part.size() && IsConfigSpace(part[i]))
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
        value = (value * 10 + static_cast<std::uint32_t>(part[i] - '0')) & 0xFF;
    if (negative)
        value = (0x100 - value) & 0xFF;
    return value;
}

bool ApplyListenAddress(std::string_view value, CAddressValue& address) {
    std::size_t dot1 = value.find('.');
    if (dot1 == std::string_view::npos)
        return false;
    std::size_t dot2 = value.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos)
        return false;
    std::size_t dot3 = value.find('.', dot2 + 1);
    if (dot3 == std::string_view::npos || dot3 + 1 == value.size())
        return false;
    std::uint32_t packed = AddressOctet(value.substr(0, dot1)) << 24 |
                           AddressOctet(value.substr(dot1 + 1, dot2 - dot1 - 1)) << 16 |
                           AddressOctet(value.substr(dot2 + 1, dot3 - dot2 - 1)) << 8 |
                           AddressOctet(value.substr(dot3 + 1));
    address.SetAddress(packed);
    return true;
}

// Handles one line without its line feed.
void ApplyConfigLine(std::string_view line, SettingsRecord& record) {
    // A NUL ends the line's text.
    line = line.substr(0, line.find('\0'));
    std::size_t start = 0;
    while (start < line.size() && IsConfigSpace(line[start]))
        ++start;
    line.remove_prefix(start);
    if (line.empty() || line.front() == '#' || line.front() == '*')
        return;
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return;
    ApplyConfigEntry(line.substr(0, space), TrimConfigSpace(line.substr(space)), record);
}

std::string SystemReason(int code) {
    return std::generic_category().message(code);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The code ReadWholeFile gives for something that is not a regular file
// (a FIFO, a device), as the save does; kNotRegularFileReason is its text.
constexpr int kNotRegularFile = EINVAL;
constexpr char kNotRegularFileReason[] = "not a regular file";

std::string ReasonFor(int code) {
    return code == kNotRegularFile ? std::string(kNotRegularFileReason) : SystemReason(code);
}

// Reads a whole file. Returns 0 on success, else the errno of the failure.
// Only a regular file is read: opening a FIFO would wait for a writer for
// ever, and a device such as /dev/zero never ends.
// The bytes of a file, in a buffer that is not cleared before it is read
// into: a large configuration is touched once, by the read itself.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view View() const { return std::string_view(data.get(), size); }
};

int ReadWholeFile(const std::filesystem::path& file, FileBytes& bytes) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    struct stat info;
    int kind = ::fstat(fd, &info) != 0  ? errno
               : S_ISDIR(info.st_mode)  ? EISDIR
               : !S_ISREG(info.st_mode) ? kNotRegularFile
                                        : 0;
    FilePtr in(kind == 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!in) {
        int code = kind ? kind : errno;
        ::close(fd);
        return code;
    }
    // Read straight into a buffer sized from the file; a file that grows
    // meanwhile is read on into a larger one.
    std::size_t capacity = (info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0) + 1;
    bytes.data.reset(new char[capacity]);
    bytes.size = 0;
    for (;;) {
        bytes.size += std::fread(bytes.data.get() + bytes.size, 1, capacity - bytes.size, in.get());
        if (bytes.size < capacity)
            break;
        std::size_t larger = capacity + (1 << 16);
        std::unique_ptr<char[]> grown(new char[larger]);
        std::memcpy(grown.get(), bytes.data.get(), bytes.size);
        bytes.data = std::move(grown);
        capacity = larger;
    }
    if (std::ferror(in.get()))
        return errno ? errno : EIO;
    return 0;
}

// Writes the defaults text to the scratch file. Returns 0 or the errno;
// `created` tells whether a file was opened, so that only a file this
// load made is deleted afterwards.
int WriteDefaultsScratch(const std::filesystem::path& file, bool& created) {
    // Whatever an earlier run left under the name goes first, and the file
    // is created afresh: a link planted there must not lead the writing to
    // another file, nor a FIFO hold the start-up. A directory stays.
    created = false;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        return errno;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    created = true;
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        int code = errno;
        ::close(fd);
        return code;
    }
    int failure = 0;
    for (std::string_view segment : kDefaultsSegments) {
        if (std::fwrite(segment.data(), 1, segment.size(), out) != segment.size()) {
            failure = errno ? errno : EIO;
            break;
        }
    }
    if (std::fclose(out) != 0 && failure == 0)
        failure = errno ? errno : EIO;
    return failure;
}

}  // namespace

std::string ProgramDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::string();  // fall back to the current directory
    std::string directory = exe.parent_path().string();
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

bool ApplyConfigEntry(std::string_view key, std::string_view value, SettingsRecord& record) {
    const SettingRow* row = FindSetting(key);
    if (!row)
        return true;  // an unknown key changes nothing
    switch (row->form) {
    case ValueForm::Text:
    case ValueForm::List:
        row->text(record).assign(value);
        break;
    case ValueForm::Path:
        row->text(record) = PathFromConfig(std::string(value));
        break;
    case ValueForm::Flag:
        row->flag(record) = EqualsIgnoringAsciiCase(value, "yes");
        break;
    case ValueForm::PublicKeyFlag:
        row->flag(record) = Contains(AsciiLower(value), "publickey");
        break;
    case ValueForm::FilterMembers: {
        std::string lower = AsciiLower(value);
        for (const FilterMemberRow& member : EventLogFilterMembers())
            member.flag(record) = Contains(lower, member.word);
        break;
    }
    case ValueForm::Address:
        return ApplyListenAddress(value, record.network.m_addrListenAddress);
    }
    return true;
}

void ApplyConfigText(std::string_view text, SettingsRecord& record) {
    // Lines are taken whole, however long; a last line without a line feed
    // counts too, as a hand-edited file often ends that way.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            ApplyConfigLine(text, record);
            break;
        }
        ApplyConfigLine(text.substr(0, end), record);
        text.remove_prefix(end + 1);
    }
}

bool LoadConfigFile(const std::filesystem::path& directory, const std::string& fileName,
                    SettingsRecord& record, std::string* error, int* errorCode) {
    FileBytes bytes;
    if (int code = ReadWholeFile(directory / fileName, bytes)) {
        if (error)
            *error = ReasonFor(code);
        if (errorCode)
            *errorCode = code;
        return false;
    }
    ApplyConfigText(bytes.View(), record);
    return true;
}

std::string PathFromConfig(std::string value) {
    if (!value.empty() && value.front() == '"' && value.back() == '"')
        value = value.size() == 1 ? std::string() : value.substr(1, value.size() - 2);
    for (char& c : value)
        if (c == '/')
            c = '\\';
    return value;
}

LoadReport RunLoadSequence(const std::filesystem::path& directory, SettingsRecord& record) {
    LoadReport report;
    const std::filesystem::path scratch = directory / kDefaultsScratchFileName;

    // The defaults must always apply: without them an OK would write empty
    // values over the server's configuration. When the scratch file cannot
    // be laid down and read back, they come from memory.
    bool defaultsApplied = false;
    bool scratchCreated = false;
    if (int code = WriteDefaultsScratch(scratch, scratchCreated)) {
        report.defaultsProblem = SystemReason(code);
    } else {
        std::string reason;
        defaultsApplied = LoadConfigFile(directory, kDefaultsScratchFileName, record, &reason);
        if (!defaultsApplied)
            report.defaultsProblem = reason;
    }
    if (!defaultsApplied)
        ApplyConfigText(DefaultsText(), record);

    std::string reason;
    int code = 0;
    report.configRead = LoadConfigFile(directory, kConfigFileName, record, &reason, &code);
    if (!report.configRead) {
        std::error_code ec;
        if (code != ENOENT)
            report.configProblem = reason;
        else if (std::filesystem::is_symlink(directory / kConfigFileName, ec))
            report.configProblem = "it is a symbolic link to a file that does not exist";
    }

    if (scratchCreated) {
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
    }
    return report;
}

}  // namespace corvale
