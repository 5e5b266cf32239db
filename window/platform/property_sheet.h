// Shows one property page at a time, with no tab row and no buttons of its
// own; whoever embeds it chooses the page (the main dialog from its tree).
//
// The sheet only refers to its pages: it shows them as its children but never
// deletes them, and gives them back (unparented) when it goes first. The
// sheet draws nothing itself: the active page's top-left corner is the
// sheet's top-left corner. The sheet is as large as its largest template,
// and so is every page in it, so that a page of a narrower template still
// lays out its full width. No page is active until the first SetActivePage.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace corvale {

class CPropertyPage;

class CPropertySheet : public QWidget {
    Q_OBJECT
public:
    explicit CPropertySheet(QWidget* parent = nullptr);
    ~CPropertySheet() override;

    // Appends a page; its index is the number of pages added before it.
    void AddPage(CPropertyPage* pPage);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // The page at `nPage`, or nullptr when out of range.
    CPropertyPage* GetPage(int nPage) const;
    // -1 while no page is active.
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }

    // Makes page `nPage` the one shown. The page that is left reads its
    // controls into its fields; if that fails it stays active and the result
    // is false. The page shown creates its controls on its first activation
    // and otherwise writes its fields into them; it is shown even if that
    // fails, and the result is then false. Activating the active page again
    // does nothing. Returns false for an index out of range.
    bool SetActivePage(int nPage);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    // Gives the sheet and every page the size of the largest template.
    void FitPages();

    std::vector<QPointer<CPropertyPage>> m_pages;
    int m_nActive = -1;
};

}  // namespace corvale
