// The control kinds of controls.h: number edit, multi-line edit, check box,
// group box, the combo boxes' wheel guard and black frame.
#include "window/platform/controls.h"

#include <qdrawutil.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextDocument>

#include <limits>
#include <memory>

namespace corvale {
namespace {

// Only the ten ASCII digits count; decimal digits of other scripts, which QChar::isDigit would
// accept, are refused.
bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An empty string counts as all digits, which is why PasteDigits tests for emptiness on its own.
bool AllDigits(const QString& text) {
    for (QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

// Printable characters other than digits; control characters such as
// Backspace come with key events too and must pass.
bool HasTypedNonDigit(const QString& text) {
    // For example "x" or " " is refused, while Backspace ("\b", not printable) and a key with no
    // text ("") pass through to QLineEdit.
    for (QChar c : text)
        if (c.isPrint() && !IsAsciiDigit(c))
            return true;
    return false;
}

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {
    // Fields may be longer than QLineEdit's default limit; cutting them
    // would lose data.
    setMaxLength(std::numeric_limits<int>::max());
    // Drops are refused outright rather than filtered, so dragged text never reaches the edit.
    setAcceptDrops(false);
}

void CNumberEdit::PasteDigits() {
    const QString clip = QApplication::clipboard()->text();
    // A clipboard such as "12a" is ignored whole, not stripped to "12". insert() replaces any
    // selection, and a read-only edit takes nothing.
    if (!clip.isEmpty() && AllDigits(clip) && !isReadOnly())
        insert(clip);
}

void CNumberEdit::keyPressEvent(QKeyEvent* event) {
    // Handled before the modifier test below: Paste carries Ctrl, so it would otherwise reach
    // QLineEdit's own paste, which takes any text.
    if (event->matches(QKeySequence::Paste)) {
        PasteDigits();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not a command key, so Shift+A is still blocked. Ctrl, Alt or Meta let shortcuts
    // such as Ctrl+A and Ctrl+C through whatever their text.
    if (!(event->modifiers() & commandKeys) && HasTypedNonDigit(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumberEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (HasTypedNonDigit(event->commitString())) {
        // The new event keeps the preedit and its attributes but has no commit string, so a commit
        // such as "1x" inserts nothing at all.
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&filtered);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void CNumberEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The standard menu's Paste action is rewired to PasteDigits. If no action has that name, the
    // menu is shown unchanged.
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Removes the action's connection to QLineEdit's own paste, so only the digit check below
        // runs.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &CNumberEdit::PasteDigits);
    }
    menu->exec(event->globalPos());
}

CMultiLineEdit::CMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Wrapping at any point breaks even an unbroken long word at the width, so no text lies
    // outside the view and the scroll bars can stay off.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString CMultiLineEdit::text() const {
    // toPlainText() would turn non-breaking spaces into spaces; the raw text
    // keeps every character and marks block ends with U+2029.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void CMultiLineEdit::setText(const QString& text) {
    // setPlainText starts a new block at each "\n", and text() turns each block end back into
    // "\n".
    setPlainText(text);
}

void CMultiLineEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(event)) {
        // The keypad flag is masked off so keypad Enter acts like Return. Ctrl+Shift+Enter does
        // not equal Ctrl alone and goes to the parents.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // In a read-only edit Ctrl+Enter also falls to the parents.
        if (mods == Qt::ControlModifier && !isReadOnly()) {
            insertPlainText(QStringLiteral("\n"));
            event->accept();
        } else {
            // Left to the parents, so the dialog presses its default button.
            event->ignore();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

CCheckBox::CCheckBox(const QString& text, Options options, QWidget* parent)
    : QCheckBox(text, parent), m_options(options) {}

QRect CCheckBox::IndicatorRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize box(style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this),
                    style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this));
    // For example, height 20 and a 13-pixel box give y = 3. With `top`, a 16-pixel font line gives
    // y = 1, and a line shorter than the box is clamped to 0.
    int y = (height() - box.height()) / 2;
    if (m_options.top)
        y = qMax(0, (fontMetrics().height() - box.height()) / 2);
    const int x = m_options.leftText ? width() - box.width() : 0;
    return QRect(QPoint(x, y), box);
}

QRect CCheckBox::TextRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect box = IndicatorRect();
    if (m_options.leftText)
        return QRect(0, 0, qMax(0, box.left() - spacing), height());
    // For example, a box at x 0 that is 13 wide with spacing 4 puts the text at 17. A width of 100
    // leaves it 83.
    const int left = box.right() + 1 + spacing;
    return QRect(left, 0, qMax(0, width() - left), height());
}

int CCheckBox::TextFlags() const {
    // Shared by the text drawing and the focus rectangle, so the focus frame hugs exactly the text
    // as drawn.
    return Qt::AlignLeft | (m_options.top ? Qt::AlignTop : Qt::AlignVCenter) |
           (m_options.multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void CCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    // A copy of the full option keeps the checked, enabled and focus states; only the rectangle
    // moves.
    QStyleOptionButton box = option;
    box.rect = IndicatorRect();
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    const int flags = TextFlags();
    const QRect textRect = TextRect();
    painter.drawItemText(textRect, flags, palette(), isEnabled(), text(), QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect =
            painter.fontMetrics().boundingRect(textRect, flags, text()).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool CCheckBox::hitButton(const QPoint& pos) const {
    // Clicks in the gap between box and text, or past the text's end, toggle too.
    return rect().contains(pos);
}

CGroupBox::CGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect CGroupBox::FrameRect() const {
    // For example, a 16-pixel font puts the frame's top line at y 8, through the middle of a title
    // drawn from 0 to 16.
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect CGroupBox::TitleRect() const {
    // Indented by one average character, as the platform's dialogs draw it.
    const QFontMetrics metrics = fontMetrics();
    const int indent = metrics.averageCharWidth();
    const int room = qMax(0, width() - 2 * indent);
    // For example, an average character of 6 in a box 200 wide leaves room for 188. A title 250
    // wide is clipped to 188.
    return QRect(indent, 0, qMin(metrics.horizontalAdvance(title()), room), metrics.height());
}

void CGroupBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // An etched line, drawn here: styles place their own group box frame a
    // whole title's height down, across the controls of these templates.
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    if (title().isEmpty())
        return;
    // The title stands on the window's colour, with a little room either side.
    const QRect title = TitleRect();
    const int gap = fontMetrics().averageCharWidth() / 2;
    // Widened by half an average character each side, 3 pixels for a width of 6, erasing the frame
    // line under and beside the title.
    painter.fillRect(title.adjusted(-gap, 0, gap, 0), palette().window());
    painter.drawItemText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, palette(),
                         isEnabled(), this->title(), QPalette::WindowText);
}

namespace {

class CComboWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast relies on the filter being installed only on combo boxes, by GuardComboWheel.
        // Returning true keeps the combo from seeing the wheel.
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            // Ignored, the wheel goes on to the parents.
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

void GuardComboWheel(QComboBox* combo) {
    combo->setFocusPolicy(Qt::StrongFocus);
    // The guard is a child of the combo and is deleted with it.
    combo->installEventFilter(new CComboWheelGuard(combo));
}

CStaticFrame::CStaticFrame(bool filled, QWidget* parent) : QWidget(parent), m_bFilled(filled) {}

void CStaticFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    // A rectangle 1 or 2 pixels thick is filled instead of outlined. For example, a rule 1 pixel
    // high becomes a solid line.
    if (m_bFilled || width() <= 2 || height() <= 2) {
        painter.fillRect(rect(), ink);
        return;
    }
    painter.setPen(ink);
    // A one-pixel pen draws one pixel past a rectangle's right and bottom, so shrinking by one
    // keeps the outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace corvale
