// Shows the error and information boxes, or hands them to the test hook.
#include "window/platform/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace corvale {
namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

void ShowErrorMessage(QWidget* owner, const QString& text) {
    if (Hook()) {
        Hook()(owner, text);
        return;
    }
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

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace corvale
