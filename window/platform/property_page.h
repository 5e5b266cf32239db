// A property page: a widget whose controls are built from its dialog
// template and exchanged with its fields by DoDataExchange.
//
// Life of a page:
// - constructed: no controls yet (the page has no "window");
// - first activation: the controls are created, combo boxes receive their
//   item tables, then the fields are written into the controls;
// - later activations: the fields are written into the controls;
// - deactivation: the controls are read into the fields; when that fails the
//   page must stay active (the sheet sees to it).
// Edits therefore live in the controls until the page is left or the
// dialog's OK reads every page.
#pragma once

#include "window/platform/data_exchange.h"
#include "window/platform/dialog_builder.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace corvale {

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    // `templateId` must name one of the built-in templates.
    explicit CPropertyPage(int templateId, QWidget* parent = nullptr);

    int GetTemplateId() const { return m_nTemplateId; }
    // The template caption: the title the page is known by.
    QString GetCaption() const;

    // Whether the controls exist (the page was activated once).
    bool HasWindow() const { return !m_controls.IsEmpty(); }
    // Creates the controls as the first activation does; does nothing when
    // they exist. Returns whether the fields went into the controls.
    bool CreatePageWindow();

    // Runs DoDataExchange: false moves the fields into the controls, true the
    // controls into the fields. Returns false when a step failed (it has told
    // the user) or when the page has no controls yet.
    bool UpdateData(bool bSaveAndValidate = true);

    // Activation and deactivation as the sheet calls them.
    virtual bool OnSetActive();
    virtual bool OnKillActive();

    // The control with this id, or nullptr (also before the first activation).
    QWidget* GetDlgItem(int id) const { return m_controls.Find(id); }
    // Every control in template order, with its template row.
    const CDialogControls& GetControls() const { return m_controls; }

    // The configuration keys that control `id` edits (several are joined by
    // ", "), or empty when it edits none. They become the control's tooltip
    // and name it in error messages. A plain page knows no keys.
    virtual QString GetControlKeys(int id) const;
    // The control as error messages name it: its keys in quotes, or its id.
    QString GetControlLabel(int id) const;
    // Whether control `id` edits a path, which it shows and takes with the
    // platform's separator while its field keeps "\". A plain page has none.
    virtual bool IsPathControl(int id) const;

    // The size of the page's template in pixels of its font. A sheet may
    // make the page larger, never smaller.
    QSize GetTemplateSize() const;

protected:
    // Exchanges every field with its control, in field order.
    virtual void DoDataExchange(CDataExchange* pDX) = 0;

    // Message map: runs `handler` when the button with this id is clicked.
    // Entries made in the constructor take effect when the controls exist.
    void MapClicked(int id, std::function<void()> handler);

    // A "..." button's work for the edit `editId` that shows `field`: asks
    // for a file; on OK stores its path in display form in `field` and writes
    // all fields into the controls (pending edits on the page are undone); on
    // Cancel changes nothing. Returns whether a path was stored.
    bool BrowseForFile(std::string& field, int editId);

private:
    struct ClickEntry {
        int id;
        std::function<void()> handler;
    };

    void ConnectEntry(const ClickEntry& entry);

    const int m_nTemplateId;
    const resources::DialogTemplate* m_pTemplate;
    CDialogControls m_controls;
    std::vector<ClickEntry> m_messageMap;
};

}  // namespace corvale
