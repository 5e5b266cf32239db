// The save's sequence: check the values, find the files, clear leftovers,
// render the new file from the scratch template, then write the backup and
// the new file and put them in place, backup first (see save.h).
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

SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record) {
    SystemFileOps ops;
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
    SubstitutePlaceholders(templateBytes.View(), newConfig, record);

    // The backup is prepared before the new file and put in place first,
    // so that it holds the old file whenever the new one is there.
    std::filesystem::path backupTemporary;
    if (!config.exists) {
        run.Note(SaveNoteKind::NoConfigToBackUp, SaveStep::ReadConfig, FileOperation::None,
                 config.path, std::error_code());
    } else {
        backupTemporary = WriteBackupCopy(run, config, backup);
        if (run.Failed())
            run.DemoteFailureToNote(SaveNoteKind::BackupNotMade);
    }

    std::filesystem::path configTemporary = WriteNewConfig(run, config, newConfig);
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
