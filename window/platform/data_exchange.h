// Data exchange between fields and the controls of a dialog, by control id.
//
// An exchange runs in one direction: fields into controls, or controls into
// fields (`m_bSaveAndValidate`). The first step that fails reports the
// problem in an error box, puts the focus on its control and stops the
// exchange: every later step does nothing.
//
// Text fields hold bytes; controls show them decoded in the code page (see
// code_page.h), with a mark of its own for each byte the code page cannot
// decode, which goes back as that byte when the rest of the value is edited.
// A value that the user did not change goes back into its field byte for
// byte, whatever its bytes. A typed character that the code page cannot hold
// makes the exchange fail, naming the field by the keys its control edits
// (CPropertyPage::GetControlLabel).
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace corvale {

class CAddressValue;
class CPropertyPage;

class CDataExchange {
public:
    // `page` owns the controls; it is the owner of the error box.
    CDataExchange(CPropertyPage* page, bool saveAndValidate);

    const bool m_bSaveAndValidate;  // true: controls into fields
    CPropertyPage* const m_pDlgWnd;

    // The control with this id; when there is none, the exchange fails.
    QWidget* PrepareCtrl(int id);
    // Reports `message`, focuses `control` (may be null) and stops the exchange.
    void Fail(QWidget* control, const QString& message);
    bool HasFailed() const { return m_bFailed; }

private:
    bool m_bFailed = false;
};

// Edits of every kind (number, text, multi-line). In a multi-line edit a line
// break reads as CR LF. A one-line edit that the page calls a path control
// (CPropertyPage::IsPathControl) shows the field's "\" as the platform's
// separator and reads that separator back as "\" (file_dialog.h).
void DDX_Text(CDataExchange* pDX, int id, std::string& value);

// Check boxes.
void DDX_Check(CDataExchange* pDX, int id, bool& value);

// Combo boxes. Into the control: the first item that begins with the
// field's text, ignoring letter case, is selected; when none does (an empty
// field matches none) a drop-down combo shows the text as it is and a
// drop-down list keeps its selection. Out of the control: the selected
// item's text, the edit text, or empty when a list has no selection.
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);

// The whole address, both directions.
void DDX_IPAddress(CDataExchange* pDX, int id, CAddressValue& value);

}  // namespace corvale
