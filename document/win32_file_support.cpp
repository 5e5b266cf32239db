// The Win32 pieces of the Windows file operations (see win32_file_support.h).
#ifdef _WIN32

#include "document/win32_file_support.h"

#include <aclapi.h>

#include <algorithm>
#include <cstdint>

namespace corvale::win32 {
namespace {

struct ErrorMeaning {
    DWORD error;
    std::errc code;
};

// Another program holding the file open (an editor, a scanner) is "busy", not
// a matter of rights: the message must not send the user to the permissions,
// and the two cases stay apart for the caller.
// clang-format off
constexpr ErrorMeaning kErrorMeanings[] = {
    {ERROR_FILE_NOT_FOUND,        std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND,        std::errc::no_such_file_or_directory},
    {ERROR_FILE_EXISTS,           std::errc::file_exists},
    {ERROR_ALREADY_EXISTS,        std::errc::file_exists},
    {ERROR_ACCESS_DENIED,         std::errc::permission_denied},
    {ERROR_SHARING_VIOLATION,     std::errc::device_or_resource_busy},
    {ERROR_LOCK_VIOLATION,        std::errc::device_or_resource_busy},
    {ERROR_DISK_FULL,             std::errc::no_space_on_device},
    {ERROR_HANDLE_DISK_FULL,      std::errc::no_space_on_device},
    {ERROR_WRITE_PROTECT,         std::errc::read_only_file_system},
    {ERROR_NOT_SUPPORTED,         std::errc::function_not_supported},
    {ERROR_CALL_NOT_IMPLEMENTED,  std::errc::function_not_supported},
    {ERROR_DIRECTORY,             std::errc::not_a_directory},
    {ERROR_INVALID_HANDLE,        std::errc::bad_file_descriptor},
    {ERROR_NOT_A_REPARSE_POINT,   std::errc::invalid_argument},
    {ERROR_NOT_SAME_DEVICE,       std::errc::cross_device_link},
    {ERROR_FILENAME_EXCED_RANGE,  std::errc::filename_too_long},
    {ERROR_CANT_RESOLVE_FILENAME, std::errc::too_many_symbolic_link_levels},
};
// clang-format on

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::int64_t UnixNanoseconds(const FILETIME& time) {
    // FILETIME counts 100 ns ticks since 1601; clamped where nanoseconds since
    // 1970 would overflow (a file dated past the year 2262).
    constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
    constexpr std::int64_t kMaxTicks = INT64_MAX / 100;
    std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    std::int64_t since1970 = static_cast<std::int64_t>(ticks) - kTicksFrom1601To1970;
    return std::clamp(since1970, -kMaxTicks, kMaxTicks) * 100;
}

}  // namespace

std::error_code Generic(std::errc code) {
    return std::make_error_code(code);
}

std::error_code Translate(DWORD error) {
    if (error == ERROR_SUCCESS)
        return {};
    for (const ErrorMeaning& meaning : kErrorMeanings) {
        if (meaning.error == error)
            return Generic(meaning.code);
    }
    return std::error_code(static_cast<int>(error), std::system_category());
}

std::error_code LastError() {
    return Translate(GetLastError());
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Win32 calls refuse a path past MAX_PATH (a directory's, less room for an
// 8.3 name) unless it starts with \\?\, which in turn skips the clean-up of
// the path (separators, "." and ".."): the path is made whole first.
std::wstring LongPath(const std::filesystem::path& path) {
    constexpr std::size_t kShortEnough = MAX_PATH - 12;
    const std::wstring& name = path.native();
    if (StartsWith(name, L"\\\\?\\") || StartsWith(name, L"\\\\.\\"))
        return name;
    if (name.size() < kShortEnough && path.is_absolute())
        return name;
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return name;  // the call itself reports what is wrong with it
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return name;
    full.resize(length);
    if (full.size() < kShortEnough || StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\"))
        return full;
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// FILE_ATTRIBUTE_NORMAL stands alone; zero attributes would mean "no change".
DWORD WithAttribute(DWORD attributes, DWORD attribute, bool on) {
    attributes &= ~(attribute | FILE_ATTRIBUTE_NORMAL);
    if (on)
        attributes |= attribute;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool IsDirectory(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::error_code FailureOn(const std::wstring& name, DWORD error) {
    if (error == ERROR_ACCESS_DENIED && IsDirectory(name))
        return Generic(std::errc::is_a_directory);
    return Translate(error);
}

bool IsTransient(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

DWORD Move(const std::wstring& from, const std::wstring& to, DWORD flags) {
    return Retried(
        [&] { return MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH); });
}

bool IsHeldOpen(const std::wstring& name) {
    // Open for deletion, sharing everything: it works when only another
    // handle (sharing deletion) refused the rename, and meets a sharing
    // violation when that handle shares none.
    HANDLE handle =
        CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
    return true;
}

void CopyAccessRules(const std::wstring& from, const std::wstring& to) {
    // Wine keeps access rules and the read-only attribute in the same mode
    // bits: the attributes are put back as they were.
    DWORD attributes = GetFileAttributesW(to.c_str());
    PACL rules = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &rules, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    // A file that takes no rules from its directory stays that way.
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION |
        (control & SE_DACL_PROTECTED ? PROTECTED_DACL_SECURITY_INFORMATION
                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
    SetNamedSecurityInfoW(const_cast<wchar_t*>(to.c_str()), SE_FILE_OBJECT, what, nullptr, nullptr,
                          rules, nullptr);
    LocalFree(descriptor);
    if (attributes != INVALID_FILE_ATTRIBUTES && GetFileAttributesW(to.c_str()) != attributes)
        SetFileAttributesW(to.c_str(), attributes);
}

FileInfo InfoFrom(const BY_HANDLE_FILE_INFORMATION& data, DWORD reparseTag) {
    FileInfo info;
    info.exists = true;
    info.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                reparseTag == IO_REPARSE_TAG_SYMLINK;
    info.directory = !info.link && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    info.regular = !info.link && !info.directory;
    info.readOnly = data.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    info.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.device = data.dwVolumeSerialNumber;
    info.fileIndex = (std::uint64_t(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    info.modifiedNanoseconds = UnixNanoseconds(data.ftLastWriteTime);
    return info;
}

}  // namespace corvale::win32

#endif  // _WIN32
