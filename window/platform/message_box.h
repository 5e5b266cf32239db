// The message boxes: the error box the exchange shows when it fails, and
// the main dialog's reports; one seam for tests answers both.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvale {

using MessageBoxHook = std::function<void(QWidget* owner, const QString& text)>;

// Shows `text` in a modal warning box over `owner`'s window, or hands it to
// the hook when one is set.
void ShowErrorMessage(QWidget* owner, const QString& text);

// The same for news that is not an error, in an information box.
void ShowInfoMessage(QWidget* owner, const QString& text);

// Sets the hook (an empty one brings the real box back) and returns the one
// it replaces.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace corvale
