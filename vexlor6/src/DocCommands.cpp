// The document's own commands: resizing the page with its contents placed on the new page, the
// font paths of the older program taken over, and the line-break and vertical-rotation
// characters of the text layout.
#include "Vexlor6Doc.h"

#include "DlgPageSize.h"

#include "Vexlor6Res.h"

#include <classlib/MessageBox.h>
#include <itempool/SettingsFile.h>
#include <itempool/TextSet.h>
#include <panelkit/DlgTextBlock.h>
#include <panelkit/ShowView.h>

namespace {

const char* const OLD_FONT_SECTIONS[] = {"SIMPLE CHINESE1", "SIMPLE CHINESE2", "COMPLEX CHINESE1",
                                         "COMPLEX CHINESE2", "ENGLISH1",        "ENGLISH2"};
const int OLD_FONT_PATH_CHARS = 128;

// The offset of the old page's contents on the new page of width w and height h, the old
// page ending at right r and bottom b.
CDPoint OldContentsOffset(int nPosition, double w, double h, double r, double b)
{
    switch (nPosition) {
    case OLDPAGE_TOPLEFT:
        return CDPoint(0.0, 0.0);
    case OLDPAGE_BOTTOMLEFT:
        return CDPoint(0.0, h - b);
    case OLDPAGE_TOPRIGHT:
        return CDPoint(w - r, 0.0);
    case OLDPAGE_BOTTOMRIGHT:
        return CDPoint(w - r, h - b);
    default:
        return CDPoint((w - r) / 2.0, (h - b) / 2.0);
    }
}

CString JoinedValues(const char* pszSection)
{
    CStringArray values, keys;
    GetININameString(pszSection, values, keys);
    CString joined;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        joined += values[i];
    return joined;
}

// Printable single bytes and double-byte characters; blanks, control characters and a lead
// byte at the very end are dropped.
void SplitCharacters(const CString& text, CStringArray& characters)
{
    characters.RemoveAll();
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c & 0x80) {
            if (i + 1 < nLength)
                characters.Add(text.Mid(i, 2));
            ++i;
        } else if (c >= 33 && c <= 126) {
            characters.Add(text.Mid(i, 1));
        }
    }
}

} // namespace

// The page grows or shrinks from its right and bottom edges; the first page's elements but
// the page border move as the dialog says. The page is not held by the undo store, so the
// change is saved but not undone.
void CVexlor6Doc::OnPageSize()
{
    CDlgPageSize dialog(AfxGetMainWnd());
    dialog.m_fWidth = static_cast<float>(m_PageRect.Width());
    dialog.m_fHeight = static_cast<float>(m_PageRect.Height());
    if (dialog.DoModal() != IDOK)
        return;
    const double w = dialog.m_fWidth, h = dialog.m_fHeight;
    const CDPoint offset = OldContentsOffset(dialog.m_nPosition, w, h, m_PageRect.right, m_PageRect.bottom);
    CWordArray ids;
    m_ItemPool.GetAllEleID(ids, 0);
    const int nBorder = m_ItemPool.GetBorderID();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i] != nBorder)
            m_ItemPool.MoveEle(ids[i], offset);
    }
    m_PageRect.right = w;
    m_PageRect.bottom = h;
    SetInitMaybeCenter();
    SetModifiedFlag(TRUE);
    UpdateAllViews(nullptr, HINT_FITPAGE, nullptr);
}

void CVexlor6Doc::OnOldFontPath()
{
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    CString oldSettings(windows);
    if (oldSettings.IsEmpty() || oldSettings[oldSettings.GetLength() - 1] != '\\')
        oldSettings += '\\';
    oldSettings += "vexlor5.ini";
    CString settings;
    GetINIFileName(settings);
    int bFound = 0;
    for (const char* pszSection : OLD_FONT_SECTIONS) {
        char path[OLD_FONT_PATH_CHARS] = {};
        GetPrivateProfileStringA(pszSection, "PATH", "", path, sizeof(path), oldSettings);
        if (path[0] == '\0')
            continue;
        WritePrivateProfileStringA(pszSection, "PATH", path, settings);
        bFound = 1;
    }
    CString text;
    text.LoadString(bFound ? IDS_OLDFONT_FOUND : IDS_OLDFONT_MISSING);
    AfxMessageBox(text, bFound ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
}

void CVexlor6Doc::OnPunctuation()
{
    CDlgFlagSet dialog(AfxGetMainWnd());
    dialog.m_strTail = JoinedValues("FORBID HEAD");
    dialog.m_strHead = JoinedValues("FORBID TAIL");
    dialog.m_strRotate = JoinedValues("VERT ROTATE");
    if (dialog.DoModal() != IDOK)
        return;
    CStringArray head, tail, rotate;
    SplitCharacters(dialog.m_strTail, head);
    SplitCharacters(dialog.m_strHead, tail);
    SplitCharacters(dialog.m_strRotate, rotate);
    WriteININameString("FORBID HEAD", head);
    WriteININameString("FORBID TAIL", tail);
    WriteININameString("VERT ROTATE", rotate);
    CTextSet* pText = m_ItemPool.GetTextSet();
    pText->GetFontmetric()->ResetFlags(head, tail, rotate);
    pText->GetWordInfoCollect()->ResetFlags(head, tail);
}
