// The start-up load: the built-in defaults through a scratch file, then
// sshd2_config over them, every file access through FileOps, and what went
// wrong (and what was read of sshd2_config) in the report for the window.
#include <filesystem>

#include "document/file_errors.h"
#include "document/file_io.h"
#include "document/reader.h"
#include "document/texts.h"

namespace corvale {
namespace {

// Lays the defaults text down as the scratch file. `created` tells whether a
// file was made, so that only a file this load made is removed afterwards.
std::error_code WriteDefaultsScratch(FileOps& ops, const std::filesystem::path& file,
                                     bool& created) {
    // Whatever an earlier run left under the name goes first, and the file
    // is created afresh: a link planted there must not lead the writing to
    // another file, nor a FIFO hold the start-up. A directory stays.
    created = false;
    std::error_code failure = ops.Remove(file);
    if (failure && failure != std::errc::no_such_file_or_directory)
        return failure;
    FileHandle handle = kNoFile;
    if ((failure = ops.Open(file, OpenMode::CreateNew, handle)))
        return failure;
    created = true;
    for (std::string_view segment : kDefaultsSegments)
        if ((failure = WriteAll(ops, handle, segment)))
            break;
    std::error_code closed = ops.Close(handle);
    return failure ? failure : closed;
}

}  // namespace

bool LoadConfigFile(const std::filesystem::path& directory, const std::string& fileName,
                    SettingsRecord& record, FileOps& ops, std::error_code* error) {
    FileBytes bytes;
    if (std::error_code failure = ReadRegularFile(ops, directory / fileName, bytes)) {
        if (error)
            *error = failure;
        return false;
    }
    ApplyConfigText(bytes.View(), record);
    return true;
}

bool LoadConfigFile(const std::filesystem::path& directory, const std::string& fileName,
                    SettingsRecord& record, std::string* error, int* errorCode) {
    SystemFileOps ops;
    std::error_code failure;
    if (LoadConfigFile(directory, fileName, record, ops, &failure))
        return true;
    if (error)
        *error = ReasonOf(failure);
    if (errorCode)
        *errorCode = failure.value();
    return false;
}

LoadReport RunLoadSequence(const std::filesystem::path& directory, SettingsRecord& record,
                           FileOps& ops) {
    LoadReport report;
    const std::filesystem::path scratch = directory / kDefaultsScratchFileName;

    // The defaults must always apply: without them an OK would write empty
    // values over the server's configuration. When the scratch file cannot
    // be laid down and read back, they come from memory.
    bool scratchCreated = false;
    std::error_code failure = WriteDefaultsScratch(ops, scratch, scratchCreated);
    if (failure || !LoadConfigFile(directory, kDefaultsScratchFileName, record, ops, &failure)) {
        report.defaultsProblem = ReasonOf(failure);
        ApplyConfigText(DefaultsText(), record);
    }

    // sshd2_config is read here rather than through LoadConfigFile: its
    // bytes also give the lines carried over and the fingerprint.
    FileBytes bytes;
    FileInfo info;
    failure = ReadRegularFile(ops, directory / kConfigFileName, bytes, &info);
    report.configRead = !failure;
    const std::string_view text = report.configRead ? bytes.View() : std::string_view();
    report.configFingerprint = FingerprintOfRead(failure, info.exists ? &info : nullptr, text);
    record.unmanagedLines = UnmanagedLinesOf(text);
    if (report.configRead) {
        ApplyConfigText(text, record);
    } else {
        // A missing sshd2_config is normal, unless a link stands there.
        FileInfo entry;
        if (failure != std::errc::no_such_file_or_directory)
            report.configProblem = ReasonOf(failure);
        else if (!ops.Inspect(directory / kConfigFileName, entry) && entry.link)
            report.configProblem = ReasonOf(DanglingLinkError());
    }

    if (scratchCreated)
        ops.Remove(scratch);  // left over only if this fails; the next start removes it
    return report;
}

LoadReport RunLoadSequence(const std::filesystem::path& directory, SettingsRecord& record) {
    SystemFileOps ops;
    return RunLoadSequence(directory, record, ops);
}

}  // namespace corvale
