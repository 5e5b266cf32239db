// The pages in their sheet: activation, leaving and coming back, browsing,
// layout and keyboard order.
#include "tests/window/window_test_support.h"

#include "window/platform/controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace corvale::testing {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

// Looks up the resource template by the page's template id and dereferences the result directly,
// so every page handed to it must have a template id that the lookup finds.
const resources::DialogTemplate& TemplateOf(const CPropertyPage* page) {
    return *resources::FindDialogTemplate(page->GetTemplateId());
}

// Each index from 0 to kPageCount - 1 must give a page with its own template and caption and the
// same page index back, and the first index past the end must give no page.
TEST(Pages, HaveTheirTemplatesAndCaptionsInPageOrder) {
    SettingsRecord record;
    struct Expected {
        int templateId;
        const char* caption;
    };
    // clang-format off
    const Expected expected[] = {
        {IDD_PAGE_GENERAL,           "General Settings"},
        {IDD_PAGE_NETWORK,           "Network Settings"},
        {IDD_PAGE_CRYPTO,            "Crypto Settings"},
        {IDD_PAGE_USER,              "User Settings"},
        {IDD_PAGE_PUBLIC_KEY,        "Server Host Key Settings"},
        {IDD_PAGE_TUNNELING,         "Tunneling Settings"},
        {IDD_PAGE_AUTHENTICATION,    "Authentication Methods Settings"},
        {IDD_PAGE_HOST_RESTRICTIONS, "Host Restrictions"},
        {IDD_PAGE_USER_RESTRICTIONS, "User Restrictions"},
        {IDD_PAGE_SFTP,              "SFTP Settings"},
    };
    // clang-format on
    static_assert(std::size(expected) == kPageCount);
    for (int i = 0; i < kPageCount; ++i) {
        auto page = CreateSettingsPage(i, record);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetTemplateId(), expected[i].templateId);
        EXPECT_EQ(page->GetCaption(), expected[i].caption);
        // Creating a page builds no widgets. HasWindow stays false until the sheet first activates
        // the page, and the next test depends on that.
        EXPECT_FALSE(page->HasWindow());
        // qobject_cast yields null when the page is not a CSettingsPage, so the assert catches a
        // page of any other class before GetPageIndex is called.
        auto* settingsPage = qobject_cast<CSettingsPage*>(page.get());
        ASSERT_NE(settingsPage, nullptr);
        EXPECT_EQ(settingsPage->GetPageIndex(), i);
    }
    EXPECT_EQ(CreateSettingsPage(kPageCount, record), nullptr);
}

TEST_F(SheetFixture, FirstActivationCreatesControlsFillsCombosAndShowsFields) {
    record.crypto.m_strMACs = "hmac-md5";
    CPropertyPage* crypto = Page(kPageCrypto);
    // Before the first activation the page has no controls, so GetDlgItem finds nothing.
    EXPECT_EQ(crypto->GetDlgItem(IDC_MACS), nullptr);
    EXPECT_FALSE(crypto->UpdateData(false));  // no controls to exchange with yet

    // The first activation creates the widgets, fills the combo items and writes the record's
    // fields into the controls.
    ASSERT_TRUE(sheet->SetActivePage(kPageCrypto));
    ASSERT_TRUE(crypto->HasWindow());
    auto* ciphers = Control<QComboBox>(kPageCrypto, IDC_CIPHERS);
    auto* macs = Control<QComboBox>(kPageCrypto, IDC_MACS);
    ASSERT_TRUE(ciphers && macs);
    QStringList items;
    for (int i = 0; i < ciphers->count(); ++i)
        items << ciphers->itemText(i);
    EXPECT_EQ(items.join(','), "AnyCipher,AnyStdCipher,DES,3DES,Blowfish,Arcfour,Twofish,Cast");
    EXPECT_EQ(macs->count(), 4);
    // The lowercase field value "hmac-md5" is shown as the item "HMAC-MD5", so the combo picks its
    // item regardless of case.
    EXPECT_EQ(macs->currentText(), "HMAC-MD5");
    EXPECT_TRUE(ciphers->isEditable());

    // A later activation writes the fields again but adds no items.
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    // Leaving the page reads the combo back, so the record now holds the item's spelling rather
    // than what it held before.
    EXPECT_EQ(record.crypto.m_strMACs, "HMAC-MD5");  // read back on leaving
    record.crypto.m_strMACs = "AnyStd";
    ASSERT_TRUE(sheet->SetActivePage(kPageCrypto));
    // A field of "AnyStd" selects the item "AnyStdMac", so a field value can select an item
    // spelled differently from it.
    EXPECT_EQ(macs->currentText(), "AnyStdMac");
    // The counts stay at 4 and 8 after the second activation. A repeated fill would have doubled
    // them.
    EXPECT_EQ(macs->count(), 4);
    EXPECT_EQ(ciphers->count(), 8);
}

TEST_F(SheetFixture, ShowsOnlyTheActivePageAndRefusesUnknownIndexes) {
    ShowHost();
    // No page is active until SetActivePage first succeeds, and GetActiveIndex reports that as -1.
    EXPECT_EQ(sheet->GetActiveIndex(), -1);
    // Indexes past either end are refused: kPageCount is one too many, and -1 is below the first
    // page.
    EXPECT_FALSE(sheet->SetActivePage(kPageCount));
    EXPECT_FALSE(sheet->SetActivePage(-1));
    // ActivateAll builds every page, and afterwards General is the active one, as the next
    // expectations require.
    ActivateAll();
    EXPECT_EQ(sheet->GetActiveIndex(), kPageGeneral);
    EXPECT_EQ(sheet->GetActivePage(), Page(kPageGeneral));
    for (int i = 0; i < kPageCount; ++i) {
        EXPECT_TRUE(Page(i)->HasWindow());
        // Every page has a window, but only the active page is visible. All pages sit at the
        // sheet's origin.
        EXPECT_EQ(Page(i)->isVisible(), i == kPageGeneral) << i;
        EXPECT_EQ(Page(i)->pos(), QPoint(0, 0));
    }
    // The sheet's size hint must hold every page, so switching pages never needs the sheet to
    // grow.
    const QSize size = sheet->sizeHint();
    for (int i = 0; i < kPageCount; ++i) {
        EXPECT_LE(Page(i)->width(), size.width());
        EXPECT_LE(Page(i)->height(), size.height());
    }
}

TEST_F(SheetFixture, LeavingAPageKeepsTheTypedValueAndComingBackShowsTheField) {
    record.network.m_strPort = "22";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kPageNetwork));
    auto* port = Control<QLineEdit>(kPageNetwork, IDC_PORT);
    port->selectAll();
    TypeText(port, "2200");
    EXPECT_EQ(record.network.m_strPort, "22");  // edits live in the control until the page is left

    ASSERT_TRUE(sheet->SetActivePage(kPageCrypto));
    // Switching away runs the page's read-back, so the typed "2200" reaches the record only at
    // this point.
    EXPECT_EQ(record.network.m_strPort, "2200");
    ASSERT_TRUE(sheet->SetActivePage(kPageNetwork));
    EXPECT_EQ(port->text(), "2200");

    // Coming back shows the field as it is then.
    ASSERT_TRUE(sheet->SetActivePage(kPageCrypto));
    // The record is changed while the page is inactive. Reactivating the page must rewrite the
    // control from the record, which shows that each activation writes the fields again.
    record.network.m_strPort = "2022";
    ASSERT_TRUE(sheet->SetActivePage(kPageNetwork));
    EXPECT_EQ(port->text(), "2022");
}

// After the host widget is destroyed, the pages lose their parent but keep their controls, so a
// later read-back through UpdateData(true) still succeeds.
TEST_F(SheetFixture, PagesOutliveTheSheet) {
    ActivateAll();
    host.reset();
    for (auto& page : pages) {
        EXPECT_EQ(page->parent(), nullptr);
        EXPECT_TRUE(page->HasWindow());
    }
    EXPECT_TRUE(Page(kPageGeneral)->UpdateData(true));
}

// ----- browse --------------------------------------------------------------

struct BrowseCase {
    const char* name;
    int page;
    int button;
    int edit;
    std::string& (*field)(SettingsRecord&);
};

// Lets googletest print a case by its name in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const BrowseCase& c, std::ostream* out) {
    *out << c.name;
}

// Lists one row per browse button: its page, its button, the edit it fills and the record field
// behind that edit. The last row's edit is not visible, but its button still fills the field.
const BrowseCase kBrowseCases[] = {
    {"TerminalProvider", kPageGeneral, IDC_BROWSE_TERMINAL_PROVIDER, IDC_TERMINAL_PROVIDER,
     FieldOf<&SettingsRecord::general, &GeneralSettings::m_strTerminalProvider>},
    {"BannerMessageFile", kPageGeneral, IDC_BROWSE_BANNER_MESSAGE_FILE, IDC_BANNER_MESSAGE_FILE,
     FieldOf<&SettingsRecord::general, &GeneralSettings::m_strBannerMessageFile>},
    {"HostKeyFile", kPagePublicKey, IDC_BROWSE_HOST_KEY_FILE, IDC_HOST_KEY_FILE,
     FieldOf<&SettingsRecord::publicKey, &PublicKeySettings::m_strHostKeyFile>},
    {"PublicHostKeyFile", kPagePublicKey, IDC_BROWSE_PUBLIC_HOST_KEY_FILE, IDC_PUBLIC_HOST_KEY_FILE,
     FieldOf<&SettingsRecord::publicKey, &PublicKeySettings::m_strPublicHostKeyFile>},
    {"RandomSeedFile", kPagePublicKey, IDC_BROWSE_RANDOM_SEED_FILE, IDC_RANDOM_SEED_FILE,
     FieldOf<&SettingsRecord::publicKey, &PublicKeySettings::m_strRandomSeedFile>},
    {"SubsystemSftpHidden", kPageSFTP, IDC_BROWSE_SUBSYSTEM_SFTP, IDC_SUBSYSTEM_SFTP,
     FieldOf<&SettingsRecord::sftp, &SftpSettings::m_strSubsystemSftp>},
};

class Browse : public SheetFixture, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(Browse, OkStoresThePathInDisplayFormCancelChangesNothing) {
    const BrowseCase& c = GetParam();
    c.field(record) = "C:\\old";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(c.page));
    auto* button = Control<QAbstractButton>(c.page, c.button);
    auto* edit = Control<QLineEdit>(c.page, c.edit);
    ASSERT_TRUE(button && edit);
    EXPECT_EQ(button->text(), "...");
    {
        // With no answer, the file dialog acts as if cancelled. The owners list records the parent
        // widget passed to each dialog that was opened, so a count of one means exactly one dialog
        // opened.
        ScopedFileDialogAnswer cancel(std::nullopt);
        button->click();
        ASSERT_EQ(cancel.owners.size(), 1u);
        EXPECT_EQ(cancel.owners[0], host.get());  // modal to the main window
    }
    EXPECT_EQ(c.field(record), "C:\\old");
    EXPECT_EQ(edit->text(), "C:/old");
    {
        // The chosen path contains spaces, which must reach both the field and the edit intact.
        ScopedFileDialogAnswer ok(QStringLiteral("/srv/ssh keys/chosen file"));
        button->click();
        ASSERT_EQ(ok.owners.size(), 1u);
    }
    // The field holds the display form; the edit shows the platform's.
    EXPECT_EQ(c.field(record), "\\srv\\ssh keys\\chosen file");
    EXPECT_EQ(edit->text(), "/srv/ssh keys/chosen file");
}

// Names each instance after its case, for example Browse.OkStores...Hidden/SubsystemSftpHidden, so
// a failure points at the button.
INSTANTIATE_TEST_SUITE_P(EachButton, Browse, ::testing::ValuesIn(kBrowseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetFixture, BrowseOkUndoesPendingEditsOnThePageCancelKeepsThem) {
    record.general.m_strMaxConnections = "10";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    auto* connections = Control<QLineEdit>(kPageGeneral, IDC_MAX_CONNECTIONS);
    auto* errors = Control<QAbstractButton>(kPageGeneral, IDC_LOG_ERRORS);
    auto* banner = Control<QAbstractButton>(kPageGeneral, IDC_BROWSE_BANNER_MESSAGE_FILE);
    connections->selectAll();
    TypeText(connections, "99");
    // Toggles the log-errors check box as a second unsaved edit next to the typed count.
    errors->click();

    {
        ScopedFileDialogAnswer cancel(std::nullopt);
        banner->click();
    }
    // Cancel leaves both pending edits in their controls and leaves the record untouched, with the
    // count still "10".
    EXPECT_EQ(connections->text(), "99");
    EXPECT_TRUE(errors->isChecked());
    EXPECT_EQ(record.general.m_strMaxConnections, "10");

    {
        ScopedFileDialogAnswer ok(QStringLiteral("/etc/issue"));
        banner->click();
    }
    // OK stores the chosen path and then rewrites every control from the record. The unsaved "99"
    // and the check mark are therefore lost, not read back: the record keeps "10" and false.
    EXPECT_EQ(connections->text(), "10");
    EXPECT_FALSE(errors->isChecked());
    EXPECT_EQ(record.general.m_strMaxConnections, "10");
    EXPECT_FALSE(record.general.m_bLogErrors);
    EXPECT_EQ(record.general.m_strBannerMessageFile, "\\etc\\issue");
}

TEST_F(SheetFixture, BrowsedPathTheCodePageCannotHoldChangesNothing) {
    // Makes ISO-8859-1 the code page for this test's conversions.
    ScopedCodePage latin1("ISO-8859-1");
    record.publicKey.m_strHostKeyFile = "old";
    ASSERT_TRUE(sheet->SetActivePage(kPagePublicKey));
    // Supplies a chosen path whose file name holds a character that the expectations below treat
    // as one the code page cannot encode.
    ScopedFileDialogAnswer ok(QString::fromUtf8("/keys/\xE2\x82\xAC.key"));
    ScopedMessageCatcher boxes;
    Control<QAbstractButton>(kPagePublicKey, IDC_BROWSE_HOST_KEY_FILE)->click();
    // The unconvertible path is rejected: the field keeps "old", and exactly one message box names
    // the setting's key.
    EXPECT_EQ(record.publicKey.m_strHostKeyFile, "old");
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].contains("HostKeyFile"));
}

// ----- layout and keyboard -------------------------------------------------

class PageLayout : public SheetFixture, public ::testing::WithParamInterface<int> {
protected:
    // Scales page `index`'s font by the test's factor, shows the page and
    // returns the font its controls were laid out in.
    QFont ShowScaled(int index) {
        // Scales the page's font by the parameter, 1 or 2, before activating the page, so the
        // controls are created and laid out in the scaled font.
        CPropertyPage* page = Page(index);
        QFont font = page->font();
        font.setPointSizeF(font.pointSizeF() * GetParam());
        page->setFont(font);
        EXPECT_TRUE(sheet->SetActivePage(index));
        return font;
    }
};

// Every control stands at its template rectangle in dialog units of the
// page's font, at the normal size and at twice that.
TEST_P(PageLayout, ControlsStandAtTheirTemplateRectangles) {
    for (int index = 0; index < kPageCount; ++index) {
        CPropertyPage* page = Page(index);
        const QFont font = ShowScaled(index);

        // Converts template dialog units to pixels for this font, so the expected rectangles grow
        // with the scale factor.
        const CDialogUnits units(font);
        const resources::DialogTemplate& dialog = TemplateOf(page);
        // The template size is the template's cx by cy converted to pixels in the page's font.
        EXPECT_EQ(page->GetTemplateSize(), units.ToPixels(dialog.cx, dialog.cy));
        // Laid out at the sheet's size, the largest template's, which holds its own.
        EXPECT_EQ(page->size(), sheet->sizeHint());
        // expandedTo leaves the size unchanged only when the page is at least as wide and as tall
        // as its own template.
        EXPECT_EQ(page->size().expandedTo(page->GetTemplateSize()), page->size());
        const auto& controls = page->GetControls().All();
        ASSERT_EQ(controls.size(), dialog.controlCount);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlTemplate& row = dialog.controls[i];
            // Controls are created in template row order, and each one points back at its own row.
            ASSERT_EQ(controls[i].row, &row);
            const QRect expected = units.ToPixels(row.x, row.y, row.cx, row.cy);
            const QRect actual = controls[i].widget->geometry();
            const std::string what = "page " + std::to_string(dialog.id) + " row " +
                                     std::to_string(i) + " (" + row.text + ")";
            // Wholly on the page: nothing is cut off, not even the rule under
            // the heading on the narrowest template.
            EXPECT_TRUE(QRect(QPoint(0, 0), page->size()).contains(actual)) << what;
            // For drop-down combos the template height includes the open list. Only the top-left
            // corner and the width must match, and the box may be shorter than the template
            // rectangle.
            if (row.kind == ControlKind::kDropDownCombo || row.kind == ControlKind::kDropDownList) {
                // The box itself; the template height includes the list.
                EXPECT_EQ(actual.topLeft(), expected.topLeft()) << what;
                EXPECT_EQ(actual.width(), expected.width()) << what;
                EXPECT_LE(actual.height(), expected.height()) << what;
            } else {
                EXPECT_EQ(actual, expected) << what;
            }
        }
    }
}

// No label, heading or check box text is wrapped short or cut off.
TEST_P(PageLayout, TextsFitTheirRectangles) {
    for (int index = 0; index < kPageCount; ++index) {
        CPropertyPage* page = Page(index);
        const QFont font = ShowScaled(index);
        for (const CCreatedControl& control : page->GetControls().All()) {
            QRect room;
            int flags = 0;
            QString text;
            // Only labels and CCheckBox controls are measured. Each uses its own text rectangle
            // and flags, and all other controls are skipped.
            if (auto* label = qobject_cast<QLabel*>(control.widget.data())) {
                room = label->contentsRect();
                flags = Qt::AlignLeft | Qt::AlignTop |
                        (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
                text = label->text();
            } else if (auto* box = qobject_cast<CCheckBox*>(control.widget.data())) {
                room = box->TextRect();
                flags = box->TextFlags();
                text = box->text();
            } else {
                continue;
            }
            if (text.isEmpty())
                continue;
            // Each line as written must fit on one line of the rectangle.
            const QFontMetrics metrics(control.widget->font());
            // Measures the text with the same rectangle and flags that the widget draws with, so
            // any wrapping shows up as extra height.
            const QRect needed = metrics.boundingRect(room, flags, text);
            // Counts the lines as written, one more than the number of newlines: "a\nb" counts as
            // 2.
            const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
            const std::string what =
                std::to_string(page->GetTemplateId()) + " \"" + text.toStdString() + "\"";
            EXPECT_LE(needed.width(), room.width()) << what;
            EXPECT_LE(needed.height(), room.height()) << what;
            // Rejects any height beyond the written lines, with one pixel of slack. Text that word
            // wrap pushed onto an extra line fails here even if it still fits the room.
            EXPECT_LE(needed.height(), lines * metrics.lineSpacing() + 1) << what;
        }
    }
}

// Runs each layout test at scale 1 and scale 2, naming the instances x1 and x2.
INSTANTIATE_TEST_SUITE_P(FontScales, PageLayout, ::testing::Values(1, 2),
                         [](const auto& info) { return "x" + std::to_string(info.param); });

// The control a focused widget belongs to (an address field belongs to its
// address control).
int ControlOf(QWidget* widget) {
    // Walks up the parent chain to the first widget with a control id. The inner field of a
    // composite control therefore resolves to the composite's id, and IDC_STATIC means no control
    // was found.
    for (; widget != nullptr; widget = widget->parentWidget())
        if (ControlId(widget) != IDC_STATIC)
            return ControlId(widget);
    return IDC_STATIC;
}

TEST_F(SheetFixture, TabFollowsTemplateOrderSkippingHiddenControls) {
    ShowHost();
    for (int index = 0; index < kPageCount; ++index) {
        ASSERT_TRUE(sheet->SetActivePage(index));
        std::vector<int> expected;
        // The expected order is the template's rows that are both tab stops and visible. A hidden
        // control is left out even when its row is marked as a tab stop.
        for (const ControlTemplate& row : TemplateOf(Page(index)))
            if ((row.styles & resources::kTabStop) && (row.styles & resources::kVisible))
                expected.push_back(row.id);
        ASSERT_FALSE(expected.empty());

        // Starts on the first expected control. Each Tab press then records where focus lands.
        Page(index)->GetDlgItem(expected.front())->setFocus(Qt::TabFocusReason);
        std::vector<int> visited{ControlOf(QApplication::focusWidget())};
        // Presses Tab once for each expected control, so with n stops the visited list holds n + 1
        // entries and the last one tests the wrap.
        for (std::size_t i = 1; i <= expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(ControlOf(QApplication::focusWidget()));
        }
        std::vector<int> cycle = expected;
        cycle.push_back(expected.front());  // Tab wraps around to the first
        EXPECT_EQ(visited, cycle) << "page " << Page(index)->GetTemplateId();
    }
}

}  // namespace
}  // namespace corvale::testing
