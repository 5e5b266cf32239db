// Shared pieces of the window tests: answering dialogs, switching the code
// page, typing, finding a page's controls, a sheet with the ten pages over one
// settings record, and the main dialog over a scratch directory.
#pragma once

#include "resources/dialog_templates.h"
#include "resources/resource.h"
#include "tests/support/test_files.h"
#include "window/app/server_config_dlg.h"
#include "window/pages/settings_pages.h"
#include "window/platform/code_page.h"
#include "window/platform/file_dialog.h"
#include "window/platform/message_box.h"
#include "window/platform/property_sheet.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace corvale::testing {

// Answers every file dialog with `answer` while it lives; keeps the owners.
class ScopedFileDialogAnswer {
public:
    explicit ScopedFileDialogAnswer(std::optional<QString> answer) {
        m_previous = SetFileDialogHook([this, answer](QWidget* owner) {
            owners.push_back(owner);
            return answer;
        });
    }
    ~ScopedFileDialogAnswer() { SetFileDialogHook(m_previous); }
    std::vector<QWidget*> owners;

private:
    FileDialogHook m_previous;
};

// Collects error boxes while it lives.
class ScopedMessageCatcher {
public:
    ScopedMessageCatcher() {
        m_previous =
            SetMessageBoxHook([this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~ScopedMessageCatcher() { SetMessageBoxHook(m_previous); }
    std::vector<QString> messages;

private:
    MessageBoxHook m_previous;
};

// Answers every question with `goOn` while it lives, and keeps them.
class ScopedQuestionAnswer {
public:
    explicit ScopedQuestionAnswer(bool goOn) {
        m_previous = SetQuestionHook([this, goOn](QWidget*, const Question& question) {
            questions.push_back(question);
            return goOn;
        });
    }
    ~ScopedQuestionAnswer() { SetQuestionHook(m_previous); }
    std::vector<Question> questions;

private:
    QuestionHook m_previous;
};

class ScopedCodePage {
public:
    explicit ScopedCodePage(const char* name) { SetCodePageName(name); }
    ~ScopedCodePage() { SetCodePageName(QByteArray()); }
};

// Types `text` into `target`, or, when it is null, into whichever widget has
// the focus at each key (typing may move the focus). QTest's own keyClicks
// cannot send characters beyond Latin-1.
inline void TypeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        QWidget* widget = target ? target : QApplication::focusWidget();
        ASSERT_NE(widget, nullptr) << "no widget has the focus";
        if (c.unicode() < 128)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Shows `window` and makes it active, so that typing reaches the focus.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Control `id` of `page` as a `Widget`; a failure of the test when the page
// has no such control.
template <typename Widget = QWidget>
Widget* PageControl(const CPropertyPage* page, int id) {
    auto* control = qobject_cast<Widget*>(page->GetDlgItem(id));
    EXPECT_NE(control, nullptr) << "template " << page->GetTemplateId() << " control " << id;
    return control;
}

// One settings record, its ten pages and a sheet in a shown window, as the
// main dialog will hold them.
class SheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPageCount; ++i)
            pages[static_cast<std::size_t>(i)] = CreateSettingsPage(i, record);
        host = std::make_unique<QWidget>();
        sheet = new CPropertySheet(host.get());
        for (auto& page : pages)
            sheet->AddPage(page.get());
    }

    // Shows the window and makes it active, so typing reaches the focus.
    void ShowHost() {
        host->resize(sheet->sizeHint());
        ASSERT_TRUE(ShowActive(host.get()));
    }

    // Activates every page once in page order, then the first, as the main
    // dialog does while it initialises.
    void ActivateAll() {
        for (int i = 0; i < kPageCount; ++i)
            ASSERT_TRUE(sheet->SetActivePage(i));
        ASSERT_TRUE(sheet->SetActivePage(0));
    }

    CPropertyPage* Page(int index) { return pages[static_cast<std::size_t>(index)].get(); }

    template <typename Widget = QWidget>
    Widget* Control(int page, int id) {
        return PageControl<Widget>(Page(page), id);
    }

    SettingsRecord record;
    std::array<std::unique_ptr<CPropertyPage>, kPageCount> pages;
    // Destroyed before the pages: the sheet must give them back undeleted.
    std::unique_ptr<QWidget> host;
    CPropertySheet* sheet = nullptr;
};

// A configuration with values on several pages, hidden controls included.
inline const std::string kServerConfig =
    "Port 2222\r\n"
    "ListenAddress 10.1.2.3\r\n"
    "MACs HMAC-SHA1\r\n"
    "AllowUsers alice,bob\r\n"
    "PermitUserTerminal admin\r\n"
    "MaxBroadcastsPerSecond 7\r\n"
    "subsystem-sftp \"C:/ssh/sftp_server2.exe\"\r\n";

// The main dialog over the files of a scratch directory.
class MainDialogFixture : public ::testing::Test {
protected:
    std::unique_ptr<CServerConfigDlg> Open() {
        return std::make_unique<CServerConfigDlg>(dir.path());
    }

    static void ShowAndSettle(CServerConfigDlg& dialog) {
        ASSERT_TRUE(ShowActive(&dialog));
        QCoreApplication::processEvents();
    }

    template <typename Widget = QWidget>
    static Widget* Control(const CServerConfigDlg& dialog, int page, int id) {
        return PageControl<Widget>(dialog.GetPage(page), id);
    }

    // Picks page `page` in the tree, as a click would.
    static void Choose(CServerConfigDlg& dialog, int page) {
        dialog.GetTree()->setCurrentItem(dialog.GetTree()->topLevelItem(0)->child(page));
        ASSERT_EQ(dialog.GetSheet()->GetActiveIndex(), page);
    }

    static void PressOk(CServerConfigDlg& dialog) {
        QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
    }

    TempDir dir;
};

}  // namespace corvale::testing
