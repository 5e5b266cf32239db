// The save's result in words, for a message box: what happened, the reasons
// the operations failed with, and the state the files are left in.
#include <string>

#include "document/save.h"

namespace corvale {
namespace {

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

}  // namespace corvale
