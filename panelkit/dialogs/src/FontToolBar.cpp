/*
 * Lets the user pick language, font group, face and text size, and keeps the picks in four font
 * records that are passed to the main window. A change of language or group refills the name list,
 * and a chosen face is written to the record or records its group's kind selects before SendFonts
 * passes them on. ChangeFontInfo brings the bar in line with the text being edited, and
 * GetFontInfo hands the bar's state back. The lists must be filled in the order language, group,
 * name, because filling the names reads the language and group selections.
 */
#include <panelkit/FontToolBar.h>

#include <panelkit/BarMessages.h>
#include <panelkit/DlgSlctFont.h>

#include "BarControls.h"
#include "FontGroups.h"
#include "TextGraphRes.h"

#include <classlib/MessageBox.h>

#include <itempool/FaceNames.h>
#include <itempool/LanguageTable.h>
#include <itempool/SettingsFile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const COLORREF FONTBAR_TEXT = RGB(0, 128, 0);
const double INITIAL_TEXT_SIZE = 40.0;
// A typed size this small keeps the size the bar had.
const double SIZE_EPSILON = 0.00001;
// Store codes at the caret: single-byte characters and joined-script letters lie below this.
const unsigned int FIRST_DOUBLE_BYTE_CODE = 768;

// The name box's narrowest width, and its height with the list it drops.
const int NAME_BOX_WIDTH = 112;
const int NAME_LIST_HEIGHT = 300;

const int LANGUAGE_SLOT = 0;
const int GROUP_SLOT = 2;
const int NAME_SLOT = 4;
const int HEIGHT_LABEL_SLOT = 8;
const int HEIGHT_SLOT = 9;
const int WIDTH_LABEL_SLOT = 11;
const int WIDTH_SLOT = 12;

// A name longer than the record holds is cut at a character, never inside one.
void SetFaceName(FONTSTRUCT& font, const CString& name)
{
    CutFaceName(font.szFaceName, sizeof(font.szFaceName), name);
}

// Character set 1 is DEFAULT_CHARSET, so no particular set is asked for. The language name stays
// in the record, but ChangeFontInfo reads it only where nLangID is above 0.
void ClearLanguage(FONTSTRUCT& font)
{
    font.nCharSet = 1;
    font.nLangID = 0;
    font.nCoding = 0;
    font.nLetterForm = 0;
}

void CopyLanguage(FONTSTRUCT& font, const tagLANGUAGEINFO& info)
{
    font.nCharSet = info.nCharSet;
    font.nLangID = info.nLangID;
    font.nCoding = info.nCoding;
    font.nLetterForm = info.nLetterForm;
    std::memcpy(font.szLangName, info.szName, sizeof(font.szLangName));
}

// nGroup is 0 for a system face and otherwise the own group's number from 1, which is its index in
// the group list less 1.
void UseFont(FONTSTRUCT& font, int nGroup, const CString& name)
{
    font.nLangFlag = 1;
    font.nFontKind = nGroup;
    SetFaceName(font, name);
}

CString LanguageName(const FONTSTRUCT& font)
{
    // A name that fills the whole array has no terminating zero, so the length is bounded by the
    // array's size.
    return CString(font.szLangName, static_cast<int>(strnlen(font.szLangName, sizeof(font.szLangName))));
}

// Brings every installed keyboard layout of the language to the front.
void ActivateKeyboardLayouts(int nLangID)
{
    const int nCount = GetKeyboardLayoutList(0, nullptr);
    if (nCount <= 0)
        return;
    std::vector<HKL> layouts(static_cast<size_t>(nCount));
    GetKeyboardLayoutList(nCount, layouts.data());
    for (HKL layout : layouts) {
        // The low word of a layout handle is its language identifier, and the low byte of that
        // carries the primary language. A layout with 0x0804 in its low word gives 4, so nLangID
        // is matched as a primary language number and regional variants match alike.
        if (static_cast<int>(reinterpret_cast<UINT_PTR>(layout) & 0xFF) == nLangID)
            ActivateKeyboardLayout(layout, KLF_REORDER);
    }
}

// atof takes the leading number and ignores what follows, so "12.5 mm" reads as 12.5. Text without
// a number gives 0, which GetFontInfo takes as no change.
double ReadSize(const CComboBox& list, int nMax)
{
    return std::atof(barcontrols::ReadText(list, nMax));
}

} // namespace

BEGIN_MESSAGE_MAP(CFontToolBar, CToolBar)
    ON_WM_CREATE()
    ON_CBN_SELCHANGE(IDC_FONTBAR_LANGUAGE, OnSelChangeLangID)
    ON_CBN_SELCHANGE(IDC_FONTBAR_GROUP, OnSelchangeCmbfontgroup)
    ON_CBN_SELCHANGE(IDC_FONTBAR_NAME, OnSelchangeCmbfontname)
    ON_CBN_SELCHANGE(IDC_FONTBAR_WIDTH, OnSelchangeCmbfontwidth)
    ON_CBN_SELCHANGE(IDC_FONTBAR_HEIGHT, OnSelchangeCmbfontheight)
    ON_CBN_DROPDOWN(IDC_FONTBAR_NAME, OnFontNameDropDown)
    ON_CBN_CLOSEUP(IDC_FONTBAR_NAME, OnFontNameCloseUp)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CFontToolBar::CFontToolBar() : m_dHeight(INITIAL_TEXT_SIZE), m_dWidth(INITIAL_TEXT_SIZE), m_nAlign(0) {}

BOOL CFontToolBar::CreateControls()
{
    // CBS_SORT is left out on purpose of the index rules here: entries stay in the order they are
    // added. Group indexes 0 and 1 must remain the system fonts with the own groups after them,
    // and the last name of an own group must remain the other-fonts entry.
    const DWORD dwList = WS_CHILD | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
    return m_cmbLangID.Create(dwList | CBS_DROPDOWNLIST, CRect(0, 0, 80, 240), this, IDC_FONTBAR_LANGUAGE) &&
           m_cmbFontGroup.Create(dwList | CBS_DROPDOWNLIST, CRect(0, 0, 112, 240), this, IDC_FONTBAR_GROUP) &&
           m_cmbFontName.Create(dwList | CBS_DROPDOWNLIST, CRect(0, 0, NAME_BOX_WIDTH, NAME_LIST_HEIGHT), this,
                                IDC_FONTBAR_NAME) &&
           m_cmbFontHeight.Create(dwList | CBS_DROPDOWN, CRect(0, 0, 96, 300), this, IDC_FONTBAR_HEIGHT) &&
           m_cmbFontWidth.Create(dwList | CBS_DROPDOWN, CRect(0, 0, 96, 300), this, IDC_FONTBAR_WIDTH) &&
           m_stcHeight.Create(AfxLoadString(IDS_LABEL_HEIGHT), WS_CHILD | SS_CENTER, CRect(0, 0, 16, 16), this,
                              IDC_FONTBAR_HEIGHTLABEL) &&
           m_stcWidth.Create(AfxLoadString(IDS_LABEL_WIDTH), WS_CHILD | SS_CENTER, CRect(0, 0, 16, 16), this,
                             IDC_FONTBAR_WIDTHLABEL);
}

int CFontToolBar::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!CreateControls())
        return 0;
    barcontrols::CreateBarFont(m_Font, -8);
    CWnd* controls[] = {&m_cmbLangID, &m_cmbFontGroup, &m_cmbFontName, &m_cmbFontHeight,
                        &m_cmbFontWidth, &m_stcHeight, &m_stcWidth};
    for (CWnd* pControl : controls)
        pControl->SetFont(&m_Font);
    // The steps build on each other. FitNameBox needs the bar font already set on the box, and
    // SetInitValue needs the language, group and size lists filled, since it counts the groups,
    // lists the faces of one and selects the sizes.
    FitNameBox();
    SetInitFontLangID();
    SetInitFontGroup();
    SetInitFontHeight();
    SetInitFontWidth();
    SetInitValue();
    m_wndFontStyle.OwnCreate(this);
    const int nGroup = m_cmbFontGroup.GetCurSel();
    CString name;
    if (m_cmbFontName.GetCurSel() >= 0)
        m_cmbFontName.GetLBText(m_cmbFontName.GetCurSel(), name);
    m_wndFontStyle.SetNewFontStyle(name, static_cast<int>(m_cmbFontGroup.GetItemData(nGroup)), nGroup);
    m_wndFontStyle.ShowWindow(SW_HIDE);
    // Linked only once the popup exists and holds a face and group. Until then the name box finds
    // a null pointer in OnCtlColor and shows no sample.
    m_cmbFontName.m_pFontStyleWnd = &m_wndFontStyle;
    return 0;
}

void CFontToolBar::SetItemRect()
{
    const struct {
        int nIndex;
        CWnd* pControl;
    } slots[] = {
        {LANGUAGE_SLOT, &m_cmbLangID},     {GROUP_SLOT, &m_cmbFontGroup},   {NAME_SLOT, &m_cmbFontName},
        {HEIGHT_LABEL_SLOT, &m_stcHeight}, {HEIGHT_SLOT, &m_cmbFontHeight}, {WIDTH_LABEL_SLOT, &m_stcWidth},
        {WIDTH_SLOT, &m_cmbFontWidth},
    };
    for (const auto& slot : slots)
        barcontrols::PlaceInSlot(*this, slot.nIndex, *slot.pControl);
}

// The name box is as wide as the widest name it can show, of any group or language, so that
// the chosen face reads whole and the bar keeps one layout whichever group is chosen.
void CFontToolBar::FitNameBox()
{
    CStringArray names;
    std::vector<fontgroups::SystemFace> faces;
    fontgroups::ListSystemFaces(-1, fontgroups::ANY_FACE_NAME, faces);
    for (const fontgroups::SystemFace& face : faces)
        names.Add(face.name);
    CStringArray groups;
    CArray<int, int> kinds;
    fontgroups::ReadGroups(groups, kinds);
    for (int i = 0; i < groups.GetSize(); ++i) {
        CArray<fontgroups::OwnFont, const fontgroups::OwnFont&> fonts;
        fontgroups::ReadFonts(fontgroups::SectionOfGroup(groups[i]), fonts);
        for (int j = 0; j < fonts.GetSize(); ++j) {
            // Fonts set aside are not offered in the name list, so they must not widen the box
            // either.
            if (fonts[j].nUse == fontgroups::FONT_OFFERED)
                names.Add(fonts[j].name);
        }
    }
    names.Add(AfxLoadString(IDS_OTHER_FONTS));
    const int nWidth = barcontrols::BoxWidthForNames(m_cmbFontName, names);
    m_cmbFontName.SetWindowPos(nullptr, 0, 0, nWidth, NAME_LIST_HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFontToolBar::SetInitFontLangID()
{
    m_cmbLangID.ResetContent();
    m_cmbLangID.SetItemData(m_cmbLangID.AddString(AfxLoadString(IDS_SYSTEM_LANGUAGE)), 0);
    CStringArray names;
    CWordArray ids;
    ReadAllLanguageInfo(names, ids);
    // Names and identifiers are parallel arrays, and the shorter one ends the loop. The identifier
    // kept as item data is what ReadLanguage later looks the record up with.
    for (int i = 0; i < names.GetSize() && i < ids.GetSize(); ++i)
        m_cmbLangID.SetItemData(m_cmbLangID.AddString(names[i]), ids[i]);
    m_cmbLangID.SetCurSel(0);
}

// Item data is the group's kind, which decides the records a face goes to; the index tells where
// the face comes from. Own group 1 stands at index 2, own group 2 at index 3, so code that needs
// the group number subtracts 1 from the index.
void CFontToolBar::SetInitFontGroup()
{
    m_cmbFontGroup.SetItemData(m_cmbFontGroup.AddString(AfxLoadString(IDS_SYSTEM_CHINESE_FONTS)), 0);
    m_cmbFontGroup.SetItemData(m_cmbFontGroup.AddString(AfxLoadString(IDS_SYSTEM_LATIN_FONTS)), 1);
    CStringArray names;
    CArray<int, int> kinds;
    fontgroups::ReadGroups(names, kinds);
    for (int i = 0; i < names.GetSize(); ++i)
        m_cmbFontGroup.SetItemData(m_cmbFontGroup.AddString(names[i]), static_cast<DWORD_PTR>(kinds[i]));
}

namespace {

// Keys are the texts shown, values sizes in tenths of a millimetre; item data in hundredths.
void FillSizeList(CComboBox& list)
{
    CWordArray values;
    CStringArray keys;
    GetININameValue("FONTHEIGHT", values, keys);
    // A settings value of 35 is 3.5 mm and is kept as 350; the selection handlers divide by 100 to
    // get 3.5 back.
    for (int i = 0; i < keys.GetSize() && i < values.GetSize(); ++i)
        list.SetItemData(list.AddString(keys[i]), static_cast<DWORD_PTR>(values[i]) * 10);
}

} // namespace

void CFontToolBar::SetInitFontHeight()
{
    FillSizeList(m_cmbFontHeight);
}

void CFontToolBar::SetInitFontWidth()
{
    FillSizeList(m_cmbFontWidth);
}

// The bar starts on the first own font group, and the default fonts are those of the first and
// second own groups. Where the settings list no such group (an installation without own fonts)
// the bar starts on the system's Chinese fonts and a default font is a system face: a group
// that is not there would leave the name list empty and the default font unused.
void CFontToolBar::SetInitValue()
{
    ResetFontWH();
    const int nFirstOwnGroup = 2;
    const int nOwnGroups = m_cmbFontGroup.GetCount() - nFirstOwnGroup;
    const int nGroup = nOwnGroups > 0 ? nFirstOwnGroup : 0;
    m_cmbFontGroup.SetCurSel(nGroup);
    // The name list has to be filled before ShowDefaultFace below, which looks the default face up
    // in it.
    SetFontNameByGroup(nGroup);
    CString section = "OPTION";
    char name[128] = {};
    GetINIString(section, const_cast<char*>("DEFCHNFONT"), name);
    m_FontStruct[0].nFontKind = nOwnGroups >= 1 ? 1 : 0;
    char defaultFace[sizeof(m_FontStruct[0].szFaceName)];
    CutFaceName(defaultFace, sizeof(defaultFace), name);
    SetFaceName(m_FontStruct[0], ShowDefaultFace(defaultFace));
    GetINIString(section, const_cast<char*>("DEFENGFONT"), name);
    m_FontStruct[1].nFontKind = nOwnGroups >= 2 ? 2 : 0;
    // The name list shows one group at a time, so only the first default is matched against it;
    // this one is taken as the settings give it.
    SetFaceName(m_FontStruct[1], name);
}

// The name list names the face the next text takes: it shows the default face where it holds
// it, and otherwise (a face the machine lacks, or no default set) its first font, which then
// is the default. A list without fonts shows none and leaves the default as it is.
CString CFontToolBar::ShowDefaultFace(const CString& face)
{
    const int nCount = m_cmbFontName.GetCount();
    // An own group's list ends with the entry that opens the other-fonts dialog.
    const int nFonts = m_cmbFontGroup.GetCurSel() >= 2 ? nCount - 1 : nCount;
    int nEntry = FindFaceEntry(face);
    // The other-fonts entry never counts as a face. With three fonts and that entry, nCount is 4
    // and nFonts is 3, so a match at index 3 falls back to entry 0. A list with no fonts gives -1.
    if (nEntry < 0 || nEntry >= nFonts)
        nEntry = nFonts > 0 ? 0 : -1;
    m_cmbFontName.SetCurSel(nEntry);
    if (nEntry < 0)
        return face;
    CString shown;
    m_cmbFontName.GetLBText(nEntry, shown);
    return shown;
}

// Returns the entry of a face in the name list, or -1. Own groups need a direct match. In the
// system groups a name that is not found is tried again under its listed name, and the last
// question and answer are kept so that asking for the same face again needs no new ListedNameOf
// call.
int CFontToolBar::FindFaceEntry(const CString& face)
{
    if (face.IsEmpty())
        return -1;
    const int nEntry = m_cmbFontName.FindStringExact(-1, face);
    if (nEntry >= 0 || m_cmbFontGroup.GetCurSel() > 1)
        return nEntry;
    if (face != m_strFaceAsked) {
        m_strFaceAsked = face;
        m_strFaceListed = fontgroups::ListedNameOf(face);
    }
    return m_cmbFontName.FindStringExact(-1, m_strFaceListed);
}

// Refills the name list for a group-list index and selects its first entry. An index outside the
// group list leaves the names as they are. SetCurSel sends no selection notice, so neither the
// font records nor the main window change here; callers that want no face shown clear the
// selection afterwards.
void CFontToolBar::SetFontNameByGroup(int nGroup)
{
    if (nGroup < 0)
        return;
    if (nGroup <= 1) {
        if (nGroup == 0)
            SetSystemChineseFontName();
        else
            SetSystemEnglishFontName();
        m_cmbFontName.SetCurSel(0);
        return;
    }
    if (nGroup >= m_cmbFontGroup.GetCount())
        return;
    CString groupName;
    m_cmbFontGroup.GetLBText(nGroup, groupName);
    CArray<fontgroups::OwnFont, const fontgroups::OwnFont&> fonts;
    fontgroups::ReadFonts(fontgroups::SectionOfGroup(groupName), fonts);
    m_cmbFontName.ResetContent();
    for (int i = 0; i < fonts.GetSize(); ++i) {
        if (fonts[i].nUse == fontgroups::FONT_OFFERED)
            m_cmbFontName.SetItemData(m_cmbFontName.AddString(fonts[i].name), fontgroups::FONT_OFFERED);
    }
    // Added after the fonts, because ShowDefaultFace and OnSelchangeCmbfontname recognise this
    // entry by its being the last one. An own group without offered fonts still has it.
    m_cmbFontName.SetItemData(m_cmbFontName.AddString(AfxLoadString(IDS_OTHER_FONTS)), 0);
    barcontrols::FitDroppedWidth(m_cmbFontName);
    m_cmbFontName.SetCurSel(0);
}

namespace {

// The language record of a language-list entry above 0.
bool ReadLanguage(const CComboBox& list, int nEntry, tagLANGUAGEINFO& info)
{
    // Entry 0 is the system language and -1 is no selection; neither has a record. The info is
    // then left untouched, so callers must test the result before reading it.
    if (nEntry <= 0)
        return false;
    info = tagLANGUAGEINFO();
    return GetLangInfobyLanguageID(info, static_cast<int>(list.GetItemData(nEntry))) >= 0;
}

} // namespace

// With a character set and double-byte names wanted, the set alone does the filtering and names of
// both sorts are taken; otherwise the kind of name filters. With bFaceSize the item data carries
// the face's size, height in the low word and width in the high one: 0x00100020 is height 32 and
// width 16. Without it the data is 0.
void CFontToolBar::AddSystemFaces(int nCharSet, bool bDoubleByteNames, bool bFaceSize)
{
    std::vector<fontgroups::SystemFace> faces;
    const fontgroups::FaceNames names = nCharSet >= 0 && bDoubleByteNames ? fontgroups::ANY_FACE_NAME
                                        : bDoubleByteNames                ? fontgroups::DOUBLE_BYTE_FACE_NAME
                                                                          : fontgroups::SINGLE_BYTE_FACE_NAME;
    fontgroups::ListSystemFaces(nCharSet, names, faces);
    for (const fontgroups::SystemFace& face : faces)
        m_cmbFontName.SetItemData(m_cmbFontName.AddString(face.name), bFaceSize ? face.dwSize : 0);
    barcontrols::FitDroppedWidth(m_cmbFontName);
}

void CFontToolBar::SetSystemChineseFontName()
{
    m_cmbFontName.ResetContent();
    tagLANGUAGEINFO info;
    if (!ReadLanguage(m_cmbLangID, m_cmbLangID.GetCurSel(), info)) {
        AddSystemFaces(-1, true, false);
        return;
    }
    // Only ANSI (0) and default (1) lie below 2. GB2312_CHARSET, 134, therefore lists the faces of
    // that set here, while 0 or 1 moves the bar to the Latin group.
    if (info.nCharSet >= 2) {
        AddSystemFaces(info.nCharSet, true, true);
        return;
    }
    // A language written with single-byte characters takes the Latin fonts.
    m_cmbFontGroup.SetCurSel(1);
    SetSystemEnglishFontName();
}

void CFontToolBar::SetSystemEnglishFontName()
{
    m_cmbFontName.ResetContent();
    tagLANGUAGEINFO info;
    // DEFAULT_CHARSET names no particular set, so it is handled like no language: faces of every
    // set with single-byte names.
    if (ReadLanguage(m_cmbLangID, m_cmbLangID.GetCurSel(), info) && info.nCharSet != DEFAULT_CHARSET)
        AddSystemFaces(info.nCharSet, false, true);
    else
        AddSystemFaces(-1, false, false);
}

// Shows m_dHeight and m_dWidth in their boxes without telling the main window. The item data is in
// hundredths, like that of the listed sizes: 40.0 becomes 4000.
void CFontToolBar::ResetFontWH()
{
    const struct {
        CComboBox* pList;
        double dValue;
    } sizes[] = {{&m_cmbFontHeight, m_dHeight}, {&m_cmbFontWidth, m_dWidth}};
    for (const auto& size : sizes) {
        const int nEntry = barcontrols::FindOrInsert(*size.pList, barcontrols::FormatMillimetres(size.dValue),
                                                     static_cast<DWORD_PTR>(static_cast<int>(size.dValue * 100)));
        size.pList->SetCurSel(nEntry);
    }
}

void CFontToolBar::OnSelChangeLangID()
{
    const int nEntry = m_cmbLangID.GetCurSel();
    if (nEntry < 0)
        return;
    if (nEntry == 0) {
        SetFontNameByGroup(m_cmbFontGroup.GetCurSel());
        ClearLanguage(m_FontStruct[0]);
        ClearLanguage(m_FontStruct[1]);
    } else {
        tagLANGUAGEINFO info;
        if (!ReadLanguage(m_cmbLangID, nEntry, info))
            return;
        // One number serves as both group index and record index. Character set 134 gives 0, the
        // Chinese fonts and the first record; character set 0 gives 1, the Latin fonts and the
        // second record.
        const int nRecord = info.nCharSet >= 2 ? 0 : 1;
        m_cmbFontGroup.SetCurSel(nRecord);
        SetFontNameByGroup(nRecord);
        CopyLanguage(m_FontStruct[nRecord], info);
        ActivateKeyboardLayouts(info.nLangID);
    }
    // The list was refilled with its first face selected, but the user has picked none yet.
    // Nothing is sent to the main window until a face is chosen.
    m_cmbFontName.SetCurSel(-1);
}

void CFontToolBar::OnSelchangeCmbfontgroup()
{
    const int nGroup = m_cmbFontGroup.GetCurSel();
    // Languages apply to the system fonts only, so an own group puts the language list back to its
    // system entry.
    if (nGroup > 1)
        m_cmbLangID.SetCurSel(0);
    SetFontNameByGroup(nGroup);
    if (CWnd* pView = barcontrols::MainFrameActiveView())
        pView->SetFocus();
    m_cmbFontName.SetCurSel(-1);
}

// nGroup is the group-list index, 2 or above; OwnFontPath counts own groups from 1, so index 2
// asks for group 1. A folder of that name counts as missing too.
bool CFontToolBar::OwnFontFileMissing(int nGroup, const CString& face)
{
    const CString path = fontgroups::OwnFontPath(face, nGroup - 1);
    const DWORD attributes = GetFileAttributesA(path);
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CFontToolBar::OnSelchangeCmbfontname()
{
    const int nEntry = m_cmbFontName.GetCurSel();
    if (nEntry < 0)
        return;
    const auto dwFace = static_cast<DWORD>(m_cmbFontName.GetItemData(nEntry));
    // Both records start without a language, so that one chosen earlier does not linger in the
    // record the present language does not use.
    ClearLanguage(m_FontStruct[0]);
    ClearLanguage(m_FontStruct[1]);
    tagLANGUAGEINFO info;
    if (ReadLanguage(m_cmbLangID, m_cmbLangID.GetCurSel(), info)) {
        const int nRecord = info.nCharSet >= 2 ? 0 : 1;
        FONTSTRUCT& font = m_FontStruct[nRecord];
        CopyLanguage(font, info);
        font.nLangFlag = 1;
        m_FontStruct[1 - nRecord].nLangFlag = 0;
        // The item data holds the size AddSystemFaces stored when it listed the faces for a
        // language, height low and width high.
        font.nGlyphHeight = LOWORD(dwFace);
        font.nGlyphWidth = HIWORD(dwFace);
    }
    const int nGroup = m_cmbFontGroup.GetCurSel();
    if (nGroup < 0)
        return;
    // The last entry of an own group opens the dialog. Returning before m_strLastFontName is set
    // keeps the last real face, which the dialog starts from, instead of the entry's own text.
    if (nGroup >= 2 && nEntry == m_cmbFontName.GetCount() - 1) {
        int nChosen = nGroup;
        DoSlctFont(nChosen);
        return;
    }
    CString name;
    m_cmbFontName.GetLBText(nEntry, name);
    m_strLastFontName = name;
    const int nNumber = nGroup >= 2 ? nGroup - 1 : 0;
    // The kind selects the records: 0 the first, 1 the second, 2 both, 3 the third. For kind 0 the
    // second record's nFontKind becomes -1, which GoverningRecord reads as the first font drawing
    // single-byte characters as well.
    switch (static_cast<int>(m_cmbFontGroup.GetItemData(nGroup))) {
    case 0:
        m_FontStruct[1].nFontKind = -1;
        m_FontStruct[1].nLangFlag = 0;
        UseFont(m_FontStruct[0], nNumber, name);
        SetFaceName(m_FontStruct[1], name);
        break;
    case 1:
        UseFont(m_FontStruct[1], nNumber, name);
        break;
    case 2:
        UseFont(m_FontStruct[0], nNumber, name);
        UseFont(m_FontStruct[1], nNumber, name);
        break;
    case 3:
        UseFont(m_FontStruct[2], nNumber, name);
        break;
    default:
        break;
    }
    // A font whose file is not there is reported and not sent to the main window.
    if (nGroup >= 2 && OwnFontFileMissing(nGroup, name)) {
        AfxMessageBox(AfxLoadString(IDS_FONTFILE_MISSING));
        return;
    }
    SendFonts(0);
}

// nGroup is the group the dialog opens on and, after OK, the one chosen in it; a cancelled dialog
// changes nothing. The bar's lists are brought to the chosen group and face before the records are
// set and sent.
void CFontToolBar::DoSlctFont(int& nGroup)
{
    CDlgSlctFont dialog(nullptr);
    dialog.m_nGroupIndex = nGroup;
    dialog.m_strFontName = m_strLastFontName;
    if (dialog.DoModal() != IDOK)
        return;
    nGroup = dialog.m_nGroupIndex;
    m_strLastFontName = dialog.m_strFontName;
    SetFontNameByGroup(nGroup);
    m_cmbFontGroup.SetCurSel(nGroup);
    const int nName = m_cmbFontName.FindStringExact(-1, m_strLastFontName);
    if (nName >= 0)
        m_cmbFontName.SetCurSel(nName);
    int nKind = dialog.m_nGroupKind;
    if (nKind == 0) {
        m_FontStruct[1].nLangFlag = 0;
        m_FontStruct[1].nFontKind = -1;
    } else if (nKind == 2) {
        // Kind 2 serves both records. The second is completed here, then nKind becomes 0 so that
        // UseFont below completes the first and the main window gets 0 as the choice.
        m_FontStruct[0].nFontKind = m_FontStruct[1].nFontKind = nGroup - 1;
        SetFaceName(m_FontStruct[0], m_strLastFontName);
        std::memcpy(m_FontStruct[1].szFaceName, m_FontStruct[0].szFaceName, sizeof(m_FontStruct[1].szFaceName));
        nKind = 0;
    }
    // The bound keeps nKind within the four font records.
    if (nKind >= 0 && nKind <= 3)
        UseFont(m_FontStruct[nKind], nGroup >= 2 ? nGroup - 1 : 0, m_strLastFontName);
    SendFonts(static_cast<WPARAM>(nKind));
}

void CFontToolBar::SendFonts(WPARAM nChoice)
{
    // The message carries the address of the bar's own records, not of a copy.
    barcontrols::SendToMainWnd(MM_SETFONTS, nChoice, reinterpret_cast<LPARAM>(m_FontStruct));
}

void CFontToolBar::OnSelchangeCmbfontwidth()
{
    const int nEntry = m_cmbFontWidth.GetCurSel();
    if (nEntry < 0)
        return;
    // The divisor is a double, so the fraction survives: 350 gives 3.5. Unlike a new height, a new
    // width leaves the other size alone.
    m_dWidth = static_cast<int>(m_cmbFontWidth.GetItemData(nEntry)) / 100.0;
    barcontrols::SendToMainWnd(MM_SETTEXTSIZE, TEXTSIZE_WIDTH, reinterpret_cast<LPARAM>(&m_dWidth));
}

void CFontToolBar::OnSelchangeCmbfontheight()
{
    const int nEntry = m_cmbFontHeight.GetCurSel();
    if (nEntry < 0)
        return;
    ShowHeight(static_cast<int>(m_cmbFontHeight.GetItemData(nEntry)) / 100.0);
}

// A new height makes the width the same; both go to the view as one pair of format records.
void CFontToolBar::ShowHeight(double dHeight)
{
    m_dHeight = m_dWidth = dHeight;
    const CString text = barcontrols::FormatMillimetres(dHeight);
    barcontrols::FindOrInsert(m_cmbFontWidth, text, static_cast<DWORD_PTR>(barcontrols::Hundredths(dHeight)));
    m_cmbFontWidth.SetWindowText(text);
    // Two of the twenty records are filled, matching the 2 sent with them; the rest stay zero.
    tagWORDINFO records[20] = {};
    records[0].nCode = WORD_WIDTH;
    records[0].dValue = m_dWidth;
    records[1].nCode = WORD_HEIGHT;
    records[1].dValue = m_dHeight;
    barcontrols::SendToMainWnd(MM_SETTEXTFORMAT, 2, reinterpret_cast<LPARAM>(records));
}

void CFontToolBar::OnEnterHeight()
{
    const double dValue = ReadSize(m_cmbFontHeight, 18);
    m_dHeight = m_dWidth = dValue;
    const CString text = barcontrols::FormatMillimetres(dValue);
    for (CComboBox* pList : {&m_cmbFontHeight, &m_cmbFontWidth}) {
        // The typed size must be a selected entry before OnSelchangeCmbfontheight runs, since that
        // reads the size from the selected entry's data. A typed 5 is passed as 500 and comes back
        // as 5.0.
        pList->SetCurSel(barcontrols::FindOrInsert(*pList, text, static_cast<DWORD_PTR>(barcontrols::Hundredths(dValue))));
        pList->SetWindowText(text);
    }
    OnSelchangeCmbfontheight();
}

// Sends the width itself rather than through OnSelchangeCmbfontwidth, because no entry is selected
// here for that handler to read.
void CFontToolBar::OnEnterWidth()
{
    m_dWidth = ReadSize(m_cmbFontWidth, 18);
    const CString text = barcontrols::FormatMillimetres(m_dWidth);
    barcontrols::FindOrInsert(m_cmbFontWidth, text, static_cast<DWORD_PTR>(barcontrols::Hundredths(m_dWidth)));
    m_cmbFontWidth.SetWindowText(text);
    barcontrols::SendToMainWnd(MM_SETTEXTSIZE, TEXTSIZE_WIDTH, reinterpret_cast<LPARAM>(&m_dWidth));
}

BOOL CFontToolBar::PreTranslateMessage(MSG* pMsg)
{
    switch (barcontrols::EnterInBarChild(m_hWnd, pMsg)) {
    case IDC_FONTBAR_HEIGHT:
        OnEnterHeight();
        break;
    case IDC_FONTBAR_WIDTH:
        OnEnterWidth();
        break;
    default:
        break;
    }
    // Enter goes on to the toolbar's own handling even after a size was taken from it.
    return CToolBar::PreTranslateMessage(pMsg);
}

void CFontToolBar::OnFontNameDropDown()
{
    int nGroup = m_cmbFontGroup.GetCurSel();
    if (nGroup < 0)
        nGroup = 0;
    const int nKind = static_cast<int>(m_cmbFontGroup.GetItemData(nGroup));
    int nName = m_cmbFontName.GetCurSel();
    // SetCurSel returns -1 on an empty list, and the sample is then asked for with an empty name.
    if (nName < 0)
        nName = m_cmbFontName.SetCurSel(0);
    CString name;
    if (nName >= 0)
        m_cmbFontName.GetLBText(nName, name);
    // This call sets the group kind and index that the name box relies on while the list is open,
    // as it passes only names from then on.
    m_wndFontStyle.SetNewFontStyle(name, nKind, nGroup);
    m_wndFontStyle.ShowBesideList(m_cmbFontName.DroppedBox());
}

void CFontToolBar::OnFontNameCloseUp()
{
    m_wndFontStyle.ShowWindow(SW_HIDE);
}

HBRUSH CFontToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CToolBar::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(FONTBAR_TEXT);
    return brush;
}

namespace {

// Copies group, face and flag only; the language fields and glyph size of the target stay as they
// were.
void CopyChoice(FONTSTRUCT& to, const FONTSTRUCT& from)
{
    to.nFontKind = from.nFontKind;
    std::memcpy(to.szFaceName, from.szFaceName, sizeof(to.szFaceName));
    to.nLangFlag = from.nLangFlag;
}

// The record of the font that draws the character at the caret.
int GoverningRecord(unsigned int nCode, const FONTSTRUCT* pFonts)
{
    // Examples: 0xB0A1 has the top bit and takes record 0. 0x41 lies below 768 and takes record 1,
    // or 0 when the second font is switched off by -1. 0x30A1, which is 0xB0A1 without its top
    // bit, takes record 2 if a third font is chosen and otherwise 0.
    if (nCode & 0x8000)
        return 0;
    if (nCode < FIRST_DOUBLE_BYTE_CODE)
        return pFonts[1].nFontKind < 0 ? 0 : 1;
    // A character kept without its lead's top bit is the first font's unless a third font is
    // chosen to stand in for it.
    return pFonts[2].nFontKind < 0 ? 0 : 2;
}

} // namespace

// Takes over the sizes, alignment and fonts of the text being edited and shows them in the lists.
// It sends nothing to the main window, so following the caret does not alter the text.
void CFontToolBar::ChangeFontInfo(EDITINFO* pInfo)
{
    m_dHeight = pInfo->dHeight;
    m_dWidth = pInfo->dWidth;
    m_nAlign = pInfo->nAlign;
    m_FontStruct[0] = pInfo->FontStruct[0];
    m_FontStruct[1] = pInfo->FontStruct[1];
    // A negative index means that the text has no second font; -1 in the record makes the first
    // font govern single-byte characters.
    if (pInfo->nFontIndex[1] < 0)
        m_FontStruct[1].nFontKind = -1;
    CopyChoice(m_FontStruct[2], pInfo->FontStruct[2]);
    if (pInfo->FontStruct[2].nLangFlag)
        CopyChoice(m_FontStruct[3], pInfo->FontStruct[3]);

    // The cast keeps the low 16 bits, so a double-byte code held as a negative number is still
    // tested as its unsigned value.
    const int nRecord = GoverningRecord(static_cast<WORD>(pInfo->nWord), m_FontStruct);
    const FONTSTRUCT& governing = m_FontStruct[nRecord];
    // Own group 1 stands at list index 2, hence the + 1. A system face has kind 0 for both system
    // groups, so there the record tells them apart: 0 the Chinese fonts, 1 the Latin ones.
    int nGroup = governing.nFontKind + 1;
    if (governing.nFontKind == 0 && nRecord <= 1)
        nGroup = nRecord;

    const FONTSTRUCT* pLanguage = m_FontStruct[0].nLangID > 0   ? &m_FontStruct[0]
                                  : m_FontStruct[1].nLangID > 0 ? &m_FontStruct[1]
                                                                : nullptr;
    int nLanguage = 0;
    if (pLanguage) {
        const CString language = LanguageName(*pLanguage);
        // A language that the list does not hold leaves -1, which shows none instead of the system
        // entry.
        nLanguage = -1;
        for (int i = 0; i < m_cmbLangID.GetCount(); ++i) {
            CString text;
            m_cmbLangID.GetLBText(i, text);
            if (text == language)
                nLanguage = i;
        }
    }
    // Set before the group, because SetFontNameByGroup reads the language selection when it lists
    // system faces.
    m_cmbLangID.SetCurSel(nLanguage);
    ResetFontWH();
    if (nGroup != m_cmbFontGroup.GetCurSel()) {
        m_cmbFontGroup.SetCurSel(nGroup);
        SetFontNameByGroup(nGroup);
    }
    // A face the list does not hold is shown as none rather than as another face.
    const int nName = FindFaceEntry(governing.szFaceName);
    if (nName != m_cmbFontName.GetCurSel())
        m_cmbFontName.SetCurSel(nName);
}

// Fills the caller's record from the bar, the counterpart of ChangeFontInfo. With a language
// chosen, its record is flagged and the other one unflagged first, and the face's size is taken
// from the list's item data, or 0 when no face is selected.
void CFontToolBar::GetFontInfo(EDITINFO* pInfo)
{
    for (int& nIndex : pInfo->nFontIndex)
        nIndex = -1;
    tagLANGUAGEINFO info;
    if (ReadLanguage(m_cmbLangID, m_cmbLangID.GetCurSel(), info)) {
        const int nRecord = info.nCharSet >= 2 ? 0 : 1;
        m_FontStruct[nRecord].nLangFlag = 1;
        m_FontStruct[1 - nRecord].nLangFlag = 0;
        const int nName = m_cmbFontName.GetCurSel();
        const auto dwFace = nName >= 0 ? static_cast<DWORD>(m_cmbFontName.GetItemData(nName)) : 0;
        m_FontStruct[nRecord].nGlyphHeight = LOWORD(dwFace);
        m_FontStruct[nRecord].nGlyphWidth = HIWORD(dwFace);
    }
    pInfo->nAlign = m_nAlign;
    // Read from the boxes' text, so a size typed without pressing Enter counts too.
    const double dHeight = ReadSize(m_cmbFontHeight, 128);
    const double dWidth = ReadSize(m_cmbFontWidth, 128);
    if (std::fabs(dHeight) > SIZE_EPSILON)
        m_dHeight = dHeight;
    if (std::fabs(dWidth) > SIZE_EPSILON)
        m_dWidth = dWidth;
    pInfo->dHeight = m_dHeight;
    pInfo->dWidth = m_dWidth;
    pInfo->dFrame = -10000.0;
    for (int i = 0; i < 4; ++i)
        pInfo->FontStruct[i] = m_FontStruct[i];
}
