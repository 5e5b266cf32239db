// The steps of a save, for save.cpp to string together: each does its file
// work through FileOps and records in the SaveRun what went wrong. Not part
// of the library's interface.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "document/file_errors.h"
#include "document/file_io.h"
#include "document/file_ops.h"
#include "document/fingerprint.h"
#include "document/render.h"
#include "document/save.h"

namespace corvale {

// Collects the outcome while the save runs.
class SaveRun {
public:
    SaveRun(FileOps& ops, SaveResult& result) : m_ops(ops), m_result(result) {}

    FileOps& ops() { return m_ops; }

    // Records a failed operation as the failure of the save.
    void Fail(SaveStep step, FileOperation operation, const std::filesystem::path& file,
              std::error_code error, SaveFailureKind kind = SaveFailureKind::FileOperation) {
        m_result.failure = Problem(step, operation, file, error);
        m_result.failureKind = kind;
    }
    void Note(SaveNoteKind kind, SaveStep step, FileOperation operation,
              const std::filesystem::path& file, std::error_code error) {
        m_result.notes.push_back({kind, Problem(step, operation, file, error)});
    }
    // Gives the failure recorded so far a kind of its own (the backup's).
    void ClassifyFailure(SaveFailureKind kind) {
        if (m_result.failure)
            m_result.failureKind = kind;
    }
    // Forgets the notes of a file that will not be put in place after all.
    void ForgetNotes(SaveNoteKind kind, SaveStep step) {
        std::erase_if(m_result.notes, [&](const SaveNote& note) {
            return note.kind == kind && note.problem.step == step;
        });
    }
    void BackupReplaced() { m_result.backupReplaced = true; }
    bool Failed() const { return m_result.failure.has_value(); }

private:
    static SaveProblem Problem(SaveStep step, FileOperation operation,
                               const std::filesystem::path& file, std::error_code error) {
        SaveProblem problem;
        problem.step = step;
        problem.operation = operation;
        problem.file = file.string();
        problem.error = error;
        problem.errorCode = error.value();
        problem.reason = ReasonOf(error);
        return problem;
    }

    FileOps& m_ops;
    SaveResult& m_result;
};

// Where a file's bytes live: the file itself, or the end of its chain of
// symbolic links.
struct FileSpot {
    std::filesystem::path path;
    bool exists = false;
    FileInfo info;  // when it exists
};

// Follows `path` through its symbolic links to where the bytes live.
bool FindFile(SaveRun& run, const std::filesystem::path& path, FileSpot& spot);

// Fails the save (ChangedOnDisk, or a FileOperation failure when the file
// cannot be read now) when directory/sshd2_config is not what `expected`
// says the load read.
bool CheckUnchanged(SaveRun& run, const std::filesystem::path& directory,
                    const ConfigFingerprint& expected);

// Removes the temporary files an earlier, stopped save left beside `files`.
void RemoveLeftovers(SaveRun& run, const std::vector<std::filesystem::path>& files);

// Lays TemplateText down as the scratch file `path`, reads it back into
// `templateBytes` and removes it.
bool WriteAndReadTemplate(SaveRun& run, const std::filesystem::path& path,
                          FileBytes& templateBytes);

// Copies the current sshd2_config into a temporary file beside the backup,
// with its owner, group and permissions. Returns its path, or an empty path
// with the failure recorded.
std::filesystem::path WriteBackupCopy(SaveRun& run, const FileSpot& config, const FileSpot& backup);

// Writes the new configuration into a temporary file beside `config`'s
// bytes, with its owner, group and permissions when it exists. Returns its
// path, or an empty path with the failure recorded.
std::filesystem::path WriteNewConfig(SaveRun& run, const FileSpot& config,
                                     const RenderedPieces& newConfig);

// Puts a temporary file in place of `target`; removes it when that fails.
bool PutInPlace(SaveRun& run, SaveStep step, const std::filesystem::path& temporary,
                const std::filesystem::path& target);

// Makes a rename in the directory of `file` durable; a note when it cannot.
void FlushDirectory(SaveRun& run, const std::filesystem::path& file);

// Removes a file of this save after a failure; a note when it cannot.
void RemoveAfterFailure(SaveRun& run, SaveStep step, const std::filesystem::path& path);

}  // namespace corvale
