// The main dialog at work: its controls, tree and sheet, its title, the load
// at start and the save on OK.
#include "window/app/server_config_dlg.h"

#include "resources/dialog_templates.h"
#include "resources/resource.h"
#include "window/platform/message_box.h"
#include "window/platform/picture.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace corvale {
namespace {

// Tree labels, in page order.
constexpr const char* kTreeLabels[kPageCount] = {
    "General",           "Network",     "Encryption",     "User",
    "Server Host Key",   "Tunneling",   "Authentication", "Host Restrictions",
    "User Restrictions", "SFTP Server",
};

QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A relative directory taken from the current one once: the files of a
// start and a save, and the title, stay the same ones.
std::filesystem::path AbsoluteDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    return error ? directory : absolute;
}

}  // namespace

CServerConfigDlg::CServerConfigDlg(const std::filesystem::path& directory, QWidget* parent)
    : QDialog(parent), m_directory(AbsoluteDirectory(directory)) {
    for (int i = 0; i < kPageCount; ++i)
        m_pages[i] = CreateSettingsPage(i, m_record);
    // One size: the platform scales it, and every further file would be
    // decoded at start-up just to learn its size.
    m_hIcon = QIcon(QStringLiteral(":/corvale/icon-128.png"));
    OnInitDialog();
}

CServerConfigDlg::~CServerConfigDlg() = default;

CPropertyPage* CServerConfigDlg::GetPage(int index) const {
    return index >= 0 && index < kPageCount ? m_pages[index].get() : nullptr;
}

QString CServerConfigDlg::GetConfigPath() const {
    return QDir::toNativeSeparators(
        QDir::cleanPath(QFileInfo(m_directory / kConfigFileName).absoluteFilePath()));
}

bool CServerConfigDlg::OnInitDialog() {
    const resources::DialogTemplate& dialog = *resources::FindDialogTemplate(IDD);
    m_strCaption = QString::fromLatin1(dialog.caption);
    setWindowTitle(m_strCaption);
    m_controls = CreateDialogControls(this, dialog);
    setFixedSize(m_controls.Units().ToPixels(dialog.cx, dialog.cy));
    m_wndTree = static_cast<QTreeWidget*>(GetDlgItem(IDC_TREE));

    setWindowIcon(m_hIcon);

    if (auto* logo = qobject_cast<CPicture*>(m_controls.All().back().widget.data())) {
        logo->SetPicture(QStringLiteral(":/corvale/logo.svg"));
        logo->setAccessibleName(m_strCaption);
    }
    m_wndTree->setAccessibleName(QStringLiteral("Settings categories"));

    connect(static_cast<QPushButton*>(GetDlgItem(IDOK)), &QPushButton::clicked, this,
            &CServerConfigDlg::OnOK);
    connect(static_cast<QPushButton*>(GetDlgItem(IDCANCEL)), &QPushButton::clicked, this,
            &QDialog::reject);

    // The sheet lies where the marker says, but with the page's heading
    // level with the top of the tree rather than on the dialog's edge; the
    // marker itself stays under it, hidden, as the page must be fully
    // visible.
    m_sheet = new CPropertySheet(this);
    for (const auto& page : m_pages)
        m_sheet->AddPage(page.get());
    QWidget* marker = GetDlgItem(IDC_SHEET_FRAME);
    marker->hide();
    m_sheet->move(marker->x(), qMax(marker->y(), m_wndTree->y()));
    m_sheet->resize(m_sheet->sizeHint());
    m_sheet->show();
    // Keyboard order: OK, Cancel, the tree, then the page shown.
    setTabOrder(m_wndTree, m_sheet);

    auto* root = new QTreeWidgetItem(m_wndTree, QStringList(QStringLiteral("Settings")));
    root->setData(0, Qt::UserRole, 0);
    for (int i = 0; i < kPageCount; ++i) {
        auto* item = new QTreeWidgetItem(root, QStringList(QString::fromLatin1(kTreeLabels[i])));
        item->setData(0, Qt::UserRole, i);
        // Gives every page its controls, so that the load reaches them all
        // and OK can read pages the administrator never opened.
        m_sheet->SetActivePage(i);
    }
    root->setExpanded(true);
    m_wndTree->setCurrentItem(nullptr);
    m_wndTree->clearSelection();
    m_sheet->SetActivePage(0);

    connect(m_wndTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnSelchangedTree(current); });

    m_loadReport = RunLoadSequence(m_directory, m_record);
    // Missing, not unreadable: OK will create it.
    m_bNewFile = !m_loadReport.configRead && m_loadReport.configProblem.empty();
    UpdateTitle();
    for (const auto& page : m_pages)
        page->UpdateData(false);
    return true;
}

void CServerConfigDlg::UpdateTitle() {
    QString title = m_strCaption + QStringLiteral(" \u2014 ") + GetConfigPath();
    if (m_bNewFile)
        title += QStringLiteral(" (new file)");
    setWindowTitle(title);
}

void CServerConfigDlg::OnSelchangedTree(QTreeWidgetItem* item) {
    if (!item)
        return;
    int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0)
        return;
    ShowPage(index);
    m_wndTree->setFocus(Qt::OtherFocusReason);
}

void CServerConfigDlg::ShowPage(int index) {
    if (!m_sheet->SetActivePage(index)) {
        // The page that was to be left kept the focus of the sheet (its
        // exchange failed and it said why); the tree follows it.
        SelectTreeItemOf(m_sheet->GetActiveIndex());
    }
}

void CServerConfigDlg::SelectTreeItemOf(int index) {
    QTreeWidgetItem* root = m_wndTree->topLevelItem(0);
    if (!root || index < 0 || index >= root->childCount())
        return;
    QSignalBlocker quiet(m_wndTree);
    m_wndTree->setCurrentItem(root->child(index));
}

void CServerConfigDlg::OnOK() {
    for (int i = 0; i < kPageCount; ++i) {
        if (!m_pages[i]->UpdateData(true)) {
            // The page has told what is wrong; show it and write nothing.
            m_sheet->SetActivePage(i);
            SelectTreeItemOf(i);
            return;
        }
    }
    // A file another program changed since the load, or one that cannot be
    // backed up, is replaced only when the administrator says so.
    SaveOptions options;
    options.expected = m_loadReport.configFingerprint;
    for (;;) {
        m_lastSave = SaveConfig(m_directory, m_record, options);
        const QString message = FromBytes(m_lastSave->Message());
        switch (m_lastSave->failureKind) {
        case SaveFailureKind::None:
            break;
        case SaveFailureKind::ChangedOnDisk:
            if (!AskQuestion(this, {message + QStringLiteral("\n\nSave anyway? The version now on "
                                                             "disk becomes sshd2_config_backup."),
                                    QStringLiteral("Save anyway")}))
                return;
            options.expected.reset();
            continue;
        case SaveFailureKind::BackupFailed:
            if (!AskQuestion(this, {message + QStringLiteral("\n\nSave without a backup? The "
                                                             "current sshd2_config is then lost."),
                                    QStringLiteral("Save without a backup")}))
                return;
            options.withoutBackup = true;
            continue;
        case SaveFailureKind::ValueWithLineBreak:
        case SaveFailureKind::FileOperation:
            ShowErrorMessage(this, message);
            return;  // stays open: fix the cause and press OK again, or cancel
        }
        break;
    }
    m_bNewFile = false;
    UpdateTitle();
    // That a first save had no file to back up is no news.
    if (m_lastSave->HasNoteToShow())
        ShowInfoMessage(this, FromBytes(m_lastSave->Message()));
    accept();
}

void CServerConfigDlg::ShowLoadProblems() {
    QString text;
    if (!m_loadReport.configProblem.empty())
        text = QStringLiteral(
                   "sshd2_config could not be read: %1.\nThe pages show the built-in "
                   "defaults. Pressing OK would replace sshd2_config with them.")
                   .arg(FromBytes(m_loadReport.configProblem));
    if (!text.isEmpty())
        ShowErrorMessage(this, text);
}

void CServerConfigDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bShownOnce)
        return;
    m_bShownOnce = true;
    // Enter right after start is OK.
    GetDlgItem(IDOK)->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, &CServerConfigDlg::ShowLoadProblems);
}

void CServerConfigDlg::keyPressEvent(QKeyEvent* event) {
    // No help file belongs to the program: F1 does nothing.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CServerConfigDlg::event(QEvent* event) {
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode)
        return true;
    return QDialog::event(event);
}

}  // namespace corvale
