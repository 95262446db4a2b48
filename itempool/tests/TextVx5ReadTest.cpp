// The text part of the older document format, read after its graph part:
// blocks in frames, a transformed block and a block along a graph; damaged
// parts are refused whole.
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace textvx5readtest {

struct Writer {
    testkit::Bytes bytes;
    template <class T>
    void Put(T value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(value));
    }
    void Short(short value) { Put(value); }
    void Text(const std::string& text)
    {
        Short(static_cast<short>(text.size()));
        for (char c : text) {
            tagWORDINFO record;
            std::memset(&record, 0, sizeof(record));
            record.nCode = record.nShowCode = static_cast<WORD>(WORD_SINGLEBYTE + static_cast<unsigned char>(c));
            Put(record);
        }
    }
};

// What the fixture's text part varies when a case damages it.
struct Damage {
    short firstFlags = 0;
    double left = 0.0;
    short columns = 1;
    short transformedPage = 0;
    short graph = 7;
    bool end = true;
    size_t cut = 0; // bytes taken off the end
};

// The graph part (one line, numbered 7 in the older file) and the text part:
// the font list, a block in a frame, the same text transformed by a matrix
// that doubles x, and a block along graph 7, ended by flags -1.
testkit::Bytes OlderDocument(const Damage& d = Damage())
{
    Writer w;
    for (short v : {short(1), short(7), short(0), short(1), short(3), short(0)})
        w.Short(v);
    w.Put(0.0);
    w.Short(1);
    w.Short(1);
    w.Short(1);
    for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 40.0, 30.0})
        w.Put(v);
    w.Short(0);
    w.Short(17);

    w.Short(0);
    w.Short(5);
    for (char c : std::string("Arial"))
        w.Put(c);
    w.Short(-5);
    for (int transformed = 0; transformed < 2; ++transformed) {
        w.Short(transformed ? 0 : d.firstFlags);
        for (double v : {transformed ? 0.0 : d.left, 10.0, 100.0, 40.0})
            w.Put(v);
        w.Short(transformed ? 1 : d.columns);
        w.Put(0.0);
        w.Short(transformed ? 0 : -1);
        if (transformed)
            for (double v : {2.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0})
                w.Put(v);
        w.Short(transformed ? d.transformedPage : 0);
        w.Text("Sign");
    }
    w.Short(TEXTBLOCK_CURVE);
    for (short v : {short(1), short(0), short(0), short(2)})
        w.Short(v);
    w.Put(static_cast<unsigned char>(5));
    w.Put(static_cast<unsigned char>(1));
    w.Short(d.graph);
    w.Short(-1);
    w.Short(0);
    w.Text("Arc");
    if (d.end)
        w.Short(-1);
    w.bytes.resize(w.bytes.size() - d.cut);
    return w.bytes;
}

// Reads the graph part, then the text part; the text part's result.
int ReadOlder(CItemPool& pool, testkit::ScratchFile& file, const testkit::Bytes& bytes)
{
    file.Rewrite(bytes.data(), bytes.size());
    if (!pool.GetGraphSet()->ReadVX5Graph(file))
        return -1;
    return pool.GetTextSet()->ReadVX5Txt(file);
}

// No text of the part is left: no text element, no block on a page, no
// text on the graph.
void ExpectNoText(CItemPool& pool)
{
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        EXPECT_EQ(pool.GetRelTextSet(ids[i]), nullptr);
    CTextSet* texts = pool.GetTextSet();
    EXPECT_EQ(texts->m_PageRelation.GetRelativeKeyNumbers(0), 0);
    CGraphSet* graphs = pool.GetGraphSet();
    const int graph = graphs->GetIndexRelID(7);
    CWordArray fitted;
    if (graph >= 0) {
        EXPECT_EQ(graphs->AddSelTextIDArray(graph, fitted), 0);
    }
}

} // namespace textvx5readtest

using namespace textvx5readtest;

TEST(OlderText, BlocksInFramesTransformedAndAlongAGraph)
{
    CItemPool pool;
    testkit::ScratchFile file;
    ASSERT_EQ(ReadOlder(pool, file, OlderDocument()), 1);
    CTextSet* texts = pool.GetTextSet();
    CGraphSet* graphs = pool.GetGraphSet();
    const int graph = graphs->GetIndexRelID(7);
    ASSERT_GE(graph, 0);

    CDWordArray blocks;
    texts->m_PageRelation.GetRelativeKeys(0, blocks);
    ASSERT_EQ(blocks.GetSize(), 3);
    const int plain = static_cast<int>(blocks[0]), scaled = static_cast<int>(blocks[1]);
    const int curve = static_cast<int>(blocks[2]);
    CString text;
    texts->GetTextPara(plain, text);
    EXPECT_STREQ(text, "Sign");
    EXPECT_TRUE(texts->m_RectCollect[texts->GetBlock(plain).nFrame] == CDRect(0.0, 10.0, 100.0, 40.0));
    EXPECT_GE(pool.GetTextRelEleID(plain), 0);

    CMatric matrix;
    EXPECT_EQ(texts->GetTransMatric(matrix, scaled), 1);
    EXPECT_NEAR(texts->GetEleRectOut(scaled).Width(), 2 * texts->GetEleRectOut(plain).Width(), 1e-6);

    const tagTEXTBLOCK along = texts->GetBlock(curve);
    EXPECT_EQ(along.nFlags, TEXTBLOCK_CURVE);
    EXPECT_EQ(along.nPrevBlock, graph);
    const tagCURVELAYOUTPARA para = texts->m_CurveLayouts[along.nNextBlock];
    EXPECT_EQ(para.nStyle, 1);
    EXPECT_EQ(para.nDirectMode, 1);
    EXPECT_EQ(para.nEndAlign, 2);
    EXPECT_EQ(para.bReverse, 1);
    EXPECT_EQ(para.nArcKind, 1);
    // Laid out along the graph, its frame is the box of its characters.
    EXPECT_TRUE(texts->m_RectCollect[along.nFrame] == texts->GetEleRectOut(curve));
    EXPECT_GT(texts->GetEleRectOut(curve).Width(), 0.0);
    CWordArray fitted;
    ASSERT_EQ(graphs->AddSelTextIDArray(graph, fitted), 1);
    EXPECT_EQ(fitted[0], curve);
    EXPECT_EQ(pool.GetEleIDbyTypeID(pool.GetTextSetIndex(), curve), -1) << "the graph's element stands for it";
}

TEST(OlderText, ADamagedTextPartIsRefusedWhole)
{
    struct Case {
        const char* name;
        Damage damage;
    };
    Case cases[] = {
        {"cut inside the last block", {}},
        {"no end mark", {}},
        {"a graph number without a graph", {}},
        {"a negative page", {}},
        {"a frame that is not a number", {}},
        {"more columns than any frame shows", {}},
        {"flags below the end mark", {}},
    };
    cases[0].damage.cut = 30;
    cases[1].damage.end = false;
    cases[2].damage.graph = 8;
    cases[3].damage.transformedPage = -3;
    cases[4].damage.left = std::numeric_limits<double>::quiet_NaN();
    cases[5].damage.columns = 2000;
    cases[6].damage.firstFlags = -2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CItemPool pool;
        testkit::ScratchFile file;
        EXPECT_EQ(ReadOlder(pool, file, OlderDocument(c.damage)), 0);
        ExpectNoText(pool);
        CWordArray ids;
        EXPECT_EQ(pool.GetAllEleID(ids, 0), 1) << "the graph part stays for its reader to judge";
    }
}

TEST(OlderText, HostileTextParts)
{
    testkit::MessageBoxRecorder boxes;
    testkit::ScratchFile file;
    testkit::MutationRun run("older text part");
    run.Seed("frames, matrix and graph", OlderDocument()).Library("ItemPool.dll").Cases(400);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        CItemPool pool;
        if (ReadOlder(pool, file, testkit::Bytes(data, data + size)) == 0)
            ExpectNoText(pool);
    }));
}
