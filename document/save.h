// Saving the settings record as a new sshd2_config, all or nothing, with a
// backup of the previous file: the interface and the result of a save.
//
// The new file is written completely to a temporary file beside the one it
// replaces, flushed to disk, and put in its place in one step, so
// sshd2_config is at every moment either the old file or the new one,
// whatever fails and whenever the program is stopped. The backup is made the
// same way, and is in place before sshd2_config is replaced: a previous
// sshd2_config is never replaced without a backup, unless the caller says so.
//
// For the dialog, an OK goes like this:
//   SaveOptions options;
//   options.expected = loadReport.configFingerprint;
//   SaveResult result = SaveConfig(directory, record, options);
// and by result.failureKind:
//   None                - saved; show result.Message() when result has a note
//                         the administrator should see (HasNoteToShow);
//   ChangedOnDisk       - another program changed sshd2_config since the load;
//                         show Message() and ask "save anyway (the other
//                         version becomes the backup) / go back"; to save
//                         anyway, call again with `expected` empty;
//   BackupFailed        - no backup could be made of the existing file; show
//                         Message() and ask "save without a backup / go back";
//                         to go ahead, call again with withoutBackup set;
//   ValueWithLineBreak,
//   FileOperation       - show Message(); the dialog stays open.
// Nothing is changed on disk by a save that fails, whatever its kind, but for
// a backup that may already hold a copy of the unchanged sshd2_config
// (backupReplaced). ConfigChangedSince (fingerprint.h) tells whether the
// file changed without saving, e.g. when the dialog comes to the front.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "document/file_ops.h"
#include "document/fingerprint.h"
#include "document/settings.h"

namespace corvale {

inline constexpr char kBackupFileName[] = "sshd2_config_backup";
inline constexpr char kTemplateScratchFileName[] = "sshd2_config_template";

// A temporary file is named after the file it will replace, followed by this
// marker and six random letters or digits ("sshd2_config.corvale-tmp.k3x9qa").
// A save removes every such file of its own files that an earlier, stopped
// save left behind.
inline constexpr char kTemporaryFileMarker[] = ".corvale-tmp.";
inline constexpr std::size_t kTemporarySuffixLength = 6;

// What a save was doing when something went wrong.
enum class SaveStep {
    CheckValues,      // a value would break a line; no file was touched
    CheckUnchanged,   // comparing sshd2_config with what the load read
    FindFiles,        // looking at sshd2_config / the backup (symbolic links)
    RemoveLeftovers,  // removing temporary files of an earlier, stopped save
    WriteTemplate,    // laying down sshd2_config_template
    ReadTemplate,     // reading it back
    RemoveTemplate,   // removing it
    ReadConfig,       // reading the current sshd2_config for the backup
    WriteBackup,      // writing and putting in place sshd2_config_backup
    WriteConfig,      // writing and putting in place the new sshd2_config
    FlushDirectory,   // flushing a renamed entry to disk
};

enum class FileOperation {
    None,
    Inspect,
    List,
    Open,
    Read,
    Write,
    Copy,
    Flush,
    SetOwner,
    SetPermissions,
    Close,
    Rename,
    Remove,
};

// Why a save failed, for the dialog to choose what to offer.
enum class SaveFailureKind {
    None,                // it did not fail
    ValueWithLineBreak,  // a value holds a line feed (CheckValues); nothing touched
    ChangedOnDisk,       // sshd2_config is not what the load read (CheckUnchanged);
                         // nothing touched
    BackupFailed,        // the existing sshd2_config could not be backed up (read
                         // for it, copied, flushed, closed or put in place);
                         // sshd2_config and any earlier backup are as they were
    FileOperation,       // any other file operation failed; sshd2_config unchanged
};

struct SaveProblem {
    SaveStep step = SaveStep::CheckValues;
    FileOperation operation = FileOperation::None;
    // The file (or directory) the operation was on: a temporary or scratch
    // file as it is. Message() names the file the administrator knows.
    std::string file;
    std::error_code error;  // the failed operation's error; empty when none
    int errorCode = 0;      // error.value()
    std::string reason;     // the text for error (ReasonOf)
    std::string setting;    // CheckValues: the configuration key
};

// Things that did not stop the save but that the administrator should know.
enum class SaveNoteKind {
    NoConfigToBackUp,     // there was no sshd2_config: no backup was made (not
                          // worth showing on its own)
    BackupNotMade,        // saved without a backup, as SaveOptions asked; any
                          // previous sshd2_config_backup is unchanged
    OwnerNotKept,         // the new file (or the backup) could not be given the
                          // owner and group of the previous sshd2_config, as an
                          // ordinary user may not give files away; it keeps
                          // the permission bits
    LeftoverNotRemoved,   // a temporary file could not be removed
    TemplateNotRemoved,   // sshd2_config_template could not be removed
    DirectoryNotFlushed,  // a rename is done but may not be on disk yet
};

struct SaveNote {
    SaveNoteKind kind;
    SaveProblem problem;
};

struct SaveResult {
    // Empty when the new sshd2_config is in place. When set, sshd2_config is
    // byte for byte what it was before the save.
    std::optional<SaveProblem> failure;
    SaveFailureKind failureKind = SaveFailureKind::None;
    std::vector<SaveNote> notes;
    // sshd2_config_backup now holds a copy of the previous sshd2_config
    // (also when the save failed after putting it in place).
    bool backupReplaced = false;

    bool Succeeded() const { return !failure; }
    bool HasNote(SaveNoteKind kind) const;
    // Whether a note is worth a message of its own: any but NoConfigToBackUp
    // (a first save has nothing to back up; that is no news).
    bool HasNoteToShow() const;
    // One text for a message box (save_messages.cpp). A failure names the
    // file or directory the administrator knows (by its full path), the
    // system's reason in words, what would let the save work and that
    // nothing was changed; each note follows on a line of its own.
    std::string Message() const;
};

struct SaveOptions {
    // When set, the save first compares sshd2_config with this fingerprint
    // (LoadReport::configFingerprint) and, when it differs, fails with
    // ChangedOnDisk touching nothing. Empty: no check.
    std::optional<ConfigFingerprint> expected;
    // Replace sshd2_config without backing it up, leaving any earlier
    // sshd2_config_backup as it is (a BackupNotMade note says so): for the
    // administrator's "save without a backup" after BackupFailed.
    bool withoutBackup = false;
};

// Saves the record to directory/sshd2_config (see the top of this file):
//  1. refuses, touching nothing, when a text or path value (or a carried
//     line) holds a line feed;
//  2. with options.expected, refuses, touching nothing, when sshd2_config
//     changed since it was loaded;
//  3. removes temporary files left by an earlier save that was stopped;
//  4. writes TemplateText to sshd2_config_template, reads it back, removes
//     it, and renders the new file from it with the carried lines
//     (RenderConfig in render.h);
//  5. copies the current sshd2_config into a temporary backup file and
//     writes the new configuration to a temporary file, both flushed to
//     disk and given the current file's owner and group (where the process
//     may; else an OwnerNotKept note), then its permission bits;
//  6. renames the backup over sshd2_config_backup, then the new file over
//     sshd2_config, flushing the directory after each.
// When an existing sshd2_config cannot be backed up the save fails with
// BackupFailed before anything is replaced, unless options.withoutBackup.
// A symbolic link sshd2_config (or sshd2_config_backup) stays a link: the
// file it leads to is replaced, with the temporary file in that file's
// directory, and keeps its owner. Every failed file operation is in the
// result. The record's seven lists are left tidied (see
// WritePlaceholderValue) unless refused. Through the system's file
// operations.
SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record,
                      const SaveOptions& options = SaveOptions());

// The same through the given file operations; every file-system call of the
// save goes through `ops`, in a fixed order for a given state of the files.
SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record, FileOps& ops,
                      const SaveOptions& options = SaveOptions());

}  // namespace corvale
