// The save's sequence: check the values and that the file is the one
// loaded, find the files, clear leftovers, render the new file from the
// scratch template, then write the backup and the new file and put them in
// place, backup first (see save.h).
#include "document/save.h"

#include <string_view>

#include "document/reader.h"
#include "document/save_steps.h"

namespace corvale {

bool SaveResult::HasNote(SaveNoteKind kind) const {
    for (const SaveNote& note : notes)
        if (note.kind == kind)
            return true;
    return false;
}

bool SaveResult::HasNoteToShow() const {
    for (const SaveNote& note : notes)
        if (note.kind != SaveNoteKind::NoConfigToBackUp)
            return true;
    return false;
}

SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record,
                      const SaveOptions& options) {
    SystemFileOps ops;
    return SaveConfig(directory, record, ops, options);
}

SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record, FileOps& ops,
                      const SaveOptions& options) {
    SaveResult result;
    SaveRun run(ops, result);

    // Checked before anything is touched: a refused save changes nothing.
    std::string_view broken = SettingWithLineBreak(record);
    if (!broken.empty()) {
        SaveProblem problem;
        problem.step = SaveStep::CheckValues;
        problem.setting = std::string(broken);
        result.failure = problem;
        result.failureKind = SaveFailureKind::ValueWithLineBreak;
        return result;
    }
    // Another program's changes must not be overwritten unasked.
    if (options.expected && !CheckUnchanged(run, directory, *options.expected))
        return result;

    FileSpot config, backup;
    if (!FindFile(run, directory / kConfigFileName, config) ||
        !FindFile(run, directory / kBackupFileName, backup))
        return result;
    if (config.exists && !config.info.regular) {
        run.Fail(SaveStep::FindFiles, FileOperation::Inspect, config.path,
                 config.info.directory ? std::make_error_code(std::errc::is_a_directory)
                                       : NotRegularFileError());
        return result;
    }

    RemoveLeftovers(run, {config.path, backup.path});

    FileBytes templateBytes;
    if (!WriteAndReadTemplate(run, directory / kTemplateScratchFileName, templateBytes))
        return result;
    RenderedPieces newConfig;
    RenderConfig(templateBytes.View(), newConfig, record);

    // The backup is prepared before the new file and put in place first,
    // so that it holds the old file whenever the new one is there. An old
    // file that cannot be backed up is not replaced, unless asked.
    std::filesystem::path backupTemporary;
    if (!config.exists) {
        run.Note(SaveNoteKind::NoConfigToBackUp, SaveStep::ReadConfig, FileOperation::None,
                 config.path, std::error_code());
    } else if (options.withoutBackup) {
        run.Note(SaveNoteKind::BackupNotMade, SaveStep::WriteBackup, FileOperation::None,
                 backup.path, std::error_code());
    } else {
        backupTemporary = WriteBackupCopy(run, config, backup);
        if (run.Failed()) {
            run.ClassifyFailure(SaveFailureKind::BackupFailed);
            run.ForgetNotes(SaveNoteKind::OwnerNotKept, SaveStep::WriteBackup);
            return result;
        }
    }

    std::filesystem::path configTemporary = WriteNewConfig(run, config, newConfig);
    if (configTemporary.empty()) {
        if (!backupTemporary.empty())
            RemoveAfterFailure(run, SaveStep::WriteBackup, backupTemporary);
        run.ForgetNotes(SaveNoteKind::OwnerNotKept, SaveStep::WriteBackup);
        run.ForgetNotes(SaveNoteKind::OwnerNotKept, SaveStep::WriteConfig);
        return result;
    }

    if (!backupTemporary.empty()) {
        if (!PutInPlace(run, SaveStep::WriteBackup, backupTemporary, backup.path)) {
            run.ClassifyFailure(SaveFailureKind::BackupFailed);
            RemoveAfterFailure(run, SaveStep::WriteConfig, configTemporary);
            run.ForgetNotes(SaveNoteKind::OwnerNotKept, SaveStep::WriteBackup);
            run.ForgetNotes(SaveNoteKind::OwnerNotKept, SaveStep::WriteConfig);
            return result;
        }
        run.BackupReplaced();
        FlushDirectory(run, backup.path);
    }
    if (!PutInPlace(run, SaveStep::WriteConfig, configTemporary, config.path)) {
        run.ForgetNotes(SaveNoteKind::OwnerNotKept, SaveStep::WriteConfig);
        return result;
    }
    FlushDirectory(run, config.path);
    return result;
}

}  // namespace corvale
