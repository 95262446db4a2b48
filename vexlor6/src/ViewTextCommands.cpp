// The text commands of the design view: direction, layout along a graph or an arc, line and
// whole-block alignment, the character attributes asked in dialogs and handed to the view's text
// notifications as format records, and the outline commands on texts and graphs (bold, added
// outline, hollow, contours, overlap removal, margin frames, conversion to graphs).
#include "Vexlor6View.h"

#include "Angles.h"
#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <classlib/WinApp.h>
#include <geomstore/RingArray.h>
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextSet.h>
#include <panelkit/ArrangeToolBar.h>
#include <panelkit/BarMessages.h>
#include <panelkit/DlgRectExtend.h>
#include <panelkit/DlgProgress.h>
#include <panelkit/DlgSlctFont.h>
#include <panelkit/DlgTextAttribute.h>
#include <panelkit/DlgTextBlock.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

// This value goes out as the WORD_FRAME value when the add-frame dialog is confirmed with its
// border switch off. It has to stay outside the adjustments a user may enter, because 0.0 is
// itself a valid adjustment for a frame that is wanted.
const double NO_CHARACTER_FRAME = -10000.0;
// This is the capacity of the record array. AddFormat indexes without comparing against it, so a
// command must stay within this many records; the fullest one here, OnTextAttribute, adds at most
// five.
const int FORMAT_RECORDS = 20;
// The mask keeps the two low bits of the advance flags, which hold the direction 0 to 3 as
// numbered by DirectionOfCommand.
const int ADVANCE_DIRECTION = 3;

using FormatRecords = std::array<tagWORDINFO, FORMAT_RECORDS>;


// Dialogs show values to hundredths: a value read back within half a hundredth is unchanged.
int TextValueChanged(double dBefore, double dAfter)
{
    // With 12.344 in the text the dialog shows 12.34; the difference of 0.004 counts as unchanged.
    // If the user types 12.35 the difference is 0.006 and the value is sent.
    return std::fabs(dBefore - dAfter) >= 0.005;
}

// nCount is both the next free index and the number of records filled, so the caller starts it at
// 0 and can hand it on as the count.
void AddFormat(FormatRecords& records, int& nCount, WORD nCode, double dValue)
{
    tagWORDINFO& record = records[static_cast<size_t>(nCount++)];
    // Callers declare the array without an initialiser, so the record is reset first; fields other
    // than the code and the value then do not carry leftovers to the receiver.
    record = tagWORDINFO{};
    record.nCode = nCode;
    record.dValue = dValue;
}

// The numbers are the ones stored in the low bits of a block's advance flags, so
// OnUpdateTextArrange can compare them directly. Any command not listed counts as direction 0.
int DirectionOfCommand(UINT nID)
{
    switch (nID) {
    case ID_TEXT_HORZREV:
        return 2;
    case ID_TEXT_VERT:
        return 1;
    case ID_TEXT_VERTREV:
        return 3;
    default:
        return 0;
    }
}

// The results are bit values, not list positions: 0 stands for left, and AlignCommandOfBits turns
// them back into commands.
int AlignOfCommand(UINT nID)
{
    switch (nID) {
    case ID_TEXT_ALIGNCENTER:
        return 1;
    case ID_TEXT_ALIGNRIGHT:
        return 2;
    case ID_TEXT_ALIGNFILL:
        return 4;
    default:
        return 0;
    }
}

// When several bits are set the lowest one wins, so 6 gives the right-align command. AlignEntry
// below does the opposite and takes the highest.
UINT AlignCommandOfBits(int nAlign)
{
    if (nAlign & 1)
        return ID_TEXT_ALIGNCENTER;
    if (nAlign & 2)
        return ID_TEXT_ALIGNRIGHT;
    if (nAlign & 4)
        return ID_TEXT_ALIGNFILL;
    return ID_TEXT_ALIGNLEFT;
}

// The values have a gap: 3 has no command. For it and other unknown values the result is 0, which
// matches no whole-alignment button, so none is checked.
UINT WholeAlignCommand(int nWholeAlign)
{
    switch (nWholeAlign) {
    case 0:
        return ID_TEXT_WHOLETOP;
    case 1:
        return ID_TEXT_WHOLEMIDDLE;
    case 2:
        return ID_TEXT_WHOLEBOTTOM;
    case 4:
        return ID_TEXT_WHOLEFILL;
    default:
        return 0;
    }
}

// The position of the highest alignment bit plus one, 0 for none.
int AlignEntry(int nAlign)
{
    int nEntry = 0;
    // Each later hit overwrites the earlier one: 1 gives 1, 2 gives 2, 4 gives 3, and 6 also gives
    // 3.
    for (int bit = 0; bit < 3; bit++) {
        if (nAlign & (1 << bit))
            nEntry = bit + 1;
    }
    return nEntry;
}

void CopyFaceName(FONTSTRUCT& font, const CString& name)
{
    // strncpy writes no terminator when the name fills the space it is given, so the zeroed last
    // byte is what ends a long name. Such a name is cut to one character less than the buffer.
    std::memset(font.szFaceName, 0, sizeof(font.szFaceName));
    std::strncpy(font.szFaceName, name, sizeof(font.szFaceName) - 1);
}

} // namespace

// In text mode the answer is the block being edited, provided the text set still knows it as a
// block; in select mode it is the first selected one. In other modes, or without a text, it is -1,
// so callers must test for negative rather than for zero.
int CVexlor6View::TargetTextBlock()
{
    CTextSet* pText = Pool().GetTextSet();
    if (EditMode() == EDITMODE_TEXT)
        return pText->IsBlock(pText->GetCurrEditInfo()->nTextBlock) ? pText->GetCurrEditInfo()->nTextBlock : -1;
    if (EditMode() != EDITMODE_SELECT)
        return -1;
    CWordArray blocks;
    return Pool().GetSelTextIDArray(blocks) > 0 ? blocks[0] : -1;
}

// The block's index is the answer, so the first block of the store, index 0, is a text like any
// other and not "none".
int CVexlor6View::GetTargetTextPara(tagSTRINGINPUT& input)
{
    CTextSet* pText = Pool().GetTextSet();
    const int nBlock = TargetTextBlock();
    // In text mode a known block is not enough: the text set must also report its active status,
    // or the caller gets -1 and leaves input unread.
    if (nBlock < 0 || (EditMode() == EDITMODE_TEXT && !pText->GetActiveStatus()))
        return -1;
    return pText->GetTextPara(nBlock, input);
}

// The format records go to the view's text notification, which applies them in an undo step of
// its own: the command opens none, so that one command leaves one step.
void CVexlor6View::SendFormatRecords(tagWORDINFO* pRecords, int nCount)
{
    GetDocument()->SetModifiedFlag(TRUE);
    // SendMessage returns only after the notification has been handled, which is why callers may
    // pass records that live on their own stack. Posting the message instead would leave the
    // pointer dangling.
    SendMessage(MM_SETTEXTFORMAT, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(pRecords));
}

void CVexlor6View::SendFormatRecord(WORD nCode, double dValue)
{
    FormatRecords records;
    int nCount = 0;
    AddFormat(records, nCount, nCode, dValue);
    SendFormatRecords(records.data(), nCount);
}

BOOL CVexlor6View::OnTextArrange(UINT nID)
{
    GetDocument()->SetModifiedFlag(TRUE);
    SendMessage(MM_ARRANGE, ARRANGE_DIRECTION, DirectionOfCommand(nID));
    return TRUE;
}

// Without a target block the command is greyed and unchecked. Otherwise the four direction
// commands show the current direction, while the along-line and arc commands are never checked
// because they are actions, not states.
void CVexlor6View::OnUpdateTextArrange(CCmdUI* pCmdUI)
{
    const int nBlock = TargetTextBlock();
    if (nBlock < 0) {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    // While a text is being edited the current direction comes from the edit state; for a selected
    // block it comes from the stored block.
    const int nFlags = EditMode() == EDITMODE_TEXT ? pText->GetCurrAdvDrct() : pText->GetBlockAdvDrct(nBlock);
    const UINT nID = pCmdUI->m_nID;
    if (nID == ID_TEXT_ALONGLINE || nID == ID_TEXT_ARC) {
        const int nElement = pool.GetTextRelEleID(nBlock);
        // A text held by a table cannot be laid along a line or an arc. A block with no element
        // gives a negative id, and the test order keeps that id from reaching GetRelTableSet.
        pCmdUI->Enable(nElement < 0 || pool.GetRelTableSet(nElement) == nullptr);
        pCmdUI->SetCheck(0);
        return;
    }
    pCmdUI->Enable(TRUE);
    // The mask removes the other flag bits before comparing: flags of 0x12 leave 2, which checks
    // the reversed horizontal command.
    pCmdUI->SetCheck(DirectionOfCommand(nID) == (nFlags & ADVANCE_DIRECTION));
}

// The undo step is opened only after the dialog is confirmed and is closed whatever the layout
// returns; the view is redrawn only when the result is exactly 1.
void CVexlor6View::OnTextAlongLine()
{
    tagSTRINGINPUT input;
    if (GetTargetTextPara(input) < 0 || !AskArcLayout(this, input, 0))
        return;
    const int nBefore = StartUndoStep();
    const int bLaid = Pool().ChangeSelTextToCurve(input);
    EndUndoStep(nBefore);
    if (bLaid == 1)
        Refresh(2);
}

void CVexlor6View::OnTextArc()
{
    tagSTRINGINPUT input;
    if (GetTargetTextPara(input) < 0 || !AskArcLayout(this, input, 1))
        return;
    GetDocument()->SetModifiedFlag(TRUE);
    CWnd* pMain = AfxGetMainWnd();
    // Unlike the direction and alignment commands, the arc request goes to the main window. It
    // carries the address of the local input, valid because the call waits for the handler.
    if (pMain != nullptr)
        pMain->SendMessage(MM_ARRANGE, ARRANGE_ARC, reinterpret_cast<LPARAM>(&input));
}

BOOL CVexlor6View::OnTextAlign(UINT nID)
{
    GetDocument()->SetModifiedFlag(TRUE);
    SendMessage(MM_SETALIGNBITS, static_cast<WPARAM>(AlignOfCommand(nID)), 0);
    return TRUE;
}

void CVexlor6View::OnUpdateTextAlign(CCmdUI* pCmdUI)
{
    // The shared handler sets the enabled state, and this one adds only the check mark. The
    // alignment is read from the current edit info in select mode too, not from the selected
    // block.
    OnUpdateTextAttr(pCmdUI);
    const int nAlign = Pool().GetTextSet()->GetCurrEditInfo()->nAlign;
    pCmdUI->SetCheck(AlignCommandOfBits(nAlign) == pCmdUI->m_nID);
}

BOOL CVexlor6View::OnTextWholeAlign(UINT nID)
{
    GetDocument()->SetModifiedFlag(TRUE);
    // The value sent is the command's distance from ID_TEXT_WHOLETOP, so the numbering of these
    // ids is part of the message. WholeAlignCommand reads the stored values back, so the ids and
    // its cases must be changed together.
    SendMessage(MM_ARRANGE, ARRANGE_ALIGN, static_cast<LPARAM>(nID - ID_TEXT_WHOLETOP));
    return TRUE;
}

void CVexlor6View::OnUpdateTextWholeAlign(CCmdUI* pCmdUI)
{
    const int nBlock = TargetTextBlock();
    pCmdUI->Enable(nBlock >= 0);
    if (nBlock < 0) {
        pCmdUI->SetCheck(0);
        return;
    }
    CTextSet* pText = Pool().GetTextSet();
    // As with direction, the edit state answers during text editing and the stored block answers
    // in select mode.
    const int nWhole = EditMode() == EDITMODE_TEXT ? pText->GetCurrWholeAlign() : pText->GetBlockWholeAlign(nBlock);
    pCmdUI->SetCheck(WholeAlignCommand(nWhole) == pCmdUI->m_nID);
}

void CVexlor6View::OnUpdateTextAttr(CCmdUI* pCmdUI)
{
    const int nMode = EditMode();
    // Text mode enables the command without looking at the selection; select mode requires at
    // least one text in it.
    pCmdUI->Enable(nMode == EDITMODE_TEXT || (nMode == EDITMODE_SELECT && SelectionHoldsText()));
}

void CVexlor6View::OnTextFont()
{
    CTextSet* pText = Pool().GetTextSet();
    pText->CloseFontFile();
    FONTSTRUCT fonts[4];
    // The dialog works from a copy of the font slots, so cancelling leaves the current edit info
    // as it was.
    std::memcpy(fonts, pText->GetCurrEditInfo()->FontStruct, sizeof(fonts));
    CDlgSlctFont dialog(this);
    dialog.m_strFontName = fonts[0].szFaceName;
    // Kinds from 1 upwards are shifted by one in the dialog's index, and lower kinds become index
    // 0. Kind 3 is shown as index 4, and index 4 is turned back into kind 3 below; indexes 0 and 1
    // both give kind 0.
    dialog.m_nGroupIndex = fonts[0].nFontKind >= 1 ? fonts[0].nFontKind + 1 : 0;
    if (dialog.DoModal() != IDOK)
        return;
    const int nSlot = dialog.m_nGroupKind == 1 ? 1 : 0;
    // Choosing a font for slot 0 also resets slot 1, so the second slot's former kind and language
    // flag are not sent along with the new font. A choice for slot 1 leaves slot 0 untouched.
    if (nSlot == 0) {
        fonts[1].nFontKind = -1;
        fonts[1].nLangFlag = 0;
    }
    FONTSTRUCT& chosen = fonts[nSlot];
    chosen.nLangFlag = 1;
    chosen.nFontKind = dialog.m_nGroupIndex >= 2 ? dialog.m_nGroupIndex - 1 : 0;
    CopyFaceName(chosen, dialog.m_strFontName);
    GetDocument()->SetModifiedFlag(TRUE);
    // All the slots are sent, and the WPARAM tells the receiver which one was chosen.
    SendMessage(MM_SETFONTS, static_cast<WPARAM>(nSlot), reinterpret_cast<LPARAM>(fonts));
}

BOOL CVexlor6View::OnTextSize(UINT nID)
{
    CWinApp* pApp = AfxGetApp();
    CDlgSetFontSize dialog(this);
    // The profile stores whole hundredths because it holds integers: the default 4000 is shown as
    // 40.0.
    dialog.m_dWidth = pApp->GetProfileInt("FONTABSSIZE", "WIDTH", 4000) / 100.0;
    dialog.m_dHeight = pApp->GetProfileInt("FONTABSSIZE", "HEIGHT", 4000) / 100.0;
    dialog.m_nSizeMode = nID == ID_TEXT_ABSSIZE ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return TRUE;
    // Adding 0.5 rounds to the nearest hundredth. A width of 12.34 can come out of the
    // multiplication as slightly under 1234, and a plain cast would then store 1233. The size is
    // remembered for both modes.
    pApp->WriteProfileInt("FONTABSSIZE", "WIDTH", static_cast<int>(dialog.m_dWidth * 100.0 + 0.5));
    pApp->WriteProfileInt("FONTABSSIZE", "HEIGHT", static_cast<int>(dialog.m_dHeight * 100.0 + 0.5));
    // The command id only presets the mode. What the dialog holds on OK decides whether the size
    // goes out as one VM_ABSSIZE message or as two format records.
    if (dialog.m_nSizeMode != 0) {
        GetDocument()->SetModifiedFlag(TRUE);
        CDPoint size(dialog.m_dWidth, dialog.m_dHeight);
        SendMessage(VM_ABSSIZE, static_cast<WPARAM>(dialog.m_nSizeMode), reinterpret_cast<LPARAM>(&size));
        return TRUE;
    }
    FormatRecords records;
    int nCount = 0;
    AddFormat(records, nCount, WORD_WIDTH, dialog.m_dWidth);
    AddFormat(records, nCount, WORD_HEIGHT, dialog.m_dHeight);
    SendFormatRecords(records.data(), nCount);
    return TRUE;
}

// The dialog is filled from the current edit info, and only values that really changed are sent,
// so attributes the user left alone are not forced onto the text. Each changed value is also
// written back into the edit info.
void CVexlor6View::OnTextAttribute()
{
    EDITINFO* pInfo = Pool().GetTextSet()->GetCurrEditInfo();
    CDlgFontDtail dialog(this);
    dialog.m_nAlign = AlignEntry(pInfo->nAlign);
    dialog.m_dWordSpace = pInfo->dWordSpace;
    dialog.m_dRotate = Degrees(pInfo->dRotate);
    dialog.m_dRowSpace = pInfo->dRowSpace;
    dialog.m_dSlant = Degrees(pInfo->dSlant);
    dialog.m_dBaseOffset = pInfo->dBaseOffset;
    if (dialog.DoModal() != IDOK)
        return;
    FormatRecords records;
    int nCount = 0;
    if (TextValueChanged(pInfo->dWordSpace, dialog.m_dWordSpace)) {
        pInfo->dWordSpace = dialog.m_dWordSpace;
        AddFormat(records, nCount, WORD_WORDSPACE, pInfo->dWordSpace);
    }
    if (TextValueChanged(pInfo->dRowSpace, dialog.m_dRowSpace)) {
        pInfo->dRowSpace = dialog.m_dRowSpace;
        AddFormat(records, nCount, WORD_ROWSPACE, pInfo->dRowSpace);
    }
    // Angles are compared in degrees because the tolerance is meant for the displayed number. In
    // radians 0.005 is about 0.29 degrees, so a change of 0.2 degrees would be lost. The record
    // itself carries radians.
    if (TextValueChanged(Degrees(pInfo->dRotate), dialog.m_dRotate)) {
        pInfo->dRotate = Radians(dialog.m_dRotate);
        AddFormat(records, nCount, WORD_ROTATE, pInfo->dRotate);
    }
    if (TextValueChanged(Degrees(pInfo->dSlant), dialog.m_dSlant)) {
        pInfo->dSlant = Radians(dialog.m_dSlant);
        AddFormat(records, nCount, WORD_SLANT, pInfo->dSlant);
    }
    if (TextValueChanged(pInfo->dBaseOffset, dialog.m_dBaseOffset)) {
        pInfo->dBaseOffset = dialog.m_dBaseOffset;
        AddFormat(records, nCount, WORD_BASEOFFSET, pInfo->dBaseOffset);
    }
    CWnd* pMain = AfxGetMainWnd();
    // Confirming the dialog without a change ends here, before the document is marked as modified.
    if (nCount == 0 || pMain == nullptr)
        return;
    GetDocument()->SetModifiedFlag(TRUE);
    pMain->SendMessage(MM_SETTEXTFORMAT, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(records.data()));
}

// The single-attribute dialogs, unlike OnTextAttribute, send their value on OK even if it equals
// the old one.
void CVexlor6View::OnTextBaseline()
{
    CDlgSetBasePos dialog(this);
    dialog.m_dBasePos = Pool().GetTextSet()->GetCurrEditInfo()->dBaseOffset;
    if (dialog.DoModal() != IDOK)
        return;
    SendFormatRecord(WORD_BASEOFFSET, dialog.m_dBasePos);
}

void CVexlor6View::OnTextSlant()
{
    CDLgSetSlop dialog(this);
    dialog.m_dSlop = Degrees(Pool().GetTextSet()->GetCurrEditInfo()->dSlant);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog works in degrees while the edit info and the record use radians, so the angle is
    // converted on the way in and again on the way out.
    SendFormatRecord(WORD_SLANT, Radians(dialog.m_dSlop));
}

void CVexlor6View::OnTextRotate()
{
    CDlgFontRotate dialog(this);
    dialog.m_dAngle = Degrees(Pool().GetTextSet()->GetCurrEditInfo()->dRotate);
    if (dialog.DoModal() != IDOK)
        return;
    SendFormatRecord(WORD_ROTATE, Radians(dialog.m_dAngle));
}

void CVexlor6View::OnTextSpacing()
{
    EDITINFO* pInfo = Pool().GetTextSet()->GetCurrEditInfo();
    CDlgFontDist dialog(this);
    dialog.m_dRowSpace = pInfo->dRowSpace;
    dialog.m_dWordSpace = pInfo->dWordSpace;
    if (dialog.DoModal() != IDOK)
        return;
    FormatRecords records;
    int nCount = 0;
    AddFormat(records, nCount, WORD_ROWSPACE, dialog.m_dRowSpace);
    AddFormat(records, nCount, WORD_WORDSPACE, dialog.m_dWordSpace);
    SendFormatRecords(records.data(), nCount);
}

void CVexlor6View::OnTextAddFrame()
{
    CDlgFontAddBorder dialog(this);
    dialog.m_nAddBorder = 1;
    dialog.m_fAdjust = 0.0f;
    if (dialog.DoModal() != IDOK)
        return;
    // The switch and the adjustment share one number: 0.0 with the switch on asks for a frame
    // without adjustment, and the marker value says there is to be none.
    SendFormatRecord(WORD_FRAME, dialog.m_nAddBorder ? dialog.m_fAdjust : NO_CHARACTER_FRAME);
}

void CVexlor6View::OnTextGradual()
{
    CWordArray blocks;
    if (EditMode() != EDITMODE_SELECT || Pool().GetSelTextIDArray(blocks) == 0)
        return;
    CDlgTextGradual dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CTextSet* pText = Pool().GetTextSet();
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        // The two changes are independent, so one block may get both, height first. The second
        // argument tells them apart: 1 for height, 0 for width. All blocks share one undo step.
        if (dialog.m_nVertical)
            pText->TextGradualChange(this, 1, blocks[i], dialog.m_nStartHeight, dialog.m_nEndHeight);
        if (dialog.m_nHorizontal)
            pText->TextGradualChange(this, 0, blocks[i], dialog.m_nStartWidth, dialog.m_nEndWidth);
    }
    EndUndoStep(nBefore);
    Refresh(2);
}

// Bold, added outline and hollow: the results are added beside the sources, which go unless
// the dialog keeps them (tables always stay).
void CVexlor6View::RunOutlineCommand(UINT nCaption, int nKind)
{
    CDlgTextBold dialog(this);
    CArray<unsigned long, unsigned long> colors;
    CStringArray names;
    GetColorList(colors, names);
    dialog.SetRGBValues(colors, names);
    dialog.m_strCaption.LoadString(nCaption);
    if (dialog.DoModal() != IDOK || !HasSelection())
        return;
    CItemPool& pool = Pool();
    // The ids are copied before anything is added, so both loops below run over the sources alone
    // and not over the new elements.
    CWordArray ids;
    GetSelectedIDs(ids);
    const int nBefore = StartUndoStep();
    CWinApp* pApp = AfxGetApp();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        pApp->DoWaitCursor(1);
        pool.ChangeEleBold(ids[i], dialog.m_dWidth, dialog.m_nColorIndex, nKind, dialog.m_nOutlineKind,
                           dialog.m_nSharpCorner);
        pApp->DoWaitCursor(-1);
    }
    // Sources are removed in a second pass, after every result has been made. The keep-source
    // switch sits in the loop condition, so when it is set the pass does nothing.
    for (INT_PTR i = 0; i < ids.GetSize() && !dialog.m_nKeepSource; ++i) {
        if (pool.GetRelBaseSet(ids[i])->GetSetType() != SETTYPE_TABLE)
            RemoveRecorded(ids[i]);
    }
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnTextBold()
{
    RunOutlineCommand(IDS_CAPTION_TEXTBOLD, 0);
}

void CVexlor6View::OnAddOutline()
{
    RunOutlineCommand(IDS_CAPTION_ADDOUTLINE, 2);
}

void CVexlor6View::OnMakeHollow()
{
    RunOutlineCommand(IDS_CAPTION_MAKEHOLLOW, 1);
}

void CVexlor6View::OnUpdateOutlineCommands(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(EditMode() == EDITMODE_SELECT && HasSelection());
}

void CVexlor6View::OnGraphContour()
{
    CDlgGraphBolder dialog(this);
    CArray<unsigned long, unsigned long> colors;
    CStringArray names;
    GetColorList(colors, names);
    dialog.SetRGBValues(colors, names);
    if (dialog.DoModal() != IDOK || !HasSelection())
        return;
    CWordArray ids;
    GetSelectedIDs(ids);
    CWinApp* pApp = AfxGetApp();
    CDlgProgress progress(this);
    ShowProgress(progress);
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        pApp->DoWaitCursor(1);
        // The dialog's width is doubled for the call: 1.5 is passed as 3.0. One progress window
        // serves all the elements.
        Pool().ChangeGraphBolder(&progress, ids[i], dialog.m_dWidth * 2.0, dialog.m_nColorIndex, dialog.m_nSide,
                                 dialog.m_nKeepGraph, dialog.m_nRepeat, dialog.m_nSharp);
        pApp->DoWaitCursor(-1);
    }
    progress.DestroyWindow();
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnDelIntersect()
{
    // No dialog is asked and no ids are passed: the pool itself finds what to work on, and the
    // step opened here collects whatever it records.
    const int nBefore = StartUndoStep();
    CWinApp* pApp = AfxGetApp();
    pApp->DoWaitCursor(1);
    Pool().DelTextIntersect();
    pApp->DoWaitCursor(-1);
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnGraphAddFrame()
{
    CDlgRectExtend dialog(this);
    dialog.m_dLeft = dialog.m_dRight = dialog.m_dTop = dialog.m_dBottom = 1.0;
    if (dialog.DoModal() != IDOK)
        return;
    CItemPool& pool = Pool();
    CWordArray ids;
    GetSelectedIDs(ids);
    CWordArray added;
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int nID = ids[i];
        // Only plain graphs get a frame. A graph with a related text is left alone, as are
        // elements of other types.
        if (pool.GetRelBaseSet(nID)->GetSetType() != SETTYPE_GRAPH || pool.GetRelTextID(nID) >= 0)
            continue;
        // The new graph takes over the old one's attributes except the second word and the line
        // width, which are cleared.
        tagELEATTRIBUTE attribute = pool.GetGraphSet()->GetEleAttr(pool.GetEleTypeID(nID));
        attribute.nSecondWord = 0;
        attribute.dLineWidth = 0.0;
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, nID);
        // The frame is the outer rectangle of the graph's rings widened by the margins: with a
        // margin of 1.0, a graph from 10 to 50 gets a frame from 9 to 51. It is added as a further
        // ring of the same graph, not as a separate element.
        CDRect frame = rings.GetOutRect();
        frame.left -= dialog.m_dLeft;
        frame.right += dialog.m_dRight;
        frame.top -= dialog.m_dTop;
        frame.bottom += dialog.m_dBottom;
        rings.Add(frame, nullptr);
        // The attributes and rings have to be read before this, since the element they come from
        // is taken out here.
        RemoveRecorded(nID);
        const int nNew = AddRecordedGraph(rings, &attribute);
        if (nNew >= 0)
            added.Add(static_cast<WORD>(nNew));
    }
    EndUndoStep(nBefore);
    // The former selection named elements that have been replaced, so the new ones are selected
    // instead.
    SelectOnly(added);
    Refresh(2);
}

// Conversion runs in two phases. First the graphs are made in the graph set only, with no undo
// step open; then, once ids are reserved, they become elements and the sources are removed inside
// one step.
void CVexlor6View::OnTextToGraph()
{
    CDlgTextToGraphStyle dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CItemPool& pool = Pool();
    CWordArray ids;
    GetSelectedIDs(ids);
    CWordArray converted;
    CDWordArray graphs;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int nID = ids[i];
        const int nKind = pool.GetRelBaseSet(nID)->GetSetType();
        // A graph without a related text is already in the target form and is passed over; a graph
        // that carries a text is converted.
        if (nKind == SETTYPE_GRAPH && pool.GetRelTextID(nID) < 0)
            continue;
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, nID);
        // An element that yields no outline is not listed in converted, so it stays in the
        // document instead of vanishing.
        if (rings.GetRingNumbers() == 0)
            continue;
        // The chosen style applies to texts and to graphs with texts; other types use style 0 and
        // become one graph. Style 1 gives one graph per character, and style 2 one per ring.
        const int nStyle = nKind == SETTYPE_GRAPH || nKind == SETTYPE_TEXT ? dialog.m_nStyle : 0;
        if (nStyle == 1)
            MakeCharacterGraphs(nID, graphs);
        else
            MakeRingGraphs(rings, nStyle == 2, graphs);
        converted.Add(static_cast<WORD>(nID));
    }
    // The graphs wait in the graph set until ids for all of them are sure: a
    // document near the element limit is left as it was, with one message.
    if (!pool.ReserveEleIDs(graphs.GetSize())) {
        // The graphs made so far belong to no element yet, so they are taken out of the graph set
        // again. No undo step has been opened at this point, and none is left behind.
        for (INT_PTR i = 0; i < graphs.GetSize(); ++i)
            pool.GetGraphSet()->RemoveEle(static_cast<int>(graphs[i]));
        return;
    }
    const int nBefore = StartUndoStep();
    AddRecordedGraphs(graphs);
    for (INT_PTR i = 0; i < converted.GetSize(); ++i)
        RemoveRecorded(converted[i]);
    pool.ClearSelElements();
    EndUndoStep(nBefore);
    Refresh(2);
}

// One graph per character of every text block the element holds, made in
// the graph set only.
void CVexlor6View::MakeCharacterGraphs(int nID, CDWordArray& graphs)
{
    CItemPool& pool = Pool();
    CWordArray blocks;
    // For a text element the type id is itself the block index. Any other element is asked for its
    // blocks through its own set, which may add several or none.
    if (pool.GetRelBaseSet(nID)->GetSetType() == SETTYPE_TEXT)
        blocks.Add(static_cast<WORD>(pool.GetEleTypeID(nID)));
    else
        pool.GetRelBaseSet(nID)->AddSelTextIDArray(pool.GetEleTypeID(nID), blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        CWordArray made;
        pool.GetTextSet()->ChangeTextToGraph(pool.GetGraphSet(), blocks[i], made);
        for (INT_PTR j = 0; j < made.GetSize(); ++j)
            graphs.Add(made[j]);
    }
}

// The rings as one graph, or one graph per ring coloured by the ring's
// attribute, made in the graph set only.
void CVexlor6View::MakeRingGraphs(CRingArray& rings, bool bPerRing, CDWordArray& graphs)
{
    // Both branches append only indexes that are not negative, so the caller's list holds just the
    // graphs that were really stored.
    CGraphSet* pGraphs = Pool().GetGraphSet();
    if (!bPerRing) {
        CDRect rect = rings.GetOutRect();
        // The single graph is stored with a null attribute pointer, whereas the per-ring branch
        // passes one built from each ring.
        const int nIndex = pGraphs->AddRingArray(m_nCurrPage, rings, rect, nullptr, 1);
        if (nIndex >= 0)
            graphs.Add(static_cast<DWORD>(nIndex));
        return;
    }
    for (int i = 0; i < rings.GetRingNumbers(); i++) {
        // Each ring is copied into an array of its own, so the rectangle computed below encloses
        // that ring alone rather than the whole set.
        CFigureArray figures;
        rings.GetRing(figures, i);
        CRingArray one;
        one.AddNewRing(figures);
        tagELEATTRIBUTE attribute = {rings.GetRingAttr(i), 0, 0.0};
        CDRect rect = one.GetOutRect();
        const int nIndex = pGraphs->AddRingArray(m_nCurrPage, one, rect, &attribute, 1);
        if (nIndex >= 0)
            graphs.Add(static_cast<DWORD>(nIndex));
    }
}

// One graph per ring, coloured by the ring's attribute.
void CVexlor6View::AddGraphPerRing(CRingArray& rings)
{
    // No undo step is opened here, so the graphs are recorded into whatever step the caller holds
    // open.
    CDWordArray graphs;
    MakeRingGraphs(rings, true, graphs);
    AddRecordedGraphs(graphs);
}

// Graphs of the graph set made elements of the current page, each recorded
// for undo.
void CVexlor6View::AddRecordedGraphs(const CDWordArray& graphs)
{
    CItemPool& pool = Pool();
    for (INT_PTR i = 0; i < graphs.GetSize(); ++i) {
        const int nNew = pool.AddAnEle(pool.GetGraphSetIndex(), static_cast<int>(graphs[i]), m_nCurrPage);
        // An undo entry is written only for an element that got an id; a negative result is passed
        // over and the loop goes on.
        if (nNew >= 0)
            Undo().AddUndo(1, 0, nNew, m_nCurrPage);
    }
}
