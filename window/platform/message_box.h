// The message boxes: the error box the exchange shows when it fails, the
// main dialog's reports and its questions; seams for tests answer them.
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

// A question with two ways on: `text` says what is at stake, `goOn` names
// the button that goes ahead, and the other button goes back. Returns true
// for going ahead; closing the box goes back. Going back is the default, so
// that a hasty Enter changes nothing.
struct Question {
    QString text;
    QString goOn;
};
using QuestionHook = std::function<bool(QWidget* owner, const Question& question)>;

bool AskQuestion(QWidget* owner, const Question& question);

// Sets the question hook (an empty one brings the real box back) and returns
// the one it replaces.
QuestionHook SetQuestionHook(QuestionHook hook);

}  // namespace corvale
