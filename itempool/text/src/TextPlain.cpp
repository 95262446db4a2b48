// The text of blocks as plain GBK text: one block chain read back, and every
// text of the document exported as a text file.
#include <itempool/TextSet.h>

#include <classlib/File.h>

#include <vector>

namespace textplain {

// Longer texts are cut here, the terminating zero included; the cut never
// falls inside a double-byte character.
const int kTextBuffer = 32000;

} // namespace textplain

int CTextSet::GetTextPara(int nBlock, CString& text)
{
    text.Empty();
    if (!IsBlock(nBlock))
        return 0;
    const tagTEXTBLOCK& first = m_BlockCollect[GetChainHead(nBlock)];
    std::vector<char> buffer(textplain::kTextBuffer);
    m_WordInfo.CopyToString(first.nStartBlock, first.nStartIndex, -1, 0, buffer.data(), textplain::kTextBuffer);
    text = buffer.data();
    return 1;
}

// Page by page, each text once: a block along a path, or the first block of
// a chain (its continuations show the same text). 0 when a write failed.
int CTextSet::WriteToTxt(CFile& file)
{
    const int lastPage = m_PageRelation.GetMaxKeyID();
    CString text;
    for (int page = 0; page <= lastPage; ++page) {
        for (int pos = m_PageRelation.GetFirstKeyPos(page); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
            const int block = m_PageRelation.GetNextKey(pos);
            if (!IsBlock(block))
                continue;
            const tagTEXTBLOCK& record = m_BlockCollect[block];
            if (!(record.nFlags & TEXTBLOCK_CURVE) && record.nPrevBlock >= 0)
                continue;
            GetTextPara(block, text);
            text += "\r\n";
            if (!file.Write(static_cast<const char*>(text), static_cast<UINT>(text.GetLength())))
                return 0;
        }
    }
    return 1;
}
