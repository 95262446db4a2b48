/*
 * Keeps glyph data in a limited number of global memory blocks, with an array of entries sorted by
 * font and code that says where the bytes of a glyph lie. Find gives a position, Get turns it into
 * an entry and marks it newest, and Fetch copies the bytes out. Store appends a glyph to a buffer
 * and evicts old entries when it gets neither room nor a new buffer. Ages run from 1 for the
 * oldest entry to the entry count for the newest, and the bytes in a buffer stay packed, so a
 * removal has to adjust both.
 */
#include <itempool/GlyphCache.h>

#include <cstring>

namespace glyphcache {

// Keys order by font index, then by code, both as unsigned numbers.
int CompareKey(const tagGLYPHENTRY& e, int nFont, int nCode)
{
    // The cast makes a negative index sort last: -1 becomes the largest unsigned value.
    const unsigned int f = static_cast<unsigned int>(e.nFont), g = static_cast<unsigned int>(nFont);
    if (f != g)
        return f < g ? -1 : 1;
    const unsigned int c = static_cast<unsigned int>(e.nCode), d = static_cast<unsigned int>(nCode);
    if (c != d)
        return c < d ? -1 : 1;
    return 0;
}

} // namespace glyphcache

CGlyphCache::CGlyphCache()
    : m_pEntries(new tagGLYPHENTRY[FIRST_CAPACITY]), m_nCapacity(FIRST_CAPACITY), m_nEntryCount(0),
      m_hBuffers(), m_nBufferCount(0), m_nBufferLimit(BUFFER_LIMIT), m_nBufferSize(BUFFER_SIZE), m_nUsedBytes()
{
}

CGlyphCache::~CGlyphCache()
{
    RemoveAll();
    delete[] m_pEntries;
}

// Keeps the entry array and its capacity, so the cache can be filled again. m_nUsedBytes needs no
// reset here, because AllocateBuffer clears the count of a slot when it takes it.
void CGlyphCache::RemoveAll()
{
    for (int n = 0; n < m_nBufferCount; ++n)
        ::GlobalFree(m_hBuffers[n]);
    m_nBufferCount = 0;
    m_nEntryCount = 0;
}

// Returns the position of the key, or the complement of the place where it belongs, which is
// negative even for place 0 (~0 is -1). With codes 10, 20 and 30 in one font, a search for 25
// narrows low and high to 1 and 2 and returns ~2, which is -3.
int CGlyphCache::Find(int nFont, int nCode) const
{
    if (m_nEntryCount == 0)
        return -1;
    const int first = glyphcache::CompareKey(m_pEntries[0], nFont, nCode);
    if (first > 0)
        return -1;
    if (first == 0)
        return 0;
    const int lastPos = m_nEntryCount - 1;
    const int last = glyphcache::CompareKey(m_pEntries[lastPos], nFont, nCode);
    if (last < 0)
        return ~m_nEntryCount;
    if (last == 0)
        return lastPos;
    // Both ends have been compared by now, so the key lies strictly between low and high
    // throughout. Once they are neighbours, high is the insertion place.
    int low = 0, high = lastPos;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        const int cmp = glyphcache::CompareKey(m_pEntries[mid], nFont, nCode);
        if (cmp == 0)
            return mid;
        if (cmp < 0)
            low = mid;
        else
            high = mid;
    }
    return ~high;
}

// Needs a position that Find returned as zero or more. Entries newer than the touched one step
// down and it takes the top age: with ages 1, 2, 3, 4, touching the second gives 1, 4, 2, 3.
tagGLYPHENTRY CGlyphCache::Get(int nPosition)
{
    tagGLYPHENTRY& touched = m_pEntries[nPosition];
    for (int i = 0; i < m_nEntryCount; ++i) {
        if (m_pEntries[i].nAge > touched.nAge)
            --m_pEntries[i].nAge;
    }
    touched.nAge = m_nEntryCount;
    return touched;
}

// The destination must hold entry.nLength bytes and stays unchanged when the block cannot be
// locked. An entry copied earlier by Get can go stale, since a later Store may evict glyphs and
// shift offsets.
void CGlyphCache::Fetch(const tagGLYPHENTRY& entry, void* pDestination) const
{
    HGLOBAL hBuffer = m_hBuffers[entry.nBuffer];
    const BYTE* pBuffer = static_cast<const BYTE*>(::GlobalLock(hBuffer));
    if (!pBuffer)
        return;
    std::memcpy(pDestination, pBuffer + entry.nOffset, static_cast<size_t>(entry.nLength));
    ::GlobalUnlock(hBuffer);
}

// Does not check the buffer limit; ChooseBuffer does that before the call. The count rises only on
// success.
int CGlyphCache::AllocateBuffer()
{
    HGLOBAL hBuffer = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, m_nBufferSize);
    if (!hBuffer)
        return -1;
    m_hBuffers[m_nBufferCount] = hBuffer;
    m_nUsedBytes[m_nBufferCount] = 0;
    return m_nBufferCount++;
}

// The entry with the lowest age, the first such from the start; within one
// buffer when nBuffer is not negative. -1 when there is none.
int CGlyphCache::OldestEntry(int nBuffer) const
{
    int oldest = -1;
    for (int i = 0; i < m_nEntryCount; ++i) {
        if (nBuffer >= 0 && m_pEntries[i].nBuffer != nBuffer)
            continue;
        if (oldest < 0 || m_pEntries[i].nAge < m_pEntries[oldest].nAge)
            oldest = i;
    }
    return oldest;
}

// A buffer with room for the glyph, made or emptied as needed; -1 when no
// buffer can be had (the first allocation failed and nothing can be evicted).
int CGlyphCache::ChooseBuffer(unsigned int nLength)
{
    for (int n = 0; n < m_nBufferCount; ++n) {
        if (FreeBytes(n) > nLength)
            return n;
    }
    if (m_nBufferCount < m_nBufferLimit) {
        const int n = AllocateBuffer();
        if (n >= 0)
            return n;
    }
    const int victim = OldestEntry(-1);
    if (victim < 0)
        return -1;
    // The buffer index is read before RemoveEntry, which puts another entry in this slot. Further
    // evictions stay within that buffer, as only space in one buffer adds up, and the upper limit
    // Store sets on nLength lets the loop end before the entries run out.
    const int n = m_pEntries[victim].nBuffer;
    RemoveEntry(victim);
    while (FreeBytes(n) < nLength)
        RemoveEntry(OldestEntry(n));
    return n;
}

// Closes the gap in the buffer and in the entry array. With glyphs of 100, 50 and 30 bytes at
// offsets 0, 100 and 150, removing the second moves a tail of 180 - 150 = 30 bytes down, and the
// third entry's offset becomes 100.
void CGlyphCache::RemoveEntry(int nPosition)
{
    // A copy, because the second memmove overwrites this slot while its offset, length and age are
    // still needed.
    const tagGLYPHENTRY gone = m_pEntries[nPosition];
    HGLOBAL hBuffer = m_hBuffers[gone.nBuffer];
    BYTE* pBuffer = static_cast<BYTE*>(::GlobalLock(hBuffer));
    const unsigned int tail = m_nUsedBytes[gone.nBuffer] - static_cast<unsigned int>(gone.nOffset + gone.nLength);
    if (pBuffer) {
        std::memmove(pBuffer + gone.nOffset, pBuffer + gone.nOffset + gone.nLength, tail);
        ::GlobalUnlock(hBuffer);
    }
    m_nUsedBytes[gone.nBuffer] -= static_cast<unsigned int>(gone.nLength);
    std::memmove(m_pEntries + nPosition, m_pEntries + nPosition + 1,
                 static_cast<size_t>(m_nEntryCount - nPosition - 1) * sizeof(tagGLYPHENTRY));
    --m_nEntryCount;
    for (int i = 0; i < m_nEntryCount; ++i) {
        tagGLYPHENTRY& e = m_pEntries[i];
        if (e.nBuffer == gone.nBuffer && e.nOffset >= gone.nOffset)
            e.nOffset -= gone.nLength;
        if (e.nAge >= gone.nAge)
            --e.nAge;
    }
}

void CGlyphCache::InsertEntry(const tagGLYPHENTRY& entry)
{
    if (m_nEntryCount == m_nCapacity) {
        tagGLYPHENTRY* pGrown = new tagGLYPHENTRY[m_nCapacity + CAPACITY_STEP];
        std::memcpy(pGrown, m_pEntries, static_cast<size_t>(m_nEntryCount) * sizeof(tagGLYPHENTRY));
        delete[] m_pEntries;
        m_pEntries = pGrown;
        m_nCapacity += CAPACITY_STEP;
    }
    // An equal key is not replaced: the new entry goes right after the one found.
    const int found = Find(entry.nFont, entry.nCode);
    const int at = found >= 0 ? found + 1 : ~found;
    std::memmove(m_pEntries + at + 1, m_pEntries + at, static_cast<size_t>(m_nEntryCount - at) * sizeof(tagGLYPHENTRY));
    m_pEntries[at] = entry;
    ++m_nEntryCount;
}

int CGlyphCache::Store(int nFont, int nCode, const void* pData, unsigned int nLength)
{
    if (nLength == 0 || nLength > m_nBufferSize)
        return 0;
    const int n = ChooseBuffer(nLength);
    if (n < 0)
        return 0;
    HGLOBAL hBuffer = m_hBuffers[n];
    BYTE* pBuffer = static_cast<BYTE*>(::GlobalLock(hBuffer));
    if (!pBuffer)
        return 0;
    const unsigned int offset = m_nUsedBytes[n];
    std::memcpy(pBuffer + offset, pData, nLength);
    ::GlobalUnlock(hBuffer);
    // The age is taken after ChooseBuffer, whose evictions lower the count; count + 1 is then one
    // above the newest.
    const tagGLYPHENTRY entry = {nFont, nCode, n, static_cast<int>(offset), static_cast<int>(nLength),
                                 m_nEntryCount + 1};
    InsertEntry(entry);
    m_nUsedBytes[n] += nLength;
    return 1;
}
