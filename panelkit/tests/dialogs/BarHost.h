#pragma once
// A stand-in for the program's main window for the tool-bar and dialog tests: a visible frame
// with a status bar and an active view, that records the messages the bars and dialogs send
// it (WM_USER + n and WM_COMMAND) with copies of what their pointers point at. Helpers drive
// the bars as a user's hand does: choose a list entry, type into a field, press Enter.
#include <classlib/ControlBars.h>
#include <classlib/Controls.h>
#include <classlib/DocView.h>
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <itempool/TextBlock.h>

#include <string>
#include <vector>

namespace barhost {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // A copy of the record lParam pointed at, as its message carries it.
    std::vector<unsigned char> payload;
    // For the arrangement records (they hold a string).
    tagSTRINGINPUT input;
};

// The active view: records the commands it is sent.
class CRecorderView : public CView {
    DECLARE_DYNCREATE(CRecorderView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    std::vector<UINT> m_Commands;
};

class CBarFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<Sent> Received(UINT message) const;
    // The commands among them (WM_COMMAND without a control), not the notifications of the
    // bars' controls that the bars pass on to their frame.
    std::vector<Sent> Commands() const;

    CStatusBar m_wndStatusBar;
    std::vector<Sent> m_Sent;
};

class BarHost {
public:
    BarHost();
    ~BarHost();
    BarHost(const BarHost&) = delete;
    BarHost& operator=(const BarHost&) = delete;

    CBarFrame& Frame() { return *m_pFrame; }
    CRecorderView& View() { return *m_pView; }

    // Creates the bar as the main frame does: flat, its style and bar id, its button resource,
    // its controls placed.
    template <class Bar>
    bool CreateBar(Bar& bar, UINT nResource, UINT nBarID)
    {
        const DWORD dwStyle = 0x40002834 | WS_VISIBLE;
        if (!bar.CreateEx(m_pFrame, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nBarID) || !bar.LoadToolBar(nResource))
            return false;
        bar.SetItemRect();
        m_pFrame->RecalcLayout();
        Pump();
        return true;
    }

    // Dispatches what waits in the thread's queue through the program's pre-translation, as
    // the program's message loop does.
    void Pump();

private:
    CWinApp m_App;
    CBarFrame* m_pFrame;
    CRecorderView* m_pView;
};

// Selects the entry and tells the list's parent, as a user's choice does.
void Choose(CComboBox& list, int nEntry);
void Choose(CListBox& list, int nEntry);
// The same for a list or combo box of a dialog, by its id.
void ChooseIn(HWND hDialog, int nID, int nEntry);
// Replaces the text of an edit field (or a combo box's field) by typing it.
void Type(BarHost& host, HWND hField, const std::string& text);
// Enter in the field, through the message loop.
void PressEnter(BarHost& host, HWND hField);
// The edit field of an editable combo box.
HWND FieldOf(const CComboBox& list);
std::string TextOf(HWND hWnd);
inline void TextOfEntry(const CComboBox& list, int nEntry, CString& text)
{
    list.GetLBText(nEntry, text);
}
inline void TextOfEntry(const CListBox& list, int nEntry, CString& text)
{
    list.GetText(nEntry, text);
}
// The texts of a combo box's or a list box's entries.
template <class List>
std::vector<std::string> Entries(const List& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        TextOfEntry(list, i, text);
        entries.emplace_back(LPCSTR(text));
    }
    return entries;
}

} // namespace barhost
