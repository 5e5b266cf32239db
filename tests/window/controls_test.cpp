// Control kinds on their own: keys, clicks and the address fields.
#include "tests/window/window_test_support.h"

#include "window/platform/controls.h"
#include "window/platform/dialog_units.h"
#include "window/platform/ip_address_ctrl.h"

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace corvale::testing {
namespace {

TEST(DialogUnits, ScaleByQuarterWidthAndEighthHeightRoundingHalvesUp) {
    // The classic 8-point dialog font: 6 by 13 pixels.
    const CDialogUnits units(6, 13);
    // With base 6 by 13, a dialog unit is 6/4 pixels across and 13/8 pixels down, and edges are
    // converted rather than sizes. For (110, 20, 45, 12): left = 110*1.5 = 165, top = 20*13/8 =
    // 32.5, rounded up to 33. The right edge is 155*1.5 = 232.5, rounded to 233, giving width 68.
    // The bottom edge is 32*13/8 = 52, giving height 19, not the 20 that rounding 19.5 alone would
    // give.
    EXPECT_EQ(units.ToPixels(110, 20, 45, 12), QRect(165, 33, 68, 19));
    EXPECT_EQ(units.ToPixels(0, 10, 255, 1), QRect(0, 16, 383, 2));
    // 287*1.5 = 430.5 rounds up to 431, and 181*13/8 = 294.125 rounds to 294.
    EXPECT_EQ(units.ToPixels(287, 181), QSize(431, 294));
    // Edges are converted, so touching controls still touch.
    const QRect left = units.ToPixels(3, 40, 1, 1);
    // The left box runs from 3*1.5 = 4.5, rounded to 5, up to 4*1.5 = 6. So its right() is 5 and
    // the next box starts at 6.
    const QRect right = units.ToPixels(4, 41, 1, 1);
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(left.bottom() + 1, right.top());
}

TEST(DialogUnits, FollowTheFont) {
    QFont small = QApplication::font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const CDialogUnits a(small), b(large);
    EXPECT_GT(b.BaseX(), a.BaseX());
    EXPECT_GT(b.BaseY(), a.BaseY());
    // The vertical base is the font's full line height.
    EXPECT_EQ(b.BaseY(), QFontMetrics(large).height());
}

// A dialog with one multi-line edit and a default OK button.
class MultiLineEditInDialog : public ::testing::Test {
protected:
    // The dialog must be shown and active, with focus in the edit, for simulated keys to reach it.
    // The cursor is put after "alice" so typed text appends.
    void SetUp() override {
        dialog = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(dialog.get());
        edit = new CMultiLineEdit(dialog.get());
        ok = new QPushButton("OK", dialog.get());
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
        layout->addWidget(edit);
        layout->addWidget(ok);
        ASSERT_TRUE(ShowActive(dialog.get()));
        edit->setFocus();
        edit->setText("alice");
        edit->moveCursor(QTextCursor::End);
    }
    std::unique_ptr<QDialog> dialog;
    CMultiLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
};

TEST_F(MultiLineEditInDialog, EnterPressesTheDefaultButton) {
    QTest::keyClick(edit, Qt::Key_Return);
    // Polls for up to two seconds for the default button's accept; the text must not gain a line
    // break.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->result() == QDialog::Accepted; }, 2000));
    EXPECT_EQ(edit->text(), "alice");
}

// Only Ctrl+Return inserts a line break, so the text gains a single "\n". Tab moves focus to OK
// instead of inserting a tab, and none of these keys accepts the dialog.
TEST_F(MultiLineEditInDialog, CtrlEnterBreaksTheLineAndTabMovesOn) {
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);  // not a line break either
    TypeText(edit, "bob");
    EXPECT_EQ(edit->text(), "alice\nbob");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(edit->text(), "alice\nbob");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

// Thirty "userN," entries overflow one line of a 200-pixel-wide dialog. The text stays a single
// block with no newline added, but its layout wraps into several lines.
TEST_F(MultiLineEditInDialog, LongTextWrapsWithoutChangingTheText) {
    dialog->resize(200, 150);
    QString users;
    for (int i = 0; i < 30; ++i)
        users += QStringLiteral("user%1,").arg(i);
    edit->setText(users);
    QCoreApplication::processEvents();
    ASSERT_EQ(edit->document()->blockCount(), 1);
    EXPECT_GT(edit->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(edit->text(), users);
    EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
}

// With leftText, the indicator ends at the last pixel column. With multiLine and top as well, it
// also sits in the top quarter of a two-line box. By default it starts at column 0.
TEST(CheckBox, TextLeftPutsTheBoxAtTheRightEndAndTheTextOnTop) {
    CCheckBox::Options options;
    options.leftText = true;
    CCheckBox plain("Permit", options);
    plain.resize(200, 18);
    EXPECT_EQ(plain.IndicatorRect().right(), plain.width() - 1);

    options.multiLine = options.top = true;
    CCheckBox top("Require public key authentication\nin addition to password.", options);
    top.resize(214, 35);
    EXPECT_EQ(top.IndicatorRect().right(), top.width() - 1);
    EXPECT_LT(top.IndicatorRect().top(), top.height() / 4);

    CCheckBox normal("Errors", CCheckBox::Options());
    normal.resize(160, 18);
    EXPECT_EQ(normal.IndicatorRect().left(), 0);
}

class AddressEdit : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        address = new CIPAddressEdit(window.get());
        address->setGeometry(10, 10, 140, 24);
        next = new QLineEdit(window.get());
        next->setGeometry(10, 40, 140, 24);
        ASSERT_TRUE(ShowActive(window.get()));
        address->setFocus();
    }
    // The odd start value shows whether GetAddress wrote a result at all.
    std::uint32_t Get() const {
        std::uint32_t value = 0xDEADBEEF;
        address->GetAddress(value);
        return value;
    }
    std::unique_ptr<QWidget> window;
    CIPAddressEdit* address = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(AddressEdit, SetAndGetTheWholeAddressFirstOctetHighest) {
    // The first octet is the top byte, so 0xC0A8010A shows 192 in field 0 and 10 in field 3.
    address->SetAddress(0xC0A8010Au);
    EXPECT_EQ(address->Field(0)->text(), "192");
    EXPECT_EQ(address->Field(3)->text(), "10");
    EXPECT_EQ(Get(), 0xC0A8010Au);
    address->SetAddress(0xFF000000u);
    EXPECT_EQ(Get(), 0xFF000000u);
}

TEST_F(AddressEdit, DotsAndFullFieldsMoveOnBlankFieldsReadAsZero) {
    // A dot moves to the next field, and ".." leaves one field blank, which reads as 0.
    TypeText(nullptr, "10.0..7");
    EXPECT_EQ(Get(), 0x0A000007u);
    std::uint32_t value = 0;
    EXPECT_EQ(address->GetAddress(value), 3);  // the third field stayed blank

    address->ClearAddress();
    address->Field(0)->setFocus();
    // A field that is full with three digits moves on, so "1921681" splits into 192, 168 and 1,
    // and the blank last field reads as 0.
    TypeText(nullptr, "1921681");
    EXPECT_EQ(address->Field(0)->text(), "192");
    EXPECT_EQ(address->Field(1)->text(), "168");
    EXPECT_EQ(address->Field(2)->text(), "1");
    EXPECT_EQ(Get(), 0xC0A80100u);
}

TEST_F(AddressEdit, OctetsStopAt255AndOnlyDigitsGoIn) {
    // 300 is capped at 255, and the full field moves on. The next text goes into field 1, where
    // the letters and "-" are dropped.
    TypeText(nullptr, "300");
    EXPECT_EQ(address->Field(0)->text(), "255");
    TypeText(nullptr, "a-1x");
    EXPECT_EQ(address->Field(1)->text(), "1");
    // A paste containing a non-digit is refused as a whole, not filtered down to "9".
    QApplication::clipboard()->setText("x9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(address->Field(1)->text(), "1");
    EXPECT_EQ(Get(), 0xFF010000u);
}

TEST_F(AddressEdit, IsOneTabStop) {
    // Tab leaves the whole control from its second field. Backtab comes back to field 0, not to
    // the field last used.
    TypeText(nullptr, "1.2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), address->Field(0));
}

}  // namespace
}  // namespace corvale::testing
