#include "TestPictures.h"

#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>
#include <itempool/LanguageTable.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Archive.h>
#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace docstreamtest {

testkit::Bytes Save(CItemPool& pool)
{
    testkit::TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        pool.Serialize(ar);
    }
    return testkit::ReadFileBytes(temp.Path());
}

int Load(CItemPool& pool, const testkit::Bytes& bytes)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), bytes);
    CFile in;
    in.Open(temp.Path().c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    return pool.LoadFromFile(ar);
}

void SetColours(CItemPool& pool, int count)
{
    pool.m_RGBColors.RemoveAll();
    pool.m_ColorNames.RemoveAll();
    pool.m_HatchStyles.RemoveAll();
    for (int i = 0; i < count; ++i) {
        pool.m_RGBColors.Add(RGB(10 * i, 20, 30));
        pool.m_ColorNames.Add(CString(i == 0 ? "Black" : "Red"));
        tagCHATCHSTYLE style = {};
        style.bEnabled = i;
        style.dSpacing = 0.5 * i;
        pool.m_HatchStyles.Add(style);
    }
}

tagELEATTRIBUTE Attr(int colour, double width)
{
    tagELEATTRIBUTE attr = {colour, 7, width};
    return attr;
}

int AddGraph(CItemPool& pool, int index, int page)
{
    return pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
}

tagGRAVEKNIFEPARA Knife(double angle)
{
    tagGRAVEKNIFEPARA knife = {};
    std::strcpy(knife.szName, "V30");
    knife.dA = angle;
    knife.dW1 = 0.2;
    return knife;
}

// One engraving record of every list, under the element.
void AddGraveRecord(CItemPool& pool, int id, double angle)
{
    CGraveManager* pManager = pool.GetGraveManager();
    tagGRAVEKNIFEPARA knife = Knife(angle);
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->nKnife = pManager->AddKnife(knife);
    pData->nMode = 3;
    pData->Style.kind = 1;
    pData->PathPoints.Add(C3DDPoint(1, 2, -0.5));
    pData->PathPoints.Add(C3DDPoint(3, 4, -0.5));
    pData->PathCounts.Add(2);
    pData->RegionNumbers.Add(1);
    pData->RegionNumbers.Add(2);
    CDRect square(0, 5, 0, 5);
    pData->Rings.Add(square, nullptr);
    pData->RingDepths.Add(0);
    pData->LeadIn.Add(MakeLineFigure(CDPoint(0, 0), CDPoint(1, 1)));
    pData->dTotalDepth = 1.5;
    pData->nKind = 1;
    pData->bLayered = 1;
    pData->dPassDepth = 0.25;
    pManager->AddAnGraveData(id, pData);
}

// Everything a reader must bring back, element ids replaced by their place
// in page order so that renumbering does not count.
std::string KindDump(CItemPool& pool, int id);

std::string Dump(CItemPool& pool)
{
    std::ostringstream out;
    out.precision(10);
    out << "version-independent colours " << pool.GetRGBColorNumbers() << ':';
    for (int i = 0; i < pool.GetRGBColorNumbers(); ++i)
        out << ' ' << pool.GetRGBName(i) << '=' << pool.GetRGBColor(i) << '/' << pool.GetHatchStyle(i).dSpacing;
    const tagBORDERPARA border = pool.GetBorderPara();
    out << "\nborder " << border.nKind << ' ' << border.dWidth << ' ' << border.dMaterialWidth << " centre "
        << pool.m_CenterRect.left << ' ' << pool.m_CenterRect.bottom << " more " << pool.m_bMorePage << '\n';
    CGraveManager* pManager = pool.GetGraveManager();
    for (int k = 0; k < pManager->GetKnifeCount(); ++k)
        out << "knife " << pManager->m_Knives[k].szName << ' ' << pManager->m_Knives[k].dA << " uses "
            << pManager->m_Knives[k].nUseCount << '\n';
    for (int page = 0; page < 4; ++page) {
        std::vector<std::string> lines;
        CWordArray ids;
        pool.GetAllEleID(ids, page);
        // A group is named by its head's kind: reading brings members of a
        // group together, so places in the page change but heads do not.
        auto headKind = [&](int head) {
            if (head < 0)
                return -1;
            CGraphSet* pGraphs = pool.GetRelGraphSet(head);
            const int kind = 100 * pool.GetRelBaseSet(head)->GetSetType();
            return pGraphs != nullptr ? kind + pGraphs->GetGraph(pool.GetEleRecord(head).nIndexInSet).nKind : kind;
        };
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int id = ids[i];
            const tagCombineEle record = pool.GetEleRecord(id);
            std::ostringstream line;
            line.precision(10);
            line << "page " << page << " flags " << record.nFlags << " layer " << record.nLayer << " group "
                << headKind(record.nGroupHead) << " forbid " << record.forbid.bNoForbid << ' ' << record.forbid.dLeft
                << (id == pool.GetBorderID() ? " border" : "");
            CGraphSet* pSet = pool.GetRelGraphSet(id);
            if (pSet != nullptr) {
                const tagGRAPH& graph = pSet->GetGraph(record.nIndexInSet);
                const tagELEATTRIBUTE attr = pSet->GetEleAttr(record.nIndexInSet);
                line << " graph " << graph.nKind << ' ' << graph.nFlags << ' ' << attr.nColorIndex << ' '
                    << attr.nSecondWord << ' ' << attr.dLineWidth << " companion " << (graph.nCompanion >= 0);
                for (int r = 0; r < graph.pRings->GetRingNumbers(); ++r) {
                    line << " ring";
                    for (int f = 0; f < graph.pRings->GetRingFigureNumber(r); ++f) {
                        const tagFIGURE fig = graph.pRings->GetFigure(r, f);
                        line << ' ' << fig.nType << '(' << fig.p0.x << ',' << fig.p0.y << ' ' << fig.p1.x << ' '
                            << fig.p3.x << ',' << fig.p3.y << ' ' << fig.nDirect << ')';
                    }
                }
            }
            line << KindDump(pool, id);
            CObArray records;
            pManager->GetGraveData(id, records);
            for (INT_PTR r = 0; r < records.GetSize(); ++r) {
                const tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[r]);
                line << " grave knife " << pManager->m_Knives[pData->nKnife].dA << " mode " << pData->nMode
                    << " points " << pData->PathPoints.GetSize() << " z " << pData->PathPoints[0].z << " counts "
                    << pData->PathCounts.GetSize() << " regions " << pData->RegionNumbers.GetSize() << " rings "
                    << pData->Rings.GetRingNumbers() << " lead " << pData->LeadIn.GetSizes() << " depth "
                    << pData->dTotalDepth << ' ' << pData->nKind << ' ' << pData->bLayered << ' '
                    << pData->dPassDepth << ' ' << pData->Style.kind << " picture " << (pData->hPicture != nullptr);
            }
            lines.push_back(line.str());
        }
        std::sort(lines.begin(), lines.end());
        for (const std::string& text : lines)
            out << text << '\n';
    }
    return out.str();
}

// A document of every graph kind and attribute the stream carries: pages 0
// and 3, two groups, layers, a locked element, an exclusion block, the page
// border, a cut line, a graph with a width (and so a companion) and
// engraving records on two elements with two tools.
void BuildRichDocument(CItemPool& pool)
{
    SetColours(pool, 2);
    CGraphSet* pGraphs = pool.GetGraphSet();
    tagELEATTRIBUTE thin = Attr(1, 0.0), wide = Attr(0, 0.5);
    CDPoint a(10, 10), b(40, 30), c(60, 20);
    std::vector<int> ids;
    ids.push_back(AddGraph(pool, pGraphs->AddLine(0, a, b, &thin), 0));
    ids.push_back(AddGraph(pool, pGraphs->AddRectangle(0, a, b, 0.0, &wide), 0));
    ids.push_back(AddGraph(pool, pGraphs->AddEllipse(0, c, 8, 5, 0.3, &thin), 0));
    CDPoint s(68, 20), e(60, 25);
    ids.push_back(AddGraph(pool, pGraphs->AddArc(0, c, 8, 5, 0.0, s, e, GRAPH_SECTOR, 1, &thin), 0));
    ids.push_back(AddGraph(pool, pGraphs->AddRdRect(0, a, b, 3.0, 0.0, &thin, 1), 0));
    ids.push_back(AddGraph(pool, pGraphs->AddStar(0, c, b, 5, &thin, 4.0), 0));
    CArray<CDPoint, CDPoint> points;
    points.Add(a);
    points.Add(b);
    points.Add(c);
    ids.push_back(AddGraph(pool, pGraphs->AddPolygon(0, points, &thin), 0));
    CArray<CDPoint, CDPoint> controls;
    controls.Copy(points);
    controls.Add(CDPoint(70, 70));
    ids.push_back(AddGraph(pool, pGraphs->AddBezier(0, controls, &thin), 0));
    CDPoint top(100, 0), bottom(100, 200);
    ids.push_back(AddGraph(pool, pGraphs->AddCutLine(0, top, bottom, &thin), 0));
    ids.push_back(AddGraph(pool, pGraphs->AddRegularPolygon(3, c, b, 6, &thin), 3));
    ids.push_back(AddGraph(pool, pGraphs->AddPolyline(3, points, &wide), 3));

    pool.ClearSelElements();
    pool.AppendNewSelEleID(ids[1]);
    pool.AppendNewSelEleID(ids[4]);
    pool.CombineSelEle();
    pool.ClearSelElements();
    pool.AppendNewSelEleID(ids[5]);
    pool.AppendNewSelEleID(ids[2]);
    pool.AppendNewSelEleID(ids[7]);
    pool.CombineSelEle();
    pool.ClearSelElements();
    pool.MoveEleTopLayer(ids[0]);
    pool.SetEleLockStatus(ids[6], 1);
    tagFORBIDPARA forbid = {0, 1, 0, 2.5, 3.5, 4.5, 5.5};
    pool.SetForbidPara(ids[3], forbid);
    AddGraveRecord(pool, ids[3], 30.0);
    AddGraveRecord(pool, ids[9], 60.0);
    AddGraveRecord(pool, ids[9], 30.0);
    tagBORDERPARA border = {};
    border.nKind = 1;
    border.dWidth = 300;
    border.dHeight = 200;
    pool.SetNewBorder(border);
    pool.m_CenterRect = CDRect(1, 2, 3, 4);
    pool.ChangeSupportMorePage();
}

TEST(DocumentStream, RoundTripKeepsEverythingAndSavesTheSameBytes)
{
    CItemPool original;
    BuildRichDocument(original);
    const testkit::Bytes first = Save(original);
    CItemPool reloaded;
    ASSERT_EQ(Load(reloaded, first), 1);
    EXPECT_EQ(reloaded.GetVersion(), 114);
    EXPECT_EQ(Dump(reloaded), Dump(original));
    EXPECT_TRUE(testkit::BytesEqual(Save(reloaded), first));
    EXPECT_EQ(reloaded.GetBorderID() >= 0, true);
}

// Texts, pictures and tables, each told by what a reader must bring back:
// a text's page, frame and characters; a picture's frame, its pixels and
// whether its screened version is there; a table's grid, place and the
// elements its cells hold.
// The texts fitted to a graph: where their characters stand and the frame
// the layout along the graph takes.
std::string FittedTextsDump(CItemPool& pool, int id)
{
    std::ostringstream line;
    line.precision(10);
    CWordArray texts;
    pool.GetRelBaseSet(id)->AddSelTextIDArray(pool.GetEleRecord(id).nIndexInSet, texts);
    CTextSet* pTexts = pool.GetTextSet();
    for (INT_PTR t = 0; t < texts.GetSize(); ++t) {
        const CDRect box = pTexts->GetEleRectOut(texts[t]);
        const CDRect frame = pTexts->m_RectCollect[pTexts->GetBlock(texts[t]).nFrame];
        line << " fitted " << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom << " in "
             << frame.left << ' ' << frame.top << ' ' << frame.right << ' ' << frame.bottom;
    }
    return line.str();
}

std::string KindDump(CItemPool& pool, int id)
{
    std::ostringstream line;
    line.precision(10);
    const int index = pool.GetEleRecord(id).nIndexInSet;
    if (pool.GetRelGraphSet(id) != nullptr)
        line << FittedTextsDump(pool, id);
    if (CTextSet* texts = pool.GetRelTextSet(id)) {
        const CDRect frame = texts->GetEleRectOut(index);
        line << " text page " << texts->GetBlock(index).nPage << " frame " << frame.left << ' ' << frame.top << ' '
             << frame.right << ' ' << frame.bottom << " \"";
        CWordInfoCollect* store = texts->GetWordInfoCollect();
        EDITINFO walk;
        int b = texts->GetBlock(index).nStartBlock, i = 1;
        for (int more = store->GetNextRealWord(b, i, &walk, 0); more; more = store->GetNextRealWord(b, i, &walk, 1))
            line << static_cast<char>(walk.nWord & 0xFF) << walk.nColorIndex;
        line << '"';
    }
    if (CImageSet* images = pool.GetRelImageSet(id)) {
        const tagIMAGEITEM& item = images->m_ImageCollect[index];
        const CDRect frame = images->GetEleRectOut(index);
        const BYTE* bits = static_cast<const BYTE*>(GlobalLock(item.hSource));
        const std::string source(reinterpret_cast<const char*>(bits), GlobalSize(item.hSource));
        GlobalUnlock(item.hSource);
        line << " picture " << frame.left << ' ' << frame.bottom << " bytes " << std::hash<std::string>()(source)
             << " screened " << (item.hCurrent != item.hSource);
    }
    if (CTableSet* tables = pool.GetRelTableSet(id)) {
        CTable* table = tables->GetTable(index);
        const tagTableEle& record = tables->m_TableCollect[index];
        line << " table " << table->GetTableRows() << 'x' << table->GetTableCols() << " at " << record.origin.x << ','
             << record.origin.y << " colour " << table->GetTableLineColor();
        CWordArray cells;
        table->GetAllSonEle(cells);
        for (INT_PTR c = 0; c < cells.GetSize(); ++c)
            line << " [cell" << KindDump(pool, cells[c]) << ']';
    }
    return line.str();
}

// Characters of the given size in a Latin font of the system, colour 1.
EDITINFO LatinLetters(CItemPool& pool, double dSize)
{
    CString latin("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    EDITINFO e;
    e.nFontIndex[0] = e.nFontIndex[1] = pool.GetTextSet()->GetFontmetric()->GetFontIndex(latin, 0, lang);
    e.dWidth = e.dHeight = dSize;
    e.nColorIndex = 1;
    return e;
}

// An 8 mm Latin text fitted to the graph in the first style, from the frame
// the fitting cases share.
void FitLatinText(CItemPool& pool, int graph, const char* psz, int page)
{
    EDITINFO e = LatinLetters(pool, 8.0);
    tagCURVELAYOUTPARA para = {};
    para.nStyle = 1;
    para.nDirectMode = 1;
    CString text(psz);
    CDRect frame(60, 80, 160, 100);
    pool.GetTextSet()->InsertCurveString(text, frame, page, &e, graph, para);
}

// Beside the graphs: a text on page 0, a picture on page 3 engraved from its
// screened version (its record read last, so that the record ids read back
// in the same order), and a table holding a text in a cell.
void AddEveryKind(CItemPool& pool)
{
    CTextSet* texts = pool.GetTextSet();
    EDITINFO e = LatinLetters(pool, 8.0);
    CString sign("Open"), cell("7");
    CDRect frame(120, 10, 220, 40), cellFrame(130.1, 60.1, 149.9, 69.9);
    pool.AddAnEle(pool.GetTextSetIndex(), texts->InsertString(sign, frame, 0, &e, 0, 0), 0);

    CImageSet* images = pool.GetImageSet();
    const int picture = images->AddAnImage(testpictures::GreyPicture(2, 1, {40, 220}), CDRect(10, 100, 30, 110), 3);
    const int pictureID = pool.AddAnEle(pool.GetImageSetIndex(), picture, 3);
    AddGraveRecord(pool, pictureID, 45.0);
    CObArray records;
    pool.GetGraveManager()->GetGraveData(pictureID, records);
    tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[0]);
    pData->Style.laserResolution = 50;
    pData->Style.keepSharpCorners = 5;
    pData->Style.extraOption = 1;
    pData->hPicture = CopyHandle(images->PrepareBWImage(picture, 5, 50, 0, 1, 1));

    CTableSet* tables = pool.GetTableSet();
    const int table = tables->AddAnTable(CDPoint(130, 60), CDSize(20, 10), 2, 3, 0.5, 0);
    pool.AddAnEle(pool.GetTableSetIndex(), table, 0);
    const int cellText = texts->InsertString(cell, cellFrame, 0, &e, 0, 0);
    tables->AddAnRelTableObj(table, 0, 0, pool.AddAnSingleEle(pool.GetTextSetIndex(), cellText));
}

TEST(DocumentStream, EveryElementKindReloadsEqualAndSavesTheSameBytes)
{
    CItemPool original;
    BuildRichDocument(original);
    AddEveryKind(original);
    const testkit::Bytes first = Save(original);
    CItemPool reloaded;
    ASSERT_EQ(Load(reloaded, first), 1);
    const std::string dump = Dump(reloaded);
    EXPECT_EQ(dump, Dump(original));
    EXPECT_NE(dump.find("\"O1p1e1n1\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("[cell text page 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("screened 1"), std::string::npos) << "the engraving record's picture is screened again";
    EXPECT_TRUE(testkit::BytesEqual(Save(reloaded), first));
}

// Every ring set once took one of the movable memory handles the system
// hands out to a process (about 65,500): past that many graphs, in one
// document or across several, adding or reading a graph crashed.
TEST(DocumentStream, MoreGraphsThanTheSystemHasMovableHandles)
{
    testkit::MessageBoxRecorder boxes;
    auto fill = [](CItemPool& pool, int count) {
        CGraphSet* pGraphs = pool.GetGraphSet();
        for (int i = 0; i < count; ++i) {
            CDPoint a(i % 300, i / 300), b(i % 300 + 0.5, i / 300 + 0.5);
            ASSERT_GE(AddGraph(pool, pGraphs->AddRectangle(0, a, b, 0.0, nullptr), 0), 0) << "graph " << i;
        }
    };
    CItemPool open, saved;
    fill(open, 40000);
    fill(saved, 30000);
    CItemPool read;
    ASSERT_EQ(Load(read, Save(saved)), 1);
    CWordArray ids;
    EXPECT_EQ(read.GetAllEleID(ids, 0), 30000);
    EXPECT_NEAR(read.GetEleRectOut(ids[29999]).right, 299.5, 1e-3);
    EXPECT_TRUE(boxes.Boxes().empty());
}

testkit::Bytes Patched(testkit::Bytes bytes, size_t at, int value)
{
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// A document of several pages whose edits are recorded for undo.
struct PagesWithUndo {
    CItemPool pool;
    CUndoRedo undo;
    PagesWithUndo()
    {
        undo.SetItemPool(&pool);
        pool.SetUndoRedo(&undo);
        pool.ChangeSupportMorePage();
    }
};

void RemoveInOneStep(PagesWithUndo& doc, int id)
{
    CDPoint org;
    doc.undo.StartANewUndo(org, 1.0);
    doc.undo.AddUndo(UNDO_REMOVED, 0, id, 0);
    doc.pool.RemoveEle(id);
    doc.undo.EndANewUndo();
}

// A table on page 0 whose cell text is too long for its cell: in a
// document of several pages it flows on into a block on page 1. Returns the
// table's id.
int AddTableFlowingOn(CItemPool& pool)
{
    CTextSet* texts = pool.GetTextSet();
    EDITINFO e = LatinLetters(pool, 8.0);
    CTableSet* tables = pool.GetTableSet();
    const int table = tables->AddAnTable(CDPoint(20, 150), CDSize(20, 10), 1, 2, 0.5, 0);
    const int id = pool.AddAnEle(pool.GetTableSetIndex(), table, 0);
    CString cell("Flowing on");
    CDRect cellFrame(20.1, 150.1, 39.9, 159.9);
    const int cellText = texts->InsertString(cell, cellFrame, 0, &e, 0, 0);
    tables->AddAnRelTableObj(table, 0, 0, pool.AddAnSingleEle(pool.GetTextSetIndex(), cellText));
    return id;
}

std::vector<int> PageElements(CItemPool& pool, int page)
{
    CDWordArray ids;
    pool.m_PageRelation.GetRelativeKeys(page, ids);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// Where the frame of the page's chunk starts: the first page frame followed
// by the page's number (a payload may hold the frame's numbers too).
size_t PageFrame(const testkit::Bytes& bytes, int page)
{
    for (size_t i = 0; i + 16 <= bytes.size(); ++i) {
        int frame[4];
        std::memcpy(frame, &bytes[i], 16);
        if (frame[0] == 2 && frame[1] == 12 && frame[2] == 256 && frame[3] == page)
            return i;
    }
    return 0;
}

struct RefusedStream {
    const char* what;
    testkit::Bytes bytes;
};

// A whole stream damaged at its end: refused after everything before its
// last page, and part of that page, was read.
std::vector<RefusedStream> RefusedStreams(const testkit::Bytes& whole, int nLastPage)
{
    const size_t lastPage = PageFrame(whole, nLastPage);
    return {
        {"the end chunk missing", testkit::Bytes(whole.begin(), whole.end() - 12)},
        {"cut inside the last page", testkit::Bytes(whole.begin(), whole.begin() + lastPage + 90)},
        {"a damaged element on the last page", Patched(whole, lastPage + 16, 9)},
    };
}

// A stream is refused as a whole: the colours, hatch styles, border, centre,
// version, page flag and knives it brought and every element it made (the
// blocks its cell texts flowed on into included) are given back.
TEST(DocumentStream, ARefusedStreamLeavesTheDocumentAsItWas)
{
    testkit::MessageBoxRecorder boxes;
    CItemPool source;
    BuildRichDocument(source);
    AddEveryKind(source);
    SetColours(source, 3);
    AddTableFlowingOn(source);
    ASSERT_EQ(PageElements(source, 1).size(), 1u) << "the cell text flows on into page 1";
    const testkit::Bytes whole = Save(source);
    const std::vector<RefusedStream> cases = RefusedStreams(whole, 3);
    for (const RefusedStream& c : cases) {
        SCOPED_TRACE(c.what);
        CItemPool pool;
        CGraphSet* pGraphs = pool.GetGraphSet();
        CDPoint a(0, 0), b(5, 5);
        const int line = AddGraph(pool, pGraphs->AddLine(0, a, b, nullptr), 0);
        AddGraveRecord(pool, line, 20.0);
        const std::string before = Dump(pool);
        EXPECT_EQ(Load(pool, c.bytes), 0);
        EXPECT_EQ(Dump(pool), before);
        EXPECT_EQ(pool.GetVersion(), 0);
        EXPECT_TRUE(PageElements(pool, 1).empty());
        EXPECT_EQ(pool.GetGraveManager()->GetKnifeCount(), 1);
    }
}

// The fonts of the table by index, then the table index of each font
// number of the stream last read.
std::string FontDump(CItemPool& pool)
{
    CFontMetricCollect* pFonts = pool.GetTextSet()->GetFontmetric();
    std::ostringstream out;
    for (int i = 0; i < pFonts->GetSizes(); ++i) {
        const tagFontMetric record = pFonts->GetAt(i);
        out << i << ' ' << record.szFaceName << ' ' << record.nFontKind << ' ' << record.nCharSet << '\n';
    }
    for (int stored = 0; stored < 4; ++stored)
        out << "stored " << stored << " -> " << pFonts->GetKeyFontIndex(stored) << '\n';
    return out.str();
}

// A text in the given face on page 0.
void AddTextIn(CItemPool& pool, const char* face, const char* letters)
{
    CString name(face), text(letters);
    tagLANGUAGEINFO lang = {};
    EDITINFO e;
    e.nFontIndex[0] = e.nFontIndex[1] = pool.GetTextSet()->GetFontmetric()->GetFontIndex(name, 0, lang);
    e.dWidth = e.dHeight = 8.0;
    e.nColorIndex = 1;
    CDRect frame(10, 10, 90, 30);
    pool.AddAnEle(pool.GetTextSetIndex(), pool.GetTextSet()->InsertString(text, frame, 0, &e, 0, 0), 0);
}

// The fonts a refused stream brought go with it, and the font numbers of
// the stream read before stand: a text read or pasted later is not set in
// a font of the refused stream, nor is the font table saved with them.
TEST(DocumentStream, ARefusedStreamLeavesTheFontTableAsItWas)
{
    testkit::MessageBoxRecorder boxes;
    CItemPool source;
    AddTextIn(source, "Liberation Serif", "Serif");
    AddTextIn(source, "Liberation Sans", "Sans");
    const testkit::Bytes whole = Save(source);
    const std::vector<RefusedStream> cases = RefusedStreams(whole, 0);
    CItemPool read;
    AddTextIn(read, "Liberation Mono", "Mono");
    const testkit::Bytes earlier = Save(read);
    for (const RefusedStream& c : cases) {
        SCOPED_TRACE(c.what);
        CItemPool pool;
        ASSERT_EQ(Load(pool, earlier), 1);
        const std::string before = FontDump(pool);
        ASSERT_NE(before.find("Liberation Mono"), std::string::npos) << before;
        EXPECT_EQ(Load(pool, c.bytes), 0);
        EXPECT_EQ(FontDump(pool), before);
        EXPECT_TRUE(testkit::BytesEqual(Save(pool), earlier));
    }
}

// One graph of its own kind on each given page, the first ones of the
// document; returns their ids.
std::vector<int> AddGraphsOnPages(CItemPool& pool, const std::vector<int>& pages)
{
    CGraphSet* pGraphs = pool.GetGraphSet();
    CDPoint a(10, 10), b(40, 30), c(60, 20);
    CArray<CDPoint, CDPoint> points;
    points.Add(a);
    points.Add(b);
    points.Add(c);
    const std::function<int(int)> makers[] = {
        [&](int page) { return pGraphs->AddLine(page, a, b, nullptr); },
        [&](int page) { return pGraphs->AddRectangle(page, a, b, 0.0, nullptr); },
        [&](int page) { return pGraphs->AddEllipse(page, c, 8, 5, 0.3, nullptr); },
        [&](int page) { return pGraphs->AddPolygon(page, points, nullptr); },
    };
    std::vector<int> ids;
    for (size_t m = 0; m < pages.size(); ++m)
        ids.push_back(AddGraph(pool, makers[m](pages[m]), pages[m]));
    return ids;
}

// Groups the elements with the first as head, the others after it in order:
// a newly selected element takes the first place of the selection.
void GroupInOrder(CItemPool& pool, const std::vector<int>& ids)
{
    pool.ClearSelElements();
    for (size_t m = 1; m < ids.size(); ++m)
        pool.AppendNewSelEleID(ids[m]);
    pool.AppendNewSelEleID(ids[0]);
    pool.CombineSelEle();
    pool.ClearSelElements();
}

// Every page's chunk is read onto its own page: a group whose members lie
// on several pages comes back with each member once, on its page, the
// members of each page a group of their own; and saves the same bytes again.
TEST(DocumentStream, AGroupSpanningPagesReadsBackOnceOnEachPage)
{
    const std::vector<int> cases[] = {
        {0, 1, 0, 1},
        {1, 1, 0, 0},
        {0, 3, 0, 3},
    };
    for (const std::vector<int>& pages : cases) {
        SCOPED_TRACE(::testing::PrintToString(pages));
        CItemPool original;
        const std::vector<int> ids = AddGraphsOnPages(original, pages);
        GroupInOrder(original, ids);
        CItemPool expected;
        AddGraphsOnPages(expected, pages);
        for (int page = 0; page < 4; ++page) {
            std::vector<int> onPage;
            for (size_t m = 0; m < ids.size(); ++m) {
                if (pages[m] == page)
                    onPage.push_back(ids[m]);
            }
            if (!onPage.empty())
                GroupInOrder(expected, onPage);
        }
        const testkit::Bytes first = Save(original);
        CItemPool reloaded;
        ASSERT_EQ(Load(reloaded, first), 1);
        EXPECT_EQ(Dump(reloaded), Dump(expected));
        EXPECT_TRUE(testkit::BytesEqual(Save(reloaded), first));
        EXPECT_TRUE(testkit::BytesEqual(first, Save(expected)));
    }
}

// A cell's text and the blocks it flows on into go with their table and
// come back with it, once.
TEST(DocumentStream, ATableTakesTheBlocksItsCellTextFlowsOnInto)
{
    PagesWithUndo doc;
    CItemPool& pool = doc.pool;
    CUndoRedo& undo = doc.undo;
    const int table = AddTableFlowingOn(pool);
    ASSERT_EQ(PageElements(pool, 1).size(), 1u);
    RemoveInOneStep(doc, table);
    EXPECT_TRUE(PageElements(pool, 0).empty());
    EXPECT_TRUE(PageElements(pool, 1).empty());
    for (int round = 0; round < 2; ++round) {
        undo.DoUndo();
        EXPECT_EQ(PageElements(pool, 0).size(), 1u);
        EXPECT_EQ(PageElements(pool, 1).size(), 1u) << "one block flowed on into, round " << round;
        undo.DoRedo();
        EXPECT_TRUE(PageElements(pool, 1).empty());
    }
}

// A continuation of a cell's text moved by the user, then its table removed:
// undoing both brings back the table where it stood and the continuation
// where it was before the move, whatever ids they come back under.
TEST(DocumentStream, UndoAroundAMovedContinuationGivesBackEachState)
{
    PagesWithUndo doc;
    CItemPool& pool = doc.pool;
    CUndoRedo& undo = doc.undo;
    const int table = AddTableFlowingOn(pool);
    ASSERT_EQ(PageElements(pool, 1).size(), 1u);
    const int continuation = PageElements(pool, 1)[0];
    std::vector<std::string> states{Dump(pool)};
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    undo.AddMoveUndo(continuation, -7, -5);
    pool.MoveEle(continuation, CDPoint(-7, -5));
    undo.EndANewUndo();
    states.push_back(Dump(pool));
    RemoveInOneStep(doc, table);
    states.push_back(Dump(pool));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo.DoUndo();
        EXPECT_EQ(Dump(pool), states[1]);
        undo.DoUndo();
        EXPECT_EQ(Dump(pool), states[0]);
        undo.DoRedo();
        EXPECT_EQ(Dump(pool), states[1]);
        undo.DoRedo();
        EXPECT_EQ(Dump(pool), states[2]);
    }
}

// The places kept for the blocks a removed table's cell text flowed on into
// go with the last step that could bring the table back.
TEST(DocumentStream, ContinuationPlacesGoWithTheirDiscardedStep)
{
    PagesWithUndo doc;
    RemoveInOneStep(doc, AddTableFlowingOn(doc.pool));
    EXPECT_EQ(doc.undo.KeptFlowCount(), 1);
    CDPoint org;
    for (int step = 0; step < 8; ++step) {
        doc.undo.StartANewUndo(org, 1.0);
        CDPoint a(step, 0), b(step + 1, 1);
        const int index = doc.pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, nullptr);
        doc.undo.AddUndo(UNDO_ADDED, 0, doc.pool.AddAnEle(doc.pool.GetGraphSetIndex(), index, 0), 0);
        doc.undo.EndANewUndo();
    }
    EXPECT_EQ(doc.undo.KeptFlowCount(), 0);
}

// Removing the block a cell's text flows on into removes its table, which
// its chain belongs to, and undo brings both back.
TEST(DocumentStream, RemovingAContinuationRemovesItsTable)
{
    PagesWithUndo doc;
    CItemPool& pool = doc.pool;
    CUndoRedo& undo = doc.undo;
    AddTableFlowingOn(pool);
    const std::string before = Dump(pool);
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    pool.ClearSelElements();
    pool.AppendNewSelEleID(PageElements(pool, 1)[0]);
    pool.RemoveAllSlct();
    undo.EndANewUndo();
    EXPECT_TRUE(PageElements(pool, 0).empty());
    EXPECT_TRUE(PageElements(pool, 1).empty());
    undo.DoUndo();
    EXPECT_EQ(Dump(pool), before);
}

// A text flowing on over pages 0 to 2 and a table whose cell text flows on
// into page 1. Returns the text's id.
int AddTextOverThreePages(CItemPool& pool)
{
    EDITINFO e = LatinLetters(pool, 8.0);
    CString text("Flow on over pages");
    CDRect frame(60, 20, 90, 30);
    const int block = pool.GetTextSet()->InsertString(text, frame, 0, &e, 0, 0);
    return pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
}

// Each geometric edit of a text that flows on over pages, of its table, or
// of a block it flows on into (which acts on the text or the table that
// owns the chain): the document reads back as it was shown, saves the bytes
// it was read from, and one undo gives back the state before the edit.
TEST(DocumentStream, EditsAroundContinuationsReadBackAsShown)
{
    testkit::MessageBoxRecorder boxes;
    enum Target { TEXT, TEXT_PAGE1, TEXT_PAGE2, TABLE, CELL_PAGE1 };
    enum Edit { MOVE, STRETCH, HANDLE, TURN, MIRROR, SLANT };
    for (int target = TEXT; target <= CELL_PAGE1; ++target) {
        for (int edit = MOVE; edit <= SLANT; ++edit) {
            SCOPED_TRACE(testing::Message() << "target " << target << " edit " << edit);
            PagesWithUndo doc;
            CItemPool& pool = doc.pool;
            const int text = AddTextOverThreePages(pool);
            const int table = AddTableFlowingOn(pool);
            ASSERT_EQ(PageElements(pool, 1).size(), 2u);
            ASSERT_EQ(PageElements(pool, 2).size(), 1u);
            std::vector<int> page1 = PageElements(pool, 1);
            if (pool.ChainOwner(page1[0]) != text)
                std::swap(page1[0], page1[1]);
            const int ids[] = {text, page1[0], PageElements(pool, 2)[0], table, page1[1]};
            const int id = ids[target];
            const int page = pool.GetEleRecord(id).nPage;
            const std::string before = Dump(pool);
            CDPoint org;
            doc.undo.StartANewUndo(org, 1.0);
            pool.ClearSelElements();
            pool.AppendNewSelEleID(id);
            const CDPoint centre(70, 40);
            CMatric matrix = edit == TURN     ? GetRotateMatric(centre, 0.4)
                             : edit == MIRROR ? GetMirrorMatric(centre, CDPoint(70, 90))
                                              : GetKrewmatric(centre, 0.3, 0.0);
            if (edit == MOVE) {
                pool.MoveAllSlct(CDPoint(-7, 5));
            } else if (edit == STRETCH) {
                doc.undo.AddStretchUndo(id, centre, 1.5, 0.75);
                pool.StretchEle(id, centre, 1.5, 0.75);
            } else if (edit == HANDLE) {
                // The view's drag of a corner handle: the box scaled and moved.
                CDRect from = pool.GetEleRectOut(id);
                CDRect to(from.left + 3, from.top - 2, from.right + 13, from.bottom + 4);
                doc.undo.AddStretchUndo(id, CDPoint(from.left, from.top), to.Width() / from.Width(),
                                        to.Height() / from.Height(), 1);
                doc.undo.AddMoveUndo(id, 3, -2);
                pool.StretchEle(id, from, to, 1);
            } else {
                pool.Trans2DimSelected(&matrix, 0, page);
            }
            pool.ClearSelElements();
            doc.undo.EndANewUndo();
            const std::string shown = Dump(pool);
            EXPECT_NE(shown, before);
            const testkit::Bytes first = Save(pool);
            CItemPool reloaded;
            ASSERT_EQ(Load(reloaded, first), 1);
            EXPECT_EQ(Dump(reloaded), shown);
            EXPECT_TRUE(testkit::BytesEqual(Save(reloaded), first));
            doc.undo.DoUndo();
            EXPECT_EQ(Dump(pool), before);
            doc.undo.DoRedo();
            EXPECT_EQ(Dump(pool), shown);
        }
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A copied table's cell text flows on into the page after the copy's, and
// the document reads back so.
TEST(DocumentStream, ACopiedTablesCellTextFlowsOnAfterTheCopysPage)
{
    PagesWithUndo doc;
    CItemPool& pool = doc.pool;
    const int table = AddTableFlowingOn(pool);
    ASSERT_GE(pool.CopyEleToDest(&pool, table, 2, 1), 0);
    EXPECT_EQ(PageElements(pool, 1).size(), 1u) << "only the first table's block";
    EXPECT_EQ(PageElements(pool, 2).size(), 1u);
    ASSERT_EQ(PageElements(pool, 3).size(), 1u);
    EXPECT_NE(pool.GetRelTextSet(PageElements(pool, 3)[0]), nullptr);
    const testkit::Bytes first = Save(pool);
    CItemPool reloaded;
    ASSERT_EQ(Load(reloaded, first), 1);
    EXPECT_EQ(Dump(reloaded), Dump(pool));
    EXPECT_TRUE(testkit::BytesEqual(Save(reloaded), first));
}

// A random document of the kinds whose stored form a reader renumbers or
// makes again: graphs with and without widths, texts fitted to graphs,
// texts flowing on over pages, tables with cell texts, engraving records,
// groups and layers, with elements and records removed between, so that
// ids, indexes and record ids have gaps.
void BuildRandomDocument(CItemPool& pool, std::mt19937& random)
{
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    SetColours(pool, 1 + roll(3));
    // Texts are laid out for one page or several as the document is when
    // they are made: a document of several pages is one from the start.
    const int pages = roll(2) ? 3 : 1;
    if (pages > 1)
        pool.ChangeSupportMorePage();
    CGraphSet* pGraphs = pool.GetGraphSet();
    CTextSet* pTexts = pool.GetTextSet();
    EDITINFO e = LatinLetters(pool, 3.0);
    std::vector<int> ids;
    const int count = 6 + roll(12);
    for (int k = 0; k < count; ++k) {
        const int page = roll(pages);
        CDPoint a(roll(100), roll(100)), b(a.x + 5 + roll(40), a.y + 5 + roll(30));
        tagELEATTRIBUTE attr = Attr(roll(2), roll(3) == 0 ? 0.5 : 0.0);
        e.dWidth = e.dHeight = 3.0 + roll(6);
        const CString text(std::string("Sign ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5 + roll(26)).c_str());
        CDRect frame(a.x, a.y, b.x, b.y);
        switch (roll(6)) {
        case 0:
            ids.push_back(AddGraph(pool, pGraphs->AddRectangle(page, a, b, 0.0, &attr), page));
            break;
        case 1:
            ids.push_back(AddGraph(pool, pGraphs->AddEllipse(page, a, 5 + roll(9), 5 + roll(9), 0.1 * roll(9), &attr),
                                   page));
            break;
        case 2: {
            const int graph = pGraphs->AddLine(page, a, b, &attr);
            ids.push_back(AddGraph(pool, graph, page));
            tagCURVELAYOUTPARA para = {};
            para.nStyle = 1;
            para.nDirectMode = 1;
            for (int t = roll(3); t > 0; --t) {
                CString fitted(text);
                pTexts->InsertCurveString(fitted, frame, page, &e, graph, para);
            }
            break;
        }
        case 3: {
            CString flowing(text);
            ids.push_back(pool.AddAnEle(pool.GetTextSetIndex(), pTexts->InsertString(flowing, frame, page, &e, 0, 0),
                                        page));
            break;
        }
        case 4: {
            CTableSet* tables = pool.GetTableSet();
            const int table = tables->AddAnTable(a, CDSize(20, 10), 1, 2, 0.5, page);
            ids.push_back(pool.AddAnEle(pool.GetTableSetIndex(), table, page));
            CString cell(text);
            CDRect cellFrame(a.x + 0.1, a.y + 0.1, a.x + 19.9, a.y + 9.9);
            const int cellText = pTexts->InsertString(cell, cellFrame, page, &e, 0, 0);
            tables->AddAnRelTableObj(table, 0, 0, pool.AddAnSingleEle(pool.GetTextSetIndex(), cellText));
            break;
        }
        default:
            if (!ids.empty())
                AddGraveRecord(pool, ids[roll(static_cast<int>(ids.size()))], 10.0 * (1 + roll(4)));
            break;
        }
        if (ids.size() > 3 && roll(5) == 0) {
            const size_t at = static_cast<size_t>(roll(static_cast<int>(ids.size())));
            pool.RemoveEle(ids[at]);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (!ids.empty() && roll(6) == 0)
            pool.GetGraveManager()->RemoveGraveData(ids[roll(static_cast<int>(ids.size()))]);
    }
    // A group is made of a selection, which is one page's.
    const std::vector<int> first = PageElements(pool, 0);
    if (first.size() > 2) {
        pool.ClearSelElements();
        pool.AppendNewSelEleID(first[first.size() - 1]);
        pool.AppendNewSelEleID(first[0]);
        pool.CombineSelEle();
        pool.ClearSelElements();
        pool.MoveEleTopLayer(first[1]);
    }
}

// A document read back saves the bytes it was read from: nothing the reader
// renumbers or makes again (the texts of a graph, engraving record ids, the
// blocks a text flows on into) changes what is written.
TEST(DocumentStream, AnUnchangedDocumentSavesTheSameBytes)
{
    testkit::MessageBoxRecorder boxes;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        CItemPool original;
        BuildRandomDocument(original, random);
        const testkit::Bytes first = Save(original);
        CItemPool reloaded;
        ASSERT_EQ(Load(reloaded, first), 1);
        const testkit::Bytes second = Save(reloaded);
        ASSERT_TRUE(testkit::BytesEqual(second, first));
        CItemPool again;
        ASSERT_EQ(Load(again, second), 1);
        ASSERT_TRUE(testkit::BytesEqual(Save(again), second));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// One random geometric edit of a random element of any page, as the design
// view makes it on the element selected: a move, a stretch about a point, a
// corner handle dragged, a turn, a mirror or a slant.
void EditOneElement(CItemPool& pool, std::mt19937& random)
{
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<int> ids;
    for (int page = 0; page < 3; ++page) {
        const std::vector<int> onPage = PageElements(pool, page);
        ids.insert(ids.end(), onPage.begin(), onPage.end());
    }
    if (ids.empty())
        return;
    const int id = ids[roll(static_cast<int>(ids.size()))];
    const int page = pool.GetEleRecord(id).nPage;
    pool.ClearSelElements();
    pool.AppendNewSelEleID(id);
    const CDPoint centre(roll(120), roll(160));
    CMatric matrix;
    switch (roll(6)) {
    case 0:
        pool.MoveAllSlct(CDPoint(0.3 * (roll(21) - 10), 0.7 * (roll(21) - 10)));
        break;
    case 1:
        pool.StretchEle(id, centre, 0.5 + 0.01 * roll(150), 0.5 + 0.01 * roll(150));
        break;
    case 2: {
        CDRect from = pool.GetEleRectOut(id);
        CDRect to(from.left + 0.1 * roll(50), from.top - 0.1 * roll(50), from.right + 0.3 * roll(50),
                  from.bottom + 0.2 * roll(50));
        pool.StretchEle(id, from, to, 1);
        break;
    }
    case 3:
        matrix = GetRotateMatric(centre, 0.1 * (1 + roll(30)));
        pool.Trans2DimSelected(&matrix, 0, page);
        break;
    case 4:
        matrix = GetMirrorMatric(centre, CDPoint(centre.x + roll(20), centre.y + 10));
        pool.Trans2DimSelected(&matrix, 0, page);
        break;
    default:
        matrix = GetKrewmatric(centre, 0.05 * (1 + roll(8)), 0.0);
        pool.Trans2DimSelected(&matrix, 0, page);
        break;
    }
    pool.ClearSelElements();
}

// Random documents of one page and of several (texts flowing on over pages,
// graphs with fitted texts, tables with cell texts, with and without a
// matrix already), edited one element at a time: after every edit the
// document reads back as it was shown and saves the bytes it was read from.
// Nothing an edit leaves behind (characters placed otherwise than the reader
// places them, frames the reader makes again, the places matrices had in the
// set) may reach the file or be lost on the way.
TEST(DocumentStream, EveryEditReadsBackAsShown)
{
    testkit::MessageBoxRecorder boxes;
    int edits = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        CItemPool edited;
        BuildRandomDocument(edited, random);
        for (int k = 0; k < 6; ++k, ++edits) {
            SCOPED_TRACE(k);
            EditOneElement(edited, random);
            const std::string shown = Dump(edited);
            const testkit::Bytes first = Save(edited);
            CItemPool reloaded;
            ASSERT_EQ(Load(reloaded, first), 1);
            ASSERT_EQ(Dump(reloaded), shown);
            ASSERT_TRUE(testkit::BytesEqual(Save(reloaded), first));
        }
    }
    EXPECT_EQ(edits, 360);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A text fitted to a line, an elliptic arc or a Bezier path whose graph was
// then turned, mirrored or stretched opens where it was saved, beside its
// graph, and saves the same bytes again.
TEST(DocumentStream, ATextFittedToATransformedGraphOpensWhereItWasSaved)
{
    struct Path {
        const char* what;
        std::function<int(CGraphSet*)> add;
    } paths[] = {
        {"line",
         [](CGraphSet* g) {
             CDPoint a(60, 100), b(160, 80);
             return g->AddLine(0, a, b, nullptr);
         }},
        {"elliptic arc",
         [](CGraphSet* g) {
             CDPoint c(110, 100), s(150, 100), e(70, 100);
             return g->AddArc(0, c, 40, 25, 0.0, s, e, GRAPH_ARC, 1, nullptr);
         }},
        {"Bezier path",
         [](CGraphSet* g) {
             CArray<CDPoint, CDPoint> controls;
             for (const CDPoint& p : {CDPoint(60, 100), CDPoint(90, 60), CDPoint(130, 130), CDPoint(160, 80)})
                 controls.Add(p);
             return g->AddBezier(0, controls, nullptr);
         }},
    };
    struct Change {
        const char* what;
        std::function<void(CItemPool&, int)> apply;
    } changes[] = {
        {"turned",
         [](CItemPool& pool, int) {
             CMatric turn = GetRotateMatric(CDPoint(110, 100), 0.5);
             pool.Trans2DimSelected(&turn, 0, 0);
         }},
        {"mirrored",
         [](CItemPool& pool, int) {
             CMatric mirror = GetMirrorMatric(CDPoint(110, 0), CDPoint(110, 10));
             pool.Trans2DimSelected(&mirror, 0, 0);
         }},
        {"stretched", [](CItemPool& pool, int id) { pool.StretchEle(id, CDPoint(60, 100), 1.5, 1.0); }},
    };
    auto fittedBox = [](CItemPool& pool, int id) {
        CWordArray texts;
        pool.GetRelBaseSet(id)->AddSelTextIDArray(pool.GetEleRecord(id).nIndexInSet, texts);
        return texts.GetSize() == 1 ? pool.GetTextSet()->GetEleRectOut(texts[0]) : CDRect();
    };
    for (const Path& path : paths)
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(path.what) + " " + change.what);
            CItemPool pool;
            const int graph = path.add(pool.GetGraphSet());
            const int id = AddGraph(pool, graph, 0);
            FitLatinText(pool, graph, "Curve text", 0);
            pool.ClearSelElements();
            pool.AppendNewSelEleID(id);
            change.apply(pool, id);
            const CDRect saved = fittedBox(pool, id);
            const CDRect graphBox = pool.GetEleRectOut(id);
            EXPECT_LT(std::abs(saved.left + saved.right - graphBox.left - graphBox.right) / 2, 12.0);
            EXPECT_LT(std::abs(saved.top + saved.bottom - graphBox.top - graphBox.bottom) / 2, 12.0);
            const testkit::Bytes bytes = Save(pool);
            CItemPool read;
            ASSERT_EQ(Load(read, bytes), 1);
            const std::vector<int> ids = PageElements(read, 0);
            ASSERT_EQ(ids.size(), 1u);
            const CDRect opened = fittedBox(read, ids[0]);
            EXPECT_NEAR(opened.left, saved.left, 1e-6);
            EXPECT_NEAR(opened.top, saved.top, 1e-6);
            EXPECT_NEAR(opened.right, saved.right, 1e-6);
            EXPECT_NEAR(opened.bottom, saved.bottom, 1e-6);
            EXPECT_TRUE(testkit::BytesEqual(Save(read), bytes));
        }
}

testkit::Bytes FontChunkOf(CItemPool& pool)
{
    testkit::TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        pool.GetTextSet()->GetFontmetric()->WriteToFile(ar);
    }
    return testkit::ReadFileBytes(temp.Path());
}

void Append(testkit::Bytes& to, const testkit::Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// One colour and a line on page 2; the font table is the text set's own chunk.
TEST(DocumentStream, GoldenBytesOfASmallDocument)
{
    CItemPool pool;
    SetColours(pool, 1);
    CGraphSet* pGraphs = pool.GetGraphSet();
    tagELEATTRIBUTE attr = Attr(0, 0.0);
    CDPoint a(1, 2), b(3, 2);
    AddGraph(pool, pGraphs->AddLine(2, a, b, &attr), 2);

    testkit::Bytes expected = testkit::Hex("01000000 0c000000 00010000 72000000");
    expected.resize(expected.size() + 252, 0);
    Append(expected, testkit::Hex("03000000 0c000000 00010000 01000000 426c61636b"));
    expected.resize(expected.size() + 27, 0);
    Append(expected, testkit::Hex("00141e00  0a000000 0c000000 00010000 01000000"));
    expected.resize(expected.size() + 108, 0);
    Append(expected, testkit::Hex("04000000 0c000000 00010000"));
    Append(expected, FontChunkOf(pool));
    Append(expected, testkit::Hex("05000000 0c000000 00010000 00000000  09000000 0c000000 00010000"));
    expected.resize(expected.size() + 32, 0);
    Append(expected, testkit::Hex("07000000 0c000000 00010000"));
    expected.resize(expected.size() + 84, 0);
    Append(expected, testkit::Hex(
        "06000000 00000000 54000000 "
        "02000000 0c000000 00010000 00000000 ffffffff "
        "02000000 0c000000 00010000 01000000 ffffffff "
        "02000000 0c000000 00010000 02000000 "
        // The record head: a graph, no flags, layer 0, page 2, the exclusion block (off), no group.
        "01000000 00000000 00000000 02000000 01000000 00000000 00000000 "
        "0000000000000000 0000000000000000 0000000000000000 0000000000000000 ffffffff "
        // The payload: a line on page 2, plain, colour 0, second word 7, width 0, its ring,
        "01000000 02000000 01000000 00000000 07000000 0000000000000000 "
        "0100 0100 01000000 0100 000000000000f03f 0000000000000040 0000000000000000 0000000000000000 "
        "0000000000000000 0000000000000000 0000000000000840 0000000000000040 00000000 0000 "
        // no fitted texts, no engraving records; the page's end and the end chunk.
        "ffffffff 00000000 ffffffff 00000000 0c000000 00000000"));
    EXPECT_TRUE(testkit::BytesEqual(Save(pool), expected));
}

// Streams written by hand in the layout of an older version: one knife and
// one graph on page 0 with the flags given and one engraving record.
class OlderStream {
public:
    explicit OlderStream(int version) : m_version(version) {}

    testkit::Bytes Build(int flags)
    {
        Frame(1);
        Int(m_version);
        m_bytes.resize(m_bytes.size() + 252, 0);
        Frame(3);
        Int(0);
        Frame(5);
        Int(1);
        tagGRAVEKNIFEPARA knife = Knife(45.0);
        Raw(&knife, sizeof(knife));
        Frame(2);
        Int(0);
        Int(1);
        Int(flags);
        Int(0);
        Int(0);
        if (m_version >= 109) {
            tagFORBIDPARA forbid = {0, 0, 1, 1.0, 2.0, 3.0, 4.0};
            Raw(&forbid, sizeof(forbid));
        }
        Int(-1);
        Int(1);
        Int(0);
        Int(1);
        Int(0);
        Int(0);
        Double(0.0);
        Rings();
        Int(-1);
        if (m_version > 100)
            GraveData();
        Int(-1);
        Int(0);
        Int(12);
        Int(0);
        return m_bytes;
    }

private:
    void Raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void Int(int v) { Raw(&v, 4); }
    void Short(short v) { Raw(&v, 2); }
    void Double(double v) { Raw(&v, 8); }
    void Frame(int kind)
    {
        Int(kind);
        Int(12);
        Int(256);
    }
    void Rings()
    {
        Short(1);
        Short(0);
        Int(1);
        tagFIGURE line = MakeLineFigure(CDPoint(0, 0), CDPoint(10, 0));
        Raw(&line, sizeof(line));
    }
    void GraveData()
    {
        Int(1);
        Int(1);
        Int(0);
        Short(2);
        Short(0);
        if (m_version >= 103) {
            Int(1);
            Double(0.5);
        }
        if (m_version >= 104)
            Int(1);
        if (m_version >= 111) {
            tagGRAVEKNIFESTYLE style;
            std::memset(static_cast<void*>(&style), 0, sizeof(style));
            Raw(&style, sizeof(style));
        }
        Int(2);
        C3DDPoint points[2] = {C3DDPoint(0, 0, -1), C3DDPoint(10, 0, -1)};
        Raw(points, sizeof(points));
        Int(1);
        Short(2);
        if (m_version >= 106) {
            Int(1);
            Short(4);
        }
        Rings();
        Int(1);
        Short(0);
        if (m_version >= 113) {
            Int(0);
            Int(0);
        }
        Double(2.0);
        if (m_version >= 114)
            Int(0);
    }

    int m_version;
    testkit::Bytes m_bytes;
};

TEST(DocumentStream, OlderVersionsReadByTheirRules)
{
    struct Case {
        int version;
        int flagsRead;
        bool border;
        int records;
        int regions;      // entries of the tool-number list: 1 per path and per ring before 106
        int forbidFlag;   // the exclusion block's first word: 1 when not stored
    } cases[] = {
        {100, 0, false, 0, 0, 1},
        {104, 0, false, 1, 2, 1},
        {105, ELEFLAG_BORDER, true, 1, 2, 1},
        {106, ELEFLAG_BORDER, true, 1, 1, 1},
        {109, ELEFLAG_BORDER | ELEFLAG_LOCKED, true, 1, 1, 0},
        {114, ELEFLAG_BORDER | ELEFLAG_LOCKED, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CItemPool pool;
        ASSERT_EQ(Load(pool, OlderStream(c.version).Build(ELEFLAG_BORDER | ELEFLAG_LOCKED)), 1);
        EXPECT_EQ(pool.GetVersion(), c.version);
        CWordArray ids;
        ASSERT_EQ(pool.GetAllEleID(ids, 0), 1);
        const tagCombineEle record = pool.GetEleRecord(ids[0]);
        EXPECT_EQ(record.nFlags, c.flagsRead);
        EXPECT_EQ(pool.GetBorderID() == ids[0], c.border);
        EXPECT_EQ(record.forbid.bNoForbid, c.forbidFlag);
        CObArray records;
        pool.GetGraveManager()->GetGraveData(ids[0], records);
        ASSERT_EQ(records.GetSize(), c.records);
        if (c.records == 0)
            continue;
        const tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[0]);
        EXPECT_EQ(pData->RegionNumbers.GetSize(), c.regions);
        EXPECT_EQ(pData->RegionNumbers[0], c.version < 106 ? 1 : 4);
        EXPECT_EQ(pData->PathPoints.GetSize(), 2);
        EXPECT_EQ(pData->Rings.GetRingNumbers(), 1);
        EXPECT_EQ(pData->dTotalDepth, 2.0);
        EXPECT_EQ(pool.GetGraveManager()->m_Knives[pData->nKnife].nUseCount, 1);
    }
}

// Knives read are appended behind those the element set had; the records
// read name the appended ones.
TEST(DocumentStream, ReadingIntoADocumentKeepsItsElementsAndTools)
{
    CItemPool pool;
    CGraphSet* pGraphs = pool.GetGraphSet();
    CDPoint a(0, 0), b(5, 5);
    const int first = AddGraph(pool, pGraphs->AddLine(0, a, b, nullptr), 0);
    AddGraveRecord(pool, first, 20.0);
    ASSERT_EQ(Load(pool, OlderStream(114).Build(0)), 1);
    CWordArray ids;
    ASSERT_EQ(pool.GetAllEleID(ids, 0), 2);
    CObArray records;
    pool.GetGraveManager()->GetGraveData(ids[1], records);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(pool.GetGraveManager()->m_Knives[static_cast<tagGRAVEDATA*>(records[0])->nKnife].dA, 45.0);
    EXPECT_EQ(pool.GetGraveManager()->GetKnifeCount(), 2);
}

// A damaged or foreign stream is refused with an error message, and the
// elements it had registered are taken out again.
TEST(DocumentStream, DamagedStreamsAddNothing)
{
    const testkit::Bytes good = OlderStream(114).Build(0);
    const size_t page = 12 + 256 + 12 + 4 + 12 + 4 + 116 + 12;
    const size_t record = page + 4;
    const size_t graveCount = record + 64 + 28 + 4 + 4 + 70 + 4;
    struct Case {
        const char* what;
        testkit::Bytes bytes;
    } cases[] = {
        {"cut short before the end chunk", testkit::Bytes(good.begin(), good.end() - 12)},
        {"cut inside an element", testkit::Bytes(good.begin(), good.begin() + record + 80)},
        {"no version block first", Patched(good, 0, 3)},
        {"a newer version", Patched(good, 12, 115)},
        {"a page number far beyond any document", Patched(good, page, 0x7fffffff)},
        {"an element kind that does not exist", Patched(good, record, 9)},
        {"a negative layer", Patched(good, record + 8, -4)},
        {"a graph kind that does not exist", Patched(good, record + 64, 40)},
        {"a colour count beyond the data", Patched(good, 12 + 256 + 12, 100000)},
        {"engraving records beyond the data", Patched(good, graveCount, 5000)},
        {"an engraving record naming a knife not stored", Patched(good, graveCount + 8, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::MessageBoxRecorder boxes;
        CItemPool pool;
        CGraphSet* pGraphs = pool.GetGraphSet();
        CDPoint a(0, 0), b(5, 5);
        AddGraph(pool, pGraphs->AddLine(0, a, b, nullptr), 0);
        EXPECT_EQ(Load(pool, c.bytes), 0);
        CWordArray ids;
        EXPECT_EQ(pool.GetAllEleID(ids, 0), 1);
        EXPECT_EQ(pool.GetGraveManager()->m_Records.GetSize(), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // Told as an error, as the program's questions are told by their icon.
        EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
}

void DrawEveryPage(CItemPool& pool)
{
    testkit::DibCanvas canvas(200, 200);
    CDrawOutput out;
    out.SetShowScale(2.0);
    CDRect clip(-50, -50, 400, 400);
    for (int page = 0; page < 4; ++page)
        pool.DrawPage(&canvas.DC(), &out, clip, page, 0);
}

// What a user does with a document just read: every page drawn and the
// outlines of every element taken.
void UseEveryPage(CItemPool& pool)
{
    DrawEveryPage(pool);
    for (int page = 0; page < 4; ++page) {
        for (int id : PageElements(pool, page)) {
            CRingArray rings;
            pool.GetRealPureGraphRing(rings, id);
        }
    }
}

testkit::Bytes DamagedDocument(const char* name)
{
    return testkit::ReadFileBytes(std::string(VX_TEST_DIR) + "/tests/data/documents/" + name + ".bin");
}

// A damaged document fixture and whether the load takes it (1) or refuses it (0).
struct DamagedCase {
    const char* name;
    int read;
};

// Streams that were read and then crashed the drawing (a text format whose
// row spacing or baseline offset is a billion millimetres) or never came
// back from the outlines (an arc with a point near 1e21): the first are
// drawn, the others refused.
TEST(DocumentStream, DamagedStreamsThatOnceCrashedOrHungAfterReading)
{
    testkit::MessageBoxRecorder boxes;
    const DamagedCase cases[] = {
        {"draws-crash-10443", 1}, {"draws-crash-10547", 1}, {"draws-crash-12696", 1},
        {"ring-hang-12274", 0},   {"ring-hang-13358", 0},   {"ring-hang-13694", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemPool pool;
        ASSERT_EQ(Load(pool, DamagedDocument(c.name)), c.read);
        UseEveryPage(pool);
    }
}

// Streams of 7 to 18 KB whose widths, figures or page fields the geometry
// cannot follow once took minutes or gigabytes to open or to outline; each is
// refused or read, drawn and outlined quickly, and what is read saves and
// reads back. Two are corner arcs of rounded rectangles whose end no longer
// lies on their ellipse: a centre moved 39 m away, and a focus moved 248 mm
// away from a 1 mm corner, which outlined as 32,735 pieces in 7 to 25 s.
TEST(DocumentStream, DamagedStreamsOpenQuickly)
{
    testkit::MessageBoxRecorder boxes;
    const DamagedCase cases[] = {
        {"wide-arc-memory", 0},     {"companion-offset-slow", 0}, {"ellipse-arc-length-slow", 0},
        {"tall-graph-slow", 0},     {"far-corner-arc-slow", 0},   {"page-field-resave", 0},
        {"damaged-corner-arc-slow", 0},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t shown = boxes.Boxes().size();
        CItemPool pool;
        ASSERT_EQ(Load(pool, DamagedDocument(c.name)), c.read);
        EXPECT_EQ(boxes.Boxes().size() - shown, c.read == 1 ? 0u : 1u);
        UseEveryPage(pool);
        if (c.read == 1) {
            const testkit::Bytes saved = Save(pool);
            CItemPool again;
            EXPECT_EQ(Load(again, saved), 1);
            EXPECT_EQ(Save(again), saved);
        }
    }
    // Generous: together they take some tens of milliseconds; each once took
    // from 14 s to past two minutes.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
}

// In a document of one page a row that cannot take its next character (a W
// wider than the frame the i before it fitted) starts no page: the frame
// widens to take it, as for a first character too wide, and the document
// reads back so, still of one page.
TEST(DocumentStream, ACharacterWiderThanItsFrameStartsNoPage)
{
    CItemPool pool;
    EDITINFO e = LatinLetters(pool, 8.0);
    CString text("iiiiWiiii");
    CDRect frame(20, 20, 24, 60);
    const int block = pool.GetTextSet()->InsertString(text, frame, 0, &e, 0, 0);
    pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
    EXPECT_TRUE(PageElements(pool, 1).empty());
    EXPECT_FALSE(pool.IsSupportMorePage());
    EXPECT_GT(pool.GetEleRectOut(PageElements(pool, 0)[0]).Width(), 6.0) << "the W is laid out";
    const testkit::Bytes saved = Save(pool);
    CItemPool again;
    ASSERT_EQ(Load(again, saved), 1);
    EXPECT_EQ(Dump(again), Dump(pool));
    EXPECT_TRUE(testkit::BytesEqual(Save(again), saved));
}

// A stream whose page flag was damaged to say one page while its elements
// lie on two: the texts read before the second page ran on below their
// frames, and flow on over the pages once it is read, as they do when the
// document is read again, so that save and load give the document as read.
TEST(DocumentStream, TextsReadBeforeALaterPageFlowOnOverThePages)
{
    testkit::MessageBoxRecorder boxes;
    CItemPool read;
    ASSERT_EQ(Load(read, DamagedDocument("resave-gains-ring")), 1);
    int flowedOn = 0;
    for (int id : PageElements(read, 1))
        flowedOn += read.IsMadeAgainByLayout(id) && read.GetEleRecord(read.ChainOwner(id)).nPage == 0;
    EXPECT_EQ(flowedOn, 1) << "the text of page 0 flows on into page 1";
    const testkit::Bytes saved = Save(read);
    CItemPool again;
    ASSERT_EQ(Load(again, saved), 1);
    EXPECT_EQ(Dump(again), Dump(read));
    EXPECT_TRUE(testkit::BytesEqual(Save(again), saved));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A text's own page field beside its element's page. Naming a later page it
// would flow on from there, and saving would write every empty page up to
// it: such a stream is refused. A cell's text names its table's page, or
// page 0 when it was copied with its table.
TEST(DocumentStream, TextPagesOtherThanTheirElementsAreRefused)
{
    testkit::MessageBoxRecorder boxes;
    const size_t kTextPageField = 5822;
    const struct {
        int page;
        int read;
    } fields[] = {{1, 1}, {0, 0}, {2, 0}, {60000, 0}, {65536, 0}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.page);
        testkit::Bytes bytes = DamagedDocument("page-field-resave");
        std::memcpy(&bytes[kTextPageField], &f.page, sizeof(f.page));
        CItemPool pool;
        ASSERT_EQ(Load(pool, bytes), f.read);
        if (f.read == 1) {
            const testkit::Bytes saved = Save(pool);
            EXPECT_LT(saved.size(), bytes.size() + 1024) << "no empty pages written";
            CItemPool again;
            EXPECT_EQ(Load(again, saved), 1);
            EXPECT_EQ(Save(again), saved);
        }
    }
    EXPECT_EQ(boxes.Boxes().size(), 4u);

    const struct {
        int tablePage;
        int cellPage;
        int read;
    } cells[] = {{2, 2, 1}, {2, 0, 1}, {0, 3, 0}, {2, 3, 0}};
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "table " << c.tablePage << ", cell " << c.cellPage);
        PagesWithUndo doc;
        CTableSet* tables = doc.pool.GetTableSet();
        EDITINFO e = LatinLetters(doc.pool, 8.0);
        const int table = tables->AddAnTable(CDPoint(20, 150), CDSize(20, 10), 1, 2, 0.5, c.tablePage);
        doc.pool.AddAnEle(doc.pool.GetTableSetIndex(), table, c.tablePage);
        CString cell("7");
        CDRect cellFrame(20.1, 150.1, 39.9, 159.9);
        const int cellText = doc.pool.GetTextSet()->InsertString(cell, cellFrame, c.cellPage, &e, 0, 0);
        tables->AddAnRelTableObj(table, 0, 0, doc.pool.AddAnSingleEle(doc.pool.GetTextSetIndex(), cellText));
        const testkit::Bytes saved = Save(doc.pool);
        CItemPool again;
        ASSERT_EQ(Load(again, saved), c.read);
        if (c.read == 1) {
            EXPECT_EQ(Save(again), saved);
        }
    }

    // A text fitted to a graph lies on the graph's page.
    for (const int textPage : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "fitted text on page " << textPage);
        CItemPool pool;
        CDPoint a(60, 100), b(160, 80);
        const int graph = pool.GetGraphSet()->AddLine(0, a, b, nullptr);
        AddGraph(pool, graph, 0);
        FitLatinText(pool, graph, "Curve", textPage);
        const testkit::Bytes saved = Save(pool);
        CItemPool again;
        ASSERT_EQ(Load(again, saved), textPage == 0 ? 1 : 0);
    }
}

// A document read into one with fewer element ids free than it brings is
// refused with the limit's message alone, not as damaged, and leaves the
// document as it was.
TEST(DocumentStream, AStreamReadIntoAFullDocumentIsRefusedWithTheLimitsMessage)
{
    CItemPool source;
    AddEveryKind(source);
    const testkit::Bytes bytes = Save(source);
    testkit::MessageBoxRecorder boxes;
    CItemPool full;
    const int set = full.GetImageSetIndex();
    for (int i = full.FreeEleIDs(); i > 0; --i)
        ASSERT_GE(full.AddAnSingleEle(set, i), 0);
    ASSERT_EQ(full.AddAnSingleEle(set, 0), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string limit = boxes.Boxes()[0].text;
    full.RemoveMainEle(0);
    ASSERT_EQ(full.FreeEleIDs(), 1);
    const std::string before = Dump(full);

    EXPECT_EQ(Load(full, bytes), 0);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, limit);
    EXPECT_EQ(Dump(full), before);
    EXPECT_EQ(full.FreeEleIDs(), 1);
}

TEST(DocumentStream, HostileStreams)
{
    testkit::MessageBoxRecorder boxes;
    CItemPool rich, every;
    BuildRichDocument(rich);
    BuildRichDocument(every);
    AddEveryKind(every);
    testkit::ScratchFile file;
    testkit::MutationRun run("document stream");
    run.Seed("rich document", Save(rich))
        .Seed("every element kind", Save(every))
        .Seed("older layout", OlderStream(105).Build(3))
        .Seed("text of huge row spacing", DamagedDocument("draws-crash-12696"))
        .Seed("arc of a huge point", DamagedDocument("ring-hang-13694"))
        .Library("ItemPool.dll")
        .Cases(800);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CItemPool pool;
        CArchive ar(&file, CArchive::load);
        if (!pool.LoadFromFile(ar))
            return;
        for (int page = 0; page < 4; ++page) {
            for (int id : PageElements(pool, page))
                pool.GetEleRectOut(id);
        }
    }));
}

} // namespace docstreamtest
