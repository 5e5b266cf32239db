// Control kinds that Qt's own widgets do not give as a dialog expects them.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace corvale {

// One-line edit into which only the digits 0 to 9 can be typed, pasted or
// dropped. Text set by the program is shown as it is ("-1", "022"), and
// typing around it still works.
class CNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    // Pastes the clipboard when it holds digits only; otherwise nothing.
    void PasteDigits();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Multi-line edit that wraps at its width without adding anything to the
// text, has no scroll bars, gives Tab to focus moves and Enter to the
// dialog's default button; Ctrl+Enter inserts a line break.
class CMultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CMultiLineEdit(QWidget* parent = nullptr);

    // Line breaks are "\n" both ways.
    QString text() const;
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Check box that a click anywhere in its rectangle toggles. With `leftText`
// its text stands at the left, left-aligned, and the box at the right end of
// the rectangle; otherwise the box is at the left and the text to its right.
class CCheckBox : public QCheckBox {
    Q_OBJECT
public:
    struct Options {
        bool leftText = false;
        bool multiLine = false;  // the text wraps within the rectangle
        bool top = false;        // text and box at the top, not centred
    };
    CCheckBox(const QString& text, Options options, QWidget* parent = nullptr);

    // Where the box and the text are drawn.
    QRect IndicatorRect() const;
    QRect TextRect() const;
    int TextFlags() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Options m_options;
};

// Group box drawn as dialogs draw it: the frame's top line runs through the
// middle of the title, which interrupts it, so the frame starts half a line
// below the box's top and clears the controls placed a line below it.
class CGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CGroupBox(const QString& title, QWidget* parent = nullptr);

    // Where the frame and the title are drawn.
    QRect FrameRect() const;
    QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes `combo` take the focus only by click or Tab, and leave the mouse
// wheel to its parents unless it has the focus: scrolling past a combo box
// must not change its value.
void GuardComboWheel(QComboBox* combo);

// A black frame or a filled black rectangle, as dialogs draw rules and
// markers.
class CStaticFrame : public QWidget {
    Q_OBJECT
public:
    CStaticFrame(bool filled, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bFilled;
};

}  // namespace corvale
