#pragma once
// A document whose text set's font 0 is a made-up font of round metrics:
// cell height 100, ascent 80, descent 20, every character 100 wide. At the
// size 10 a character advances 10, with an ascent of 8 and a descent of 2, so
// a row is 10 high.
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include "TextFixture.h"

#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace textblocktest {

class TextBlocks : public ::testing::Test {
protected:
    // The made-up font is no face of the machine: text copied into another
    // font table (undo, the clipboard, a document read back) tells of it
    // there once.
    testkit::MessageBoxRecorder m_missingFaceNotes;

    void SetUp() override
    {
        undo.SetItemPool(&pool);
        pool.SetUndoRedo(&undo);
        texts = pool.GetTextSet();
        tagFontMetric round = texttest::RoundFontMetric();
        font = texts->GetFontmetric()->Add(round);
        for (int k = 0; k < 4; ++k) {
            attributes.nFontIndex[k] = k < 3 ? font : -1;
            attributes.FontStruct[k].nFontKind = -1;
        }
        attributes.dWidth = attributes.dHeight = 10.0;
    }

    // A block of the text in the frame, registered as an element of the page.
    int MakeBlock(const char* text, CDRect frame, int page = 0, int flags = 0)
    {
        CString s(text);
        EDITINFO wanted = attributes;
        const int block = texts->InsertString(s, frame, page, &wanted, 0, flags);
        pool.AddAnEle(pool.GetTextSetIndex(), block, page);
        return block;
    }

    // Lays the block out again after a change of its settings.
    void Relayout(int block)
    {
        texts->SetBlockDirty(block);
        texts->RecalcBlock(block);
    }

    std::vector<int> SubBlocks(int block)
    {
        std::vector<int> out;
        for (int p = texts->m_SonBlocks.GetFirstKeyPos(block); p != 0; p = texts->m_SonBlocks.GetNextKeyPos(p))
            out.push_back(texts->m_SonBlocks.GetNextKey(p));
        return out;
    }
    std::vector<tagROWINFO> Rows(int subBlock)
    {
        std::vector<tagROWINFO> out;
        for (int p = texts->m_BlockRows.GetFirstKeyPos(subBlock); p != 0; p = texts->m_BlockRows.GetNextKeyPos(p))
            out.push_back(texts->m_RowCollect[texts->m_BlockRows.GetNextKey(p)]);
        return out;
    }
    // The rows of every sub-block of the block, in order.
    std::vector<tagROWINFO> BlockRows(int block)
    {
        std::vector<tagROWINFO> out;
        for (int sub : SubBlocks(block))
            for (const tagROWINFO& row : Rows(sub))
                out.push_back(row);
        return out;
    }
    std::string RowText(const tagROWINFO& row)
    {
        CWordInfoCollect* store = texts->GetWordInfoCollect();
        std::string text;
        EDITINFO walk;
        int b = row.nStartBlock, i = row.nStartIndex;
        for (int more = store->GetNextRealWord(b, i, &walk, 0);
             more && store->ComparePosition(b, i, row.nEndBlock, row.nEndIndex) <= 0;
             more = store->GetNextRealWord(b, i, &walk, 1))
            if (walk.nWord == WORD_PARAEND)
                text += '|';
            else if (IsDoubleByteCode(walk.nWord))
                text += {static_cast<char>(GetWordLeadByte(walk.nWord)), static_cast<char>(walk.nWord & 0xFF)};
            else
                text += static_cast<char>(walk.nWord & 0xFF);
        return text;
    }
    std::string BlockText(int block)
    {
        std::string text;
        for (const tagROWINFO& row : BlockRows(block))
            text += RowText(row) + "/";
        return text;
    }
    CDRect Frame(int block) { return texts->m_RectCollect[texts->GetBlock(block).nFrame]; }

    CItemPool pool;
    CUndoRedo undo;
    CTextSet* texts = nullptr;
    EDITINFO attributes;
    int font = 0;
};

} // namespace textblocktest
