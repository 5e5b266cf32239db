// Field bytes that the code page cannot decode: each shows as a mark of its
// own and goes back as the same byte, however the rest of the value is
// edited, in every code page a system may use.
#include "tests/window/window_test_support.h"

#include "window/platform/controls.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTextCursor>

#include <string>

namespace corvale::testing {
namespace {

// As written: fromUtf16 would drop a leading byte order mark.
QString Shown(const std::u16string& text) {
    // Each char16_t becomes one QChar as it is, so lone surrogates such as the byte marks reach
    // the QString unchanged; the size is passed, so no terminator is needed.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// ----- decoding and encoding ------------------------------------------------

struct DecodeCase {
    // Also the test's name, so it must be unique in the table and usable as a test name.
    const char* name;
    // The code page in force while the case runs, set through ScopedCodePage.
    const char* codePage;
    // The field's stored bytes, and also what encoding the decoded text must give back.
    std::string bytes;
    std::u16string shown;  // U+DC00 + b stands for byte b
};

// GoogleTest prints a parameter with this on failure; printing only the name keeps raw bytes out
// of the log.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const DecodeCase kDecodeCases[] = {
    {"Utf8Valid",                  "UTF-8",        "caf\xC3\xA9 \xE2\x82\xAC",  u"caf\u00E9 \u20AC"},
    {"Utf8Latin1Byte",             "UTF-8",        "\xE9ric",                   u"\xDCE9ric"},
    {"Utf8CutShortAtTheEnd",       "UTF-8",        "a\xC3",                     u"a\xDCC3"},
    {"Utf8CutShortInside",         "UTF-8",        "\xE2\x82(",                 u"\xDCE2\xDC82("},
    {"Utf8Overlong",               "UTF-8",        "\xC0\xAF",                  u"\xDCC0\xDCAF"},
    {"Utf8EncodedSurrogate",       "UTF-8",        "\xED\xA0\x80",              u"\xDCED\xDCA0\xDC80"},
    {"Utf8BeyondTheLastCode",      "UTF-8",        "\xF4\x90\x80\x80",          u"\xDCF4\xDC90\xDC80\xDC80"},
    {"Utf8NeverValidBytes",        "UTF-8",        "ok\xFF\xFEok",              u"ok\xDCFF\xDCFEok"},
    // U+10080 is D800 DC80: a low surrogate of the reserved range that ends
    // a pair, followed by one that stands for byte 0x80.
    {"Utf8PairThenByte",           "UTF-8",        "\xF0\x90\x82\x80\x80",      u"\xD800\xDC80\xDC80"},
    {"Utf8ByteOrderMarkKept",      "UTF-8",        "\xEF\xBB\xBFx",             u"\uFEFFx"},
    {"Utf8C1ControlIsValid",       "UTF-8",        "\xC2\x81",                  u"\u0081"},
    {"Windows1252Undefined",       "windows-1252", "\x81\x8D\x8F\x90\x9D",      u"\xDC81\xDC8D\xDC8F\xDC90\xDC9D"},
    {"Windows1252Valid",           "windows-1252", "caf\xE9 \x80",              u"caf\u00E9 \u20AC"},
    {"Latin1ControlByte",          "ISO-8859-1",   "a\x85",                     u"a\xDC85"},
    {"Latin3Undefined",            "ISO-8859-3",   "\xA5x",                     u"\xDCA5x"},
    {"Koi8rValid",                 "KOI8-R",       "\xC1\x80\xFF",              u"\u0430\u2500\u042A"},
    {"ShiftJisValid",              "Shift_JIS",    "\x82\xA0",                  u"\u3042"},
    {"ShiftJisCutShort",           "Shift_JIS",    "a\x82",                     u"a\xDC82"},
    {"ShiftJisUnassigned",         "Shift_JIS",    "\x85\x40",                  u"\xDC85@"},
    {"GbkCutShort",                "GBK",          "\xC4\xE3\x81",              u"\u4F60\xDC81"},
    {"Gb18030FourBytes",           "GB18030",      "\x90\x30\x81\x30",          u"\xD800\xDC00"},
    {"Gb18030CutShort",            "GB18030",      "\x81\x30",                  u"\xDC81" "0"},
    {"Gb18030C1ControlIsValid",    "GB18030",      "\x81\x30\x81\x30",          u"\u0080"},
    {"EucKrInvalid",               "EUC-KR",       "\xB0\xA1\xFF",              u"\uAC00\xDCFF"},
    {"Big5Invalid",                "Big5",         "\xA4\x40\x80",              u"\u4E00\xDC80"},
};
// clang-format on

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

// Decoding is checked against the table, then encoding must undo it exactly, and the decoded text
// must hold nothing the encoder would reject.
TEST_P(Decoding, EachUndecodableByteShowsAsItsOwnCharacterAndEncodesBack) {
    const DecodeCase& c = GetParam();
    // Everything below runs with the case's code page in force.
    ScopedCodePage codePage(c.codePage);
    const QString shown = DecodeFieldText(c.bytes);
    EXPECT_EQ(shown, Shown(c.shown));
    // A decoder that put U+FFFD for bad bytes would lose which byte each one was.
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
    // Prefilled so that a pass needs the encoder to replace what the output held, not add to it.
    std::string bytes = "before";
    ASSERT_TRUE(EncodeFieldText(shown, bytes));
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(UnencodableCharacters(shown), QString());
}

// The name lambda gives test names such as CodePages/Decoding.Utf8Overlong/Utf8Overlong.
INSTANTIATE_TEST_SUITE_P(CodePages, Decoding, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Large values with bad bytes, one or very many, come back whole. How long
// they take is measured by bench/code_page_bench.cpp.
TEST(LargeValues, ComeBackWhole) {
    // Each repeat is 16 bytes and 4u << 20 is 4,194,304, so the loop stops after 262,144 repeats
    // at exactly that size.
    std::string list;
    while (list.size() < (4u << 20))
        list += "alice,bob,carol,";
    std::string oneBad = list;
    // Index 2,097,152 is a multiple of 16, so the single bad byte takes the place of the first
    // letter of a repeat.
    oneBad[oneBad.size() / 2] = '\xFF';
    std::string manyBad;
    // Each repeat is 5 bytes, so the loop ends after 209,716 repeats at 1,048,580 bytes, one bad
    // byte in every five under UTF-8.
    while (manyBad.size() < (1u << 20))
        manyBad += "\xE9ric,";

    // One single-byte-friendly code page and one multi-byte one.
    for (const char* codePage : {"UTF-8", "Shift_JIS"}) {
        ScopedCodePage scoped(codePage);
        // Pointers: a braced list of std::string would copy both multi-megabyte values.
        for (const std::string* value : {&oneBad, &manyBad}) {
            std::string bytes;
            EXPECT_TRUE(EncodeFieldText(DecodeFieldText(*value), bytes)) << codePage;
            // EXPECT_EQ would print both values on failure; this prints only the code page.
            EXPECT_TRUE(bytes == *value) << codePage;  // not printed: megabytes
        }
    }
}

// ----- edits in the controls ------------------------------------------------

// A text control of each kind, with the field it shows.
struct TextControl {
    const char* name;
    int page;
    int id;
    // A captureless lambda turns into this pointer; the reference lets a test both seed the field
    // and read what the page stored back.
    std::string& (*field)(SettingsRecord&);
};

void PrintTo(const TextControl& c, std::ostream* out) {
    *out << c.name;
}

// Every EditCase runs in each of these three kinds of control.
const TextControl kTextControls[] = {
    {"LineEdit", kPageGeneral, IDC_BANNER_MESSAGE_FILE,
     [](SettingsRecord& r) -> std::string& { return r.general.m_strBannerMessageFile; }},
    {"MultiLineEdit", kPageUserRestrictions, IDC_DENY_USERS,
     [](SettingsRecord& r) -> std::string& { return r.userRestrictions.m_strDenyUsers; }},
    {"ComboBox", kPageCrypto, IDC_CIPHERS,
     [](SettingsRecord& r) -> std::string& { return r.crypto.m_strCiphers; }},
};

enum class Edit { kNone, kAppend, kPrepend, kDeleteFirst, kDeleteLast, kReplace };

// What a user does, with keys only: ",bob" typed at the end, "x" at the
// start, the first or last character deleted, or everything typed over.
void ApplyEdit(QWidget* control, Edit edit) {
    // Keys go to the widget that holds the text: for an editable combo box that is its line edit.
    QWidget* target = control;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        target = combo->lineEdit();
    // In a multi-line edit Home and End stay on their line.
    const Qt::KeyboardModifier whole =
        qobject_cast<CMultiLineEdit*>(control) ? Qt::ControlModifier : Qt::NoModifier;
    // Focus first, as a user's keys would land only on the focused control.
    target->setFocus();
    switch (edit) {
    case Edit::kNone:
        break;
    case Edit::kAppend:
        QTest::keyClick(target, Qt::Key_End, whole);
        TypeText(target, ",bob");
        break;
    case Edit::kPrepend:
        QTest::keyClick(target, Qt::Key_Home, whole);
        TypeText(target, "x");
        break;
    case Edit::kDeleteFirst:
        QTest::keyClick(target, Qt::Key_Home, whole);
        // Delete at the start removes one character; a mark counts as one, so it removes exactly
        // one undecodable byte.
        QTest::keyClick(target, Qt::Key_Delete);
        break;
    case Edit::kDeleteLast:
        QTest::keyClick(target, Qt::Key_End, whole);
        // Backspace at the end removes one character: for ShiftJisValidDelete the two bytes decode
        // to one character, so both go and the stored value is empty.
        QTest::keyClick(target, Qt::Key_Backspace);
        break;
    case Edit::kReplace:
        // Ctrl+A selects everything, so the typed text replaces the whole value.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        TypeText(target, "zed");
        break;
    }
}

struct EditCase {
    const char* name;
    const char* codePage;
    std::string bytes;
    Edit edit;
    // The bytes the field must hold after the page saves; for Utf8CutShortDeleteValid, deleting
    // the "a" of "a" plus one bad byte leaves the mark, which encodes back to that byte alone.
    std::string stored;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const EditCase kEditCases[] = {
    {"Utf8Latin1Untouched",        "UTF-8",        "\xE9ric",              Edit::kNone,        "\xE9ric"},
    {"Utf8Latin1Append",           "UTF-8",        "\xE9ric",              Edit::kAppend,      "\xE9ric,bob"},
    {"Utf8Latin1Prepend",          "UTF-8",        "\xE9ric",              Edit::kPrepend,     "x\xE9ric"},
    {"Utf8Latin1DeleteValid",      "UTF-8",        "\xE9ric",              Edit::kDeleteLast,  "\xE9ri"},
    {"Utf8Latin1DeleteTheByte",    "UTF-8",        "\xE9ric",              Edit::kDeleteFirst, "ric"},
    {"Utf8Latin1Replace",          "UTF-8",        "\xE9ric",              Edit::kReplace,     "zed"},
    {"Utf8CutShortAppend",         "UTF-8",        "a\xC3",                Edit::kAppend,      "a\xC3,bob"},
    {"Utf8CutShortPrepend",        "UTF-8",        "a\xC3",                Edit::kPrepend,     "xa\xC3"},
    {"Utf8CutShortDeleteValid",    "UTF-8",        "a\xC3",                Edit::kDeleteFirst, "\xC3"},
    {"Utf8CutShortDeleteTheByte",  "UTF-8",        "a\xC3",                Edit::kDeleteLast,  "a"},
    {"Utf8OverlongAppend",         "UTF-8",        "\xC0\xAF",             Edit::kAppend,      "\xC0\xAF,bob"},
    {"Utf8OverlongPrepend",        "UTF-8",        "\xC0\xAF",             Edit::kPrepend,     "x\xC0\xAF"},
    {"Utf8OverlongDeleteOneByte",  "UTF-8",        "\xC0\xAF",             Edit::kDeleteLast,  "\xC0"},
    {"Utf8SurrogateAppend",        "UTF-8",        "\xED\xA0\x80",         Edit::kAppend,      "\xED\xA0\x80,bob"},
    {"Utf8SurrogatePrepend",       "UTF-8",        "\xED\xA0\x80",         Edit::kPrepend,     "x\xED\xA0\x80"},
    {"Utf8NeverValidAppend",       "UTF-8",        "ok\xFF\xFEok",         Edit::kAppend,      "ok\xFF\xFEok,bob"},
    {"Utf8NeverValidPrepend",      "UTF-8",        "ok\xFF\xFEok",         Edit::kPrepend,     "xok\xFF\xFEok"},
    {"Utf8NeverValidDeleteFirst",  "UTF-8",        "ok\xFF\xFEok",         Edit::kDeleteFirst, "k\xFF\xFEok"},
    {"Utf8NeverValidDeleteLast",   "UTF-8",        "ok\xFF\xFEok",         Edit::kDeleteLast,  "ok\xFF\xFEo"},
    {"Utf8NeverValidReplace",      "UTF-8",        "ok\xFF\xFEok",         Edit::kReplace,     "zed"},
    {"Utf8PairThenByteDeleteByte", "UTF-8",        "\xF0\x90\x82\x80\x80", Edit::kDeleteLast,  "\xF0\x90\x82\x80"},
    {"Cp1252UndefinedUntouched",   "windows-1252", "\x81\x8D\x8F\x90\x9D", Edit::kNone,        "\x81\x8D\x8F\x90\x9D"},
    {"Cp1252UndefinedAppend",      "windows-1252", "\x81\x8D\x8F\x90\x9D", Edit::kAppend,      "\x81\x8D\x8F\x90\x9D,bob"},
    {"Cp1252UndefinedPrepend",     "windows-1252", "\x81\x8D\x8F\x90\x9D", Edit::kPrepend,     "x\x81\x8D\x8F\x90\x9D"},
    {"Cp1252UndefinedDeleteFirst", "windows-1252", "\x81\x8D\x8F\x90\x9D", Edit::kDeleteFirst, "\x8D\x8F\x90\x9D"},
    {"Cp1252ValidAppend",          "windows-1252", "caf\xE9",              Edit::kAppend,      "caf\xE9,bob"},
    {"Cp1252ValidDeleteLast",      "windows-1252", "caf\xE9",              Edit::kDeleteLast,  "caf"},
    {"ShiftJisValidAppend",        "Shift_JIS",    "\x82\xA0",             Edit::kAppend,      "\x82\xA0,bob"},
    {"ShiftJisValidPrepend",       "Shift_JIS",    "\x82\xA0",             Edit::kPrepend,     "x\x82\xA0"},
    {"ShiftJisValidDelete",        "Shift_JIS",    "\x82\xA0",             Edit::kDeleteLast,  ""},
    {"ShiftJisCutShortAppend",     "Shift_JIS",    "\x82",                 Edit::kAppend,      "\x82,bob"},
    {"ShiftJisCutShortPrepend",    "Shift_JIS",    "\x82",                 Edit::kPrepend,     "x\x82"},
    {"ShiftJisUnassignedAppend",   "Shift_JIS",    "\x85\x40",             Edit::kAppend,      "\x85\x40,bob"},
    {"ShiftJisUnassignedDelete",   "Shift_JIS",    "\x85\x40",             Edit::kDeleteLast,  "\x85"},
    {"GbkCutShortAppend",          "GBK",          "\xC4\xE3\x81",         Edit::kAppend,      "\xC4\xE3\x81,bob"},
    {"GbkCutShortDeleteValid",     "GBK",          "\xC4\xE3\x81",         Edit::kDeleteFirst, "\x81"},
    {"Gb18030PairThenByteDelete",  "GB18030",      "\x90\x30\x81\x30\x81", Edit::kDeleteLast,  "\x90\x30\x81\x30"},
    {"EucKrInvalidAppend",         "EUC-KR",       "\xB0\xA1\xFF",         Edit::kAppend,      "\xB0\xA1\xFF,bob"},
    {"Big5InvalidDeleteValid",     "Big5",         "\xA4\x40\x80",         Edit::kDeleteFirst, "\x80"},
};
// clang-format on

class EditedValue : public SheetFixture,
                    public ::testing::WithParamInterface<std::tuple<EditCase, TextControl>> {};

// Seeds the field, shows its page, edits it with keys and saves the page back into the record,
// where the bytes are compared.
TEST_P(EditedValue, KeepsTheBytesItDidNotTouch) {
    const auto& [c, kind] = GetParam();
    ScopedCodePage codePage(c.codePage);
    // Set before the host is shown, so what the control shows comes from these bytes.
    kind.field(record) = c.bytes;
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kind.page));
    QWidget* control = Control(kind.page, kind.id);
    ASSERT_NE(control, nullptr);
    ApplyEdit(control, c.edit);
    // Moves the controls' text back into the record; the expected bytes are checked there, not in
    // the control.
    ASSERT_TRUE(Page(kind.page)->UpdateData(true));
    EXPECT_EQ(kind.field(record), c.stored);
}

// Every edit case with every control kind: 39 cases times 3 kinds gives 117 tests.
INSTANTIATE_TEST_SUITE_P(CodePages, EditedValue,
                         ::testing::Combine(::testing::ValuesIn(kEditCases),
                                            ::testing::ValuesIn(kTextControls)),
                         [](const auto& info) {
                             // For example Utf8Latin1AppendInComboBox.
                             return std::string(std::get<0>(info.param).name) + "In" +
                                    std::get<1>(info.param).name;
                         });

TEST_F(SheetFixture, TypedCharacterTheCodePageCannotHoldIsNamedAloneAndStopsTheExchange) {
    ScopedCodePage cp1252("windows-1252");
    // The first byte is one of those the Windows1252Undefined case shows as a mark.
    record.userRestrictions.m_strDenyUsers = "\x81ric";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kPageUserRestrictions));
    auto* deny = Control<CMultiLineEdit>(kPageUserRestrictions, IDC_DENY_USERS);
    deny->moveCursor(QTextCursor::End);
    // Typed after the stored value, so the text holds a mark and a character the encoder cannot
    // hold.
    TypeText(deny, QString::fromUtf8("\xCE\xA9"));  // not in windows-1252

    ScopedMessageCatcher boxes;
    // Leaving the page runs the exchange; it fails, a box is shown and the page stays.
    EXPECT_FALSE(sheet->SetActivePage(kPageGeneral));
    ASSERT_EQ(boxes.messages.size(), 1u);
    const QString& message = boxes.messages[0];
    EXPECT_TRUE(message.contains("DenyUsers")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("contains \xCE\xA9, which")))
        << message.toStdString();
    // The mark is decodable back to its byte, so only the typed character is named as the problem.
    EXPECT_FALSE(message.contains(QChar(0xDC81))) << message.toStdString();
    // The failed exchange left the record as it was.
    EXPECT_EQ(record.userRestrictions.m_strDenyUsers, "\x81ric");

    // The failed exchange selected the whole value.
    deny->moveCursor(QTextCursor::End);
    // After the selection is dropped at the end, Backspace removes just the typed character, and
    // the value then saves with its first byte intact.
    QTest::keyClick(deny, Qt::Key_Backspace);
    TypeText(deny, "s");
    EXPECT_TRUE(sheet->SetActivePage(kPageGeneral));
    EXPECT_EQ(record.userRestrictions.m_strDenyUsers, "\x81rics");
    // Still the one box from before: the second exchange succeeded without any.
    EXPECT_EQ(boxes.messages.size(), 1u);
}

// ----- what the user sees ----------------------------------------------------

QString ShownText(QWidget* control) {
    // An editable combo box shows its value as its current text.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Anything else is taken to be a multi-line edit.
    return qobject_cast<CMultiLineEdit*>(control)->text();
}

// The line of text of an edit and the horizontal span of character `index`.
struct CharacterSpan {
    // The multi-line edit draws on its viewport, so its picture must be taken there.
    QWidget* surface;  // the widget the text is drawn on
    QRect line;
    int left;
    int right;
};

// A caret rectangle is a thin bar at a position; the centres of the bars before and after
// character index give its left and right edges.
CharacterSpan SpanOf(QWidget* control, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        control = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setCursorPosition(index);
        const QRect before = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        edit->setCursorPosition(index + 1);
        const QRect after = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Puts the caret back at the end, past both measured characters, so it is not drawn inside
        // a span.
        edit->end(false);
        return {edit, before, before.center().x(), after.center().x()};
    }
    auto* multi = qobject_cast<CMultiLineEdit*>(control);
    QTextCursor cursor(multi->document());
    cursor.setPosition(index);
    // cursorRect is in viewport coordinates, the same as the surface returned.
    const QRect before = multi->cursorRect(cursor);
    cursor.setPosition(index + 1);
    const QRect after = multi->cursorRect(cursor);
    multi->moveCursor(QTextCursor::End);
    return {multi->viewport(), before, before.center().x(), after.center().x()};
}

// Pixels darker than the background strictly between two columns. The
// columns and the line are in the widget's units; the picture may hold more
// pixels per unit (a scale factor above 1).
int InkBetween(const QImage& image, const QRect& line, int left, int right) {
    // Units times the ratio give pixels: with ratio 2, columns 10 and 20 scan pixels 22 to 39,
    // leaving out both edge columns.
    const qreal ratio = image.devicePixelRatio();
    const auto pixel = [ratio](int units) { return qRound(units * ratio); };
    int ink = 0;
    // QRect's bottom is inclusive, hence bottom() + 1 as the end.
    for (int y = pixel(line.top()); y < pixel(line.bottom() + 1); ++y)
        for (int x = pixel(left + 1); x < pixel(right); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++ink;
    // A gray level under 160 counts as ink, so the light background and any faint edges are not
    // counted.
    return ink;
}

class PlaceholderPictures : public SheetFixture,
                            public ::testing::WithParamInterface<TextControl> {};

// Under UTF-8 a value whose first byte cannot be decoded must show a wide, inked mark in place of
// that byte, in each kind of control.
TEST_P(PlaceholderPictures, TheByteShowsAsAVisibleMarkNotAReplacementCharacter) {
    const TextControl& kind = GetParam();
    ScopedCodePage utf8("UTF-8");
    kind.field(record) = "\xE9ric";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kind.page));
    QWidget* control = Control(kind.page, kind.id);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    // The first character is the mark that stands for the undecodable byte.
    EXPECT_EQ(ShownText(control), Shown(u"\xDCE9ric"));

    const CharacterSpan mark = SpanOf(control, 0);
    const CharacterSpan letter = SpanOf(control, 1);  // the "r"
    // A span of 2 units or less could hold no visible mark.
    EXPECT_GT(mark.right - mark.left, 2);
    const QImage image = mark.surface->grab().toImage();
    // Drawn where the byte is, at least as boldly as a letter.
    EXPECT_GE(InkBetween(image, mark.line, mark.left, mark.right),
              InkBetween(image, letter.line, letter.left, letter.right));
    // Compared with the letter and also above a floor, so an empty letter span could not make an
    // empty mark pass.
    EXPECT_GT(InkBetween(image, mark.line, mark.left, mark.right), 5);

    // The directory comes from the build; it is made when missing.
    const QString dir = QStringLiteral(CORVALE_PICTURE_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    // For example undecodable-byte-LineEdit.png, one picture of the whole page for each kind.
    const QString file = QStringLiteral("%1/undecodable-byte-%2.png").arg(dir, kind.name);
    EXPECT_TRUE(Page(kind.page)->grab().toImage().save(file)) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachKind, PlaceholderPictures, ::testing::ValuesIn(kTextControls),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- through the main dialog ----------------------------------------------

struct DialogEditCase {
    const char* name;
    // The whole content of the configuration file written before the dialog opens.
    const char* configLine;
    int page;
    int id;
    void (*edit)(QWidget*);
    // Looked for as a substring of the saved file, with the indentation and padding the writer
    // gives a line.
    const char* savedLine;
};

void PrintTo(const DialogEditCase& c, std::ostream* out) {
    *out << c.name;
}

const DialogEditCase kDialogEditCases[] = {
    {"DenyUsers", "DenyUsers \xE9ric\r\n", kPageUserRestrictions, IDC_DENY_USERS,
     [](QWidget* deny) {
         // Ctrl+End goes to the end of the whole multi-line value, not of its line.
         QTest::keyClick(deny, Qt::Key_End, Qt::ControlModifier);
         TypeText(deny, ",bob");
     },
     "        DenyUsers                       \xE9ric,bob\r\n"},
    {"Ciphers",
     "Ciphers aes128-ctr,my\xE9"
     "cipher\r\n",
     kPageCrypto, IDC_CIPHERS,
     [](QWidget* ciphers) {
         // Keys for an editable combo box go to its line edit.
         QLineEdit* edit = qobject_cast<QComboBox*>(ciphers)->lineEdit();
         QTest::keyClick(edit, Qt::Key_End);
         TypeText(edit, ",3des-cbc");
     },
     "        Ciphers                         aes128-ctr,my\xE9"
     "cipher,3des-cbc\r\n"},
    {"BannerMessageFile", "BannerMessageFile \"C:/r\xE9seau/banner.txt\"\r\n", kPageGeneral,
     IDC_BANNER_MESSAGE_FILE,
     [](QWidget* banner) {
         QTest::keyClick(banner, Qt::Key_End);
         // Three Backspaces remove "txt" from the end of the path before "log" is typed.
         for (int i = 0; i < 3; ++i)
             QTest::keyClick(banner, Qt::Key_Backspace);
         TypeText(banner, "log");
     },
     "        BannerMessageFile               \"C:/r\xE9seau/banner.log\"\r\n"},
};

class MainDialogEdit : public MainDialogFixture,
                       public ::testing::WithParamInterface<DialogEditCase> {};

// The undecodable byte read from the file must survive a key edit and OK, landing in the saved
// file as the same byte.
TEST_P(MainDialogEdit, KeepsTheUndecodableByteInTheSavedFile) {
    const DialogEditCase& c = GetParam();
    ScopedCodePage utf8("UTF-8");
    // The file holds only the case's single line.
    WriteFile(dir / kConfigFileName, c.configLine);
    auto dialog = Open();
    ShowAndSettle(*dialog);
    Choose(*dialog, c.page);
    QWidget* control = Control(*dialog, c.page, c.id);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    c.edit(control);
    // OK saves the configuration; the dialog must then be accepted.
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const std::string saved = ReadFile(dir / kConfigFileName);
    // The whole saved file is printed on failure.
    EXPECT_NE(saved.find(c.savedLine), std::string::npos) << saved;
}

// Test names are the case names, such as Fields/MainDialogEdit.DenyUsers/DenyUsers.
INSTANTIATE_TEST_SUITE_P(Fields, MainDialogEdit, ::testing::ValuesIn(kDialogEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvale::testing
