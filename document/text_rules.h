// Byte-level text rules shared by the reader and the writer.
#pragma once

#include <string>
#include <string_view>

namespace corvale {

// White space wherever text is trimmed: bytes 9 to 13 and the space.
inline bool IsConfigSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view TrimConfigSpace(std::string_view text) {
    while (!text.empty() && IsConfigSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsConfigSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Lower-cases ASCII letters only; other bytes stay as they are.
inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace corvale
