// Converts between field bytes and shown text in the code page.
#include "window/platform/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#ifndef Q_OS_WIN
#include <langinfo.h>
#endif

namespace corvale {
namespace {

QByteArray g_overrideName;

// Byte b that the code page cannot decode shows as U+DC00 + b. Valid text
// never decodes to a lone low surrogate, so a shown text stands for one byte
// string only; Qt's edits keep these characters and draw them as a
// replacement mark.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kEscapeLast = 0xDCFF;

// The most bytes one character takes in the code pages a system uses
// (UTF-8 and GB18030: four).
constexpr qsizetype kMaxCharBytes = 4;

// Decoding works through undecodable bytes in chunks that start small after
// each one and grow while the bytes decode, so that the cost stays near the
// value's length however many bad bytes it holds.
constexpr qsizetype kFirstChunk = 16;
constexpr qsizetype kLastChunk = qsizetype(1) << 16;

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

// Each piece is converted on its own: no state carries over, an incomplete
// character at the end is an error, and a byte order mark is a character.
constexpr QStringConverter::Flags kDecoderFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QStringDecoder MakeDecoder() {
#ifdef Q_OS_WIN
    if (g_overrideName.isEmpty())
        return QStringDecoder(QStringDecoder::System, kDecoderFlags);
#endif
    QStringDecoder decoder(CodePageName().constData(), kDecoderFlags);
    return decoder.isValid() ? std::move(decoder)
                             : QStringDecoder(QStringDecoder::Utf8, kDecoderFlags);
}

QStringEncoder MakeEncoder() {
#ifdef Q_OS_WIN
    if (g_overrideName.isEmpty())
        return QStringEncoder(QStringEncoder::System, QStringConverter::Flag::Stateless);
#endif
    QStringEncoder encoder(CodePageName().constData(), QStringConverter::Flag::Stateless);
    return encoder.isValid()
               ? std::move(encoder)
               : QStringEncoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
}

bool IsUtf8CodePage() {
#ifdef Q_OS_WIN
    if (g_overrideName.isEmpty())
        return false;
#endif
    const QByteArray name = CodePageName();
    return QStringConverter::encodingForName(name.constData()) == QStringConverter::Utf8 ||
           !QStringDecoder(name.constData()).isValid();
}

// Whether the character at `i` stands for an undecodable byte: a low
// surrogate in the reserved range that does not end a surrogate pair.
bool IsEscape(const QString& text, qsizetype i) {
    const char16_t c = text.at(i).unicode();
    return c >= kEscapeBase && c <= kEscapeLast && !(i > 0 && text.at(i - 1).isHighSurrogate());
}

// The length of the longest well-formed UTF-8 prefix of `bytes`: no overlong
// form, no surrogate, nothing beyond U+10FFFF, no character cut short.
qsizetype Utf8ValidPrefix(QByteArrayView bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The length, and the range of the second byte; later ones are 80..BF.
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return at;
        }
        if (bytes.size() - at < length)
            return at;
        for (qsizetype k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[at + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return at;
        }
        at += length;
    }
    return at;
}

// Encodes pieces of text one after another, each only when its bytes decode
// back to the same text: converters differ in whether they report a
// substitution, a round trip does not. The pieces are converted apart; once
// one fails, the converters keep reporting it, so the encoder is done with.
class CTextEncoder {
public:
    bool Append(const QString& text, QByteArray& encoded) {
        if (text.isEmpty())
            return true;
        const QByteArray bytes = m_encoder.encode(text);
        if (m_encoder.hasError())
            return false;
        const QString back = m_decoder.decode(bytes);
        if (m_decoder.hasError() || back != text)
            return false;
        encoded += bytes;
        return true;
    }

private:
    QStringEncoder m_encoder = MakeEncoder();
    QStringDecoder m_decoder = MakeDecoder();
};

// Decodes the pieces of a value, each whole or not at all: every byte must
// go into a character that encodes back to the same bytes.
class CPieceDecoder {
public:
    CPieceDecoder() : m_bUtf8(IsUtf8CodePage()) {}

    std::optional<QString> DecodeExactly(QByteArrayView bytes) {
        QStringDecoder decoder = MakeDecoder();
        QString text = decoder.decode(bytes);
        if (decoder.hasError() || HasPassedThroughByte(text))
            return std::nullopt;
        QStringEncoder encoder = MakeEncoder();
        const QByteArray back = encoder.encode(text);
        if (encoder.hasError() || back != bytes)
            return std::nullopt;
        return text;
    }

    // The longest prefix of `bytes` that decodes, appended to `shown`; its
    // length.
    qsizetype DecodeLongestPrefix(QByteArrayView bytes, QString& shown) {
        if (m_bUtf8) {
            const qsizetype valid = Utf8ValidPrefix(bytes);
            QStringDecoder decoder = MakeDecoder();
            shown += decoder.decode(bytes.first(valid));
            return valid;
        }
        // Bad bytes often come in runs: first, whether a character starts here.
        qsizetype done = LastCut(bytes, 0, std::min(bytes.size(), kMaxCharBytes), &shown);
        if (done <= 0)
            return 0;
        qsizetype chunk = kFirstChunk;
        for (; done < bytes.size(); chunk = std::min(chunk * 2, kLastChunk)) {
            // A chunk may end inside a character.
            const qsizetype cut =
                LastCut(bytes, done, std::min(bytes.size(), done + chunk), &shown);
            if (cut <= done)
                break;
            done = cut;
        }
        if (done == bytes.size())
            return done;
        // Bytes in the chunk from `done` do not decode. Every prefix that
        // ends where a character ends decodes up to the first of them, and
        // none beyond; so "a prefix ending in the last few bytes decodes"
        // holds up to a point and fails after it: search for that point.
        qsizetype good = done;
        qsizetype bad = std::min(bytes.size(), done + chunk);
        while (bad - good > 1) {
            const qsizetype middle = good + (bad - good) / 2;
            if (LastCut(bytes, done, middle, nullptr) >= 0)
                good = middle;
            else
                bad = middle;
        }
        return LastCut(bytes, done, good, &shown);
    }

private:
    // The greatest end in (to - kMaxCharBytes, to] of a piece from `from`
    // that decodes, its text appended to `shown` when given; `from` for the
    // empty piece; -1 when none decodes.
    qsizetype LastCut(QByteArrayView bytes, qsizetype from, qsizetype to, QString* shown) {
        for (qsizetype cut = to; cut > to - kMaxCharBytes && cut >= from; --cut) {
            if (cut == from)
                return from;
            if (std::optional<QString> text = DecodeExactly(bytes.sliced(from, cut - from))) {
                if (shown != nullptr)
                    *shown += *text;
                return cut;
            }
        }
        return -1;
    }

    // Converters pass a byte that the code page leaves undefined through as
    // the C1 control of the same number (0x81 in windows-1252). Nobody sees
    // or types one, so it counts as undecodable and shows as a placeholder.
    bool HasPassedThroughByte(const QString& text) {
        for (QChar c : text) {
            const char16_t code = c.unicode();
            if (code < 0x80 || code > 0x9F)
                continue;
            if (!m_passedThrough) {
                m_passedThrough = 0;
                for (char16_t control = 0x80; control <= 0x9F; ++control) {
                    QStringEncoder encoder = MakeEncoder();
                    if (encoder.encode(QString(QChar(control))) ==
                        QByteArray(1, static_cast<char>(control)))
                        *m_passedThrough |= std::uint32_t(1) << (control - 0x80);
                }
            }
            if (*m_passedThrough & (std::uint32_t(1) << (code - 0x80)))
                return true;
        }
        return false;
    }

    const bool m_bUtf8;
    // Bit n: the code page passes byte 0x80 + n through; known once needed.
    std::optional<std::uint32_t> m_passedThrough;
};

}  // namespace

QString DecodeFieldText(const std::string& bytes) {
    const QByteArrayView all(bytes.data(), static_cast<qsizetype>(bytes.size()));
    CPieceDecoder decoder;
    if (std::optional<QString> text = decoder.DecodeExactly(all))
        return *text;
    // Longest prefix that decodes, one byte escaped, and on.
    QString shown;
    qsizetype at = 0;
    while (at < all.size()) {
        at += decoder.DecodeLongestPrefix(all.sliced(at), shown);
        if (at < all.size())
            shown +=
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(all[at++])));
    }
    return shown;
}

bool EncodeFieldText(const QString& text, std::string& bytes) {
    CTextEncoder encoder;
    QByteArray encoded;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsEscape(text, i))
            continue;
        if (!encoder.Append(text.sliced(runStart, i - runStart), encoded))
            return false;
        encoded += static_cast<char>(text.at(i).unicode() - kEscapeBase);
        runStart = i + 1;
    }
    if (!encoder.Append(text.sliced(runStart), encoded))
        return false;
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

QString UnencodableCharacters(const QString& text) {
    QString bad;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsEscape(text, i))
            continue;
        // A surrogate pair is one character.
        const qsizetype length =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QByteArray ignored;
        if (!CTextEncoder().Append(character, ignored) && !bad.contains(character))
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
