// Shows the error, information and question boxes, or hands them to the
// test hooks.
#include "window/platform/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <utility>

namespace corvale {
namespace {

// A function-local static is created empty on first use, so the real boxes show until a hook is
// set; error and information boxes share this one hook.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

QuestionHook& AskHook() {
    static QuestionHook hook;
    return hook;
}

}  // namespace

void ShowErrorMessage(QWidget* owner, const QString& text) {
    if (Hook()) {
        Hook()(owner, text);
        return;
    }
    // The box is modal to the owner's top-level window, or has no parent when owner is null; its
    // title is the application's display name.
    QMessageBox::warning(owner ? owner->window() : nullptr,
                         QGuiApplication::applicationDisplayName(), text);
}

void ShowInfoMessage(QWidget* owner, const QString& text) {
    if (Hook()) {
        Hook()(owner, text);
        return;
    }
    QMessageBox::information(owner ? owner->window() : nullptr,
                             QGuiApplication::applicationDisplayName(), text);
}

// Returning the old hook lets a test put it back when it is done.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

bool AskQuestion(QWidget* owner, const Question& question) {
    if (AskHook())
        return AskHook()(owner, question);
    // NoButton means that only the two buttons added below appear.
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), question.text,
                    QMessageBox::NoButton, owner ? owner->window() : nullptr);
    QPushButton* goOn = box.addButton(question.goOn, QMessageBox::AcceptRole);
    QPushButton* goBack = box.addButton(QStringLiteral("Go back"), QMessageBox::RejectRole);
    // Escape and closing the box both count as Go back, so clickedButton is goOn only when that
    // button was pressed.
    box.setDefaultButton(goBack);
    box.setEscapeButton(goBack);
    box.exec();
    return box.clickedButton() == goOn;
}

QuestionHook SetQuestionHook(QuestionHook hook) {
    return std::exchange(AskHook(), std::move(hook));
}

}  // namespace corvale
