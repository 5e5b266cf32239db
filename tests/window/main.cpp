// Runs the window tests inside one QApplication on the offscreen platform.
#include "tests/window/window_test_support.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

// A test that opens a file dialog, an error box or a question without answering it
// itself fails instead of waiting for a person.
class UnansweredDialogs : public ::testing::Environment {
public:
    void SetUp() override {
        corvale::SetFileDialogHook([](QWidget*) -> std::optional<QString> {
            ADD_FAILURE() << "a file dialog opened that the test did not expect";
            return std::nullopt;
        });
        corvale::SetMessageBoxHook([](QWidget*, const QString& text) {
            ADD_FAILURE() << "an unexpected error box: " << text.toStdString();
        });
        corvale::SetQuestionHook([](QWidget*, const corvale::Question& question) {
            ADD_FAILURE() << "an unexpected question: " << question.text.toStdString();
            return false;
        });
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Whatever the caller's display, nothing here may open a real window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new UnansweredDialogs);
    return RUN_ALL_TESTS();
}
