// Reading configuration text into the settings record: lines, keys by the
// settings table, each value form's reading, and the lines of keys the
// table does not know, carried over as they are.
#include "document/reader.h"

#include <cstdint>

#include "document/settings_table.h"
#include "document/text_rules.h"

namespace corvale {
namespace {

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// One part of an address, converted the way atoi reads a number, of
// which only the low eight bits are kept. Working modulo 256 gives the same
// octet as atoi for every number atoi can hold, and a defined one beyond.
std::uint32_t AddressOctet(std::string_view part) {
    std::size_t i = 0;
    while (i < part.size() && IsConfigSpace(part[i]))
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
        value = (value * 10 + static_cast<std::uint32_t>(part[i] - '0')) & 0xFF;
    if (negative)
        value = (0x100 - value) & 0xFF;
    return value;
}

bool ApplyAddress(std::string_view value, CAddressValue& address) {
    std::size_t dot1 = value.find('.');
    if (dot1 == std::string_view::npos)
        return false;
    std::size_t dot2 = value.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos)
        return false;
    std::size_t dot3 = value.find('.', dot2 + 1);
    if (dot3 == std::string_view::npos || dot3 + 1 == value.size())
        return false;
    std::uint32_t packed = AddressOctet(value.substr(0, dot1)) << 24 |
                           AddressOctet(value.substr(dot1 + 1, dot2 - dot1 - 1)) << 16 |
                           AddressOctet(value.substr(dot2 + 1, dot3 - dot2 - 1)) << 8 |
                           AddressOctet(value.substr(dot3 + 1));
    address.SetAddress(packed);
    return true;
}

// Handles one line without its line feed.
void ApplyConfigLine(std::string_view line, SettingsRecord& record) {
    // A NUL ends the line's text.
    line = line.substr(0, line.find('\0'));
    std::size_t start = 0;
    while (start < line.size() && IsConfigSpace(line[start]))
        ++start;
    line.remove_prefix(start);
    if (line.empty() || line.front() == '#' || line.front() == '*')
        return;
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return;
    ApplyConfigEntry(line.substr(0, space), TrimConfigSpace(line.substr(space)), record);
}

}  // namespace

bool ApplyConfigEntry(std::string_view key, std::string_view value, SettingsRecord& record) {
    const SettingRow* row = FindSetting(key);
    if (!row)
        return true;  // an unknown key changes nothing
    switch (row->form) {
    case ValueForm::Text:
    case ValueForm::List:
        row->text(record).assign(value);
        break;
    case ValueForm::Path:
        row->text(record) = PathFromConfig(std::string(value));
        break;
    case ValueForm::Flag:
        row->flag(record) = EqualsIgnoringAsciiCase(value, "yes");
        break;
    case ValueForm::PublicKeyFlag:
        row->flag(record) = Contains(AsciiLower(value), "publickey");
        break;
    case ValueForm::FilterMembers: {
        std::string lower = AsciiLower(value);
        for (const FilterMemberRow& member : EventLogFilterMembers())
            member.flag(record) = Contains(lower, member.word);
        break;
    }
    case ValueForm::Address:
        return ApplyAddress(value, row->address(record));
    }
    return true;
}

void ApplyConfigText(std::string_view text, SettingsRecord& record) {
    // Lines are taken whole, however long; a last line without a line feed
    // counts too, as a hand-edited file often ends that way.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            ApplyConfigLine(text, record);
            break;
        }
        ApplyConfigLine(text.substr(0, end), record);
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string> UnmanagedLinesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);  // part of the line break

        std::size_t start = 0;
        while (start < line.size() && IsConfigSpace(line[start]))
            ++start;
        if (start == line.size() || line[start] == '#' || line[start] == '*')
            continue;
        std::size_t wordEnd = start;
        while (wordEnd < line.size() && !IsConfigSpace(line[wordEnd]))
            ++wordEnd;
        if (!FindSetting(line.substr(start, wordEnd - start)))
            lines.emplace_back(line);
    }
    return lines;
}

std::string PathFromConfig(std::string value) {
    if (!value.empty() && value.front() == '"' && value.back() == '"')
        value = value.size() == 1 ? std::string() : value.substr(1, value.size() - 2);
    for (char& c : value)
        if (c == '/')
            c = '\\';
    return value;
}

}  // namespace corvale
