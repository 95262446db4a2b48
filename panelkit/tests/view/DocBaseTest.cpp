/*
 * Checks the documents behind the views: page size and its settings file, the user origin and its
 * mark, reading an older file format, and additions with their undo. The page size tests depend on
 * object lifetime, because a document writes its size to the settings when it is destroyed and the
 * next one starts from it. The older files are assembled byte by byte in memory, written to a
 * scratch file, then checked with IsVX5File and read with ReadOldVx5. Tests that need views or
 * messages to the frame go through ViewHost.
 */
#include "ViewHost.h"

#include <panelkit/BaseDoc.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <geomstore/RingArray.h>
#include <itempool/SettingsFile.h>
#include <itempool/TextSet.h>

#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>
#include <testkit/ScratchFile.h>

#include <cstring>
#include <string>

namespace {

CString SettingsPath()
{
    CString path;
    GetINIFileName(path);
    return path;
}

std::string ReadSetting(const char* key)
{
    // A missing key or file yields an empty string, the default passed below.
    char value[64] = {};
    GetPrivateProfileStringA("PAGE SIZE", key, "", value, sizeof(value), SettingsPath());
    return value;
}

// Removes the settings file for the test and puts the page size of the views' tests back.
struct FreshSettings {
    FreshSettings() { DeleteFileA(SettingsPath()); }
    // Declare this object before the document: locals are destroyed in reverse order, so the
    // document writes its page size first and the file is deleted afterwards.
    ~FreshSettings() { DeleteFileA(SettingsPath()); }
};

} // namespace

// The grid origin is the middle of the default page: 2100 / 2 = 1050 and 2970 / 2 = 1485.
TEST(BaseDoc, ANewDocumentWithoutSettingsHasTheDefaultPageAndGrid)
{
    FreshSettings fresh;
    CBaseDoc doc;
    EXPECT_EQ(doc.m_PageRect.right, 2100.0);
    EXPECT_EQ(doc.m_PageRect.bottom, 2970.0);
    EXPECT_EQ(doc.m_BackGrid.ptOrigin, CDPoint(1050, 1485));
    EXPECT_EQ(doc.m_BackGrid.nColorIndex, 15);
    EXPECT_EQ(doc.m_dMinSnapDist, 5.0);
    EXPECT_EQ(doc.m_nCaptureRadius, 5);
    EXPECT_EQ(doc.m_nAxisDirect, AXIS_RIGHT_UP);
}

TEST(BaseDoc, TheLastClosedPageSizeIsTheNextDefault)
{
    FreshSettings fresh;
    {
        // The inner scope destroys the document, which is what writes the settings. The fraction
        // is dropped on the way, so 600.7 is stored as 600 and the next document is 600.0 wide.
        CBaseDoc doc;
        doc.m_PageRect = CDRect(0.0, 0.0, 600.7, 400.2);
    }
    EXPECT_EQ(ReadSetting("WIDTH"), "600");
    EXPECT_EQ(ReadSetting("HEIGHT"), "400");
    CBaseDoc next;
    EXPECT_EQ(next.m_PageRect.Width(), 600.0);
}

TEST(BaseDoc, PageSizeChangesRefillTheNineCandidateOrigins)
{
    FreshSettings fresh;
    CBaseDoc doc;
    doc.ChangePageSize(100.0, 50.0);
    // Set between the two size changes to show that the second one moves the origin back to (0,
    // 0).
    doc.m_UserOrg = CDPoint(5, 5);
    // The height comes first: 297.0 and 210.0 give a page 210 wide and 297 high.
    doc.ChangePageSize(297.0, 210.0);
    EXPECT_EQ(doc.m_PageRect.Width(), 210.0);
    EXPECT_EQ(doc.m_PageRect.Height(), 297.0);
    CArray<CDPoint, CDPoint> points;
    doc.GetInitMaybeCenter(points);
    // Still nine after a second size change, so the earlier candidates are replaced. They run row
    // by row from the top left, three to a row: index 5 is row 1, column 2, at (210, 297 / 2).
    ASSERT_EQ(points.GetSize(), 9);
    EXPECT_EQ(points[1], CDPoint(105, 0));
    EXPECT_EQ(points[5], CDPoint(210, 148.5));
    EXPECT_EQ(points[8], CDPoint(210, 297));
    EXPECT_EQ(doc.m_UserOrg, CDPoint(0, 0));
    EXPECT_EQ(doc.m_nAxisDirect, AXIS_RIGHT_DOWN);
}

TEST(BaseDoc, ANewOriginSnapsToTheFirstNearestCandidateAndRefreshesTheViewsOnce)
{
    viewhost::ViewHost host;
    CSingleEleDoc& doc = host.Doc();
    // Height first again, so the page is 200 wide and 100 high, with candidates at x 0, 100, 200
    // and y 0, 50, 100. The point (190, 95) is nearest to (200, 100).
    doc.ChangePageSize(100.0, 200.0);
    struct Case {
        CDPoint point;
        int bSnap;
        CDPoint origin;
    };
    // (50, 25) lies as near (0, 0) as (100, 0) and (0, 50) ... : the first wins.
    const Case cases[] = {{CDPoint(190, 95), 1, CDPoint(200, 100)},
                          {CDPoint(50, 25), 1, CDPoint(0, 0)},
                          {CDPoint(33, 44), 0, CDPoint(33, 44)}};
    for (const Case& c : cases) {
        CDPoint point = c.point;
        doc.SetNewCenter(point, c.bSnap);
        EXPECT_EQ(doc.m_UserOrg, c.origin) << c.point.x;
    }
    host.Frame().ClearReceived();
    // The last case above left the origin at (33, 44), so this call sets the value already there
    // and must send nothing. Changing the order of the cases would break this check.
    CDPoint same(33, 44);
    doc.SetNewCenter(same, 0);
    EXPECT_TRUE(host.Frame().Received(FM_RULERINFO).empty());
    CDPoint other(34, 44);
    doc.SetNewCenter(other, 0);
    EXPECT_EQ(host.Frame().Received(FM_RULERINFO).size(), 1u);
}

TEST(BaseDoc, TheOriginMarkPointsItsArrowsTheAxisDirectionsWay)
{
    testkit::DibCanvas canvas(100, 100);
    CBaseDoc doc;
    CDrawOutput output;
    output.SetShowScale(1.0);
    const double pixel = output.CPtoPP(1);
    // Puts page point (0, 0) at pixel (50, 50), the middle of the canvas; the offset is in page
    // units, hence the factor for one pixel.
    output.SetClientOrg(CDPoint(-50 * pixel, -50 * pixel));
    doc.m_UserOrg = CDPoint(0, 0);
    CDRect clip(-1000.0, -1000.0, 1000.0, 1000.0);
    struct Case {
        int nAxis;
        int xSide; // where the X arrow's barbs are: +1 right of the origin, -1 left
        int ySide; // where the Y arrow's barbs are: +1 below, -1 above
    };
    for (const Case& c : {Case{AXIS_RIGHT_UP, 1, -1}, Case{AXIS_RIGHT_DOWN, 1, 1}, Case{AXIS_LEFT_UP, -1, -1},
                          Case{AXIS_LEFT_DOWN, -1, 1}}) {
        canvas.Clear();
        doc.m_nAxisDirect = c.nAxis;
        doc.DrawCenterPoint(&canvas.DC(), &output, clip);
        // Barb pixels lie a pixel off the axis, three quarters of the arm out.
        const DWORD blue = 0x0000FF;
        // For AXIS_LEFT_UP, with both sides -1, pixels (42, 49) and (49, 42) must be blue, while
        // (58, 49) and (49, 58) must not.
        EXPECT_EQ(canvas.Pixel(50 + 8 * c.xSide, 49), blue) << c.nAxis;
        EXPECT_NE(canvas.Pixel(50 - 8 * c.xSide, 49), blue) << c.nAxis;
        EXPECT_EQ(canvas.Pixel(49, 50 + 8 * c.ySide), blue) << c.nAxis;
        EXPECT_NE(canvas.Pixel(49, 50 - 8 * c.ySide), blue) << c.nAxis;
    }
}

namespace {

struct OlderFile {
    std::vector<unsigned char> bytes;
    template <class T>
    void Put(T value)
    {
        // Copies the value's bytes as they lie in memory, so the argument's type sets the field
        // width. The casts to short and unsigned char in the callers are part of the format.
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(value));
    }
    // Writes the characters without a terminating zero. For a string the compiler prefers this
    // overload to the template, which would store the pointer itself.
    void Put(const char* text) { bytes.insert(bytes.end(), text, text + std::strlen(text)); }
};

// An older document: its page set-up, then a graph part with no graphs under the tag
// given, then a text part of one block holding "Sign".
std::vector<unsigned char> OlderDocument(const char* graphTag)
{
    OlderFile f;
    f.Put("VEXLOR5!");
    f.Put(0);
    for (double v : {0.0, 0.0, 500.0, 400.0})
        f.Put(v);
    f.Put(short(3));
    f.Put(25.0);
    f.Put(30.0);
    f.Put(short(2));
    f.Put(100.0);
    f.Put(120.0);
    f.Put(static_cast<unsigned char>(1));
    f.Put(short(0));
    f.Put(7.5);
    f.Put(static_cast<unsigned char>(1));
    f.Put(graphTag);
    // Only the GRH form carries this extra short. After another tag the text part follows at once.
    if (std::strcmp(graphTag, "GRH") == 0)
        f.Put(short(17));
    f.Put("TXT");
    f.Put(short(0));
    // The length of the font name that follows, which has no terminator.
    f.Put(short(5));
    f.Put("Arial");
    f.Put(short(-5));
    f.Put(short(0));
    for (double v : {0.0, 10.0, 100.0, 40.0})
        f.Put(v);
    f.Put(short(1));
    f.Put(0.0);
    f.Put(short(-1));
    f.Put(short(0));
    // The number of character records that follow, one for each letter of "Sign".
    f.Put(short(4));
    for (char c : std::string("Sign")) {
        tagWORDINFO record = {};
        // A letter is stored as 256 plus its byte value, so 'S', which is 83, becomes 339. The
        // step through unsigned char keeps the byte from turning negative.
        record.nCode = record.nShowCode = static_cast<WORD>(256 + static_cast<unsigned char>(c));
        f.Put(record);
    }
    f.Put(short(-1));
    return f.bytes;
}

// Counts the elements for which the pool returns a text set; other elements add 0.
int TextElements(CSingleEleDoc& doc)
{
    CWordArray ids;
    doc.m_ItemPool.GetAllEleID(ids, 0);
    int n = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        n += doc.m_ItemPool.GetRelTextSet(ids[i]) != nullptr;
    return n;
}

} // namespace

TEST(OlderDocument, ThePageSetUpAndBothPartsAreRead)
{
    for (const char* graphTag : {"GRH", "ABC"}) {
        testkit::ScratchFile file;
        const std::vector<unsigned char> bytes = OlderDocument(graphTag);
        file.Rewrite(bytes.data(), bytes.size());
        CSingleEleDoc doc;
        // Set to something other than black beforehand, so that the 0 expected below must come
        // from reading the file.
        doc.m_BackGrid.nColor = RGB(9, 9, 9);
        ASSERT_EQ(doc.IsVX5File(file), 1) << graphTag;
        ASSERT_EQ(doc.ReadOldVx5(file), 1) << graphTag;
        EXPECT_EQ(doc.m_PageRect.right, 500.0);
        EXPECT_EQ(doc.m_PageRect.bottom, 400.0);
        EXPECT_EQ(doc.m_BackGrid.nColorIndex, 3);
        EXPECT_EQ(doc.m_BackGrid.nColor, 0) << "the grid colour is black after an older file";
        EXPECT_EQ(doc.m_BackGrid.dVertLineDist, 30.0);
        EXPECT_EQ(doc.m_BackGrid.ptOrigin, CDPoint(100, 120));
        EXPECT_EQ(doc.m_nGridFollowZoom, 1);
        EXPECT_EQ(doc.m_dMinSnapDist, 7.5);
        EXPECT_EQ(doc.m_nShowGrid, 1);
        EXPECT_EQ(TextElements(doc), 1) << graphTag;
    }
}

TEST(OlderDocument, ACutOrForeignFileIsNotTakenForRead)
{
    const std::vector<unsigned char> whole = OlderDocument("GRH");
    // The set-up takes 92 bytes: 8 for the signature, 4 for the int, 32 for the page, then 48 for
    // the grid and snap values. A file of 92 bytes therefore ends cleanly before the first tag and
    // is accepted, while 93 leaves one byte of a tag.
    struct Case {
        size_t length;
        int expected;
    };
    // Cut in the set-up, inside the first tag, inside the text part; whole set-up only.
    for (const Case& c : {Case{50, 0}, Case{93, 0}, Case{whole.size() - 7, 0}, Case{92, 1}}) {
        testkit::ScratchFile file;
        file.Rewrite(whole.data(), c.length);
        CSingleEleDoc doc;
        // A new document may take its page size from the settings an earlier one left, so the
        // comparison uses the size it really started with.
        const CDRect page = doc.m_PageRect;
        ASSERT_EQ(doc.IsVX5File(file), 1);
        EXPECT_EQ(doc.ReadOldVx5(file), c.expected) << c.length;
        if (c.expected == 0) {
            EXPECT_EQ(doc.m_PageRect.right, page.right) << c.length << ": a cut file changes nothing";
            EXPECT_EQ(TextElements(doc), 0) << c.length;
        }
    }
    testkit::ScratchFile foreign;
    // Differs from the accepted signature in one character, and the file holds nothing else.
    foreign.Rewrite("VEXLOR6!", 8);
    CSingleEleDoc doc;
    EXPECT_EQ(doc.IsVX5File(foreign), 0);
}

TEST(ElementDocument, AdditionsInOneStepMarkTheDocumentAndLeaveNothingToUndo)
{
    viewhost::ViewHost host;
    CSingleEleDoc& doc = host.Doc();
    // Cleared first, so that the flag checked below is raised by AddResultRing.
    doc.SetModifiedFlag(FALSE);
    CRingArray rings;
    CDRect square(10.0, 10.0, 50.0, 40.0);
    rings.Add(square, nullptr);
    tagELEATTRIBUTE attribute = {2, 0, 0.0};
    const int nID = doc.AddResultRing(rings, attribute, 0);
    EXPECT_GE(nID, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetBakModifiedFlag(), 1);
    EXPECT_FALSE(doc.m_UndoRedo.CanBeUndo());

    CDPoint org(0, 0);
    EXPECT_EQ(doc.SplitSlctEle(rings, org, 1.0, 0), 0) << "nothing selected";
    // The undo list must still be empty here, so that the step found after AddNewTable belongs to
    // the table.
    EXPECT_FALSE(doc.m_UndoRedo.CanBeUndo());

    CDPoint position(100, 100);
    CDSize cell(20, 10);
    doc.AddNewTable(position, cell, 2, 2, 0.1, org, 1.0, 0);
    EXPECT_TRUE(doc.m_UndoRedo.CanBeUndo());
    doc.m_UndoRedo.DoUndo();
    CWordArray ids;
    // GetAllEleID also returns the number of elements; the one left is the graph made from the
    // ring, which had no undo step of its own.
    EXPECT_EQ(doc.m_ItemPool.GetAllEleID(ids, 0), 1) << "undo takes the table away, the ring graph stays";
}
