// The address control's fields, keyboard moves, frame and layout.
#include "window/platform/ip_address_ctrl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>

namespace corvale {
namespace {

// The most digits a field holds: its maximum length, and the count at which typing moves on to the
// next field.
constexpr int kFieldDigits = 3;
constexpr int kMaxOctet = 255;

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A blank field gives 0, because toInt returns 0 for text that is not a number; a value above 255
// reads as 255.
int OctetOf(const QLineEdit* field) {
    const int value = field->text().toInt();
    return value > kMaxOctet ? kMaxOctet : value;
}

}  // namespace

CIPAddressEdit::CIPAddressEdit(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    for (int i = 0; i < 4; ++i) {
        // Each field and dot is a child of the control, so Qt deletes it with the control.
        auto* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(kFieldDigits);
        // Keys are filtered below; this also keeps pasted text to digits.
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
        // With drops and the context menu off, text reaches a field only through keys, which
        // eventFilter and the validator check.
        field->setAcceptDrops(false);
        field->setContextMenuPolicy(Qt::NoContextMenu);
        // The control is one tab stop, the first field's; Tab from any field
        // leaves the control, and inside it the keyboard moves by "." and the
        // arrow keys.
        field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        // Every key and focus event of the field reaches eventFilter before the field sees it.
        field->installEventFilter(this);
        // The index is captured by value, so each field reports its own position. textEdited is
        // not emitted by setText, so SetAddress and the clamp in OnFieldEdited do not re-enter the
        // handler.
        connect(field, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
        m_fields[static_cast<std::size_t>(i)] = field;
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            // On the fields' colour, as the fields cover the frame's inner
            // edge: otherwise it shows through above each dot.
            dot->setBackgroundRole(QPalette::Base);
            dot->setAutoFillBackground(true);
            // Clicks on a dot fall through to the control beneath it.
            dot->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_dots[static_cast<std::size_t>(i)] = dot;
        }
    }
    // Focus given to the control itself goes to field 0.
    setFocusProxy(m_fields[0]);
}

void CIPAddressEdit::SetAddress(std::uint32_t address) {
    for (int i = 0; i < 4; ++i) {
        // Field i takes the byte at shift 24, 16, 8, 0; for example, 0x0A000001 fills the fields
        // with 10, 0, 0, 1.
        const int octet = static_cast<int>((address >> (8 * (3 - i))) & 0xFFu);
        m_fields[static_cast<std::size_t>(i)]->setText(QString::number(octet));
    }
}

int CIPAddressEdit::GetAddress(std::uint32_t& address) const {
    address = 0;
    int filled = 0;
    for (const QLineEdit* field : m_fields) {
        // A blank field still shifts in a zero byte, so the other octets keep their places: "10",
        // "", "", "1" gives 0x0A000001 with a result of 2.
        address = (address << 8) | static_cast<std::uint32_t>(OctetOf(field));
        if (!field->text().isEmpty())
            ++filled;
    }
    return filled;
}

void CIPAddressEdit::ClearAddress() {
    for (QLineEdit* field : m_fields)
        field->clear();
}

bool CIPAddressEdit::IsBlank() const {
    for (const QLineEdit* field : m_fields)
        if (!field->text().isEmpty())
            return false;
    return true;
}

// Returns -1 for any object that is not one of the four fields, which eventFilter uses to pass
// such events on.
int CIPAddressEdit::IndexOf(const QObject* field) const {
    for (int i = 0; i < 4; ++i)
        if (m_fields[static_cast<std::size_t>(i)] == field)
            return i;
    return -1;
}

// An index past either end is ignored, so moving on from field 3 or back from field 0 stays put.
// Moving back puts the cursor at the end; moving forward selects all, so the next digit replaces
// the text.
void CIPAddressEdit::MoveTo(int index, bool toEnd) {
    if (index < 0 || index > 3)
        return;
    QLineEdit* field = m_fields[static_cast<std::size_t>(index)];
    field->setFocus(Qt::OtherFocusReason);
    if (toEnd)
        field->end(false);
    else
        field->selectAll();
}

// Typing "300" becomes "255". setText puts the cursor at the end, so a clamped field also moves
// on. A third digit typed in the middle of the text stays in the field.
void CIPAddressEdit::OnFieldEdited(int index) {
    QLineEdit* field = m_fields[static_cast<std::size_t>(index)];
    if (field->text().toInt() > kMaxOctet)
        field->setText(QString::number(kMaxOctet));
    if (field->text().size() >= kFieldDigits && field->cursorPosition() == field->text().size())
        MoveTo(index + 1, false);
}

bool CIPAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    // paintEvent draws focus from the fields' state, so the frame repaints whenever a field gains
    // or loses focus.
    if (index >= 0 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();  // the shared frame shows the focus
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* field = m_fields[static_cast<std::size_t>(index)];
    // Both are false while text is selected, so an arrow key with a selection is left to the
    // field, which first collapses the selection.
    const bool atStart = field->cursorPosition() == 0 && !field->hasSelectedText();
    const bool atEnd = field->cursorPosition() == field->text().size() && !field->hasSelectedText();

    switch (key->key()) {
    // "." is consumed even in field 3, where MoveTo does nothing, so a dot never enters a field's
    // text.
    case Qt::Key_Period:
        MoveTo(index + 1, false);
        return true;
    case Qt::Key_Left:
        if (atStart && index > 0) {
            MoveTo(index - 1, true);
            return true;
        }
        return false;
    case Qt::Key_Right:
        // MoveTo selects the whole next field; setting its cursor to 0 leaves the cursor at the
        // start instead.
        if (atEnd && index < 3) {
            MoveTo(index + 1, false);
            field->deselect();
            m_fields[static_cast<std::size_t>(index + 1)]->setCursorPosition(0);
            return true;
        }
        return false;
    // Field 0 is given focus and sent a fresh Backtab, so Qt's focus chain leaves from the
    // control's only tab stop. In field 0 the key is left to Qt.
    case Qt::Key_Backtab:
        if (index > 0) {
            // Back out of the control from its tab stop, not into field 0.
            m_fields[0]->setFocus(Qt::BacktabFocusReason);
            QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, key->modifiers());
            QCoreApplication::sendEvent(m_fields[0], &backtab);
            return true;
        }
        return false;
    // At the start of a field, Backspace moves to the end of the previous field without deleting
    // anything.
    case Qt::Key_Backspace:
        if (atStart && index > 0) {
            MoveTo(index - 1, true);
            return true;
        }
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shortcuts such as Ctrl+V reach the field; the validator still limits what is pasted.
    if (key->modifiers() & commandKeys)
        return false;
    // Only printable characters that are not digits are swallowed, so keys with no printable text,
    // such as Delete or Home, still work.
    for (QChar c : key->text())
        if (c.isPrint() && !IsAsciiDigit(c))
            return true;  // swallowed: only digits go into a field
    return false;
}

void CIPAddressEdit::paintEvent(QPaintEvent*) {
    // Drawn as one edit box with the four fields inside it.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    bool focused = false;
    // The frame shows focus when any of the four fields has it.
    for (const QLineEdit* field : m_fields)
        focused = focused || field->hasFocus();
    if (focused)
        frame.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}

void CIPAddressEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutFields();
}

void CIPAddressEdit::LayOutFields() {
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect inner = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    const int dotWidth = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
    // For example, an inner width of 120 and dots of 6 give (120 - 18) / 4 = 25 per field; the 2
    // pixels left over stay at the right edge.
    const int fieldWidth = qMax(1, (inner.width() - 3 * dotWidth) / 4);
    int x = inner.left();
    for (int i = 0; i < 4; ++i) {
        m_fields[static_cast<std::size_t>(i)]->setGeometry(x, inner.top(), fieldWidth,
                                                           inner.height());
        x += fieldWidth;
        if (i < 3) {
            m_dots[static_cast<std::size_t>(i)]->setGeometry(x, inner.top(), dotWidth,
                                                             inner.height());
            x += dotWidth;
        }
    }
}

}  // namespace corvale
