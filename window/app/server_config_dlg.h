// The main dialog: a category tree on the left, the settings pages beside it
// (one at a time, in an embedded sheet), OK and Cancel. Its title names the
// file it edits: "<caption> — <full path>", with " (new file)" while that
// file does not exist.
//
// Construction runs the whole initialisation (OnInitDialog): the controls of
// its template, the ten pages in page order, the tree, one activation of
// every page so each has its controls, the load from `directory`, and the
// fields pushed into every page. Problems of the load are shown once the
// dialog is on screen, before anything can be saved.
#pragma once

#include "document/reader.h"
#include "document/settings.h"
#include "document/writer.h"
#include "resources/resource.h"
#include "window/pages/settings_pages.h"
#include "window/platform/dialog_builder.h"
#include "window/platform/property_sheet.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

class CServerConfigDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_SERVER_CONFIG_DIALOG;

    // Works on the configuration files in `directory` (the program's own
    // directory when run as the program); a relative one is taken from the
    // current directory once, here.
    explicit CServerConfigDlg(const std::filesystem::path& directory, QWidget* parent = nullptr);
    ~CServerConfigDlg() override;

    // The page with this index (0 to 9), or nullptr.
    CPropertyPage* GetPage(int index) const;
    CPropertySheet* GetSheet() const { return m_sheet; }
    QTreeWidget* GetTree() const { return m_wndTree; }
    // The control of the dialog's template with this id (IDOK, IDCANCEL,
    // IDC_SHEET_FRAME, IDC_TREE).
    QWidget* GetDlgItem(int id) const { return m_controls.Find(id); }

    const SettingsRecord& GetRecord() const { return m_record; }
    const LoadReport& GetLoadReport() const { return m_loadReport; }
    // The outcome of the latest OK that got as far as saving.
    const std::optional<SaveResult>& GetLastSave() const { return m_lastSave; }
    // The full path of the sshd2_config it edits, with the platform's separators.
    QString GetConfigPath() const;

    // OK: every page's controls into its fields, in page order, then the
    // save. The dialog closes only when the new sshd2_config is in place; a
    // page whose exchange fails, or a failed save, keeps it open and says why.
    // A save that went through says so only when it has news beyond there
    // being no earlier file to back up. When sshd2_config changed on disk
    // since the load, or cannot be backed up, it asks before replacing it:
    // going back keeps the dialog open and every file as it is.
    void OnOK();

protected:
    bool OnInitDialog();
    void OnSelchangedTree(QTreeWidgetItem* item);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ShowPage(int index);
    void SelectTreeItemOf(int index);
    void ShowLoadProblems();
    void UpdateTitle();

    const std::filesystem::path m_directory;
    SettingsRecord m_record;
    LoadReport m_loadReport;
    std::optional<SaveResult> m_lastSave;

    CDialogControls m_controls;
    QTreeWidget* m_wndTree = nullptr;
    CPropertySheet* m_sheet = nullptr;
    // The dialog owns the pages; the sheet only shows them.
    std::array<std::unique_ptr<CPropertyPage>, kPageCount> m_pages;
    QIcon m_hIcon;
    QString m_strCaption;
    bool m_bNewFile = false;
    bool m_bShownOnce = false;
};

}  // namespace corvale
