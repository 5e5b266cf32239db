// Switches the page shown: the page left reads its controls, the page
// shown writes its fields.
#include "window/platform/property_sheet.h"

#include "window/platform/property_page.h"

namespace corvale {

CPropertySheet::CPropertySheet(QWidget* parent) : QWidget(parent) {}

CPropertySheet::~CPropertySheet() {
    // The pages belong to whoever added them; Qt would delete them with
    // their parent.
    for (const QPointer<CPropertyPage>& page : m_pages)
        if (page && page->parent() == this)
            page->setParent(nullptr);
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    pPage->setParent(this);
    pPage->move(0, 0);
    pPage->hide();
    m_pages.emplace_back(pPage);
    FitPages();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(nPage)].data();
}

bool CPropertySheet::SetActivePage(int nPage) {
    CPropertyPage* next = GetPage(nPage);
    if (next == nullptr)
        return false;
    if (nPage == m_nActive)
        return true;
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnKillActive())
        return false;
    const bool shown = next->OnSetActive();
    m_nActive = nPage;
    if (current != nullptr)
        current->hide();
    // A page that made its controls has taken its template's size again.
    FitPages();
    next->show();
    return shown;
}

QSize CPropertySheet::sizeHint() const {
    QSize size(0, 0);
    for (const QPointer<CPropertyPage>& page : m_pages)
        if (page)
            size = size.expandedTo(page->GetTemplateSize());
    return size;
}

void CPropertySheet::FitPages() {
    const QSize size = sizeHint();
    for (const QPointer<CPropertyPage>& page : m_pages)
        if (page)
            page->setFixedSize(size);
    resize(size);
    updateGeometry();
}

}  // namespace corvale
