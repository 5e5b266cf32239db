// The file operations of a load and a save on Windows: the wide-character
// Win32 calls, paths past MAX_PATH, binary I/O only, and the Win32 errors the
// callers give a meaning to turned into generic codes.
#ifdef _WIN32

#include "document/file_ops.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/win32_file_support.h"

namespace corvale {
namespace {

using win32::CopyAccessRules;
using win32::FailureOn;
using win32::Generic;
using win32::InfoFrom;
using win32::IsDirectory;
using win32::IsHeldOpen;
using win32::IsMissing;
using win32::IsTransient;
using win32::LastError;
using win32::LongPath;
using win32::Move;
using win32::NameHandle;
using win32::Retried;
using win32::Translate;
using win32::WithAttribute;

HANDLE ToHandle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

// The symbolic link part of REPARSE_DATA_BUFFER (a driver kit header): its
// names lie in the path buffer that follows, at byte offsets.
struct SymbolicLinkData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteNameOffset;
    WORD substituteNameLength;
    WORD printNameOffset;
    WORD printNameLength;
    DWORD flags;
};

// "\??\C:\x" and "\??\UNC\server\share\x" as Win32 spells them.
std::wstring Win32NameOf(std::wstring ntName) {
    if (ntName.rfind(L"\\??\\", 0) != 0)
        return ntName;
    ntName.erase(0, 4);
    if (ntName.rfind(L"UNC\\", 0) == 0)
        return L"\\\\" + ntName.substr(4);
    return ntName;
}

}  // namespace

std::error_code SystemFileOps::Open(const std::filesystem::path& path, OpenMode mode,
                                    FileHandle& file) {
    file = kNoFile;
    std::wstring name = LongPath(path);
    HANDLE handle;
    if (mode == OpenMode::Read) {
        handle = CreateFileW(name.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
        // GENERIC_WRITE holds the right to set attributes (SetPermissions);
        // InspectOpen needs the right to read them.
        handle = CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A directory under the name takes it as much as a file does.
        if (mode == OpenMode::CreateNew && error == ERROR_ACCESS_DENIED && IsDirectory(name))
            return Generic(std::errc::file_exists);
        return FailureOn(name, error);
    }
    file = reinterpret_cast<FileHandle>(handle);
    return {};
}

std::error_code SystemFileOps::Read(FileHandle file, void* buffer, std::size_t size,
                                    std::size_t& got) {
    got = 0;
    if (file == kNoFile)
        return Generic(std::errc::bad_file_descriptor);
    DWORD done = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(ToHandle(file), buffer, chunk, &done, nullptr))
        return LastError();
    got = done;
    return {};
}

std::error_code SystemFileOps::Write(FileHandle file, const void* buffer, std::size_t size,
                                     std::size_t& put) {
    put = 0;
    if (file == kNoFile)
        return Generic(std::errc::bad_file_descriptor);
    DWORD done = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!WriteFile(ToHandle(file), buffer, chunk, &done, nullptr))
        return LastError();
    put = done;
    return {};
}

// Windows has no in-kernel copy between two open files: the caller copies
// through Read and Write.
std::error_code SystemFileOps::CopyRange(FileHandle, FileHandle, std::size_t, std::size_t& copied) {
    copied = 0;
    return Generic(std::errc::function_not_supported);
}

std::error_code SystemFileOps::Flush(FileHandle file) {
    if (!m_bSyncToDisk)
        return {};
    if (file == kNoFile)
        return Generic(std::errc::bad_file_descriptor);
    return FlushFileBuffers(ToHandle(file)) ? std::error_code() : LastError();
}

std::error_code SystemFileOps::SetPermissions(FileHandle file, const FileInfo& like) {
    if (file == kNoFile)
        return Generic(std::errc::bad_file_descriptor);
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(ToHandle(file), FileBasicInfo, &basic, sizeof basic))
        return LastError();
    DWORD wanted = WithAttribute(basic.FileAttributes, FILE_ATTRIBUTE_READONLY, like.readOnly);
    if (wanted == basic.FileAttributes)
        return {};
    // Zero times leave them as they are (and still updated by later writes).
    FILE_BASIC_INFO change{};
    change.FileAttributes = wanted;
    if (!SetFileInformationByHandle(ToHandle(file), FileBasicInfo, &change, sizeof change))
        return LastError();
    return {};
}

// Files here carry no owner or group of their own to copy; Replace gives the
// new file the replaced one's access rules.
std::error_code SystemFileOps::SetOwner(FileHandle, const FileInfo&) {
    return {};
}

std::error_code SystemFileOps::InspectOpen(FileHandle file, FileInfo& info) {
    info = FileInfo{};
    if (file == kNoFile)
        return Generic(std::errc::bad_file_descriptor);
    BY_HANDLE_FILE_INFORMATION data;
    if (!GetFileInformationByHandle(ToHandle(file), &data))
        return LastError();
    info = InfoFrom(data, 0);
    return {};
}

std::error_code SystemFileOps::Close(FileHandle file) {
    if (file == kNoFile)
        return Generic(std::errc::bad_file_descriptor);
    return CloseHandle(ToHandle(file)) ? std::error_code() : LastError();
}

// One rename puts the new file in place, so that the name is at every moment
// the old file or the new one, whenever the program is stopped. (ReplaceFileW
// is two renames, the old file out of the way first: a program stopped in
// between leaves no file under the name at all.)
std::error_code SystemFileOps::Replace(const std::filesystem::path& from,
                                       const std::filesystem::path& to) {
    std::wstring source = LongPath(from);
    std::wstring target = LongPath(to);
    DWORD targetAttributes = GetFileAttributesW(target.c_str());
    if (targetAttributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (!IsMissing(error))
            return Translate(error);
        // Nothing to replace: one rename, on disk when it returns.
        return Translate(Move(source, target, MOVEFILE_REPLACE_EXISTING));
    }
    if (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Generic(std::errc::is_a_directory);

    // A rename replaces no read-only file: the attribute is cleared on the
    // old file first, and put back when the replace fails. The new file
    // carries the attribute SetPermissions gave it.
    bool targetReadOnly = targetAttributes & FILE_ATTRIBUTE_READONLY;
    if (targetReadOnly &&
        !SetFileAttributesW(target.c_str(),
                            WithAttribute(targetAttributes, FILE_ATTRIBUTE_READONLY, false)))
        return LastError();
    CopyAccessRules(target, source);

    DWORD error = Move(source, target, MOVEFILE_REPLACE_EXISTING);
    if (error == ERROR_ACCESS_DENIED && IsHeldOpen(target))
        error = ERROR_SHARING_VIOLATION;  // another program's, not a matter of rights
    if (error != ERROR_SUCCESS) {
        if (targetReadOnly)
            SetFileAttributesW(target.c_str(), targetAttributes);
        return Translate(error);
    }
    return {};
}

std::error_code SystemFileOps::Remove(const std::filesystem::path& path) {
    std::wstring name = LongPath(path);
    if (DeleteFileW(name.c_str()))
        return {};
    DWORD error = GetLastError();
    DWORD attributes =
        error == ERROR_ACCESS_DENIED ? GetFileAttributesW(name.c_str()) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Generic(std::errc::is_a_directory);
    bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    // Only the caller's own temporary and scratch files are removed, and a
    // read-only attribute copied from the file they stand for must not keep
    // them, as a file's own permissions do not keep it from unlink elsewhere.
    if (readOnly && !SetFileAttributesW(name.c_str(),
                                        WithAttribute(attributes, FILE_ATTRIBUTE_READONLY, false)))
        return LastError();
    if (readOnly || IsTransient(error))
        error = Retried([&] { return DeleteFileW(name.c_str()); });
    if (error != ERROR_SUCCESS && readOnly)
        SetFileAttributesW(name.c_str(), attributes);
    return Translate(error);
}

std::error_code SystemFileOps::Inspect(const std::filesystem::path& path, FileInfo& info) {
    info = FileInfo{};
    NameHandle handle(LongPath(path));
    if (!handle.IsOpen()) {
        DWORD error = GetLastError();
        return IsMissing(error) ? std::error_code() : Translate(error);
    }
    BY_HANDLE_FILE_INFORMATION data;
    if (!GetFileInformationByHandle(handle.get(), &data))
        return LastError();
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        !GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag))
        return LastError();
    info = InfoFrom(data, tag.ReparseTag);
    return {};
}

std::error_code SystemFileOps::ReadLink(const std::filesystem::path& path,
                                        std::filesystem::path& target) {
    target.clear();
    NameHandle handle(LongPath(path));
    if (!handle.IsOpen())
        return LastError();
    std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!DeviceIoControl(handle.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size()), &got, nullptr))
        return LastError();  // ERROR_NOT_A_REPARSE_POINT: invalid_argument, as readlink says
    SymbolicLinkData link{};
    if (got < sizeof link)
        return Generic(std::errc::invalid_argument);
    std::memcpy(&link, buffer.data(), sizeof link);
    if (link.tag != IO_REPARSE_TAG_SYMLINK)
        return Generic(std::errc::invalid_argument);  // a junction or a file system's own
    auto name = [&](WORD offset, WORD length) {
        std::size_t begin = sizeof link + offset;
        if (begin + length > got)
            return std::wstring();
        std::wstring text(length / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), buffer.data() + begin, text.size() * sizeof(wchar_t));
        return text;
    };
    // The name as the user gave it, where the link keeps one.
    std::wstring print = name(link.printNameOffset, link.printNameLength);
    target = !print.empty()
                 ? print
                 : Win32NameOf(name(link.substituteNameOffset, link.substituteNameLength));
    return target.empty() ? Generic(std::errc::invalid_argument) : std::error_code();
}

std::error_code SystemFileOps::ListDirectory(const std::filesystem::path& path,
                                             std::vector<std::filesystem::path>& names) {
    names.clear();
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW(LongPath(path / L"*").c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Only a drive's root lacks even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND && IsDirectory(LongPath(path)))
            return {};
        return Translate(error);
    }
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.emplace_back(std::move(name));
    } while (FindNextFileW(find, &entry));
    DWORD error = GetLastError();
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) {
        names.clear();
        return Translate(error);
    }
    return {};
}

// No Win32 call flushes a directory's entries alone: a rename reaches the
// disk through the file system's journal (and with MOVEFILE_WRITE_THROUGH
// before MoveFileExW returns).
std::error_code SystemFileOps::SyncDirectory(const std::filesystem::path&) {
    return {};
}

std::filesystem::path ProgramDirectory() {
    constexpr std::size_t kLongestPath = 1 << 16;
    std::wstring name(MAX_PATH, L'\0');
    while (name.size() <= kLongestPath) {
        DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        // A full buffer means a cut name (with ERROR_INSUFFICIENT_BUFFER, or
        // no error at all on old systems).
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
    return {};
}

}  // namespace corvale

#endif  // _WIN32
