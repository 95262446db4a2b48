#pragma once
// The clip-art picker: a small window beside the design view that shows the symbols of a
// library as 48 x 48 cells. A symbol is dragged out of the list and dropped on the window
// under the cursor, which places it at the picker's width and height; Delete removes a
// symbol from a user symbol library.
//
// Libraries come from the settings file: section "MAP LIB TYPE" names the types and each
// type's section, whose key "PATH" is the folder and whose other keys are libraries with the
// value "file name,symbol count,kind" (kind 0 and 1 own-font symbol files stored with y up or
// down, 2 user symbol libraries). The user libraries' type is listed last.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

class CRingArray;

enum : UINT {
    // To the list's parent: the Delete key was pressed in the list.
    MAPLIB_DELETE = WM_USER + 1,       // 0x401
    // To the window under the cursor: does it take drops? lParam the cursor's screen point
    // as a CDPoint* while dragging, 0 at the drop; nonzero answers yes.
    VM_DROPQUERY = WM_USER + 17,       // 0x411
    // The drop: wParam the list's item count, lParam a tagMAPLIBDROP*.
    VM_DROPSYMBOL = WM_USER + 18,      // 0x412
    // Draws or erases the drag rectangle: lParam a CDRect* whose left and top are the
    // cursor's screen point in pixels and whose extents are millimetres.
    VM_DRAGFEEDBACK = WM_USER + 19     // 0x413
};

enum {
    MAPLIB_KIND_FONT_UP = 0,
    MAPLIB_KIND_FONT_DOWN = 1,
    MAPLIB_KIND_USER = 2
};

// What a drop hands the window it lands on; valid during the message.
struct tagMAPLIBDROP {
    CString strPath;
    CString strType;
    CString strName;
    int nIndex;
    // Millimetres.
    int nWidth;
    int nHeight;
    int nEqual;
    int nKind;
    // The cursor's screen point.
    int x;
    int y;
};

// The settings section of the user symbol libraries.
inline constexpr char USERLIB_SECTION[] = "USER DEF MAPLIB";

// One library of a type's section, in the settings file's order.
struct tagMAPLIBENTRY {
    CString strName;
    CString strFile;
    int nCount;
    int nKind;
};

// The libraries of a settings section and its "PATH"; 0 when there are none.
PANELKIT_API int ReadMapLibSection(const char* pszSection, CString& folder, CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&>& entries);
// Writes a user library's entry, "file,count,2", into the section.
PANELKIT_API void WriteUserLibEntry(const char* pszSection, const CString& name, const CString& file, int nCount);

class CDlgMapLib;

class PANELKIT_API CMapLibListBox : public CDragListBox {
public:
    CMapLibListBox();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    BOOL BeginDrag(CPoint pt) override;
    UINT Dragging(CPoint pt) override;
    void Dropped(int nSrcIndex, CPoint pt) override;
    // Symbol n of the library shown, with its box's top-left corner at (0, 0).
    int LoadSymbol(int n, CRingArray& rings);
    // The library's file: folder and file name joined.
    CString GetLibraryPath();

    CString m_strFolder;
    CString m_strFileName;
    int m_nKind;
    CString m_strTypeName;
    CString m_strLibName;
    // Taken from the picker when a drag starts; a list without a picker is not dragged from.
    CDlgMapLib* m_pPicker;
    int m_nItemWidth;
    int m_nItemHeight;
    CDRect m_GhostRect;
    int m_bGhostShown;
    HWND m_hGhostWnd;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void EraseGhost();
    // The window under the screen point when it takes drops; null otherwise.
    HWND DropTargetAt(CPoint screen, CDPoint* pCursor);
};

class PANELKIT_API CDlgMapLib : public CDialog {
public:
    explicit CDlgMapLib(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter never closes the picker: it moves to the next control.
    void OnOK() override;
    // The picker is hidden, never closed.
    void OnCancel() override;

    // Shows the user libraries' type, library nIndex of it and its first symbol.
    void ResetUserLib(UINT nIndex);
    // The size a dropped symbol takes, in millimetres.
    void GetItemWH(int& nWidth, int& nHeight);
    void ResetMapNameCmb(CString& strType);
    void ResetMapList(int nIndex);

    CMapLibListBox m_MapList;
    CComboBox m_TypeCmb;
    CComboBox m_NameCmb;
    int m_nEqual;
    // From 1.
    int m_nNumber;
    int m_nWidth;
    int m_nHeight;
    CString m_strFolder;
    CString m_strSection;
    CStringArray m_FileNames;
    int m_nKind;
    int m_nCount;

protected:
    afx_msg void OnSelchangeType();
    afx_msg void OnSelchangeName();
    afx_msg void OnSelchangeList();
    afx_msg void OnKillfocusWidth();
    afx_msg void OnKillfocusHeight();
    afx_msg void OnEqual();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg LRESULT OnDeleteLegend(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CString SelectedType();
    // Keeps the number within the library and selects its symbol.
    void SelectNumber();
    void FollowEqual(BOOL bFromWidth);
};
