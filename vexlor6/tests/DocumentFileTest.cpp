// The document file: its header bytes, a round trip through the program's own open and save,
// a foreign file refused untouched, and the timed backups beside the file.
#include "CommandDocument.h"
#include "PictureFixtures.h"
#include "ShellHost.h"

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <itempool/ImageSet.h>
#include <itempool/TableSet.h>
#include <rastview/DibRead.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cstdio>

using shellhost::OutputFile;
using shellhost::ShellHost;

namespace {

// Fills the page, grid, snap and zoom fields with fixed values, so that the header bytes can be
// compared one by one and the reopened document can be checked against the same numbers.
void SetKnownHeader(CVexlor6Doc& doc)
{
    doc.m_PageRect = CDRect(0.0, 0.0, 210.0, 297.0);
    doc.m_BackGrid.nColorIndex = 3;
    doc.m_BackGrid.dHorzLineDist = 10.0;
    doc.m_BackGrid.dVertLineDist = 10.0;
    doc.m_BackGrid.nCenterKind = 1;
    doc.m_BackGrid.ptOrigin = CDPoint(5.0, 6.0);
    doc.m_nGridFollowZoom = 1;
    doc.m_nKeyPointSnap = 1;
    doc.m_nGridSnap = 0;
    doc.m_dMinSnapDist = 2.5;
    doc.m_nShowGrid = 1;
}

// Writes the document through Serialize alone, without OnSaveDocument and its handling of the path
// and modified flag. A failed ASSERT leaves only this helper, so the caller goes on and has to
// check what it reads back.
void Store(CVexlor6Doc& doc, const std::string& path)
{
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    // The archive is closed before its file, because closing it writes out what it still buffers
    // and needs the file open for that.
    ar.Close();
    file.Close();
}

// Counts the elements on one page by letting the pool fill an id list. An element that an editing
// tool has taken out of the pool is not counted.
int ElementCount(CItemPool& pool, int nPage)
{
    CWordArray ids;
    pool.GetAllEleID(ids, nPage);
    return static_cast<int>(ids.GetSize());
}

} // namespace

TEST(DocumentFile, HeaderIsTheMagicTextThenTheFixedRecord)
{
    // The document is built on its own, with no window and no elements, so nothing but the header
    // fields set here matters to the comparison.
    CVexlor6Doc doc;
    SetKnownHeader(doc);
    const std::string path = OutputFile("header.vx6");
    Store(doc, path);
    const testkit::Bytes bytes = testkit::ReadFileBytes(path);
    // 104 is the 8 bytes of the magic text, the 4 of the tick count and the 92 of the fixed
    // record. The ASSERT ends the test on a shorter file, since the comparisons below read that
    // far without looking at the size.
    ASSERT_GE(bytes.size(), 104u);
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 8, testkit::Hex("56 45 58 4c 4f 52 36 21")));
    // Bytes 8 to 11 hold the tick count of the save; the rest is fixed.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data() + 12, 92, testkit::Hex(
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 40 6a 40 00 00 00 00 00 90 72 40"
        "03 00 00 00 00 00 00 00 24 40 00 00 00 00 00 00 24 40 01 00 00 00 00 00 00 00 14 40 00 00 00 00"
        "00 00 18 40 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 04 40 01 00 00 00")));
}

TEST(DocumentFile, SavedDocumentOpensWithItsElementsGuideLinesAndHeader)
{
    const std::string path = OutputFile("roundtrip.vx6");
    // A file left by an earlier run would hide a save that wrote nothing.
    std::remove(path.c_str());
    {
        // This host lives only inside the block, so it is gone before the file is opened again and
        // the values checked below can come only from the file.
        ShellHost host;
        SetKnownHeader(*host.Doc());
        host.AddRectangle(CDPoint(10, 10), CDPoint(60, 40));
        host.AddRectangle(CDPoint(80, 20), CDPoint(120, 90));
        host.Doc()->m_HintLineSet.AddNewHintLine(33.0, 1);
        ASSERT_EQ(ElementCount(host.Pool(), 0), 2);
        ASSERT_TRUE(host.Doc()->OnSaveDocument(path.c_str()));
        EXPECT_FALSE(host.Doc()->IsModified());
    }
    ShellHost host(false);
    CVexlor6Doc* pDoc = host.OpenDocument(path);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(ElementCount(pDoc->m_ItemPool, 0), 2);
    // The guide line was added with kind 1 at 33.0 and was the first of that kind, so it is read
    // back as index 0 of kind 1.
    EXPECT_DOUBLE_EQ(pDoc->m_HintLineSet.GetHintLinePos(0, 1), 33.0);
    EXPECT_DOUBLE_EQ(pDoc->m_PageRect.bottom, 297.0);
    EXPECT_DOUBLE_EQ(pDoc->m_dMinSnapDist, 2.5);
    EXPECT_EQ(pDoc->m_nShowGrid, 1);
}

TEST(DocumentFile, ForeignFileIsRefusedWithAMessageAndLeftUntouched)
{
    const std::string path = OutputFile("foreign.vx6");
    // These 18 bytes are more than the 8 of the magic text but fewer than the 104 of a whole
    // header.
    const testkit::Bytes foreign = testkit::Hex("4d 5a 90 00 03 00 00 00 04 00 00 00 ff ff 00 00 b8 00");
    testkit::WriteFileBytes(path, foreign);
    ShellHost host(false);
    // The recorder has to exist before the open, because it answers and counts the message boxes
    // that come up while it lives.
    testkit::MessageBoxRecorder boxes;
    EXPECT_EQ(host.OpenDocument(path), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("foreign.vx6"), std::string::npos);
    // A refused open must not leave a view on a half-read document behind.
    EXPECT_EQ(host.View(), nullptr);
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(path), foreign));
}

// A document cut short anywhere, in its magic text, its header, its element stream or its guide
// lines, is refused with one message, and the file stays as it was.
TEST(DocumentFile, ACutShortDocumentIsRefusedWithOneMessage)
{
    const std::string whole = OutputFile("whole.vx6");
    {
        ShellHost host;
        host.AddRectangle(CDPoint(10, 10), CDPoint(60, 40));
        host.AddRectangle(CDPoint(80, 20), CDPoint(120, 90));
        host.Doc()->m_HintLineSet.AddNewHintLine(33.0, 1);
        ASSERT_TRUE(host.Doc()->OnSaveDocument(whole.c_str()));
    }
    const testkit::Bytes bytes = testkit::ReadFileBytes(whole);
    // The size check keeps each cut in the part its name gives: 5 is below the 8 magic bytes, 60
    // lies inside the 104 header bytes, 112 just past them, and half of more than 300 is at least
    // 150, well into what follows.
    ASSERT_GT(bytes.size(), 300u);
    const struct {
        const char* name;
        size_t nKept;
    } cases[] = {
        {"in the magic text", 5},
        {"in the header", 60},
        {"at the stream's start", 112},
        {"in the element stream", bytes.size() / 2},
        {"in the guide lines", bytes.size() - 4},
    };
    // One host serves all the cuts, so a refused file must also leave the program able to refuse
    // the next one in the same way.
    ShellHost host(false);
    for (const auto& c : cases) {
        const std::string path = OutputFile("cut short.vx6");
        const testkit::Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.nKept));
        testkit::WriteFileBytes(path, cut);
        // A new recorder for each cut starts the count at zero, so two messages for one file
        // cannot be balanced by none for another.
        testkit::MessageBoxRecorder boxes;
        EXPECT_EQ(host.OpenDocument(path), nullptr) << c.name;
        EXPECT_EQ(boxes.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(host.View(), nullptr) << c.name;
        EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(path), cut)) << c.name;
    }
}

TEST(DocumentFile, BackupNamesReplaceTheExtensionOfTheFileNameOnly)
{
    // The third path has its only dot in the folder name: replacing from the last dot of the whole
    // path would give "D:\signs.as1". The fourth shows that only the last extension goes,
    // "shop.final.vx6" becoming "shop.final.as2".
    struct Case {
        const char* path;
        int nSlot;
        const char* backup;
    };
    const Case cases[] = {
        {"D:\\signs.b\\shop.vx6", 1, "D:\\signs.b\\shop.as1"},
        {"D:\\signs.b\\shop.vx6", 2, "D:\\signs.b\\shop.as2"},
        {"D:\\signs.b\\shop", 1, "D:\\signs.b\\shop.as1"},
        {"shop.final.vx6", 2, "shop.final.as2"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CVexlor6View::BackupPath(c.path, c.nSlot), c.backup) << c.path;
}

TEST(DocumentFile, TimedBackupsAlternateAndClosingStillAsksToSave)
{
    const std::string path = OutputFile("backed.vx6");
    const std::string first = OutputFile("backed.as1");
    const std::string second = OutputFile("backed.as2");
    // Both backups are removed first, since the test later takes an empty read of the second one
    // as proof that it was not written.
    std::remove(first.c_str());
    std::remove(second.c_str());
    ShellHost host(true, 1);
    ASSERT_TRUE(host.Doc()->OnSaveDocument(path.c_str()));
    // OnSaveDocument is called directly here, so the document is told its path separately; the
    // backups are expected beside that path. FALSE keeps it out of the recent file list.
    host.Doc()->SetPathName(path.c_str(), FALSE);

    host.AddRectangle(CDPoint(10, 10), CDPoint(60, 40));
    host.Doc()->SetModifiedFlag(TRUE);
    host.View()->SendMessage(WM_TIMER, VIEW_TIMER_BACKUP);
    // More than 104 bytes means that something follows the header.
    EXPECT_TRUE(testkit::ReadFileBytes(first).size() > 104);
    // A backup is not a save: the flag stays set, and the next backup goes to slot 2.
    EXPECT_TRUE(host.Doc()->IsModified());
    EXPECT_EQ(host.View()->GetNextBackupSlot(), 2);

    // No change since: the minutes stand still and nothing more is written.
    host.View()->SendMessage(WM_TIMER, VIEW_TIMER_BACKUP);
    EXPECT_TRUE(testkit::ReadFileBytes(second).empty());
    // The flag is still TRUE from before, so it is this new call, not the flag's value, that must
    // count as a change and let the next timer message write slot 2.
    host.Doc()->SetModifiedFlag(TRUE);
    host.View()->SendMessage(WM_TIMER, VIEW_TIMER_BACKUP);
    EXPECT_TRUE(testkit::ReadFileBytes(second).size() > 104);

    {
        // Cancel answers the question whether to save, so the close is given up and the view must
        // still be there afterwards.
        testkit::MessageBoxRecorder boxes(IDCANCEL);
        host.CloseDocument();
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    EXPECT_NE(host.View(), nullptr);
}

TEST(DocumentFile, AnOutlineBeingNodeEditedIsSavedIntoItsOwnDocumentOnly)
{
    const std::string own = OutputFile("edited.vx6");
    const std::string other = OutputFile("other.vx6");
    ShellHost host;
    CVexlor6Doc* pEdited = host.Doc();
    host.Select({host.AddRectangle(CDPoint(10, 10), CDPoint(30, 30))});
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    ASSERT_NE(host.Frame().GetOperator(), nullptr);

    // The second document is created while the node editor still holds the first one's outline.
    // Saving it first shows that the outline does not slip into whichever document is being saved.
    CVexlor6Doc* pOther = host.NewDocument();
    ASSERT_NE(pOther, pEdited);
    ASSERT_TRUE(pOther->OnSaveDocument(other.c_str()));
    ASSERT_TRUE(pEdited->OnSaveDocument(own.c_str()));

    ShellHost reader(false);
    EXPECT_EQ(ElementCount(reader.OpenDocument(other)->m_ItemPool, 0), 0);
    EXPECT_EQ(ElementCount(reader.OpenDocument(own)->m_ItemPool, 0), 1);
    // The editor still holds the outline: the document keeps no copy of it.
    EXPECT_EQ(ElementCount(pEdited->m_ItemPool, 0), 0);
}

namespace {

// A document holding a text, a text fitted to an ellipse, a table and a picture, saved; the
// count of its elements goes to nElements.
std::string WriteDocumentOfEveryKind(const char* pszName, int& nElements)
{
    // Returns the path, or an empty string when the save failed, which the caller tests before
    // opening anything.
    const std::string path = OutputFile(pszName);
    commanddocument::CommandDocument doc;
    const int nFitted = doc.AddText(20, 20, "ABCD");
    doc.Select({nFitted, doc.AddEllipse(100, 100, 40, 30)});
    doc.RunWithDialog(ID_TEXT_ALONGLINE, {commanddocument::Click(IDOK)});
    doc.AddText(20, 150, "EFG");
    CItemPool& pool = doc.Pool();
    const int nTable = pool.GetTableSet()->AddAnTable(CDPoint(120, 10), CDSize(20, 10), 3, 3, 0.5, 0);
    pool.AddAnEle(pool.GetTableSetIndex(), nTable, 0);
    CFile file;
    if (file.Open(picturefixtures::WriteSample("every_kind.bmp", false).c_str(), CFile::modeRead)) {
        const int nImage = pool.GetImageSet()->AddAnImage(setBMPDIBData(&file), CDRect(10, 60, 40, 80), 0);
        pool.AddAnEle(pool.GetImageSetIndex(), nImage, 0);
    }
    // The count is read from the pool after everything was added rather than written as a number,
    // because fitting joins the text to its ellipse and the picture is added only when its bitmap
    // could be opened.
    nElements = ElementCount(pool, 0);
    return doc.host.Doc()->OnSaveDocument(path.c_str()) ? path : std::string();
}

std::string FrameTitle(CWnd& frame)
{
    char title[512] = {};
    ::GetWindowTextA(frame.m_hWnd, title, sizeof(title));
    return title;
}

} // namespace

// Opening changes nothing: closing the document at once asks no question, and once the last
// document is closed the title bar names none.
TEST(DocumentFile, OpeningChangesNothingAndClosingLeavesNoNameInTheTitle)
{
    int nElements = 0;
    const std::string path = WriteDocumentOfEveryKind("every_kind.vx6", nElements);
    ASSERT_FALSE(path.empty());
    ShellHost host(false);
    CVexlor6Doc* pDoc = host.OpenDocument(path);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(ElementCount(pDoc->m_ItemPool, 0), nElements);
    // Painting is forced before the modified flag is looked at, so a change made by the first
    // drawing would show up too.
    host.View()->UpdateWindow();
    host.Pump();
    // The bars follow the document at idle time, as the program's message loop lets them.
    for (LONG nCount = 0; AfxGetApp()->OnIdle(nCount); ++nCount) {
    }
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(FrameTitle(host.Frame()).find("every_kind"), std::string::npos);
    // If closing did ask, Cancel would keep the document open, and both the box count and the
    // check for no document would fail.
    testkit::MessageBoxRecorder boxes(IDCANCEL);
    host.Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    host.Pump();
    EXPECT_EQ(boxes.Boxes().size(), 0u);
    ASSERT_EQ(host.Doc(), nullptr);
    EXPECT_EQ(FrameTitle(host.Frame()).find("every_kind"), std::string::npos);
}
