// Editing commands on texts through their character outlines: bold outlines
// of texts and of the texts that graphs and table cells carry, and duplicates
// that take new text contents.
#include <itempool/FontMetricCollect.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include "../../geomstore/tests/OutlineGeometry.h"
#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace textoutlineedittest {

using outlinegeometry::EvenOddArea;
using outlinegeometry::FlattenAll;

// Fields not set here stay zero, so tools differ only in nID and dA, and a record's tool can be
// recognised by its angle.
tagGRAVEKNIFEPARA Tool(int nID, double dAngle)
{
    tagGRAVEKNIFEPARA knife;
    std::memset(&knife, 0, sizeof(knife));
    knife.nID = nID;
    knife.dA = dAngle;
    knife.dW1 = 4.0;
    return knife;
}

// Outline engraving with a second outline pass: two records a preparation.
tagGRAVEKNIFESTYLE OutlineStyle()
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = 0.5;
    style.female = 1;
    style.mainMode = 4;
    style.secondMode = 4;
    style.mainStep = 0.4;
    style.kind = 1;
    return style;
}

// A document with Liberation Sans at a size of 20 mm, whose capital I is a
// plain bar.
class TextDocument : public documentfixture::Document {
public:
    TextDocument()
    {
        texts = pool.GetTextSet();
        CString latin("Liberation Sans");
        tagLANGUAGEINFO lang = {};
        const int font = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
        // One font fills the first three slots, so a character gets Liberation Sans whichever of
        // them it uses; the fourth slot stays at -1.
        for (int k = 0; k < 4; ++k) {
            attributes.nFontIndex[k] = k < 3 ? font : -1;
            attributes.FontStruct[k].nFontKind = -1;
        }
        attributes.dWidth = attributes.dHeight = 20.0;
    }

    // Returns the index of a text block, not an element; AddText or a carrier makes it part of the
    // page. The colour goes into a copy, so the shared attributes stay unchanged for later calls.
    int Block(const char* text, CDRect frame, int colour = 1)
    {
        CString s(text);
        EDITINFO wanted = attributes;
        wanted.nColorIndex = colour;
        return texts->InsertString(s, frame, 0, &wanted, 0, 0);
    }

    // A text element of the page.
    int AddText(const char* text, double left = 0.0, double top = 0.0)
    {
        const int block = Block(text, CDRect(left, top, left + 200.0, top + 40.0));
        return pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
    }

    // Two records of the outline style, made from the text's characters.
    void Engrave(int id, tagGRAVEKNIFEPARA first, tagGRAVEKNIFEPARA second)
    {
        // The rings come from the block that GetRelTextID finds for the element, so a graph or
        // table that carries a text can be engraved like a text element. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        CRingArray rings;
        CharacterRings(pool.GetRelTextID(id), rings);
        tagGRAVEKNIFESTYLE style = OutlineStyle();
        ASSERT_EQ(pool.m_GraveManager.PrepareGraveData(nullptr, rings, id, style, first, second, 0, 0.0, 1), 1);
        ASSERT_EQ(Records(id).size(), 2u);
    }

    std::vector<tagGRAVEDATA*> Records(int id)
    {
        CObArray records;
        pool.m_GraveManager.GetGraveData(id, records);
        std::vector<tagGRAVEDATA*> out;
        // The cast is unchecked and relies on GetGraveData filling the array with tagGRAVEDATA
        // records only.
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            out.push_back(static_cast<tagGRAVEDATA*>(records[i]));
        return out;
    }

    // The block's characters as outlines, one ring set a character, made in
    // a scratch document so that this one stays as it is.
    std::vector<CDRect> CharacterBoxes(int block)
    {
        std::vector<CDRect> boxes;
        CItemPool scratch;
        CWordArray graphs;
        texts->ChangeTextToGraph(scratch.GetGraphSet(), block, graphs);
        for (INT_PTR i = 0; i < graphs.GetSize(); ++i) {
            // A new ring set for each graph keeps the boxes apart, one for each character that has
            // an outline.
            CRingArray rings;
            scratch.GetGraphSet()->GetPureGraphRing(rings, graphs[i]);
            boxes.push_back(rings.GetOutRect());
        }
        return boxes;
    }

    // Unlike CharacterBoxes, this gathers the rings of all characters in one array, so it relies
    // on GetPureGraphRing adding to out instead of clearing it.
    void CharacterRings(int block, CRingArray& out)
    {
        CItemPool scratch;
        CWordArray graphs;
        texts->ChangeTextToGraph(scratch.GetGraphSet(), block, graphs);
        for (INT_PTR i = 0; i < graphs.GetSize(); ++i)
            scratch.GetGraphSet()->GetPureGraphRing(out, graphs[i]);
    }

    // The characters of the block with their colours.
    std::vector<std::pair<char, int>> Characters(int block)
    {
        std::vector<std::pair<char, int>> out;
        CWordInfoCollect* store = texts->GetWordInfoCollect();
        const tagTEXTBLOCK& record = texts->GetBlock(block);
        int b = record.nStartBlock, i = record.nStartIndex;
        EDITINFO walk;
        // The walk record is first filled with the attributes in force at the block's start; the
        // loop then reads the colour from it at each character.
        store->GetCurrentEditInfo(&walk, b, i);
        for (int more = store->GetNextRealWord(b, i, &walk, 0); more; more = store->GetNextRealWord(b, i, &walk, 1))
            out.push_back({static_cast<char>(walk.nWord & 0xFF), walk.nColorIndex});
        return out;
    }

    // Counts in the graph set itself, not over the page's elements, so a graph that was left
    // behind without an element can show up here.
    int GraphCount()
    {
        CDWordArray graphs;
        return pool.GetGraphSet()->m_PageRelation.GetRelativeKeys(0, graphs);
    }

    // Gives element ids, not graph indexes, in the order of Ids. A carrier that is itself a graph
    // is listed too.
    std::vector<int> Graphs()
    {
        std::vector<int> out;
        for (int id : Ids())
            if (pool.GetRelGraphSet(id) != nullptr)
                out.push_back(id);
        return out;
    }

    CTextSet* texts = nullptr;
    EDITINFO attributes;
};

// The bold outlines added for a text "II": one graph of the colour a
// character, each the character's bar grown by half the width on every side.
void ExpectBoldBars(TextDocument& doc, const std::vector<CDRect>& bars, double dWidth, int nColour)
{
    // Graphs and bars are paired by position, so the outlines must have been added in the order of
    // the characters. The size check comes first to keep the index valid.
    const std::vector<int> graphs = doc.Graphs();
    ASSERT_EQ(graphs.size(), bars.size());
    for (size_t k = 0; k < bars.size(); ++k) {
        const int id = graphs[k];
        CGraphSet* pGraphs = doc.pool.GetGraphSet();
        EXPECT_EQ(pGraphs->GetEleAttr(doc.pool.GetEleTypeID(id)).nColorIndex, nColour);
        CRingArray rings;
        doc.pool.GetRealPureGraphRing(rings, id);
        ASSERT_EQ(rings.GetRingNumbers(), 1);
        EXPECT_EQ(rings.GetRingAttr(0), nColour) << "drawn and cut in the colour given";
        const CDRect bar = bars[k];
        // Both sides grow by the full width: at a width of 2 a bar of w by h must cover (w + 2) *
        // (h + 2). This also demands square corners, as round ones of radius 1 would lack 4 - pi,
        // about 0.86, far more than the tolerance.
        EXPECT_NEAR(EvenOddArea(FlattenAll(rings)), (bar.Width() + dWidth) * (bar.Height() + dWidth), 1e-3);
        const CDRect box = rings.GetOutRect();
        // The area says nothing about position, so two edges are checked as well. Vertical values
        // grow downwards, hence bottom moves by plus half the width.
        EXPECT_NEAR(box.left, bar.left - dWidth / 2, 1e-4);
        EXPECT_NEAR(box.bottom, bar.bottom + dWidth / 2, 1e-4);
    }
}

} // namespace textoutlineedittest


TEST(TextOutlineEdit, BoldTextAddsBoldCharacterOutlinesAndDropsTheEngraving)
{
    textoutlineedittest::TextDocument doc;
    const int text = doc.AddText("II");
    doc.Engrave(text, textoutlineedittest::Tool(1, 30.0), textoutlineedittest::Tool(2, 60.0));
    // The bars are measured before the command runs, as they are the unbolded reference for the
    // outlines.
    const std::vector<CDRect> bars = doc.CharacterBoxes(doc.pool.GetRelTextID(text));
    ASSERT_EQ(bars.size(), 2u);
    // The text is selected on purpose, so that the count of 0 after the command shows that the
    // selection was cleared.
    doc.pool.m_SlctArray.Add(static_cast<WORD>(text));
    const std::string before = doc.Dump();

    doc.Start();
    doc.pool.ChangeEleBold(text, 2.0, 7, 0, 0, 0);
    doc.undo.EndANewUndo();

    textoutlineedittest::ExpectBoldBars(doc, bars, 2.0, 7);
    EXPECT_EQ(doc.GraphCount(), 2) << "the characters' own graphs are dropped again";
    EXPECT_TRUE(doc.pool.IsEleExist(text, 0));
    EXPECT_EQ(doc.pool.m_GraveManager.IsGraveHasData(text), 0);
    EXPECT_EQ(doc.pool.GetSelEleNumbers(), 0);

    const std::string after = doc.Dump();
    // Undo has to remove the added outlines from the graph set too, which the count of 0 shows
    // apart from the dump.
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    EXPECT_EQ(doc.GraphCount(), 0);
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Dump(), after);
}

TEST(TextOutlineEdit, TextsOfGraphsAndTableCellsAreMadeBoldTheSameWay)
{
    struct Carrier {
        const char* name;
        // Makes the element that carries the text block.
        int (*make)(textoutlineedittest::TextDocument& doc, int block);
    };
    // The lambdas capture nothing and so convert to the plain function pointer; document and block
    // come in as arguments because each case builds its own.
    const Carrier carriers[] = {
        {"graph with a fitted text",
         [](textoutlineedittest::TextDocument& doc, int block) {
             CDPoint a(0, 60), b(100, 60);
             tagELEATTRIBUTE attr = {1, 0, 0.0};
             // Only the line becomes an element. The text block is tied to it by
             // AddAnGraphWordRel, so the command has to find the text through the graph.
             const int line = doc.pool.GetGraphSet()->AddLine(0, a, b, &attr);
             doc.pool.GetGraphSet()->AddAnGraphWordRel(line, block);
             return doc.pool.AddAnEle(doc.pool.GetGraphSetIndex(), line, 0);
         }},
        {"table cell",
         [](textoutlineedittest::TextDocument& doc, int block) {
             CTableSet* tables = doc.pool.GetTableSet();
             const int table = tables->AddAnTable(CDPoint(0, 0), CDSize(100, 40), 1, 2, 0.0, 0);
             const int id = doc.pool.AddAnEle(doc.pool.GetTableSetIndex(), table, 0);
             // The text gets its own element through AddAnSingleEle and is placed in the cell, but
             // the table's id is returned, so the command starts from the table.
             tables->AddAnRelTableObj(table, 0, 1, doc.pool.AddAnSingleEle(doc.pool.GetTextSetIndex(), block));
             return id;
         }},
    };
    for (const Carrier& c : carriers) {
        SCOPED_TRACE(c.name);
        textoutlineedittest::TextDocument doc;
        const int block = doc.Block("II", CDRect(0.0, 0.0, 100.0, 40.0));
        const int carrier = c.make(doc, block);
        // The carrier line is a graph as well, so later counts are compared with this value and
        // not with zero.
        const int graphsBefore = doc.GraphCount();
        const std::vector<CDRect> bars = doc.CharacterBoxes(block);
        ASSERT_EQ(bars.size(), 2u);
        doc.Engrave(carrier, textoutlineedittest::Tool(1, 30.0), textoutlineedittest::Tool(1, 30.0));
        const std::string before = doc.Dump();

        doc.Start();
        doc.pool.ChangeEleBold(carrier, 1.0, 4, 0, 0, 0);
        doc.undo.EndANewUndo();

        std::vector<int> added = doc.Graphs();
        // The line case lists the carrier among the graphs, so it is taken out to leave only what
        // the command added. Where the carrier is not listed, nothing is removed.
        added.erase(std::remove(added.begin(), added.end(), carrier), added.end());
        ASSERT_EQ(added.size(), 2u) << "the bold outlines of the characters only";
        EXPECT_EQ(doc.GraphCount(), graphsBefore + 2);
        EXPECT_TRUE(doc.pool.IsEleExist(carrier, 0));
        EXPECT_EQ(doc.pool.m_GraveManager.IsGraveHasData(carrier), 0);
        doc.undo.DoUndo();
        EXPECT_EQ(doc.Dump(), before);
        EXPECT_EQ(doc.GraphCount(), graphsBefore);
    }
}

TEST(TextOutlineEdit, ReplaceCopyGivesCopiesWithNewTextsAndFreshEngraving)
{
    textoutlineedittest::TextDocument doc;
    const int source = doc.AddText("II");
    const int other = doc.AddText("I", 0.0, 100.0);
    doc.Engrave(source, textoutlineedittest::Tool(1, 30.0), textoutlineedittest::Tool(2, 60.0));
    const int sourceBlock = doc.pool.GetRelTextID(source);
    const CDRect sourceRect = doc.pool.GetEleRectOut(source);
    const std::string before = doc.Dump();

    // The ids name the elements to copy, while the other three arrays run in parallel with one
    // entry for each text to replace. Here two elements are copied and only the first gets new
    // contents.
    CWordArray ids, textIndexes, lengths;
    CStringArray contents;
    ids.Add(static_cast<WORD>(source));
    ids.Add(static_cast<WORD>(other));
    textIndexes.Add(static_cast<WORD>(sourceBlock));
    contents.Add(CString("IIII"));
    // This is the length of the source text "II", not that of the new contents, which have four
    // characters.
    lengths.Add(2);
    doc.Start();
    // The last two distances shift the copies: 0 across and 50 down, which the checks on the top
    // edges confirm.
    doc.pool.ReplaceCopy(nullptr, nullptr, ids, textIndexes, contents, lengths, 0.0, 50.0, 0);
    doc.undo.EndANewUndo();

    const std::vector<int> all = doc.Ids();
    ASSERT_EQ(all.size(), 4u);
    // Ids lists the two originals first and then the copies in the order of the ids array, so 2 is
    // the copy of source and 3 the copy of other.
    const int copy = all[2];
    const int otherCopy = all[3];
    const int copyBlock = doc.pool.GetRelTextID(copy);
    EXPECT_EQ(doc.Characters(copyBlock).size(), 4u);
    EXPECT_EQ(doc.Characters(sourceBlock).size(), 2u);
    EXPECT_EQ(doc.Characters(doc.pool.GetRelTextID(otherCopy)).size(), 1u) << "an unlisted text is copied as it is";
    EXPECT_NEAR(doc.pool.GetEleRectOut(copy).top, sourceRect.top + 50.0, 1e-6);
    EXPECT_NEAR(doc.pool.GetEleRectOut(otherCopy).top, doc.pool.GetEleRectOut(other).top + 50.0, 1e-6);

    // The copy's engraving follows its four characters, with the source's tools.
    const std::vector<tagGRAVEDATA*> records = doc.Records(copy);
    ASSERT_EQ(records.size(), 2u);
    // Records come in the order of the tools given to Engrave, so 30 and 60 must not be swapped.
    // The angles are passed on and not calculated, which allows an exact comparison.
    const double angles[] = {30.0, 60.0};
    for (int k = 0; k < 2; ++k) {
        tagGRAVEKNIFEPARA knife;
        doc.pool.m_GraveManager.GetKnifePara(knife, records[k]->nKnife);
        EXPECT_EQ(knife.dA, angles[k]);
        EXPECT_EQ(records[k]->Style.mainMode, 4);
    }
    CRingArray rings;
    // The reference is taken from the copy's own block. Its four bars reach further right than the
    // source's two, so an engraving that was merely moved along with the copy would miss the right
    // edge.
    doc.CharacterRings(copyBlock, rings);
    const CDRect wanted = rings.GetOutRect();
    const CDRect engraved = GetOutRect(records[0]);
    EXPECT_NEAR(engraved.left, wanted.left, 0.5);
    EXPECT_NEAR(engraved.right, wanted.right, 0.5);
    EXPECT_NEAR(engraved.top, wanted.top, 0.5);
    // The source must keep both of its records; the fresh engraving belongs to the copy alone.
    EXPECT_EQ(doc.Records(source).size(), 2u);

    const std::string after = doc.Dump();
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    EXPECT_EQ(doc.Ids().size(), 2u);
    EXPECT_EQ(doc.Characters(sourceBlock).size(), 2u);
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Dump(), after);
    // The ids are read again after the redo, so the checks do not rely on the copies getting their
    // former ids back.
    const std::vector<int> redone = doc.Ids();
    ASSERT_EQ(redone.size(), 4u);
    EXPECT_EQ(doc.Characters(doc.pool.GetRelTextID(redone[2])).size(), 4u);
    EXPECT_EQ(doc.Records(redone[2]).size(), 2u);
    EXPECT_NEAR(doc.pool.GetEleRectOut(redone[2]).top, sourceRect.top + 50.0, 1e-6);
}

TEST(TextOutlineEdit, ReplaceCopyKeepsCharacterFormatsOnlyForTextsOfTheSameLength)
{
    struct Case {
        const char* text;
        int length;
        std::vector<std::pair<char, int>> wanted;
    };
    // The source is "AB" in colours 2 and 3. With "XY" and length 2 the lengths agree, so colours
    // carry over place by place. "XYZ" has 3 characters against a length of 2, so all three take
    // colour 2 from the start, and "XY" against 3 does the same although it is as long as "AB".
    const Case cases[] = {
        {"XY", 2, {{'X', 2}, {'Y', 3}}},
        {"XYZ", 2, {{'X', 2}, {'Y', 2}, {'Z', 2}}},
        // A length that does not match the new text takes the start's attributes.
        {"XY", 3, {{'X', 2}, {'Y', 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        textoutlineedittest::TextDocument doc;
        CString ab("AB");
        EDITINFO a = doc.attributes;
        a.nColorIndex = 2;
        CDRect frame(0.0, 0.0, 200.0, 40.0);
        const int block = doc.texts->InsertString(ab, frame, 0, &a, 0, 0);
        const int source = doc.pool.AddAnEle(doc.pool.GetTextSetIndex(), block, 0);
        CWordInfoCollect* store = doc.texts->GetWordInfoCollect();
        const tagTEXTBLOCK& record = doc.texts->GetBlock(block);
        int b1 = record.nStartBlock, i1 = record.nStartIndex;
        EDITINFO walk;
        // Mode 0 stops at A and mode 1 moves on to B. Only the position is needed here, so the
        // walk record is not filled beforehand.
        store->GetNextRealWord(b1, i1, &walk, 0);
        store->GetNextRealWord(b1, i1, &walk, 1);
        tagWORDINFO colour;
        std::memset(&colour, 0, sizeof(colour));
        colour.nCode = WORD_COLOR;
        colour.nValue = 3;
        // The end of the range is exclusive, so it is set one record past B to recolour exactly
        // that character.
        int b2 = b1, i2 = i1;
        store->MoveNext(b2, i2);
        // No undo store is passed, as these cases check only the copy; GetFirstBlock supplies the
        // first block of the text that b1 belongs to.
        store->ReplaceWordAttriute(b1, i1, b2, i2, WORD_COLOR, colour, nullptr, 0, store->GetFirstBlock(b1));
        // Makes sure that the source really has two different colours, without which the cases
        // could not tell kept formats from the start's attributes.
        ASSERT_EQ(doc.Characters(block), (std::vector<std::pair<char, int>>{{'A', 2}, {'B', 3}}));

        CWordArray ids, textIndexes, lengths;
        CStringArray contents;
        ids.Add(static_cast<WORD>(source));
        textIndexes.Add(static_cast<WORD>(block));
        contents.Add(CString(c.text));
        lengths.Add(static_cast<WORD>(c.length));
        doc.pool.ReplaceCopy(nullptr, nullptr, ids, textIndexes, contents, lengths, 0.0, 50.0, 0);
        const std::vector<int> all = doc.Ids();
        // One source and one copy are expected, and the copy comes last, so its text is read
        // through index 1.
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(doc.Characters(doc.pool.GetRelTextID(all[1])), c.wanted);
    }
}
