// The error category of the load's and the save's own reasons.
#include "document/file_errors.h"

namespace corvale {
namespace {

// The codes reuse the generic values, so the number shown in messages matches the system's and
// default_error_condition maps each code straight to its generic counterpart.
constexpr int kNotRegularFile = static_cast<int>(std::errc::invalid_argument);
constexpr int kDanglingLink = static_cast<int>(std::errc::no_such_file_or_directory);

class OwnReasons : public std::error_category {
public:
    const char* name() const noexcept override { return "corvale"; }
    std::string message(int value) const override {
        if (value == kNotRegularFile)
            return "not a regular file";
        if (value == kDanglingLink)
            return "it is a symbolic link to a file that does not exist";
        // Any other value gets the system's text for that number.
        return std::generic_category().message(value);
    }
    // Each stands for its generic counterpart wherever errors are compared.
    std::error_condition default_error_condition(int value) const noexcept override {
        return std::error_condition(value, std::generic_category());
    }
};

const std::error_category& OwnReasonsCategory() {
    // A function-local static gives one category object; categories compare by address, so every
    // code made here shares it and compares equal.
    static const OwnReasons category;
    return category;
}

}  // namespace

std::error_code NotRegularFileError() {
    return std::error_code(kNotRegularFile, OwnReasonsCategory());
}

std::error_code DanglingLinkError() {
    return std::error_code(kDanglingLink, OwnReasonsCategory());
}

std::string ReasonOf(std::error_code error) {
    // An empty code gives an empty string, not the category's text for value 0.
    return error ? error.message() : std::string();
}

}  // namespace corvale
