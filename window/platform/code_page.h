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

// The bytes decoded for display. Bytes that are not valid in the code page
// show as replacement characters; see the exchange for how an untouched
// value still goes back byte for byte.
QString DecodeFieldText(const std::string& bytes);

// The text encoded into `bytes`. Returns false, leaving `bytes` as it was,
// when a character of `text` cannot be held in the code page.
bool EncodeFieldText(const QString& text, std::string& bytes);

// The characters of `text` that the code page cannot hold, each once.
QString UnencodableCharacters(const QString& text);

// The code page's name, as given to the converters ("UTF-8", "windows-1252").
QByteArray CodePageName();

// Uses the named code page instead of the system's; an empty name goes back
// to the system's. For tests of other code pages.
void SetCodePageName(const QByteArray& name);

}  // namespace corvale
