// Scratch directories and files for the Windows tests, reached through Win32
// directly (in the \\?\ form, at any length), so that the file operations
// under test are checked against calls they do not make themselves.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

namespace corvale::testing {

inline std::string Utf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The \\?\ form of an absolute path, which Win32 takes at any length.
inline std::wstring Extended(const std::filesystem::path& path) {
    std::wstring name = path.native();
    std::replace(name.begin(), name.end(), L'/', L'\\');
    return name.rfind(L"\\\\?\\", 0) == 0 ? name : L"\\\\?\\" + name;
}

inline void Check(bool done, const char* what, const std::filesystem::path& path) {
    if (!done)
        throw std::runtime_error(std::string(what) + " failed with Win32 error " +
                                 std::to_string(GetLastError()) + ": " + Utf8(path));
}

inline void MakeDirectories(const std::filesystem::path& directory) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : directory) {
        partial /= part;
        if (!partial.has_relative_path())
            continue;  // the drive's root
        Check(CreateDirectoryW(Extended(partial).c_str(), nullptr) ||
                  GetLastError() == ERROR_ALREADY_EXISTS,
              "CreateDirectoryW", partial);
    }
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    HANDLE handle = CreateFileW(Extended(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(handle != INVALID_HANDLE_VALUE, "CreateFileW", file);
    DWORD put = 0;
    bool written =
        ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(handle);
    Check(written && put == bytes.size(), "WriteFile", file);
}

// Everything read from an open handle, to its end.
inline std::string ReadToEnd(HANDLE handle) {
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

// The file's bytes, or nothing where no file can be opened under the name.
inline std::optional<std::string> Contents(const std::filesystem::path& file) {
    HANDLE handle = CreateFileW(Extended(file).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes = ReadToEnd(handle);
    CloseHandle(handle);
    return bytes;
}

inline bool IsReadOnly(const std::filesystem::path& file) {
    DWORD attributes = GetFileAttributesW(Extended(file).c_str());
    Check(attributes != INVALID_FILE_ATTRIBUTES, "GetFileAttributesW", file);
    return attributes & FILE_ATTRIBUTE_READONLY;
}

inline void SetReadOnly(const std::filesystem::path& file, bool readOnly) {
    Check(SetFileAttributesW(Extended(file).c_str(),
                             readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL),
          "SetFileAttributesW", file);
}

inline std::set<std::wstring> Names(const std::filesystem::path& directory) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(Extended(directory / L"*").c_str(), &entry);
    Check(find != INVALID_HANDLE_VALUE, "FindFirstFileW", directory);
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.insert(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// Removes a directory and everything in it, read-only files too.
inline void RemoveTree(const std::filesystem::path& directory) {
    for (const std::wstring& name : Names(directory)) {
        std::filesystem::path entry = directory / name;
        DWORD attributes = GetFileAttributesW(Extended(entry).c_str());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(entry);
        } else {
            SetFileAttributesW(Extended(entry).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(Extended(entry).c_str());
        }
    }
    RemoveDirectoryW(Extended(directory).c_str());
}

// Where a test works: a directory under a fresh scratch directory.
struct Place {
    const char* label;
    const char8_t* name;  // none: a chain of directories past MAX_PATH
};

inline void PrintTo(const Place& place, std::ostream* os) {
    *os << place.label;
}

inline std::filesystem::path DirectoryFor(const Place& place,
                                          const std::filesystem::path& scratch) {
    if (place.name != nullptr)
        return scratch / place.name;
    std::filesystem::path directory = scratch;
    for (char part = 'a'; part < 'g'; ++part)
        directory /= std::string(50, part);
    return directory;
}

// A fresh directory under the user's temporary directory, removed with
// everything in it when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory() {
        static std::atomic<int> counter{0};
        wchar_t temporary[MAX_PATH + 1];
        DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
        Check(length > 0 && length <= MAX_PATH, "GetTempPathW", "");
        m_path = std::filesystem::path(std::wstring(temporary, length)) /
                 ("corvale-w32-" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(GetTickCount64()) + "-" + std::to_string(++counter));
        MakeDirectories(m_path);
    }
    ~ScratchDirectory() { RemoveTree(m_path); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace corvale::testing
