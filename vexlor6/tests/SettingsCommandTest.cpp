// The settings commands of the design view: background grid and snapping, locks, guide lines,
// the base line, no-layout areas, tables, part fills, replace copy and the fresh start.
#include "CommandDocument.h"

#include <classlib/File.h>
#include <itempool/TableSet.h>
#include <panelkit/PlaceOperators.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace settingscommandtest {

// Nine-digit pi, not the full double value. The base-line test compares with EXPECT_DOUBLE_EQ,
// which allows only a few units in the last place, so a more exact constant here would make 45
// degrees miss the stored angle by about 1e-9 and fail.
const double SETTINGS_PI = 3.14159265;

TEST(SettingsCommands, TheGridDialogShowsWholeMillimetresAndSwitchesTheGridOn)
{
    CommandDocument doc;
    CVexlor6Doc* pDoc = doc.host.Doc();
    // The fractions are chosen to tell truncation from rounding: a line distance of 12.9 must
    // reach the choice as 12, where rounding would give 13.
    pDoc->m_BackGrid.ptOrigin = CDPoint(123.7, 45.2);
    pDoc->m_BackGrid.dHorzLineDist = 12.9;
    pDoc->m_nShowGrid = 0;
    tagGRIDCHOICE choice;
    // Filling the choice directly shows the truncated values before any dialog exists, so a
    // failure here points at the filling and not at the dialog or at the storing after OK.
    doc.host.View()->FillGridChoice(choice);
    EXPECT_EQ(choice.nHorzSpace, 12);
    EXPECT_EQ(choice.candidates.GetSize(), 9);
    EXPECT_EQ(choice.colors.GetSize(), 3);
    // OK without a change keeps the centre but for its truncation to whole millimetres.
    pDoc->SetModifiedFlag(FALSE);
    doc.RunWithDialog(ID_SET_BACKGRID, {Click(IDOK)});
    EXPECT_EQ(pDoc->m_nShowGrid, 1);
    // The centre may move by up to one whole millimetre, so 122, 123 and 124 all pass for x; the
    // floor comparison below then demands that x has no fraction left.
    EXPECT_NEAR(pDoc->m_BackGrid.ptOrigin.x, 123.0, 1.0 + 1e-9);
    EXPECT_NEAR(pDoc->m_BackGrid.ptOrigin.y, 45.0, 1.0 + 1e-9);
    EXPECT_EQ(pDoc->m_BackGrid.ptOrigin.x, std::floor(pDoc->m_BackGrid.ptOrigin.x));
    EXPECT_EQ(pDoc->m_BackGrid.dHorzLineDist, 12.0);
    EXPECT_TRUE(pDoc->IsModified());

    // The second half bypasses the dialog and reuses the filled choice, so the fields not set here
    // keep what the document gave them. Colour index 1 must be stored both as the index and as the
    // colour it stands for, red.
    choice.nColorIndex = 1;
    choice.nHorzSpace = 20;
    choice.nVertSpace = 30;
    choice.nFollowZoom = 1;
    doc.host.View()->ApplyGridChoice(choice);
    EXPECT_EQ(pDoc->m_BackGrid.nColorIndex, 1);
    EXPECT_EQ(static_cast<COLORREF>(pDoc->m_BackGrid.nColor), RGB(255, 0, 0));
    EXPECT_EQ(pDoc->m_BackGrid.dVertLineDist, 30.0);
    EXPECT_EQ(pDoc->m_nGridFollowZoom, 1);
}

// The stored snap colour is a colour value, while the choice works with an index, so the test
// covers the search from value to index and the way back.
TEST(SettingsCommands, SnapSettingsStartOnTheLastEqualColourAndStoreTheChoice)
{
    CommandDocument doc;
    CVexlor6Doc* pDoc = doc.host.Doc();
    CString name("Red again");
    // Red already stands at index 1 of the pool's three colours, so this second red lands at index
    // 3. Expecting 3 below proves that the search keeps the last match; one that stopped at the
    // first would give 1.
    doc.Pool().m_RGBColors.Add(RGB(255, 0, 0));
    doc.Pool().m_ColorNames.Add(name);
    pDoc->m_nSnapMarkColor = RGB(255, 0, 0);
    pDoc->m_dwSnapKinds = SNAP_ENDPOINT | SNAP_CENTRE;
    tagCAPTURECHOICE choice;
    doc.host.View()->FillCaptureChoice(choice);
    EXPECT_EQ(choice.nColorIndex, 3);
    EXPECT_EQ(choice.dwKinds, static_cast<DWORD>(SNAP_ENDPOINT | SNAP_CENTRE));
    // Index 2 is blue, so the document must end up with the colour value RGB(0, 0, 255) and not
    // with the index.
    choice.nColorIndex = 2;
    choice.nPixels = 9;
    choice.dwKinds = SNAP_HINTLINE;
    doc.host.View()->ApplyCaptureChoice(choice);
    EXPECT_EQ(pDoc->m_nSnapMarkColor, static_cast<int>(RGB(0, 0, 255)));
    EXPECT_EQ(pDoc->m_nCaptureRadius, 9);
    EXPECT_EQ(pDoc->m_dwSnapKinds, static_cast<DWORD>(SNAP_HINTLINE));

    // The capture distance is kept in whole millimetres.
    pDoc->m_dMinSnapDist = 2.7;
    doc.RunWithDialog(ID_SNAP_DISTANCE, {Click(IDOK)});
    EXPECT_EQ(pDoc->m_dMinSnapDist, 2.0);
}

TEST(SettingsCommands, LockingAndUnlockingAreUndone)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    const int b = doc.AddRect(50, 10, 70, 30);
    doc.Select({a});
    CVexlor6View* pView = doc.host.View();
    // Zero in both fields means lock: the guide lines' status becomes 1 and the selected element
    // gets the flag, while the unselected one stays free.
    tagLOCKCHOICE lock = {0, 0};
    pView->ApplyLockChoice(lock);
    EXPECT_EQ(doc.host.Doc()->m_HintLineSet.GetLockStatus(), 1);
    EXPECT_TRUE(doc.Pool().GetEleRecord(a).nFlags & ELEFLAG_LOCKED);
    EXPECT_FALSE(doc.Pool().GetEleRecord(b).nFlags & ELEFLAG_LOCKED);
    // The second element is locked straight in the pool, so both are locked when the command runs.
    // The dump taken next is the state one undo must restore, which shows that the undo takes back
    // the unlocking and not the earlier locks.
    doc.Pool().SetEleLockStatus(b, 1);
    const std::string locked = doc.Dump();
    // The command unlocks every element of the page and keeps the guide lines' choice.
    doc.host.Doc()->SetModifiedFlag(FALSE);
    doc.RunWithDialog(ID_SET_LOCK, {Click(IDOK)});
    EXPECT_EQ(doc.host.Doc()->m_HintLineSet.GetLockStatus(), 1);
    EXPECT_FALSE(doc.Pool().GetEleRecord(a).nFlags & ELEFLAG_LOCKED);
    EXPECT_FALSE(doc.Pool().GetEleRecord(b).nFlags & ELEFLAG_LOCKED);
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Dump(), locked);
}

// Both elements are changed by one call, and a single undo must bring back the dump of both. If
// each element made its own undo step, one of them would still carry its area after the undo.
TEST(SettingsCommands, NoLayoutAreasGoToEverySelectedElementInOneStep)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    const int b = doc.AddRect(50, 10, 70, 30);
    doc.Select({a, b});
    const std::string before = doc.Dump();
    // Zeroing the whole structure leaves bNoForbid at 0, which the elements must take over
    // together with the one side set below.
    tagFORBIDPARA para = {};
    para.dLeft = 4.5;
    doc.host.View()->ApplyForbidPara(para);
    for (int nID : {a, b}) {
        EXPECT_EQ(doc.Pool().GetEleRecord(nID).forbid.bNoForbid, 0);
        EXPECT_EQ(doc.Pool().GetEleRecord(nID).forbid.dLeft, 4.5);
    }
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Dump(), before);

    // The command hands the dialog's sides to the selection; Cancel changes nothing.
    doc.Select({a, b});
    doc.RunWithDialog(ID_SET_FORBID, {Type(IDC_FORBID_LEFT, "7.5"), Click(IDCANCEL)});
    EXPECT_EQ(doc.Dump(), before);
    doc.RunWithDialog(ID_SET_FORBID, {Type(IDC_FORBID_LEFT, "7.5"), Click(IDOK)});
    for (int nID : {a, b})
        EXPECT_EQ(doc.Pool().GetEleRecord(nID).forbid.dLeft, 7.5);
}

TEST(SettingsCommands, GuideLinesAndTheBaseLineRoundTripThroughTheirDialogs)
{
    CommandDocument doc;
    CVexlor6Doc* pDoc = doc.host.Doc();
    // The second argument tells the direction: 1 is read back among the horizontal lines, 0 among
    // the vertical ones. The half millimetre in 12.5 checks that OK keeps fractions here, unlike
    // in the grid dialog.
    pDoc->m_HintLineSet.AddNewHintLine(12.5, 1);
    pDoc->m_HintLineSet.AddNewHintLine(40.0, 0);
    doc.RunWithDialog(ID_SET_GUIDELINES, {Click(IDOK)});
    CArray<double, double> horizontal;
    CArray<double, double> vertical;
    pDoc->m_HintLineSet.GetHintLinePos(horizontal, 1);
    pDoc->m_HintLineSet.GetHintLinePos(vertical, 0);
    ASSERT_EQ(horizontal.GetSize(), 1);
    ASSERT_EQ(vertical.GetSize(), 1);
    EXPECT_NEAR(horizontal[0], 12.5, 1e-9);
    EXPECT_NEAR(vertical[0], 40.0, 1e-9);

    // A little under 45 degrees: 0.7853981 * 180 / pi is about 44.999996. The dialog must show it
    // as 45, and OK then stores the angle of the shown number, so the value changes slightly
    // although nothing was typed.
    pDoc->m_dAxisAngle = 0.7853981;
    doc.RunWithDialog(ID_SET_BASEDIRECTION,
                      {[](HWND dialog) {
                           EXPECT_STREQ(testkit::ItemText(dialog, 1027).data(), "45");
                       },
                       Click(IDOK)});
    EXPECT_DOUBLE_EQ(pDoc->m_dAxisAngle, 45 * SETTINGS_PI / 180);
}

TEST(SettingsCommands, TableChangesAreUndoneAndATableWaitsToBePlaced)
{
    CommandDocument doc;
    CTableSet* pTables = doc.Pool().GetTableSet();
    const int nIndex = pTables->AddAnTable(CDPoint(10, 10), CDSize(20, 10), 3, 3, 0.5, 0);
    doc.Pool().AddAnEle(doc.Pool().GetTableSetIndex(), nIndex, 0);
    pTables->SetActiveTypeID(nIndex);
    pTables->SetActiveTypeID(nIndex);
    // The table's selection is written straight into its fields in place of mouse input, and the
    // dump is taken only afterwards, so the row command is the only change between the two dumps.
    RECT cells = {0, 0, 0, 0};
    pTables->GetTable(nIndex)->m_SelectRect = cells;
    pTables->GetTable(nIndex)->m_bSelect = 1;
    const std::string before = doc.Dump();
    doc.host.Doc()->SetModifiedFlag(FALSE);
    doc.Run(ID_TABLE_ADDROW);
    EXPECT_NE(doc.Dump(), before);
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Dump(), before);

    // After OK the table's measures are held by the placing operator: 6 rows and 6 columns in a
    // rectangle of 120 by 120, which is 20 each way for a cell. The rectangle still starts at the
    // origin because no place has been clicked.
    doc.RunWithDialog(ID_TABLE_INSERT, {Click(1053), Click(IDOK)});
    auto* pTool = dynamic_cast<CTableDefPosOperator*>(doc.host.Frame().GetOperator());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->m_nRows, 6);
    EXPECT_EQ(pTool->m_nCols, 6);
    EXPECT_EQ(CommandDocument::RectText(pTool->m_TableRect), "[0.00 0.00 120.00 120.00]");
}

TEST(SettingsCommands, ClearingAPartFillIsUndone)
{
    CommandDocument doc;
    const int a = doc.AddRings({CDRect(0, 0, 40, 40), CDRect(10, 10, 30, 30)});
    // The point lies inside the inner ring, which spans 10 to 30, so it picks a part of the
    // element and not the band between the two rings. The call returns the number of the element
    // it hit.
    CDPoint inside(20, 20);
    ASSERT_EQ(doc.Pool().ChangeElePartFill(inside, 2, 0), a);
    ASSERT_TRUE(doc.Pool().GetGraphSet()->NeedCancelPartFill(doc.Pool().GetEleTypeID(a)));
    doc.Select({a});
    doc.Run(ID_OUTLINE_CANCELFILL);
    // The element is looked up again after the command, and once more after the undo, so the test
    // holds even if the outline comes back under another number than the one it was added with.
    CWordArray ids;
    ASSERT_EQ(doc.Pool().GetAllEleID(ids, 0), 1);
    EXPECT_FALSE(doc.Pool().GetGraphSet()->NeedCancelPartFill(doc.Pool().GetEleTypeID(ids[0])));
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Run(ID_EDIT_UNDO);
    ids.RemoveAll();
    ASSERT_EQ(doc.Pool().GetAllEleID(ids, 0), 1);
    EXPECT_TRUE(doc.Pool().GetGraphSet()->NeedCancelPartFill(doc.Pool().GetEleTypeID(ids[0])));
}

// A data file of records, one line per text.
std::string WriteRecords(int nRecords, int nTexts)
{
    // One fixed name serves all calls, and modeCreate empties a file left there, so a second call
    // replaces the records of the first.
    const std::string path = shellhost::OutputFile("replace-copy.dat");
    CStdioFile file;
    file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.WriteString(std::to_string(nRecords).append("\n").c_str());
    for (int r = 0; r < nRecords; ++r) {
        for (int t = 0; t < nTexts; ++t)
            file.WriteString(("N" + std::to_string(r) + "T" + std::to_string(t) + "\n").c_str());
    }
    file.Close();
    return path;
}

TEST(SettingsCommands, ReplaceCopyFillsAGridOfPagesAndKeepsMultiplePagesOn)
{
    // The expected size follows from the records plus the original page. Five records make 6
    // pages, in 3 columns 2 rows: 3 * 200 + 2 * 10 = 620 wide and 2 * 100 + 5 = 205 high. Six
    // records make 7 pages and so a third row, 310 high. With 0 columns the 3 pages stand in a
    // single column, 200 wide.
    struct Case {
        int nRecords;
        int nColumns;
        double width;
        double height;
    };
    // Page 200 x 100, gaps 10 and 5.
    const Case cases[] = {{5, 3, 620.0, 205.0}, {6, 3, 620.0, 310.0}, {2, 0, 200.0, 310.0}};
    CommandDocument doc;
    // The page size the document leaves behind is the next document's: it is put back at the end.
    CDRect first;
    doc.host.Doc()->GetPageRect(&first);
    for (const Case& c : cases) {
        doc.Renew();
        CDRect page(0.0, 0.0, 200.0, 100.0);
        doc.host.Doc()->SetPageRect(&page);
        const int text = doc.AddText(20, 20, "AB");
        doc.AddRect(100, 50, 150, 80);
        // Only the text is selected, yet the rectangle is copied as well: the count expected below
        // is both elements times the records plus one.
        doc.Select({text});
        tagREPLACECOPYCHOICE choice;
        choice.dGapX = 10.0;
        choice.dGapY = 5.0;
        choice.nColumns = c.nColumns;
        choice.dataPath = WriteRecords(c.nRecords, 1).c_str();
        // Read before the call, because the call itself switches multiple pages on.
        const int bMorePage = doc.Pool().IsSupportMorePage();
        EXPECT_EQ(doc.host.View()->ReplaceCopyFromData(choice), c.nRecords);
        doc.host.Doc()->GetPageRect(&page);
        EXPECT_EQ(CommandDocument::RectText(page), CommandDocument::RectText(CDRect(0.0, 0.0, c.width, c.height)));
        EXPECT_EQ(doc.Count(), 2 * (c.nRecords + 1));
        CWordArray ids;
        doc.Pool().GetAllEleID(ids, 0);
        int nReplaced = 0;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            CString now;
            if (doc.Pool().GetRelTextID(ids[i]) >= 0)
                doc.Pool().GetTextSet()->GetTextPara(doc.Pool().GetRelTextID(ids[i]), now);
            // A replaced text has the form N0T0, so it is told by its length and two letters; this
            // holds for record numbers of one digit. The original AB does not count, and a
            // rectangle leaves the string empty, where the length test stops before any character
            // is read.
            nReplaced += now.GetLength() == 4 && now[0] == 'N' && now[2] == 'T';
        }
        EXPECT_EQ(nReplaced, c.nRecords);
        EXPECT_TRUE(doc.Pool().IsSupportMorePage());
        EXPECT_EQ(GetFileAttributesA(choice.dataPath), INVALID_FILE_ATTRIBUTES) << "the texts are not left behind";
        doc.Run(ID_EDIT_UNDO);
        EXPECT_EQ(doc.Count(), 2);
        // A case that began with multiple pages on has just shown that they stay on, so it needs
        // no second run.
        if (bMorePage)
            continue;
        // Multiple pages stay on when they were on already.
        choice.dataPath = WriteRecords(1, 1).c_str();
        doc.host.View()->ReplaceCopyFromData(choice);
        EXPECT_TRUE(doc.Pool().IsSupportMorePage());
    }
    doc.host.Doc()->SetPageRect(&first);
}

// Counts the temporary files named like the dialog's data files. Files from elsewhere may match
// too, so the result is only of use compared with an earlier count.
int DataFiles()
{
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((std::string(folder) + "dat*.tmp").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    // FindFirstFileA has already delivered the first match, so the count starts at one and the
    // loop adds the rest.
    int nFiles = 1;
    while (FindNextFileA(hFind, &found))
        nFiles++;
    FindClose(hFind);
    return nFiles;
}

// Through the command: the dialog's first row is the selected texts as they are, and the data
// file it writes reaches the command, which deletes it once read.
TEST(SettingsCommands, ReplaceCopyThroughItsDialogMakesOneCopyPerRow)
{
    CommandDocument doc;
    CDRect first;
    doc.host.Doc()->GetPageRect(&first);
    CDRect page(0.0, 0.0, 200.0, 100.0);
    doc.host.Doc()->SetPageRect(&page);
    const int text = doc.AddText(20, 20, "AB");
    doc.Select({text});
    const int nDataFiles = DataFiles();
    // Add puts a second row under the first, so two copies join the original: 3 elements, on 3
    // pages side by side, 3 * 200 + 2 * 10 = 620 wide and one page high.
    doc.RunWithDialog(ID_EDIT_REPLACECOPY, {Click(IDC_REPLACE_ADD), Type(IDC_REPLACE_HGAP, "10"), Click(IDOK)});
    EXPECT_EQ(doc.Count(), 3);
    doc.host.Doc()->GetPageRect(&page);
    EXPECT_EQ(CommandDocument::RectText(page), CommandDocument::RectText(CDRect(0.0, 0.0, 620.0, 100.0)));
    EXPECT_EQ(DataFiles(), nDataFiles) << "the data file is left behind";
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Count(), 1);
    doc.host.Doc()->SetPageRect(&first);
}

TEST(SettingsCommands, ARestartEmptiesTheDocumentAndKeepsItsFile)
{
    CommandDocument doc;
    doc.AddRect(10, 10, 30, 30);
    doc.host.Doc()->SetPathName("C:\\signs\\kept.vx6", FALSE);
    {
        // The block ends the No answer before the recorder with Yes is set up. Answering No must
        // leave the element in place.
        testkit::MessageBoxRecorder no(IDNO);
        doc.Run(ID_SET_RESTART);
    }
    EXPECT_EQ(doc.Count(), 1);
    // The fresh document asks for its page through the welcome dialog.
    testkit::MessageBoxRecorder yes(IDYES);
    doc.RunWithDialog(ID_SET_RESTART, {Click(IDOK)});
    EXPECT_EQ(doc.Count(), 0);
    // The path outlives the restart, but the title does not follow it: it goes back to a fixed
    // text instead of the file's name.
    EXPECT_STREQ(doc.host.Doc()->GetPathName(), "C:\\signs\\kept.vx6");
    EXPECT_STREQ(doc.host.Doc()->GetTitle(), "\xce\xde\xb1\xea\xcc\xe2");
}

} // namespace settingscommandtest
