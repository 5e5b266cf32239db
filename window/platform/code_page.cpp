// Converts between field bytes and shown text in the code page.
#include "window/platform/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

#ifndef Q_OS_WIN
#include <langinfo.h>
#endif

namespace corvale {
namespace {

QByteArray g_overrideName;

QByteArray SystemCodePageName() {
#ifdef Q_OS_WIN
    // Qt's System converter is the ANSI code page there.
    return QByteArrayLiteral("ANSI code page");
#else
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || *codeset == '\0' || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
        std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0)
        return QByteArrayLiteral("UTF-8");
    return QByteArray(codeset);
#endif
}

QStringDecoder MakeDecoder() {
#ifdef Q_OS_WIN
    if (g_overrideName.isEmpty())
        return QStringDecoder(QStringDecoder::System);
#endif
    QStringDecoder decoder(CodePageName().constData());
    return decoder.isValid() ? std::move(decoder) : QStringDecoder(QStringDecoder::Utf8);
}

QStringEncoder MakeEncoder() {
#ifdef Q_OS_WIN
    if (g_overrideName.isEmpty())
        return QStringEncoder(QStringEncoder::System);
#endif
    QStringEncoder encoder(CodePageName().constData());
    return encoder.isValid() ? std::move(encoder) : QStringEncoder(QStringEncoder::Utf8);
}

// Encodes and checks that the bytes decode to the same text: converters
// differ in whether they report a substitution, a round trip does not.
bool EncodeExactly(const QString& text, QByteArray& encoded) {
    QStringEncoder encoder = MakeEncoder();
    encoded = encoder.encode(text);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder = MakeDecoder();
    const QString back = decoder.decode(encoded);
    return !decoder.hasError() && back == text;
}

}  // namespace

QString DecodeFieldText(const std::string& bytes) {
    QStringDecoder decoder = MakeDecoder();
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool EncodeFieldText(const QString& text, std::string& bytes) {
    QByteArray encoded;
    if (!EncodeExactly(text, encoded))
        return false;
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

QString UnencodableCharacters(const QString& text) {
    QString bad;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        const qsizetype length =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QByteArray ignored;
        if (!EncodeExactly(character, ignored) && !bad.contains(character))
            bad += character;
    }
    return bad;
}

QByteArray CodePageName() {
    return g_overrideName.isEmpty() ? SystemCodePageName() : g_overrideName;
}

void SetCodePageName(const QByteArray& name) {
    g_overrideName = name;
}

}  // namespace corvale
