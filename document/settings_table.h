// The settings table: one row per configuration key, holding everything the
// program knows of a setting (its key text, the field that holds it, the
// form of its value, its placeholder in the template, and the page control
// that edits it). The reader, the writer and the pages all work from it, so
// adding a setting is one row here, its template line and its dialog row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "document/settings.h"

namespace corvale {

// How a value is read from the file, held in the record and written back.
enum class ValueForm {
    Text,           // the value as it stands, both ways
    Path,           // display form in the record, file form (quoted, "/") in the file
    Flag,           // "yes" in any case is true; written "yes" or "no"
    List,           // kept as typed; a line break becomes a separator, an empty
                    // list comments its line out
    FilterMembers,  // three flags, each standing for a word of the value
    PublicKeyFlag,  // one flag shared by two keys: "publickey" in the value
    Address,        // four octets, dotted
};

// A text field of the record, for reading and for writing.
struct TextField {
    std::string& (*get)(SettingsRecord&) = nullptr;
    const std::string& (*read)(const SettingsRecord&) = nullptr;

    std::string& operator()(SettingsRecord& record) const { return get(record); }
    const std::string& operator()(const SettingsRecord& record) const { return read(record); }
    explicit operator bool() const { return get != nullptr; }
};

// A flag of the record, for reading and for writing.
struct FlagField {
    bool& (*get)(SettingsRecord&) = nullptr;
    const bool& (*read)(const SettingsRecord&) = nullptr;

    bool& operator()(SettingsRecord& record) const { return get(record); }
    const bool& operator()(const SettingsRecord& record) const { return read(record); }
    explicit operator bool() const { return get != nullptr; }
};

// An address of the record, for reading and for writing.
struct AddressField {
    CAddressValue& (*get)(SettingsRecord&) = nullptr;
    const CAddressValue& (*read)(const SettingsRecord&) = nullptr;

    CAddressValue& operator()(SettingsRecord& record) const { return get(record); }
    const CAddressValue& operator()(const SettingsRecord& record) const { return read(record); }
    explicit operator bool() const { return get != nullptr; }
};

struct SettingRow {
    std::string_view key;  // as the file names it; matched ignoring ASCII case
    PageIndex page;        // the page that shows it
    ValueForm form;
    TextField text;                // Text, Path and List forms
    FlagField flag;                // Flag and PublicKeyFlag forms
    AddressField address;          // Address form
    std::string_view placeholder;  // "^name^" in the template, without the carets
    int control;                   // the control of the page's template that edits
                                   // it; the filter's members have their own
};

// One word of the event-log filter, the flag that stands for it and its
// check box. The value is written with the words in this order.
struct FilterMemberRow {
    std::string_view word;
    FlagField flag;
    int control;
};

// A list's line carries a comment marker in front of it, named after the
// list's placeholder: "comment_" + placeholder.
inline constexpr std::string_view kCommentMarkerPrefix = "comment_";

// Every setting, in the order of the template's lines.
std::span<const SettingRow> SettingsTable();

// The members of the event-log filter (page General), in written order.
std::span<const FilterMemberRow> EventLogFilterMembers();

// The row of a configuration key, ignoring the case of ASCII letters; nullptr
// for a key the program does not know.
const SettingRow* FindSetting(std::string_view key);

// The row whose value placeholder is `name` (matched exactly); with
// `commentMarker`, the list whose comment marker it is. nullptr for a name
// that is neither.
const SettingRow* FindPlaceholder(std::string_view name, bool& commentMarker);

// The keys that control `control` of page `page` edits, joined by ", " in
// table order (two keys that share one flag give "FirstKey, SecondKey");
// empty for a control that edits no setting.
std::string KeysOfControl(PageIndex page, int control);

}  // namespace corvale
