#include "document/writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "document/reader.h"
#include "document/settings_table.h"
#include "document/text_rules.h"
#include "document/texts.h"

namespace corvale {
namespace {

bool HoldsLineBreak(std::string_view text) {
    // Two memchr scans: find_first_of would test each byte against the set.
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

// A line break in a list would end the configuration line and smuggle the
// rest in as a line of its own; the server's separator is the comma. The
// blanks around a break go with it, and a break next to a comma already
// there, or at either end, adds none.
void TidyListLineBreaks(std::string& list) {
    if (!HoldsLineBreak(list))
        return;
    const std::string_view text(list);
    std::string tidy;
    tidy.reserve(list.size());
    // The next CR and the next LF are each looked for once per occurrence,
    // so that a long list stays linear whatever mix of breaks it holds.
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min({nextCr, nextLf, text.size()});
        std::string_view piece = TrimConfigSpace(text.substr(start, end - start));
        if (!piece.empty()) {
            if (!tidy.empty() && tidy.back() != ',' && piece.front() != ',')
                tidy += ',';
            tidy += piece;
        }
        if (end == nextCr)
            nextCr = text.find('\r', end + 1);
        if (end == nextLf)
            nextLf = text.find('\n', end + 1);
        start = end + 1;
    }
    list.swap(tidy);
}

void TrimInPlace(std::string& text) {
    std::string_view trimmed = TrimConfigSpace(text);
    if (trimmed.size() == text.size())
        return;
    std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
    text.erase(start + trimmed.size());
    text.erase(0, start);
}

void AppendEventLogList(const SettingsRecord& record, std::string& out) {
    bool first = true;
    for (const FilterMemberRow& member : EventLogFilterMembers()) {
        if (!member.flag(record))
            continue;
        if (!first)
            out += ", ";
        out += member.word;
        first = false;
    }
}

void AppendDottedAddress(std::uint32_t address, std::string& out) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFFu,
                  (address >> 16) & 0xFFu, (address >> 8) & 0xFFu, address & 0xFFu);
    out += text;
}

// Where rendered text goes: a string, or the pieces of a file about to be
// written.
class Output {
public:
    virtual ~Output() = default;
    virtual void Append(std::string_view text) = 0;
    // For text that stays unchanged and alive until the output is used: the
    // template and the record's fields. Lets a long value be written from
    // where it is instead of being copied.
    virtual void AppendStable(std::string_view text) { Append(text); }
};

class StringOutput : public Output {
public:
    explicit StringOutput(std::string& out) : m_out(out) {}
    void Append(std::string_view text) override { m_out.append(text); }

private:
    std::string& m_out;
};

// The new file as a list of pieces: short text gathered in one buffer, long
// stable text referred to where it lies, so that a configuration of many
// megabytes is written without a copy of it.
class PieceOutput : public Output {
public:
    void Append(std::string_view text) override {
        if (m_pieces.empty() || m_pieces.back().borrowed)
            m_pieces.push_back({false, nullptr, m_gathered.size(), 0});
        m_gathered.append(text);
        m_pieces.back().size += text.size();
    }
    void AppendStable(std::string_view text) override {
        if (text.size() < kBorrowFrom) {
            Append(text);
            return;
        }
        m_pieces.push_back({true, text.data(), 0, text.size()});
    }
    // Calls write(piece) for each piece in order; stops at the first false.
    template <typename Write>
    bool ForEachPiece(Write write) const {
        for (const Piece& piece : m_pieces) {
            std::string_view text =
                piece.borrowed ? std::string_view(piece.data, piece.size)
                               : std::string_view(m_gathered).substr(piece.offset, piece.size);
            if (!write(text))
                return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kBorrowFrom = 64 * 1024;
    struct Piece {
        bool borrowed;
        const char* data;    // borrowed pieces
        std::size_t offset;  // gathered pieces, into m_gathered
        std::size_t size;
    };
    std::vector<Piece> m_pieces;
    std::string m_gathered;
};

void RenderPlaceholder(std::string_view name, Output& out, SettingsRecord& record) {
    bool commentMarker = false;
    const SettingRow* row = FindPlaceholder(name, commentMarker);
    if (!row)
        return;
    if (commentMarker) {
        // A list with nothing in it comments its line out.
        std::string& list = row->text(record);
        TidyListLineBreaks(list);
        TrimInPlace(list);
        if (list.empty())
            out.Append("#");
        return;
    }
    switch (row->form) {
    case ValueForm::Text:
        out.AppendStable(row->text(record));
        break;
    case ValueForm::Path:
        out.Append(PathToConfig(row->text(record)));
        break;
    case ValueForm::Flag:
        out.Append(row->flag(record) ? "yes" : "no");
        break;
    case ValueForm::FilterMembers: {
        std::string words;
        AppendEventLogList(record, words);
        out.Append(words);
        break;
    }
    case ValueForm::Address: {
        std::string address;
        AppendDottedAddress(record.network.m_addrListenAddress.GetAddress(), address);
        out.Append(address);
        break;
    }
    case ValueForm::PublicKeyFlag:
        out.Append(row->flag(record) ? "publickey, password" : "password");
        break;
    case ValueForm::List: {
        // Its marker, earlier on the line, has tidied it already; this keeps
        // the row safe on its own. Nothing changes the list after this.
        std::string& list = row->text(record);
        TidyListLineBreaks(list);
        out.AppendStable(list);
        break;
    }
    }
}

// The substitution copy (see SubstitutePlaceholders).
void Substitute(std::string_view templateText, Output& out, SettingsRecord& record) {
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = templateText.find('^', pos);
        if (open == std::string_view::npos) {
            out.AppendStable(templateText.substr(pos));
            break;
        }
        out.AppendStable(templateText.substr(pos, open - pos));
        std::size_t close = templateText.find('^', open + 1);
        if (close == std::string_view::npos)
            break;  // an unmatched caret: the rest is a name never closed
        RenderPlaceholder(templateText.substr(open + 1, close - open - 1), out, record);
        pos = close + 1;
    }
}

// ---- The save's file work ----

std::string SystemReason(int code) {
    return std::generic_category().message(code);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    return (std::filesystem::path(directory) / name).string();
}

std::string ParentOf(const std::string& file) {
    std::string parent = std::filesystem::path(file).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

std::string NameOf(const std::string& file) {
    return std::filesystem::path(file).filename().string();
}

// Collects the outcome while the save runs.
class SaveRun {
public:
    SaveRun(FileOps& ops, SaveResult& result) : m_ops(ops), m_result(result) {}

    FileOps& ops() { return m_ops; }

    // Records a failed operation from errno, as the failure of the save.
    void Fail(SaveStep step, FileOperation operation, const std::string& file) {
        m_result.failure = Problem(step, operation, file, errno);
    }
    void Note(SaveNoteKind kind, SaveStep step, FileOperation operation, const std::string& file,
              int code) {
        m_result.notes.push_back({kind, Problem(step, operation, file, code)});
    }
    void NoteFromErrno(SaveNoteKind kind, SaveStep step, FileOperation operation,
                       const std::string& file) {
        Note(kind, step, operation, file, errno);
    }
    // Turns a failure recorded so far into a note: for steps the save may
    // survive (the backup).
    void DemoteFailureToNote(SaveNoteKind kind) {
        m_result.notes.push_back({kind, *m_result.failure});
        m_result.failure.reset();
    }
    bool Failed() const { return m_result.failure.has_value(); }

    static SaveProblem Problem(SaveStep step, FileOperation operation, const std::string& file,
                               int code) {
        SaveProblem problem;
        problem.step = step;
        problem.operation = operation;
        problem.file = file;
        problem.errorCode = code;
        if (code != 0)
            problem.reason = SystemReason(code);
        return problem;
    }

private:
    FileOps& m_ops;
    SaveResult& m_result;
};

// Where a file's bytes live: the file itself, or the end of its chain of
// symbolic links.
struct FileSpot {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
    off_t size = 0;
};

bool FindFile(SaveRun& run, const std::string& path, FileSpot& spot) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    spot.path = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (run.ops().Lstat(spot.path, info) < 0) {
            if (errno == ENOENT) {
                spot.exists = false;
                return true;
            }
            run.Fail(SaveStep::FindFiles, FileOperation::Inspect, spot.path);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            spot.exists = true;
            spot.mode = info.st_mode;
            spot.size = info.st_size;
            return true;
        }
        std::string target;
        if (run.ops().ReadLink(spot.path, target) < 0) {
            run.Fail(SaveStep::FindFiles, FileOperation::Inspect, spot.path);
            return false;
        }
        spot.path =
            target.size() > 0 && target[0] == '/' ? target : JoinPath(ParentOf(spot.path), target);
    }
    errno = ELOOP;
    run.Fail(SaveStep::FindFiles, FileOperation::Inspect, path);
    return false;
}

bool IsTemporaryFileOf(std::string_view entry, const std::string& fileName) {
    std::string prefix = fileName + kTemporaryFileMarker;
    return entry.size() == prefix.size() + kTemporarySuffixLength &&
           entry.compare(0, prefix.size(), prefix) == 0;
}

// A save that was stopped may have left temporary files beside the files it
// replaces; they are of no use and would pile up.
void RemoveLeftovers(SaveRun& run, const std::vector<std::string>& files) {
    std::vector<std::string> doneDirectories;
    for (const std::string& file : files) {
        std::string directory = ParentOf(file);
        bool done = false;
        for (const std::string& d : doneDirectories)
            done = done || d == directory;
        if (done)
            continue;
        doneDirectories.push_back(directory);

        std::vector<std::string> names;
        if (run.ops().ListDirectory(directory, names) < 0) {
            run.NoteFromErrno(SaveNoteKind::LeftoverNotRemoved, SaveStep::RemoveLeftovers,
                              FileOperation::List, directory);
            continue;
        }
        for (const std::string& name : names) {
            bool ours = false;
            for (const std::string& f : files)
                ours = ours || (ParentOf(f) == directory && IsTemporaryFileOf(name, NameOf(f)));
            if (!ours)
                continue;
            std::string leftover = JoinPath(directory, name);
            if (run.ops().Unlink(leftover) < 0 && errno != ENOENT)
                run.NoteFromErrno(SaveNoteKind::LeftoverNotRemoved, SaveStep::RemoveLeftovers,
                                  FileOperation::Remove, leftover);
        }
    }
}

bool WriteAll(FileOps& ops, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put = ops.Write(fd, bytes.data(), bytes.size());
        if (put < 0)
            return false;
        if (put == 0) {  // no progress and no reason: do not spin
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Reads the whole file; sizeHint avoids regrowing the buffer.
bool ReadAll(SaveRun& run, SaveStep step, const std::string& path, std::size_t sizeHint,
             std::string& bytes) {
    int fd = run.ops().Open(path, O_RDONLY, 0);
    if (fd < 0) {
        run.Fail(step, FileOperation::Open, path);
        return false;
    }
    bytes.clear();
    std::size_t used = 0;
    bytes.resize(sizeHint + 1);
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        ssize_t got = run.ops().Read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            run.Fail(step, FileOperation::Read, path);
            int code = errno;
            run.ops().Close(fd);
            errno = code;
            return false;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    if (run.ops().Close(fd) < 0) {
        run.Fail(step, FileOperation::Close, path);
        return false;
    }
    return true;
}

void RemoveAfterFailure(SaveRun& run, SaveStep step, const std::string& path) {
    int code = errno;
    if (run.ops().Unlink(path) < 0 && errno != ENOENT)
        run.NoteFromErrno(SaveNoteKind::LeftoverNotRemoved, step, FileOperation::Remove, path);
    errno = code;
}

std::string NewTemporaryName(const std::string& target) {
    static std::mt19937 generator{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = target + kTemporaryFileMarker;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        name += kLetters[pick(generator)];
    return name;
}

// Creates a new temporary file beside `target` with the given permission
// bits (when `keepMode`), lets `fill` write its content, flushes it to disk
// and closes it. Returns its path, or an empty string after recording the
// failure and removing the file. `fill` records its own failures.
template <typename Fill>
std::string WriteTemporaryFile(SaveRun& run, SaveStep step, const std::string& target,
                               bool keepMode, mode_t mode, Fill fill) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = NewTemporaryName(target);
        fd = run.ops().Open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        run.Fail(step, FileOperation::Open, temporary);
        return std::string();
    }
    bool done = true;
    if (keepMode && run.ops().Fchmod(fd, mode & 07777) < 0) {
        run.Fail(step, FileOperation::SetPermissions, temporary);
        done = false;
    } else if (!fill(fd, temporary)) {
        done = false;
    } else if (run.ops().Fsync(fd) < 0) {
        run.Fail(step, FileOperation::Flush, temporary);
        done = false;
    }
    if (!done) {
        int code = errno;
        run.ops().Close(fd);
        errno = code;
        RemoveAfterFailure(run, step, temporary);
        return std::string();
    }
    if (run.ops().Close(fd) < 0) {
        run.Fail(step, FileOperation::Close, temporary);
        RemoveAfterFailure(run, step, temporary);
        return std::string();
    }
    return temporary;
}

bool IsCopyRangeUnsupported(int code) {
    return code == EXDEV || code == EINVAL || code == ENOSYS || code == EOPNOTSUPP ||
           code == EBADF || code == EPERM;
}

// Copies the open file `in` (the current sshd2_config) into `out`: inside
// the kernel where the file system allows it, else through a buffer.
bool CopyOldConfig(SaveRun& run, int in, const std::string& inPath, int out,
                   const std::string& outPath) {
    bool copiedAny = false;
    for (;;) {
        ssize_t copied = run.ops().CopyRange(in, out, std::size_t(1) << 30);
        if (copied == 0)
            return true;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copiedAny || !IsCopyRangeUnsupported(errno)) {
            run.Fail(SaveStep::WriteBackup, FileOperation::Copy, outPath);
            return false;
        }
        break;
    }
    std::string buffer(std::size_t(1) << 20, '\0');
    for (;;) {
        ssize_t got = run.ops().Read(in, buffer.data(), buffer.size());
        if (got < 0) {
            run.Fail(SaveStep::ReadConfig, FileOperation::Read, inPath);
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(run.ops(), out,
                      std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            run.Fail(SaveStep::WriteBackup, FileOperation::Write, outPath);
            return false;
        }
    }
}

// Copies the current sshd2_config into a temporary file beside the backup.
// Returns its path, or an empty string with the failure recorded.
std::string WriteBackupCopy(SaveRun& run, const FileSpot& config, const FileSpot& backup) {
    int in = run.ops().Open(config.path, O_RDONLY, 0);
    if (in < 0) {
        run.Fail(SaveStep::ReadConfig, FileOperation::Open, config.path);
        return std::string();
    }
    std::string temporary =
        WriteTemporaryFile(run, SaveStep::WriteBackup, backup.path, true, config.mode,
                           [&](int out, const std::string& outPath) {
                               return CopyOldConfig(run, in, config.path, out, outPath);
                           });
    if (run.ops().Close(in) < 0 && !run.Failed()) {
        run.Fail(SaveStep::ReadConfig, FileOperation::Close, config.path);
        RemoveAfterFailure(run, SaveStep::WriteBackup, temporary);
        return std::string();
    }
    return temporary;
}

bool PutInPlace(SaveRun& run, SaveStep step, const std::string& temporary,
                const std::string& target) {
    if (run.ops().Rename(temporary, target) < 0) {
        run.Fail(step, FileOperation::Rename, target);
        RemoveAfterFailure(run, step, temporary);
        return false;
    }
    return true;
}

// Makes a rename durable: until the directory is flushed, a power cut may
// bring the old entry back.
void FlushDirectory(SaveRun& run, const std::string& file) {
    std::string directory = ParentOf(file);
    int fd = run.ops().Open(directory, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) {
        run.NoteFromErrno(SaveNoteKind::DirectoryNotFlushed, SaveStep::FlushDirectory,
                          FileOperation::Open, directory);
        return;
    }
    if (run.ops().Fsync(fd) < 0)
        run.NoteFromErrno(SaveNoteKind::DirectoryNotFlushed, SaveStep::FlushDirectory,
                          FileOperation::Flush, directory);
    if (run.ops().Close(fd) < 0)
        run.NoteFromErrno(SaveNoteKind::DirectoryNotFlushed, SaveStep::FlushDirectory,
                          FileOperation::Close, directory);
}

// Lays TemplateText down as the scratch file, reads it back and removes it.
bool WriteAndReadTemplate(SaveRun& run, const std::string& path, std::string& templateBytes) {
    // Whatever an earlier run left under this name goes first, so that the
    // exclusive create below neither follows a planted link nor fails.
    if (run.ops().Unlink(path) < 0 && errno != ENOENT) {
        run.Fail(SaveStep::WriteTemplate, FileOperation::Remove, path);
        return false;
    }
    int fd = run.ops().Open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        run.Fail(SaveStep::WriteTemplate, FileOperation::Open, path);
        return false;
    }
    bool written = true;
    for (std::string_view segment : kTemplateSegments) {
        if (!WriteAll(run.ops(), fd, segment)) {
            run.Fail(SaveStep::WriteTemplate, FileOperation::Write, path);
            run.ops().Close(fd);
            written = false;
            break;
        }
    }
    if (written && run.ops().Close(fd) < 0) {
        run.Fail(SaveStep::WriteTemplate, FileOperation::Close, path);
        written = false;
    }
    bool read =
        written && ReadAll(run, SaveStep::ReadTemplate, path, TemplateText().size(), templateBytes);
    // Laid down by this save, so even "not found" means something is amiss.
    if (run.ops().Unlink(path) < 0)
        run.NoteFromErrno(SaveNoteKind::TemplateNotRemoved, SaveStep::RemoveTemplate,
                          FileOperation::Remove, path);
    return read;
}

// A path written with the quotes it has would not read back as itself, and
// the next save would write other bytes: a lone quote reads back empty, and
// the inside of a quoted pair loses its blanks, or quotes at its own ends,
// on the next save. An extra pair makes the reader return the value whole.
bool QuotesLostOnReading(std::string_view path) {
    if (path == "\"")
        return true;
    if (path.size() < 2 || path.front() != '"' || path.back() != '"')
        return false;
    std::string_view inside = path.substr(1, path.size() - 2);
    std::string_view kept = TrimConfigSpace(inside);
    return kept.size() != inside.size() ||
           (!kept.empty() && (kept.front() == '"' || kept.back() == '"'));
}

const char* OperationVerb(FileOperation operation) {
    switch (operation) {
    case FileOperation::Inspect:
        return "look at";
    case FileOperation::List:
        return "list";
    case FileOperation::Open:
        return "open";
    case FileOperation::Read:
        return "read";
    case FileOperation::Write:
        return "write";
    case FileOperation::Copy:
        return "copy into";
    case FileOperation::Flush:
        return "flush to disk";
    case FileOperation::SetPermissions:
        return "set the permissions of";
    case FileOperation::Close:
        return "close";
    case FileOperation::Rename:
        return "replace";
    case FileOperation::Remove:
        return "remove";
    case FileOperation::None:
        break;
    }
    return "use";
}

std::string DescribeProblem(const SaveProblem& problem) {
    std::string text = "could not ";
    text += OperationVerb(problem.operation);
    text += " " + problem.file;
    if (!problem.reason.empty())
        text += ": " + problem.reason;
    if (problem.errorCode != 0)
        text += " (error " + std::to_string(problem.errorCode) + ")";
    return text;
}

}  // namespace

std::string PathToConfig(std::string value) {
    TrimInPlace(value);
    if (value.empty() || (value.front() != '"' && value.back() != '"') ||
        QuotesLostOnReading(value))
        value = '"' + value + '"';
    for (char& c : value)
        if (c == '\\')
            c = '/';
    return value;
}

void WritePlaceholderValue(std::string_view name, std::string& out, SettingsRecord& record) {
    StringOutput output(out);
    RenderPlaceholder(name, output, record);
}

std::string SubstitutePlaceholders(std::string_view templateText, SettingsRecord& record) {
    std::size_t valueBytes = 0;
    for (const SettingRow& row : SettingsTable())
        if (row.text)
            valueBytes += row.text(record).size() + 2;
    std::string out;
    out.reserve(templateText.size() + valueBytes);
    StringOutput output(out);
    Substitute(templateText, output, record);
    return out;
}

std::string_view SettingWithLineBreak(const SettingsRecord& record) {
    for (const SettingRow& row : SettingsTable()) {
        if (row.form == ValueForm::Text && HoldsLineBreak(row.text(record)))
            return row.key;
        // A path is trimmed when written, so only a break inside it counts.
        if (row.form == ValueForm::Path && HoldsLineBreak(TrimConfigSpace(row.text(record))))
            return row.key;
    }
    return std::string_view();
}

bool SaveResult::HasNote(SaveNoteKind kind) const {
    for (const SaveNote& note : notes)
        if (note.kind == kind)
            return true;
    return false;
}

std::string SaveResult::Message() const {
    std::string text;
    if (failure && failure->step == SaveStep::CheckValues) {
        return "The configuration was not saved: the value of \"" + failure->setting +
               "\" holds a line break, which would split its line in sshd2_config. "
               "Remove the line break and save again. No file was changed.";
    }
    if (failure)
        text = "The configuration was not saved: " + DescribeProblem(*failure) +
               ". sshd2_config is unchanged.";
    else
        text = "The configuration was saved.";
    for (const SaveNote& note : notes) {
        text += "\n";
        switch (note.kind) {
        case SaveNoteKind::NoConfigToBackUp:
            text += "There was no sshd2_config to back up, so no backup was made.";
            break;
        case SaveNoteKind::BackupNotMade:
            text += "No backup was made: " + DescribeProblem(note.problem) +
                    ". Any earlier sshd2_config_backup is unchanged.";
            break;
        case SaveNoteKind::LeftoverNotRemoved:
            text += "A temporary file is left over: " + DescribeProblem(note.problem) +
                    ". The next save removes it.";
            break;
        case SaveNoteKind::TemplateNotRemoved:
            text += "The scratch file is left over: " + DescribeProblem(note.problem) +
                    ". The next save removes it.";
            break;
        case SaveNoteKind::DirectoryNotFlushed:
            text += "The change may not be on disk yet: " + DescribeProblem(note.problem) + ".";
            break;
        }
    }
    return text;
}

SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record) {
    PosixFileOps ops;
    return SaveConfig(directory, record, ops);
}

SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record,
                      FileOps& ops) {
    SaveResult result;
    SaveRun run(ops, result);

    // Checked before anything is touched: a refused save changes nothing.
    std::string_view broken = SettingWithLineBreak(record);
    if (!broken.empty()) {
        SaveProblem problem;
        problem.step = SaveStep::CheckValues;
        problem.setting = std::string(broken);
        result.failure = problem;
        return result;
    }

    const std::string dir = directory.string();
    FileSpot config, backup;
    if (!FindFile(run, JoinPath(dir, kConfigFileName), config) ||
        !FindFile(run, JoinPath(dir, kBackupFileName), backup))
        return result;
    if (config.exists && !S_ISREG(config.mode)) {
        result.failure =
            SaveRun::Problem(SaveStep::FindFiles, FileOperation::Inspect, config.path, 0);
        result.failure->errorCode = S_ISDIR(config.mode) ? EISDIR : EINVAL;
        result.failure->reason =
            S_ISDIR(config.mode) ? SystemReason(EISDIR) : std::string("not a regular file");
        return result;
    }

    RemoveLeftovers(run, {config.path, backup.path});

    std::string templateBytes;
    if (!WriteAndReadTemplate(run, JoinPath(dir, kTemplateScratchFileName), templateBytes))
        return result;
    PieceOutput newConfig;
    Substitute(templateBytes, newConfig, record);

    // The backup is prepared before the new file and put in place first,
    // so that it holds the old file whenever the new one is there.
    std::string backupTemporary;
    if (!config.exists) {
        run.Note(SaveNoteKind::NoConfigToBackUp, SaveStep::ReadConfig, FileOperation::None,
                 config.path, 0);
    } else {
        backupTemporary = WriteBackupCopy(run, config, backup);
        if (run.Failed())
            run.DemoteFailureToNote(SaveNoteKind::BackupNotMade);
    }

    std::string configTemporary =
        WriteTemporaryFile(run, SaveStep::WriteConfig, config.path, config.exists, config.mode,
                           [&](int fd, const std::string& path) {
                               if (newConfig.ForEachPiece([&](std::string_view piece) {
                                       return WriteAll(run.ops(), fd, piece);
                                   }))
                                   return true;
                               run.Fail(SaveStep::WriteConfig, FileOperation::Write, path);
                               return false;
                           });
    if (configTemporary.empty()) {
        if (!backupTemporary.empty())
            RemoveAfterFailure(run, SaveStep::WriteBackup, backupTemporary);
        return result;
    }

    if (!backupTemporary.empty()) {
        if (PutInPlace(run, SaveStep::WriteBackup, backupTemporary, backup.path))
            FlushDirectory(run, backup.path);
        else
            run.DemoteFailureToNote(SaveNoteKind::BackupNotMade);
    }
    if (!PutInPlace(run, SaveStep::WriteConfig, configTemporary, config.path))
        return result;
    FlushDirectory(run, config.path);
    return result;
}

}  // namespace corvale
