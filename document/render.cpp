// Rendering the settings record into the text of a new sshd2_config: each
// value form's written form, the substitution of the template's
// placeholders, and the lines carried over after it. No file is touched here.
#include "document/render.h"

#include <algorithm>
#include <cstdio>

#include "document/settings_table.h"
#include "document/text_rules.h"

namespace corvale {
namespace {

// Only a line feed ends a line of the file; a carriage return on its own is
// a byte of the value like any other.
bool HoldsLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos;
}

// A line feed in a list would end the configuration line and smuggle the
// rest in as a line of its own; the server's separator is the comma. The
// blanks around a line feed go with it (a carriage return before it among
// them), and one next to a comma already there, or at either end, adds none.
void TidyListLineBreaks(std::string& list) {
    if (!HoldsLineBreak(list))
        return;
    const std::string_view text(list);
    std::string tidy;
    tidy.reserve(list.size());
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view piece = TrimConfigSpace(text.substr(start, end - start));
        if (!piece.empty()) {
            if (!tidy.empty() && tidy.back() != ',' && piece.front() != ',')
                tidy += ',';
            tidy += piece;
        }
        start = end + 1;
    }
    list.swap(tidy);
}

void TrimInPlace(std::string& text) {
    std::string_view trimmed = TrimConfigSpace(text);
    if (trimmed.size() == text.size())
        return;
    std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
    text.erase(start + trimmed.size());
    text.erase(0, start);
}

void AppendEventLogList(const SettingsRecord& record, std::string& out) {
    bool first = true;
    for (const FilterMemberRow& member : EventLogFilterMembers()) {
        if (!member.flag(record))
            continue;
        if (!first)
            out += ", ";
        out += member.word;
        first = false;
    }
}

void AppendDottedAddress(std::uint32_t address, std::string& out) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFFu,
                  (address >> 16) & 0xFFu, (address >> 8) & 0xFFu, address & 0xFFu);
    out += text;
}

class StringOutput : public RenderOutput {
public:
    explicit StringOutput(std::string& out) : m_out(out) {}
    void Append(std::string_view text) override { m_out.append(text); }

private:
    std::string& m_out;
};

// A path written with the quotes it has would not read back as itself, and
// the next save would write other bytes: a lone quote reads back empty, and
// the inside of a quoted pair loses its blanks, or quotes at its own ends,
// on the next save. An extra pair makes the reader return the value whole.
bool QuotesLostOnReading(std::string_view path) {
    if (path == "\"")
        return true;
    if (path.size() < 2 || path.front() != '"' || path.back() != '"')
        return false;
    std::string_view inside = path.substr(1, path.size() - 2);
    std::string_view kept = TrimConfigSpace(inside);
    return kept.size() != inside.size() ||
           (!kept.empty() && (kept.front() == '"' || kept.back() == '"'));
}

void RenderPlaceholder(std::string_view name, RenderOutput& out, SettingsRecord& record) {
    bool commentMarker = false;
    const SettingRow* row = FindPlaceholder(name, commentMarker);
    if (!row)
        return;
    if (commentMarker) {
        // A list with nothing in it comments its line out.
        std::string& list = row->text(record);
        TidyListLineBreaks(list);
        TrimInPlace(list);
        if (list.empty())
            out.Append("#");
        return;
    }
    switch (row->form) {
    case ValueForm::Text:
        out.AppendStable(row->text(record));
        break;
    case ValueForm::Path:
        out.Append(PathToConfig(row->text(record)));
        break;
    case ValueForm::Flag:
        out.Append(row->flag(record) ? "yes" : "no");
        break;
    case ValueForm::FilterMembers: {
        std::string words;
        AppendEventLogList(record, words);
        out.Append(words);
        break;
    }
    case ValueForm::Address: {
        std::string address;
        AppendDottedAddress(row->address(record).GetAddress(), address);
        out.Append(address);
        break;
    }
    case ValueForm::PublicKeyFlag:
        out.Append(row->flag(record) ? "publickey, password" : "password");
        break;
    case ValueForm::List: {
        // Its marker, earlier on the line, has tidied it already; this keeps
        // the row safe on its own. Nothing changes the list after this.
        std::string& list = row->text(record);
        TidyListLineBreaks(list);
        out.AppendStable(list);
        break;
    }
    }
}

}  // namespace

void RenderedPieces::Append(std::string_view text) {
    if (m_pieces.empty() || m_pieces.back().borrowed)
        m_pieces.push_back({false, nullptr, m_gathered.size(), 0});
    m_gathered.append(text);
    m_pieces.back().size += text.size();
}

void RenderedPieces::AppendStable(std::string_view text) {
    if (text.size() < kBorrowFrom) {
        Append(text);
        return;
    }
    m_pieces.push_back({true, text.data(), 0, text.size()});
}

void SubstitutePlaceholders(std::string_view templateText, RenderOutput& out,
                            SettingsRecord& record) {
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = templateText.find('^', pos);
        if (open == std::string_view::npos) {
            out.AppendStable(templateText.substr(pos));
            break;
        }
        out.AppendStable(templateText.substr(pos, open - pos));
        std::size_t close = templateText.find('^', open + 1);
        if (close == std::string_view::npos)
            break;  // an unmatched caret: the rest is a name never closed
        RenderPlaceholder(templateText.substr(open + 1, close - open - 1), out, record);
        pos = close + 1;
    }
}

std::string PathToConfig(std::string value) {
    TrimInPlace(value);
    if (value.empty() || (value.front() != '"' && value.back() != '"') ||
        QuotesLostOnReading(value))
        value = '"' + value + '"';
    for (char& c : value)
        if (c == '\\')
            c = '/';
    return value;
}

void WritePlaceholderValue(std::string_view name, std::string& out, SettingsRecord& record) {
    StringOutput output(out);
    RenderPlaceholder(name, output, record);
}

std::string SubstitutePlaceholders(std::string_view templateText, SettingsRecord& record) {
    std::size_t valueBytes = 0;
    for (const SettingRow& row : SettingsTable())
        if (row.text)
            valueBytes += row.text(record).size() + 2;
    std::string out;
    out.reserve(templateText.size() + valueBytes);
    StringOutput output(out);
    SubstitutePlaceholders(templateText, output, record);
    return out;
}

std::string_view SettingWithLineBreak(const SettingsRecord& record) {
    for (const SettingRow& row : SettingsTable()) {
        if (row.form == ValueForm::Text && HoldsLineBreak(row.text(record)))
            return row.key;
        // A path is trimmed when written, so only a break inside it counts.
        if (row.form == ValueForm::Path && HoldsLineBreak(TrimConfigSpace(row.text(record))))
            return row.key;
    }
    for (const std::string& line : record.unmanagedLines) {
        if (!HoldsLineBreak(line))
            continue;
        std::string_view text = TrimConfigSpace(line);
        std::size_t wordEnd = 0;
        while (wordEnd < text.size() && !IsConfigSpace(text[wordEnd]))
            ++wordEnd;
        return text.substr(0, wordEnd);
    }
    return std::string_view();
}

void AppendUnmanagedLines(const SettingsRecord& record, RenderOutput& out) {
    if (record.unmanagedLines.empty())
        return;
    out.Append("\r\n");
    out.Append(kUnmanagedLinesHeading);
    out.Append("\r\n");
    for (const std::string& line : record.unmanagedLines) {
        out.AppendStable(line);
        out.Append("\r\n");
    }
}

void RenderConfig(std::string_view templateText, RenderOutput& out, SettingsRecord& record) {
    SubstitutePlaceholders(templateText, out, record);
    AppendUnmanagedLines(record, out);
}

std::string RenderConfig(std::string_view templateText, SettingsRecord& record) {
    std::string out = SubstitutePlaceholders(templateText, record);
    StringOutput output(out);
    AppendUnmanagedLines(record, output);
    return out;
}

}  // namespace corvale
