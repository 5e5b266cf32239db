// The Win32 pieces the Windows file operations are made of: names past
// MAX_PATH, Win32 errors as the codes the callers test, attributes, short
// waits for a file held a moment, and what a handle says of its file.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "document/file_ops.h"

namespace corvale::win32 {

std::error_code Generic(std::errc code);
// The errors the callers give a meaning to as generic codes; any other keeps
// its Win32 code, so that its text is the system's.
std::error_code Translate(DWORD error);
std::error_code LastError();
// File or path not found.
bool IsMissing(DWORD error);
// Windows says "access denied" where the name is a directory.
std::error_code FailureOn(const std::wstring& name, DWORD error);

// The name to give Win32 calls: with \\?\ past MAX_PATH.
std::wstring LongPath(const std::filesystem::path& path);

// `attributes` with `attribute` on or off, in a form SetFileAttributesW and
// FILE_BASIC_INFO take.
DWORD WithAttribute(DWORD attributes, DWORD attribute, bool on);
bool IsDirectory(const std::wstring& name);

// Virus scanners and indexers open a file for a moment just after it changed:
// a sharing violation, a lock, or "access denied" while a deleted file is
// still held open go away by themselves. A few short waits (310 ms in all)
// ride that out; a lasting failure costs no more. Returns the last error.
bool IsTransient(DWORD error);
template <typename Call>
DWORD Retried(Call call) {
    constexpr DWORD kWaits[] = {10, 20, 40, 80, 160};
    for (std::size_t attempt = 0;; ++attempt) {
        if (call())
            return ERROR_SUCCESS;
        DWORD error = GetLastError();
        if (attempt == std::size(kWaits) || !IsTransient(error))
            return error;
        Sleep(kWaits[attempt]);
    }
}

// MoveFileExW, written through and retried.
DWORD Move(const std::wstring& from, const std::wstring& to, DWORD flags);

// Windows refuses to rename over a file that another program holds open,
// even one that lets others delete it: true when that is what stops it.
bool IsHeldOpen(const std::wstring& name);

// Gives `to` the access rules (DACL) `from` has of its own, as ReplaceFileW
// merges them; the inherited ones come from the directory either way. As
// there, a failure to copy them does not stop the replace.
void CopyAccessRules(const std::wstring& from, const std::wstring& to);

// Opens a name itself, never what a final link points to, for its
// attributes only: the file's sharing modes cannot refuse that.
class NameHandle {
public:
    explicit NameHandle(const std::wstring& name)
        : m_handle(CreateFileW(
              name.c_str(), FILE_READ_ATTRIBUTES,
              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~NameHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    NameHandle(const NameHandle&) = delete;
    NameHandle& operator=(const NameHandle&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

FileInfo InfoFrom(const BY_HANDLE_FILE_INFORMATION& data, DWORD reparseTag);

}  // namespace corvale::win32

#endif  // _WIN32
