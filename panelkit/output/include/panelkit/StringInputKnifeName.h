#pragma once
// The prompt for a tool name before a new or changed tool is stored: the caller may propose a
// name; after OK the name typed is taken as it stands, an empty one included.
#include <panelkit/PanelkitApi.h>

#include <classlib/Dialog.h>
#include <classlib/String.h>

class PANELKIT_API CStringInputKnifeName : public CDialog {
public:
    explicit CStringInputKnifeName(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strKnifeName;
};
