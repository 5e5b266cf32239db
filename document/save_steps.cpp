// The file work of a save's steps (see save_steps.h): following links,
// removing leftovers, the scratch template, temporary files filled, flushed
// and put in place. Every call that touches a file goes through FileOps.
#include "document/save_steps.h"

#include <functional>
#include <random>
#include <string_view>

#include "document/reader.h"
#include "document/texts.h"

namespace corvale {
namespace {

std::filesystem::path ParentOf(const std::filesystem::path& file) {
    std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

bool IsTemporaryFileOf(std::string_view entry, const std::string& fileName) {
    std::string prefix = fileName + kTemporaryFileMarker;
    return entry.size() == prefix.size() + kTemporarySuffixLength &&
           entry.compare(0, prefix.size(), prefix) == 0;
}

std::filesystem::path NewTemporaryName(const std::filesystem::path& target) {
    static std::mt19937 generator{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix = kTemporaryFileMarker;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kLetters[pick(generator)];
    std::filesystem::path name = target;
    name += suffix;
    return name;
}

// A link's target stands alone when absolute, and also when it names a
// server (\\server\share\x), which the standard library on Windows does not
// count as absolute: joined to the link's directory it would land on that
// directory's drive (C:\\server\share\x). Any other target, \x and C:x
// included, is taken from the link's directory as `/` joins them.
bool StandsAlone(const std::filesystem::path& target) {
    const auto& name = target.native();
    auto separator = [](auto c) {
        return c == '/' || c == std::filesystem::path::preferred_separator;
    };
    return target.is_absolute() || (name.size() >= 2 && separator(name[0]) && separator(name[1]));
}

bool IsGone(std::error_code error) {
    return error == std::errc::no_such_file_or_directory;
}

// Fills an open temporary file; records its own failures.
using Fill = std::function<bool(FileHandle file, const std::filesystem::path& path)>;

// Creates a new temporary file beside `target` with the owner, group and
// permissions of `like` (when given), lets `fill` write its content, flushes
// it to disk and closes it. Returns its path, or an empty path after
// recording the failure and removing the file. An owner that cannot be
// given is a note: the file is the process's own then, with `like`'s bits.
std::filesystem::path WriteTemporaryFile(SaveRun& run, SaveStep step,
                                         const std::filesystem::path& target, const FileInfo* like,
                                         const Fill& fill) {
    std::filesystem::path temporary;
    FileHandle file = kNoFile;
    std::error_code failure;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = NewTemporaryName(target);
        failure = run.ops().Open(temporary, OpenMode::CreateNew, file);
        if (failure != std::errc::file_exists)
            break;  // created, or a failure another name would not cure
    }
    if (failure) {
        run.Fail(step, FileOperation::Open, temporary, failure);
        return std::filesystem::path();
    }
    // The owner first: a change of owner may clear the set-id bits.
    if (like && (failure = run.ops().SetOwner(file, *like)))
        run.Note(SaveNoteKind::OwnerNotKept, step, FileOperation::SetOwner, temporary, failure);
    bool done = true;
    if (like && (failure = run.ops().SetPermissions(file, *like))) {
        run.Fail(step, FileOperation::SetPermissions, temporary, failure);
        done = false;
    } else if (!fill(file, temporary)) {
        done = false;
    } else if ((failure = run.ops().Flush(file))) {
        run.Fail(step, FileOperation::Flush, temporary, failure);
        done = false;
    }
    if (!done) {
        run.ops().Close(file);
        RemoveAfterFailure(run, step, temporary);
        return std::filesystem::path();
    }
    if ((failure = run.ops().Close(file))) {
        run.Fail(step, FileOperation::Close, temporary, failure);
        RemoveAfterFailure(run, step, temporary);
        return std::filesystem::path();
    }
    return temporary;
}

// The first in-kernel copy failing with one of these means the file system
// (or the system) has none; anything else is a real failure.
bool IsCopyRangeUnsupported(std::error_code error) {
    return error == std::errc::cross_device_link || error == std::errc::invalid_argument ||
           error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported || error == std::errc::bad_file_descriptor ||
           error == std::errc::operation_not_permitted;
}

// Copies the open file `in` (the current sshd2_config) into `out`: inside
// the kernel where the file system allows it, else through a buffer.
bool CopyOldConfig(SaveRun& run, FileHandle in, const std::filesystem::path& inPath, FileHandle out,
                   const std::filesystem::path& outPath) {
    bool copiedAny = false;
    for (;;) {
        std::size_t copied = 0;
        std::error_code failure = run.ops().CopyRange(in, out, std::size_t(1) << 30, copied);
        if (!failure && copied == 0)
            return true;
        if (!failure) {
            copiedAny = true;
            continue;
        }
        if (copiedAny || !IsCopyRangeUnsupported(failure)) {
            run.Fail(SaveStep::WriteBackup, FileOperation::Copy, outPath, failure);
            return false;
        }
        break;
    }
    std::string buffer(std::size_t(1) << 20, '\0');
    for (;;) {
        std::size_t got = 0;
        if (std::error_code failure = run.ops().Read(in, buffer.data(), buffer.size(), got)) {
            run.Fail(SaveStep::ReadConfig, FileOperation::Read, inPath, failure);
            return false;
        }
        if (got == 0)
            return true;
        if (std::error_code failure =
                WriteAll(run.ops(), out, std::string_view(buffer.data(), got))) {
            run.Fail(SaveStep::WriteBackup, FileOperation::Write, outPath, failure);
            return false;
        }
    }
}

// Reads the whole file; sizeHint spares regrowing the buffer.
bool ReadAll(SaveRun& run, SaveStep step, const std::filesystem::path& path, std::size_t sizeHint,
             FileBytes& bytes) {
    FileHandle file = kNoFile;
    if (std::error_code failure = run.ops().Open(path, OpenMode::Read, file)) {
        run.Fail(step, FileOperation::Open, path, failure);
        return false;
    }
    if (std::error_code failure = ReadToEnd(run.ops(), file, sizeHint, bytes)) {
        run.Fail(step, FileOperation::Read, path, failure);
        run.ops().Close(file);
        return false;
    }
    if (std::error_code failure = run.ops().Close(file)) {
        run.Fail(step, FileOperation::Close, path, failure);
        return false;
    }
    return true;
}

}  // namespace

bool FindFile(SaveRun& run, const std::filesystem::path& path, FileSpot& spot) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    spot.path = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        FileInfo info;
        if (std::error_code failure = run.ops().Inspect(spot.path, info)) {
            run.Fail(SaveStep::FindFiles, FileOperation::Inspect, spot.path, failure);
            return false;
        }
        if (!info.exists || !info.link) {
            spot.exists = info.exists;
            spot.info = info;
            return true;
        }
        std::filesystem::path target;
        if (std::error_code failure = run.ops().ReadLink(spot.path, target)) {
            run.Fail(SaveStep::FindFiles, FileOperation::Inspect, spot.path, failure);
            return false;
        }
        spot.path = StandsAlone(target) ? target : ParentOf(spot.path) / target;
    }
    run.Fail(SaveStep::FindFiles, FileOperation::Inspect, path,
             std::make_error_code(std::errc::too_many_symbolic_link_levels));
    return false;
}

bool CheckUnchanged(SaveRun& run, const std::filesystem::path& directory,
                    const ConfigFingerprint& expected) {
    ConfigFingerprint now;
    std::error_code failure = TakeConfigFingerprint(directory, run.ops(), now);
    if (now == expected)
        return true;
    const std::filesystem::path config = directory / kConfigFileName;
    if (failure && expected.read)
        run.Fail(SaveStep::CheckUnchanged, FileOperation::Read, config, failure);
    else
        run.Fail(SaveStep::CheckUnchanged, FileOperation::None, config, std::error_code(),
                 SaveFailureKind::ChangedOnDisk);
    return false;
}

// A save that was stopped may have left temporary files beside the files it
// replaces; they are of no use and would pile up.
void RemoveLeftovers(SaveRun& run, const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> doneDirectories;
    for (const std::filesystem::path& file : files) {
        std::filesystem::path directory = ParentOf(file);
        bool done = false;
        for (const std::filesystem::path& d : doneDirectories)
            done = done || d.native() == directory.native();
        if (done)
            continue;
        doneDirectories.push_back(directory);

        std::vector<std::filesystem::path> names;
        if (std::error_code failure = run.ops().ListDirectory(directory, names)) {
            run.Note(SaveNoteKind::LeftoverNotRemoved, SaveStep::RemoveLeftovers,
                     FileOperation::List, directory, failure);
            continue;
        }
        for (const std::filesystem::path& name : names) {
            bool ours = false;
            for (const std::filesystem::path& f : files)
                ours = ours || (ParentOf(f).native() == directory.native() &&
                                IsTemporaryFileOf(name.string(), f.filename().string()));
            if (!ours)
                continue;
            std::filesystem::path leftover = directory / name;
            std::error_code failure = run.ops().Remove(leftover);
            if (failure && !IsGone(failure))
                run.Note(SaveNoteKind::LeftoverNotRemoved, SaveStep::RemoveLeftovers,
                         FileOperation::Remove, leftover, failure);
        }
    }
}

bool WriteAndReadTemplate(SaveRun& run, const std::filesystem::path& path,
                          FileBytes& templateBytes) {
    // Whatever an earlier run left under this name goes first, so that the
    // exclusive create below neither follows a planted link nor fails.
    std::error_code failure = run.ops().Remove(path);
    if (failure && !IsGone(failure)) {
        run.Fail(SaveStep::WriteTemplate, FileOperation::Remove, path, failure);
        return false;
    }
    FileHandle file = kNoFile;
    if ((failure = run.ops().Open(path, OpenMode::CreateNew, file))) {
        run.Fail(SaveStep::WriteTemplate, FileOperation::Open, path, failure);
        return false;
    }
    bool written = true;
    for (std::string_view segment : kTemplateSegments) {
        if ((failure = WriteAll(run.ops(), file, segment))) {
            run.Fail(SaveStep::WriteTemplate, FileOperation::Write, path, failure);
            run.ops().Close(file);
            written = false;
            break;
        }
    }
    if (written && (failure = run.ops().Close(file))) {
        run.Fail(SaveStep::WriteTemplate, FileOperation::Close, path, failure);
        written = false;
    }
    bool read =
        written && ReadAll(run, SaveStep::ReadTemplate, path, TemplateText().size(), templateBytes);
    // Laid down by this save, so even "not found" means something is amiss.
    if ((failure = run.ops().Remove(path)))
        run.Note(SaveNoteKind::TemplateNotRemoved, SaveStep::RemoveTemplate, FileOperation::Remove,
                 path, failure);
    return read;
}

std::filesystem::path WriteBackupCopy(SaveRun& run, const FileSpot& config,
                                      const FileSpot& backup) {
    FileHandle in = kNoFile;
    if (std::error_code failure = run.ops().Open(config.path, OpenMode::Read, in)) {
        run.Fail(SaveStep::ReadConfig, FileOperation::Open, config.path, failure);
        return std::filesystem::path();
    }
    std::filesystem::path temporary =
        WriteTemporaryFile(run, SaveStep::WriteBackup, backup.path, &config.info,
                           [&](FileHandle out, const std::filesystem::path& outPath) {
                               return CopyOldConfig(run, in, config.path, out, outPath);
                           });
    std::error_code failure = run.ops().Close(in);
    if (failure && !run.Failed()) {
        run.Fail(SaveStep::ReadConfig, FileOperation::Close, config.path, failure);
        RemoveAfterFailure(run, SaveStep::WriteBackup, temporary);
        return std::filesystem::path();
    }
    return temporary;
}

std::filesystem::path WriteNewConfig(SaveRun& run, const FileSpot& config,
                                     const RenderedPieces& newConfig) {
    return WriteTemporaryFile(
        run, SaveStep::WriteConfig, config.path, config.exists ? &config.info : nullptr,
        [&](FileHandle file, const std::filesystem::path& path) {
            std::error_code failure;
            if (newConfig.ForEachPiece([&](std::string_view piece) {
                    failure = WriteAll(run.ops(), file, piece);
                    return !failure;
                }))
                return true;
            run.Fail(SaveStep::WriteConfig, FileOperation::Write, path, failure);
            return false;
        });
}

bool PutInPlace(SaveRun& run, SaveStep step, const std::filesystem::path& temporary,
                const std::filesystem::path& target) {
    if (std::error_code failure = run.ops().Replace(temporary, target)) {
        run.Fail(step, FileOperation::Rename, target, failure);
        RemoveAfterFailure(run, step, temporary);
        return false;
    }
    return true;
}

// Until the directory is flushed, a power cut may bring the old entry back.
void FlushDirectory(SaveRun& run, const std::filesystem::path& file) {
    std::filesystem::path directory = ParentOf(file);
    if (std::error_code failure = run.ops().SyncDirectory(directory))
        run.Note(SaveNoteKind::DirectoryNotFlushed, SaveStep::FlushDirectory, FileOperation::Flush,
                 directory, failure);
}

void RemoveAfterFailure(SaveRun& run, SaveStep step, const std::filesystem::path& path) {
    std::error_code failure = run.ops().Remove(path);
    if (failure && !IsGone(failure))
        run.Note(SaveNoteKind::LeftoverNotRemoved, step, FileOperation::Remove, path, failure);
}

}  // namespace corvale
