#pragma once
// Visiting the records of a range of the character store in chain order: in
// each block before the last its records from the index up to its end or
// link record, in the last block through the end index (its end or link
// record never included). Stops where the chain ends.
#include <itempool/WordInfoCollect.h>

#include <algorithm>

namespace wordrange {

template <class VISITOR>
int Visit(const CWordInfoCollect& store, int b1, int i1, int b2, int i2, VISITOR visit)
{
    int count = 0;
    int b = b1;
    int i = std::max(i1, 1);
    for (int guard = 0x8000; guard > 0; --guard) {
        tagWORDINFO* pRecords = store.GetTextBlockInfo(b);
        if (!pRecords)
            break;
        const int end = store.GetCurrBlockUsed(b) - 1;
        const int last = b == b2 ? std::min(i2, end - 1) : end - 1;
        for (int k = i; k <= last; ++k, ++count)
            visit(pRecords[k]);
        if (b == b2)
            break;
        b = store.GetNextBlock(b);
        i = 1;
    }
    return count;
}

} // namespace wordrange
