#pragma once
// The glyphs a font table has already extracted, keyed by (font index,
// character code): a sorted index and at most 32 buffers of movable global
// memory holding the raw outline bytes. When the buffers are full the least
// recently used glyphs give way.
#include <itempool/ItemPoolApi.h>

#include <windows.h>

struct tagGLYPHENTRY {
    int nFont;
    int nCode;
    int nBuffer;
    int nOffset;
    int nLength;
    int nAge; // 1 to the entry count, each once; the latest stored or used is highest
};
static_assert(sizeof(tagGLYPHENTRY) == 24, "tagGLYPHENTRY is six int32");

class ITEMPOOL_API CGlyphCache {
public:
    enum { BUFFER_LIMIT = 32, BUFFER_SIZE = 65280, FIRST_CAPACITY = 1024, CAPACITY_STEP = 32 };

    CGlyphCache();
    ~CGlyphCache();
    CGlyphCache(const CGlyphCache&) = delete;
    CGlyphCache& operator=(const CGlyphCache&) = delete;

    // Forgets every glyph and gives the buffers back.
    void RemoveAll();
    // The position of the key (>= 0), or the complement of where it would be inserted.
    int Find(int nFont, int nCode) const;
    // Marks the entry most recently used and returns a copy of it.
    tagGLYPHENTRY Get(int nPosition);
    // Copies the entry's bytes; the destination holds at least its length.
    void Fetch(const tagGLYPHENTRY& entry, void* pDestination) const;
    // Keeps a copy of the bytes under the key: 1, or 0 when the glyph cannot be
    // held (longer than a buffer, or no buffer to be had).
    int Store(int nFont, int nCode, const void* pData, unsigned int nLength);

    int GetEntryCount() const { return m_nEntryCount; }
    int GetCapacity() const { return m_nCapacity; }
    int GetBufferCount() const { return m_nBufferCount; }
    unsigned int GetUsedBytes(int nBuffer) const { return m_nUsedBytes[nBuffer]; }
    // The entry at a position, without marking it used.
    tagGLYPHENTRY GetEntry(int nPosition) const { return m_pEntries[nPosition]; }

private:
    int ChooseBuffer(unsigned int nLength);
    int AllocateBuffer();
    int OldestEntry(int nBuffer) const;
    void RemoveEntry(int nPosition);
    void InsertEntry(const tagGLYPHENTRY& entry);
    unsigned int FreeBytes(int nBuffer) const { return m_nBufferSize - m_nUsedBytes[nBuffer]; }

    tagGLYPHENTRY* m_pEntries;
    int m_nCapacity;
    int m_nEntryCount;
    HGLOBAL m_hBuffers[BUFFER_LIMIT];
    int m_nBufferCount;
    int m_nBufferLimit;
    unsigned int m_nBufferSize;
    unsigned int m_nUsedBytes[BUFFER_LIMIT];
};
