// Rendering the settings record into the text of a new sshd2_config through
// the template: the written form of every value, the substitution copy, and
// the lines carried over from the previous file after it. No file is touched
// here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/settings.h"

namespace corvale {

// Turns a path in display form (C:\x) into the form written to the file: the
// text is trimmed, enclosed in double quotes unless it begins or ends with
// one (an empty text becomes two quotes), and every "\" becomes "/". Quotes
// are added as well where reading the file back would take away more than
// one enclosing pair (a lone quote, or a quoted text whose inside has blanks
// or quotes at its ends), so that a saved path saves again the same.
std::string PathToConfig(std::string value);

// Appends the text that replaces the placeholder `name` (without its carets)
// to `out`. A name that is not one of the template's placeholders appends
// nothing. Only a line feed counts as a line break (alone or after a
// carriage return); a carriage return elsewhere stays in the value as it
// stands. Side effects on the record, by design:
//  - a comment marker ("comment_" + a list's placeholder) turns the list's
//    line breaks into comma separators and trims it, in the record itself,
//    then appends "#" when the list is empty and nothing otherwise;
//  - a list's own placeholder turns line breaks into separators too.
// Text and path values are appended as they are (paths through PathToConfig);
// SaveConfig refuses a record whose such value holds a line feed, so call
// SettingWithLineBreak first when using this on its own.
void WritePlaceholderValue(std::string_view name, std::string& out, SettingsRecord& record);

// The substitution copy: the template's bytes with every "^name^" replaced
// by WritePlaceholderValue, in template order. A caret without a closing one
// drops the rest of the template. What a placeholder writes is never scanned
// again, so a caret inside a value stays a caret.
std::string SubstitutePlaceholders(std::string_view templateText, SettingsRecord& record);

// The configuration key of the first text or path setting whose written
// value would hold a line feed, or an empty view when there is none. The
// seven list settings never count: their line feeds become separators. A
// carried line (SettingsRecord::unmanagedLines) that holds one counts too,
// named by its first word (a view into the record then).
std::string_view SettingWithLineBreak(const SettingsRecord& record);

// Where rendered text goes: a string, or the pieces of a file about to be
// written.
class RenderOutput {
public:
    virtual ~RenderOutput() = default;
    virtual void Append(std::string_view text) = 0;
    // For text that stays unchanged and alive until the output is used: the
    // template and the record's fields. Lets a long value be written from
    // where it is instead of being copied.
    virtual void AppendStable(std::string_view text) { Append(text); }
};

// The new file as a list of pieces: short text gathered in one buffer, long
// stable text referred to where it lies, so that a configuration of many
// megabytes is written without a copy of it.
class RenderedPieces : public RenderOutput {
public:
    void Append(std::string_view text) override;
    void AppendStable(std::string_view text) override;

    // Calls write(piece) for each piece in order; stops at the first false.
    template <typename Write>
    bool ForEachPiece(Write write) const {
        for (const Piece& piece : m_pieces) {
            std::string_view text =
                piece.borrowed ? std::string_view(piece.data, piece.size)
                               : std::string_view(m_gathered).substr(piece.offset, piece.size);
            if (!write(text))
                return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kBorrowFrom = 64 * 1024;
    struct Piece {
        bool borrowed;
        const char* data;    // borrowed pieces
        std::size_t offset;  // gathered pieces, into m_gathered
        std::size_t size;
    };
    std::vector<Piece> m_pieces;
    std::string m_gathered;
};

// The comment line above the lines carried over from the previous file.
inline constexpr std::string_view kUnmanagedLinesHeading =
    "## Settings kept from the previous sshd2_config that this editor does not show";

// The lines carried over, as written after the template's text: nothing when
// the record has none; else an empty line, kUnmanagedLinesHeading and each
// line as it stands, every one ended by CR LF. The lines go to AppendStable.
void AppendUnmanagedLines(const SettingsRecord& record, RenderOutput& out);

// SubstitutePlaceholders into any output. The template's bytes and the
// record's values go to AppendStable: both must outlive `out`'s use.
void SubstitutePlaceholders(std::string_view templateText, RenderOutput& out,
                            SettingsRecord& record);

// The whole new file, as SaveConfig writes it: SubstitutePlaceholders, then
// AppendUnmanagedLines. Saving it, loading it and saving again writes the
// same bytes.
void RenderConfig(std::string_view templateText, RenderOutput& out, SettingsRecord& record);
std::string RenderConfig(std::string_view templateText, SettingsRecord& record);

}  // namespace corvale
