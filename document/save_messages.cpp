// The save's result in words, for a message box: what failed, named by the
// file or directory the administrator knows, the system's reason, what
// would let the save work, and the state the files are left in.
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "document/reader.h"
#include "document/save.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;

// What a problem is about, as the administrator knows it: a temporary file
// by the file it was to replace, and the directory everything lies in.
struct Names {
    fs::path file;       // the problem's own file, as it is
    fs::path known;      // sshd2_config, the backup, the file a link leads to...
    fs::path directory;  // the directory `known` lies in (or is)
};

constexpr std::string_view kMarker = kTemporaryFileMarker;

// A name counts as temporary when the marker sits just before its last kTemporarySuffixLength
// characters and at least one character comes before the marker. The suffix characters themselves
// are not checked, so any characters in those places pass.
bool IsTemporaryName(const std::string& name) {
    return name.size() > kMarker.size() + kTemporarySuffixLength &&
           std::string_view(name).substr(name.size() - kTemporarySuffixLength - kMarker.size(),
                                         kMarker.size()) == kMarker;
}

// Recovers the file a temporary file was meant to replace by cutting the marker and suffix off its
// name. For example, "/etc/ssh/sshd2_config" followed by the marker and suffix gives a known
// "/etc/ssh/sshd2_config" and a directory "/etc/ssh". A file that is not temporary is known as
// itself.
Names NamesOf(const SaveProblem& problem) {
    Names names;
    names.file = problem.file;
    names.known = names.file;
    std::string name = names.file.filename().string();
    if (IsTemporaryName(name))
        names.known.replace_filename(
            name.substr(0, name.size() - kTemporarySuffixLength - kMarker.size()));
    // Listing and flushing are done on the directory itself.
    bool onDirectory =
        problem.operation == FileOperation::List || problem.step == SaveStep::FlushDirectory;
    // For listing and directory flushing, the recorded path is the directory itself, so it is used
    // as is rather than its parent.
    names.directory = onDirectory ? names.file : names.file.parent_path();
    // A bare file name has an empty parent path, and "." names the current directory in the
    // message instead of nothing.
    if (names.directory.empty())
        names.directory = ".";
    return names;
}

// Prefers the stored error_code, which keeps its own category. When that code is zero, it falls
// back to errorCode read as a generic errno value.
std::error_code ErrorOf(const SaveProblem& problem) {
    return problem.error ? problem.error
                         : std::error_code(problem.errorCode, std::generic_category());
}

// The system's reason in words; never a bare number.
std::string ReasonText(const SaveProblem& problem) {
    // The text that SaveRun recorded from ReasonOf comes first, and the error's own message is
    // used only when that text is empty. An empty message, or one beginning "Unknown error"
    // (compared on its first 13 characters), is replaced by fixed words.
    std::string reason = problem.reason.empty() ? ErrorOf(problem).message() : problem.reason;
    if (reason.empty() || reason.compare(0, 13, "Unknown error") == 0)
        return "an error the system gives no words for";
    return reason;
}

bool Is(const SaveProblem& problem, std::errc error) {
    // A zero errorCode never matches. Otherwise the comparison with std::errc goes through the
    // category's equivalence, so a code whose category maps it to that errno also matches.
    return problem.errorCode != 0 && ErrorOf(problem) == error;
}

// Whether the problem's own file, not its directory, is what stands in the
// way: something of its name that is no file.
bool EntryInTheWay(const SaveProblem& problem) {
    // A directory or existing entry under the name always counts. EINVAL counts only when the
    // failed operation is Inspect, not for other operations.
    return Is(problem, std::errc::is_a_directory) || Is(problem, std::errc::file_exists) ||
           (problem.operation == FileOperation::Inspect &&
            Is(problem, std::errc::invalid_argument));
}

// A file an earlier run left that will not go for reasons of its own (it is
// immutable, in use, or another user's in a sticky directory), rather than
// of the directory's.
bool StaleFileStuck(const SaveProblem& problem) {
    // Only removals count, and only with EPERM, EBUSY or ETXTBSY. Other removal errors are left to
    // the directory-based hints.
    return problem.operation == FileOperation::Remove &&
           (Is(problem, std::errc::operation_not_permitted) ||
            Is(problem, std::errc::device_or_resource_busy) ||
            Is(problem, std::errc::text_file_busy));
}

bool ReadsTheConfig(const SaveProblem& problem) {
    // Both steps read sshd2_config itself, so a refusal there concerns reading that file and not
    // the directory.
    return problem.step == SaveStep::ReadConfig || problem.step == SaveStep::CheckUnchanged;
}

// "could not ..." for a failure of the save.
std::string WhatFailed(const SaveProblem& problem, const Names& n) {
    const std::string known = n.known.string();
    const std::string directory = n.directory.string();
    // The message is chosen by step first and then, for some steps, by operation. Each case names
    // the file or directory the administrator knows, except for the scratch file's own troubles.
    switch (problem.step) {
    case SaveStep::CheckUnchanged:
        return "could not read " + known +
               " to check that no other program has changed it since it was opened";
    case SaveStep::FindFiles:
        if (EntryInTheWay(problem))
            return known + " is not a file that can be replaced";
        return "could not look at " + known;
    case SaveStep::WriteTemplate:
    case SaveStep::ReadTemplate:
        // The scratch file is the editor's own business, unless it is the cause.
        if (EntryInTheWay(problem))
            return "could not make the scratch file " + n.file.string() +
                   ", as something of that name is in the way";
        if (StaleFileStuck(problem))
            return "could not remove the scratch file " + n.file.string() +
                   " that an earlier run left";
        // Removing an old entry and creating a new one both change the directory, so both are
        // reported as failing to create a file in it.
        if (problem.step == SaveStep::WriteTemplate && (problem.operation == FileOperation::Open ||
                                                        problem.operation == FileOperation::Remove))
            return "could not create a file in " + directory;
        if (problem.step == SaveStep::ReadTemplate)
            return "could not read back a file it wrote in " + directory;
        // Remaining template failures, such as a write or close, fall through to here.
        return "could not write a file in " + directory;
    case SaveStep::ReadConfig:
        return "could not read " + known + " to back it up";
    case SaveStep::WriteBackup:
    case SaveStep::WriteConfig:
        switch (problem.operation) {
        case FileOperation::Open:
            // Only the file name is used here, because the directory is named separately. For
            // example, "could not create the new sshd2_config in /etc/ssh".
            return "could not create the new " + n.known.filename().string() + " in " + directory;
        case FileOperation::SetPermissions:
            return "could not give the new " + known +
                   " the permissions of the previous sshd2_config";
        case FileOperation::Flush:
            return "could not flush the new " + known + " to disk";
        case FileOperation::Rename:
            return "could not put the new " + known + " in place";
        case FileOperation::Close:
            return "could not finish writing the new " + known;
        default:
            return "could not write the new " + known;
        }
    // Steps without a case of their own get a plain message naming the known file.
    default:
        return "could not write " + known;
    }
}

// What would let the save work, by what the system said.
std::string Hint(const SaveProblem& problem, const Names& n) {
    const std::string known = n.known.string();
    const std::string directory = n.directory.string();
    // The first matching error wins, so the order of these checks decides the hint. Permission
    // errors are split by operation, because the remedy differs for looking into a directory,
    // reading the config, setting permissions or removing a stale file.
    if (Is(problem, std::errc::permission_denied) ||
        Is(problem, std::errc::operation_not_permitted)) {
        if (problem.operation == FileOperation::Inspect || problem.operation == FileOperation::List)
            return "This user may not look into " + directory +
                   ": run the editor as a user who may.";
        if (ReadsTheConfig(problem))
            return "This user may not read " + known +
                   ": run the editor as a user who may, or make the file readable.";
        if (problem.operation == FileOperation::SetPermissions)
            return "This user may not set the permissions of files in " + directory +
                   ": run the editor as the owner of sshd2_config, or as root.";
        if (StaleFileStuck(problem))
            return "This user may not remove " + n.file.string() +
                   ": remove it as a user who may, then save again.";
        return "This user may not create files in " + directory +
               ": run the editor as a user who may, or make the directory writable.";
    }
    if (Is(problem, std::errc::read_only_file_system))
        return directory +
               " is on a read-only file system: make it writable (remount it), then save again.";
    if (Is(problem, std::errc::no_space_on_device))
        return "The disk that holds " + directory + " is full: free some space, then save again.";
#ifdef EDQUOT
    // EDQUOT has no std::errc name and not every platform defines it. It is therefore compared as
    // a raw value, and only for generic-category codes.
    if (problem.errorCode == EDQUOT && ErrorOf(problem).category() == std::generic_category())
        return "This user's disk quota on the disk that holds " + directory +
               " is used up: free some space, then save again.";
#endif
    if (Is(problem, std::errc::no_such_file_or_directory))
        return "The directory " + directory +
               " does not exist: create it (or point sshd2_config to a file in a directory that "
               "does), then save again.";
    // This is reached only when none of the errors above matched, so it covers EISDIR, EEXIST and
    // EINVAL from Inspect.
    if (EntryInTheWay(problem))
        return "Move " + n.file.string() + " out of the way, then save again.";
    if (Is(problem, std::errc::too_many_symbolic_link_levels))
        return "Check where the symbolic links of " + known +
               " lead: they go round in a circle, or too deep.";
    if (Is(problem, std::errc::io_error))
        return "The disk reported a fault: check it (the system log tells more), then save again.";
    if (Is(problem, std::errc::too_many_files_open) ||
        Is(problem, std::errc::too_many_files_open_in_system))
        return "Too many files are open: close some programs, then save again.";
    if (Is(problem, std::errc::device_or_resource_busy) || Is(problem, std::errc::text_file_busy))
        return "Another program is using " + known + ": save again in a moment.";
    if (Is(problem, std::errc::filename_too_long))
        return "The path of " + known + " is too long: use a directory with a shorter path.";
    // Any other error gets only the general advice.
    return "Mend the cause, then save again.";
}

std::string DescribeFailure(const SaveResult& result) {
    // The caller must pass a result whose failure is set, because it is dereferenced without a
    // check.
    const SaveProblem& problem = *result.failure;
    const Names n = NamesOf(problem);
    // A value check fails before any file is touched, so its text ignores failureKind and gives no
    // reason or hint.
    if (problem.step == SaveStep::CheckValues)
        return "The configuration was not saved: the value of \"" + problem.setting +
               "\" holds a line break, which would split its line in sshd2_config. "
               "Remove the line break and save again. No file was changed.";
    switch (result.failureKind) {
    // CheckUnchanged records this kind with an empty error, so there is no system reason to show.
    case SaveFailureKind::ChangedOnDisk:
        return "The configuration was not saved: " + n.known.string() +
               " has changed since the editor read it (another program or person has "
               "written, replaced, created or deleted it). Saving now would overwrite that "
               "change with what the editor shows. Nothing was changed: sshd2_config is "
               "unchanged.";
    case SaveFailureKind::BackupFailed:
        return "The configuration was not saved, because no backup of the current sshd2_config "
               "could be made: " +
               WhatFailed(problem, n) + ": " + ReasonText(problem) + ". " + Hint(problem, n) +
               " Nothing was changed: sshd2_config is unchanged, and so is any earlier "
               "sshd2_config_backup.";
    default:
        break;
    }
    std::string text = "The configuration was not saved: " + WhatFailed(problem, n) + ": " +
                       ReasonText(problem) + ". " + Hint(problem, n);
    // backupReplaced tells a failure after sshd2_config_backup was replaced from one before, so
    // the text tells the administrator which state the files are in.
    if (result.backupReplaced)
        text += " sshd2_config is unchanged; sshd2_config_backup now holds a copy of it.";
    else
        text += " Nothing was changed: sshd2_config is unchanged.";
    return text;
}

std::string DescribeNote(const SaveNote& note) {
    const SaveProblem& problem = note.problem;
    const Names n = NamesOf(problem);
    switch (note.kind) {
    case SaveNoteKind::NoConfigToBackUp:
        return "There was no sshd2_config to back up, so no backup was made.";
    case SaveNoteKind::BackupNotMade:
        return "As asked, the previous sshd2_config was not backed up: " + n.known.string() +
               " is as it was.";
    case SaveNoteKind::OwnerNotKept:
        return "The new " + n.known.string() +
               " could not be given the owner and group of the previous sshd2_config (" +
               ReasonText(problem) +
               "): it belongs to the user who saved it, with the previous permissions. To keep "
               "the owner, save as root.";
    case SaveNoteKind::LeftoverNotRemoved:
        // RemoveLeftovers records a failed listing with the directory as the file, so NamesOf
        // takes that path as the directory.
        if (problem.operation == FileOperation::List)
            return "Temporary files of an earlier save may be left in " + n.directory.string() +
                   ": could not list it: " + ReasonText(problem) + ". The next save removes them.";
        return "A temporary file is left over: could not remove " + n.file.string() + ": " +
               ReasonText(problem) + ". The next save removes it.";
    case SaveNoteKind::TemplateNotRemoved:
        return "The scratch file " + n.file.string() +
               " is left over: could not remove it: " + ReasonText(problem) +
               ". The next save removes it.";
    case SaveNoteKind::DirectoryNotFlushed:
        return "The change may not be on disk yet: could not flush " + n.directory.string() +
               " to disk: " + ReasonText(problem) + ".";
    }
    // Returned only for a kind outside the cases above. Message would then add an empty line.
    return std::string();
}

}  // namespace

std::string SaveResult::Message() const {
    // The failure text, or the success line, comes first, followed by each note on its own line in
    // the order it was recorded.
    std::string text = failure ? DescribeFailure(*this) : "The configuration was saved.";
    // A value-check failure returns without any notes, since its text already says that no file
    // was changed.
    if (failure && failure->step == SaveStep::CheckValues)
        return text;
    for (const SaveNote& note : notes) {
        text += '\n';
        text += DescribeNote(note);
    }
    return text;
}

}  // namespace corvale
