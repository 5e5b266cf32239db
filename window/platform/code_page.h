// Between field bytes and the text the controls show.
//
// Fields hold 8-bit bytes; controls show them decoded in the system's 8-bit
// code page: on Windows the ANSI code page, elsewhere the locale's character
// set (a C or POSIX locale counts as UTF-8, as Qt itself takes it).
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace corvale {

// The bytes decoded for display. A byte that the code page cannot decode
// (not valid there, cut short, or not coming back from its character as the
// same bytes) shows as a character of its own, the lone surrogate U+DC00 +
// the byte, which Qt's controls draw as a replacement mark. Valid text never
// decodes to a lone surrogate, so the shown text stands for its bytes alone.
QString DecodeFieldText(const std::string& bytes);

// The text encoded into `bytes`; the characters that stand for undecodable
// bytes go back as those bytes, so editing the rest of a value keeps them.
// Returns false, leaving `bytes` as it was, when a character of `text`
// cannot be held in the code page.
bool EncodeFieldText(const QString& text, std::string& bytes);

// The characters of `text` that the code page cannot hold, each once; the
// characters that stand for bytes are not among them.
QString UnencodableCharacters(const QString& text);

// The code page's name, as given to the converters ("UTF-8", "windows-1252").
QByteArray CodePageName();

// Uses the named code page instead of the system's; an empty name goes back
// to the system's. For tests of other code pages.
void SetCodePageName(const QByteArray& name);

}  // namespace corvale
