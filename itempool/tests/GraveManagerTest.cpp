/*
 * Exercises the engraving manager's bookkeeping: records filed under element numbers, the tools
 * those records refer to by index, and the path geometry they hold. The helpers below build a tool
 * and a record and file them in the order the manager needs, since a record must know its tool's
 * index before it is added. Removing records gives back their numbers and lowers the tools' use
 * counts, so several tests follow the state through a sequence of calls. Later tests reach the
 * manager through an element pool, where moving, copying or stretching an element has to carry
 * over to its records.
 */
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The structure is zeroed first, so fields not set here are equal between any two tools made this
// way. It also keeps the name terminated, because strncpy stops one byte short of the field.
tagGRAVEKNIFEPARA Knife(const char* name, int type, double a, double w1)
{
    tagGRAVEKNIFEPARA knife;
    memset(&knife, 0, sizeof(knife));
    strncpy(knife.szName, name, sizeof(knife.szName) - 1);
    knife.nType = type;
    knife.dA = a;
    knife.dW1 = w1;
    return knife;
}

// The record comes from new, and the tests hand it to AddAnGraveData without ever deleting it
// themselves.
tagGRAVEDATA* Record(int kind, double depth)
{
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->nKind = kind;
    pData->dTotalDepth = depth;
    return pData;
}

// Returns the record number the manager assigned. AddKnife comes first because its result is the
// index the record stores.
int File(CGraveManager& manager, int element, tagGRAVEKNIFEPARA knife, int kind = 1, double depth = 1.0)
{
    tagGRAVEDATA* pData = Record(kind, depth);
    pData->nKnife = manager.AddKnife(knife);
    return manager.AddAnGraveData(element, pData);
}

// Keeps the order in which the manager lists the element's records, which the caller compares as
// well as the numbers.
std::vector<int> RecordIDs(CGraveManager& manager, int element)
{
    CObArray records;
    manager.GetGraveData(element, records);
    std::vector<int> ids;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        ids.push_back(static_cast<tagGRAVEDATA*>(records[i])->nRecordID);
    return ids;
}

} // namespace

// Element 5 gets records 1 and 2, element 7 gets 3. Removing element 5 frees 1 and 2, so element 8
// receives 1, then 2, and then 4, because 3 is still in use. A second removal of element 5 finds
// nothing and returns 0.
TEST(GraveManager, RecordIdsAreReusedOldestFirst)
{
    CGraveManager manager;
    const tagGRAVEKNIFEPARA knife = Knife("V", 0, 30.0, 3.0);
    EXPECT_EQ(File(manager, 5, knife), 1);
    EXPECT_EQ(File(manager, 5, knife), 2);
    EXPECT_EQ(File(manager, 7, knife), 3);
    EXPECT_EQ(RecordIDs(manager, 5), (std::vector<int>{1, 2}));
    EXPECT_TRUE(manager.IsGraveHasData(7));
    EXPECT_EQ(manager.RemoveGraveData(5), 1);
    EXPECT_EQ(manager.RemoveGraveData(5), 0);
    EXPECT_FALSE(manager.IsGraveHasData(5));
    EXPECT_EQ(File(manager, 8, knife), 1);
    EXPECT_EQ(File(manager, 8, knife), 2);
    EXPECT_EQ(File(manager, 8, knife), 4);
    CObArray records;
    EXPECT_EQ(manager.GetGraveData(9, records), 0);
}

// The flat tool takes index 0 and "first" index 1. "renamed" differs from "first" in its name
// alone, so it adds no third tool: it raises the use count of index 1 to 2, and the name filed
// first stays.
TEST(GraveManager, ToolsAreSharedByShapeAndCounted)
{
    CGraveManager manager;
    const tagGRAVEKNIFEPARA first = Knife("first", 0, 30.0, 3.0);
    const tagGRAVEKNIFEPARA renamed = Knife("renamed", 0, 30.0, 3.0);
    const tagGRAVEKNIFEPARA flat = Knife("flat", 2, 0.0, 2.0);
    File(manager, 1, flat);
    File(manager, 2, first);
    File(manager, 3, renamed);
    ASSERT_EQ(manager.GetKnifeCount(), 2);
    tagGRAVEKNIFEPARA read;
    manager.GetKnifePara(read, 1);
    EXPECT_EQ(read.nUseCount, 2);
    EXPECT_STREQ(read.szName, "first");

    manager.RemoveGraveData(2);
    manager.GetKnifePara(read, 1);
    EXPECT_EQ(read.nUseCount, 1);
    // Element 1 held the only record using tool 0, so that tool goes and the remaining one moves
    // from index 1 to 0. The record of element 3 must be renumbered with it, or it would point
    // past the end of the list.
    manager.RemoveGraveData(1);
    ASSERT_EQ(manager.GetKnifeCount(), 1) << "the flat tool's last record went";
    CObArray records;
    manager.GetGraveData(3, records);
    EXPECT_EQ(static_cast<tagGRAVEDATA*>(records[0])->nKnife, 0) << "later tools moved down";
    // Only index 0 exists now, so both indexes are out of range. The read must still overwrite its
    // output: the width was 3.0 from the earlier read and becomes 0.0.
    manager.RemoveKnife(5);
    manager.GetKnifePara(read, 9);
    EXPECT_EQ(read.nType, 0);
    EXPECT_EQ(read.dW1, 0.0);
}

TEST(GraveManager, ToolListsAndLaserRecords)
{
    CGraveManager manager;
    File(manager, 1, Knife("a", 0, 30.0, 3.0));
    File(manager, 1, Knife("b", 1, 60.0, 4.0));
    File(manager, 2, Knife("c", 3, 1.0, 2.0), 2);
    CWordArray knives;
    CWordArray elements;
    elements.Add(2);
    EXPECT_EQ(manager.GetKnifeNumbers(knives, elements), 0) << "laser records name no tools";
    // The element list now holds 2 and 1, and the two tools counted both come from element 1.
    elements.Add(1);
    EXPECT_EQ(manager.GetKnifeNumbers(knives, elements), 2);

    // The caller provides the room: one slot for each listed tool index.
    tagGRAVEKNIFEPARA out[2];
    manager.GetKnifeParas(out, knives);
    EXPECT_EQ(out[0].nID, 0);
    EXPECT_EQ(out[1].nID, 1);
    EXPECT_EQ(out[1].dA, 60.0);
    // An empty list still writes one default tool to the first slot, so the output array must
    // never be empty. The angle there changes from 30.0 to 6.0.
    CWordArray none;
    manager.GetKnifeParas(out, none);
    EXPECT_EQ(out[0].nType, 0);
    EXPECT_EQ(out[0].dA, 6.0);
}

// Three points are stored but the path count covers two, so the third belongs to no path and shows
// which operations go by the counts.
TEST(GraveManager, MovingAndMeasuringPaths)
{
    CGraveManager manager;
    tagGRAVEDATA* pData = Record(1, 2.5);
    pData->PathPoints.Add(C3DDPoint(1, 1, 0.5));
    pData->PathPoints.Add(C3DDPoint(3, 2, 0.5));
    pData->PathPoints.Add(C3DDPoint(9, 9, 0.5));
    pData->PathCounts.Add(2);
    pData->Rings.AddLine(CDPoint(0, 0), CDPoint(4, 0));
    tagFIGURE lead = MakeLineFigure(CDPoint(0, 0), CDPoint(1, 0));
    pData->LeadIn.Add(lead);
    manager.AddAnGraveData(4, pData);
    // The maximum is taken by signed value: -3.0 loses to 2.5 although its magnitude is larger. An
    // element without records measures 0.
    manager.AddAnGraveData(4, Record(1, -3.0));
    EXPECT_EQ(manager.GetEleMaxHeight(4), 2.5);
    EXPECT_EQ(manager.GetEleMaxHeight(5), 0.0);

    // The filed record is the same object as pData, so the move can be read through it. Only x and
    // y shift: 3 + 10 gives 13, while the depth stays 0.5.
    CDPoint offset(10, 20);
    manager.MoveEle(4, offset);
    EXPECT_EQ(pData->PathPoints[1].x, 13.0);
    EXPECT_EQ(pData->PathPoints[1].z, 0.5);
    EXPECT_EQ(pData->PathPoints[2].x, 9.0) << "points beyond the path counts stay";
    EXPECT_EQ(pData->Rings.GetFigure(0, 0).p3.y, 20.0);
    EXPECT_EQ(pData->LeadIn[0].p3.x, 11.0);

    // After the move the points are (11, 21), (13, 22) and the unmoved (9, 9), which gives left 9,
    // right 13 and bottom 22.
    const CDRect box = GetOutRect(pData);
    EXPECT_EQ(box.left, 9.0) << "every point counts for the rectangle";
    EXPECT_EQ(box.right, 13.0);
    EXPECT_EQ(box.bottom, 22.0);
    EXPECT_EQ(GetOutRect(nullptr).right, 0.0);
    // Without path points the rectangle comes from the rings, compared with a small tolerance.
    tagGRAVEDATA ringsOnly;
    ringsOnly.Rings.AddLine(CDPoint(2, 3), CDPoint(6, 3));
    EXPECT_NEAR(GetOutRect(&ringsOnly).right, 6.0, 1e-4);
}

// The record number and tool index stay 0 in the copy, since both have meaning only within the
// manager that filed the source. Settings, points and rings are copied.
TEST(GraveManager, CopiesLeaveTheLeadFiguresBehind)
{
    tagGRAVEDATA source;
    source.nRecordID = 9;
    source.nKnife = 3;
    source.nMode = 5;
    source.dPassDepth = 0.25;
    source.PathPoints.Add(C3DDPoint(1, 2, 3));
    source.PathCounts.Add(1);
    source.RegionNumbers.Add(1);
    source.Rings.AddLine(CDPoint(0, 0), CDPoint(1, 1));
    source.LeadIn.Add(MakeLineFigure(CDPoint(0, 0), CDPoint(1, 0)));
    tagGRAVEDATA copy;
    CopyGraveData(&copy, &source);
    EXPECT_EQ(copy.nRecordID, 0);
    EXPECT_EQ(copy.nKnife, 0);
    EXPECT_EQ(copy.nMode, 5);
    EXPECT_EQ(copy.dPassDepth, 0.25);
    EXPECT_EQ(copy.PathPoints.GetSize(), 1);
    EXPECT_EQ(copy.Rings.GetRingNumbers(), 1);
    EXPECT_EQ(copy.LeadIn.GetSizes(), 0);
}

TEST(GraveManager, TheElementSetKeepsRecordsInStepWithItsElements)
{
    CItemPool pool;
    CDPoint a(0, 0), b(10, 0);
    tagELEATTRIBUTE attr = {};
    const int index = pool.GetGraphSet()->AddLine(0, a, b, &attr);
    const int id = pool.AddAnEle(pool.GetGraphSetIndex(), index, 0);
    CGraveManager& manager = *pool.GetGraveManager();
    EXPECT_EQ(manager.GetItemPool(), &pool);
    tagGRAVEDATA* pData = Record(1, 1.0);
    pData->PathPoints.Add(C3DDPoint(0, 0, 1));
    pData->PathCounts.Add(1);
    tagGRAVEKNIFEPARA knife = Knife("v", 0, 30.0, 3.0);
    pData->nKnife = manager.AddKnife(knife);
    manager.AddAnGraveData(id, pData);

    pool.MoveEle(id, CDPoint(5, 5));
    EXPECT_EQ(pData->PathPoints[0].x, 5.0);

    // The copy is filed under the element's new number in the other pool, with the already moved
    // coordinates, and its tool is entered in that pool's own list.
    CItemPool other;
    const int copy = pool.CopyEleToDest(&other, id, 0, 1);
    CObArray copies;
    ASSERT_EQ(other.GetGraveManager()->GetGraveData(copy, copies), 1);
    const tagGRAVEDATA* pCopy = static_cast<tagGRAVEDATA*>(copies[0]);
    EXPECT_EQ(pCopy->nEleID, copy);
    EXPECT_EQ(pCopy->PathPoints[0].x, 5.0);
    EXPECT_EQ(other.GetGraveManager()->GetKnifeCount(), 1);

    // Dropping the record also releases the last use of its tool, so the tool list becomes empty.
    pool.StretchEle(id, CDPoint(0, 0), 2.0, 2.0);
    EXPECT_FALSE(manager.IsGraveHasData(id)) << "a stretched element's paths no longer fit";
    EXPECT_EQ(manager.GetKnifeCount(), 0);
}

// The record starts with leftovers of earlier work, which must be cleared before the style is
// taken over. The extra depth is added to the total only: 1.5 + 0.25 = 1.75, while the pass depth
// stays 0.5.
TEST(GraveManager, RecordsAreReadiedFromTheStyle)
{
    CGraveManager manager;
    tagGRAVEKNIFESTYLE style = {};
    style.depth = 1.5;
    style.mainMode = 6;
    style.kind = 1;
    style.layered = 1;
    style.passDepth = 0.5;
    tagGRAVEDATA data;
    data.PathPoints.Add(C3DDPoint(1, 1, 1));
    data.LeadOut.Add(MakeLineFigure(CDPoint(0, 0), CDPoint(1, 0)));
    data.nPartFill = 1;
    manager.InitSetGraveData(&data, style, 0.25);
    EXPECT_EQ(data.PathPoints.GetSize(), 0);
    EXPECT_EQ(data.LeadOut.GetSizes(), 0);
    EXPECT_EQ(data.nPartFill, 0);
    EXPECT_EQ(data.nMode, 6);
    EXPECT_EQ(data.dTotalDepth, 1.75);
    EXPECT_EQ(data.dPassDepth, 0.5);
    EXPECT_EQ(data.Style.mainMode, 6);

    // A laser style keeps an int32 in the depth field; it survives unchanged.
    tagGRAVEKNIFESTYLE laser = {};
    laser.kind = 2;
    const int speed = 1234;
    memcpy(&laser.depth, &speed, sizeof(speed));
    // The extra depth must not be added here. As a double the stored integer is a vanishingly
    // small number, so adding 0.25 would round it away and leave zero in the low four bytes.
    manager.InitSetGraveData(&data, laser, 0.25);
    int kept = 0;
    memcpy(&kept, &data.dTotalDepth, sizeof(kept));
    EXPECT_EQ(kept, speed);
}
