#include <geomstore/WordArraySet.h>

#include "WordArrayFind.h"

namespace {

// The count is taken once, so out may be the same list as from.
void AppendMissing(CWordArray& out, const CWordArray& from, const CWordArray& other)
{
    const INT_PTR n = from.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        if (!Contains(other, from[i]))
            out.Add(from[i]);
    }
}

} // namespace

int GetWordArrayDiff(CWordArray& out, CWordArray& first, CWordArray& second)
{
    out.SetSize(0, 4);
    AppendMissing(out, first, second);
    return static_cast<int>(out.GetSize());
}

int GetWordArrayXOR(CWordArray& out, CWordArray& first, CWordArray& second)
{
    AppendMissing(out, first, second);
    AppendMissing(out, second, first);
    return static_cast<int>(out.GetSize());
}
