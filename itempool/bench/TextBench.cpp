// Text benchmark: adds faces to font tables, lays out and draws 10,000
// characters of mixed Chinese and Latin text, turns the page into outlines
// and outlines single glyphs through the glyph cache; prints wall and
// processor times.
#include <itempool/WordInfoCollect.h>

#include <testkit/ProcessTime.h>

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>
#include <geomstore/GlyphOutline.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kCharacters = 10000;
const double kSize = 5.0;
const double kFrameWidth = 180.0;

// Wall time comes from the performance counter and processor time from the whole process. Timing
// starts at construction.
class Timer {
public:
    Timer() { Restart(); }
    void Restart()
    {
        ::QueryPerformanceCounter(&m_start);
        m_cpuStart = ProcessSeconds();
    }
    // Reporting does not reset the start, so a new step needs Restart first. The time per unit is
    // taken from the wall time: 20 ms for 10,000 characters prints 2.00 us. The count must not be
    // 0, as it is the divisor.
    void Report(const char* what, int count, const char* unit)
    {
        LARGE_INTEGER now, frequency;
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        const double wall = double(now.QuadPart - m_start.QuadPart) / double(frequency.QuadPart);
        const double cpu = ProcessSeconds() - m_cpuStart;
        std::printf("%-44s %9.2f ms wall %9.2f ms cpu  %8.2f us/%s\n", what, wall * 1e3, cpu * 1e3,
                    wall * 1e6 / count, unit);
    }

private:
    LARGE_INTEGER m_start;
    double m_cpuStart;
};

// Common Chinese characters and Latin words, about half and half.
std::string MixedText()
{
    // Seventeen characters of two bytes each, 34 bytes in all. The offsets below wrap at 34, so a
    // change of this string must change that number too.
    const char* chinese = "\xCE\xC4\xD7\xD6\xB1\xEA\xC5\xC6\xD6\xC6\xD7\xF7\xBF\xCC\xD7\xD6\xB5\xF1\xBF\xCC"
                          "\xC7\xD0\xB8\xEE\xBB\xFA\xB9\xE3\xB8\xE6\xC9\xE8\xBC\xC6";
    const char* latin[] = {"Sign ", "making ", "with ", "vinyl ", "cutters ", "and ", "engravers. "};
    std::string text;
    int characters = 0;
    // Each round adds one Latin word, counted by its bytes, then up to six Chinese characters,
    // counted as one each. Only the Chinese part is cut off at the limit; with these words the
    // total still comes to exactly 10,000.
    for (int k = 0; characters < kCharacters; ++k) {
        const std::string words = latin[k % 7];
        text += words;
        characters += static_cast<int>(words.size());
        // The offset is always even, so a run starts on a whole character. Round 5 starts at byte
        // 30, takes the last two characters and wraps to the first four.
        const size_t offset = static_cast<size_t>((k * 6) % 34);
        for (size_t c = 0; c < 12 && characters < kCharacters; c += 2, ++characters)
            text.append(chinese + (offset + c) % 34, 2);
    }
    return text;
}

// Installed faces added to a table of their own, the first time in the program
// (where what is known of a face is worked out) and once more.
void AddFaces()
{
    const char* faces[] = {"WenQuanYi Zen Hei", "AR PL UMing CN", "Noto Sans CJK SC", "DejaVu Sans",
                           "Liberation Sans"};
    for (const char* face : faces) {
        for (const char* when : {"first", "again"}) {
            CFontMetricCollect table;
            CString name(face);
            tagLANGUAGEINFO lang = {};
            // Started after the table and the name exist, so making them is not timed.
            Timer timer;
            table.GetFontIndex(name, 0, lang);
            const std::string what = std::string("add ") + face + ", " + when;
            timer.Report(what.c_str(), 1, "face");
        }
    }
}

} // namespace

int main()
{
    AddFaces();
    CWordInfoCollect store;
    CString chinese("WenQuanYi Zen Hei"), latin("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    EDITINFO e;
    // Font indexes belong to the table that gave them, so these come from the store's own table.
    // Slot 0 holds the Chinese face and slot 1 the Latin one.
    e.nFontIndex[0] = store.GetFontMetric()->GetFontIndex(chinese, 0, lang);
    e.nFontIndex[1] = store.GetFontMetric()->GetFontIndex(latin, 0, lang);
    e.dWidth = e.dHeight = kSize;
    const int first = store.AddNewTextBlock(&e);
    // The insertion gets its own position variables, so the first block stays known for the layout
    // below. The index is read only after the new block has been added with this record.
    int b = first, i = e.nStoreIndex;
    const std::string text = MixedText();
    Timer timer;
    const int inserted = store.InsertString(b, i, &e, text.c_str(), 0);
    timer.Report("insert the text", inserted, "char");

    timer.Restart();
    std::vector<tagROWINFO> rows;
    tagROWINFO row = {};
    row.nStartBlock = first;
    row.nStartIndex = 1;
    double top = 0.0;
    for (;;) {
        row.nID = static_cast<int>(rows.size());
        // The frame is given far more height than a row needs. Its bottom is read back after the
        // layout as the top of the next row, so the rows stack without a known row height.
        CDRect frame(0.0, top, kFrameWidth, top + 10000.0);
        const int ended = store.LayoutHorzRowInfo(&row, frame, 1, 0, 1, 1);
        rows.push_back(row);
        top = frame.bottom;
        // Leaving here, after the row is stored, keeps the last row and starts none past the end
        // of the text.
        if (ended)
            break;
        tagROWINFO next = {};
        next.nStartBlock = row.nEndBlock;
        next.nStartIndex = row.nEndIndex;
        // The next row is first set to where this one ended, then moved one position on, so that
        // it does not begin with the position that closed the row before.
        store.MoveNext(next.nStartBlock, next.nStartIndex);
        row = next;
    }
    timer.Report("lay out in rows", inserted, "char");
    std::printf("%d characters in %d rows\n", inserted, static_cast<int>(rows.size()));

    CDC screen;
    // The screen's device context is only borrowed: it is detached and released below as soon as
    // the bitmap is made, so the wrapper does not end up owning it.
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen and not from the memory context, which starts with a monochrome bitmap
    // and would give a monochrome one.
    bitmap.CreateCompatibleBitmap(&screen, 1600, 1200);
    ::ReleaseDC(nullptr, screen.Detach());
    // The former bitmap is kept to be selected back after the drawing, because GDI does not delete
    // a bitmap that is still selected into a context.
    HBITMAP old = dc.SelectObject(&bitmap);
    CDrawOutput output;
    output.SetShowScale(1.0);
    CDRect clip(0.0, 0.0, 100000.0, 100000.0);
    for (int pass = 0; pass < 3; ++pass) {
        // Clearing comes before the restart, so each pass times the drawing of the rows alone.
        dc.PatBlt(0, 0, 1600, 1200, WHITENESS);
        timer.Restart();
        for (tagROWINFO& r : rows)
            store.DrawOneRow(&dc, &output, clip, &r, nullptr, 1);
        const char* what[] = {"draw every row (glyphs extracted)", "draw again (glyph and row caches)",
                              "draw a third time"};
        timer.Report(what[pass], inserted, "char");
    }
    dc.SelectObject(old);

    timer.Restart();
    CRingArray rings;
    rings.SetSizes(0, 4096); // a page holds tens of thousands of rings
    for (tagROWINFO& r : rows)
        store.GetGraphFromRow(rings, &dc, &r, 1, 0, nullptr);
    timer.Report("the page as outlines", inserted, "char");
    std::printf("%d rings\n", rings.GetRingNumbers());

    const int glyphs = 20000;
    CGlyphCache& cache = store.GetFontMetric()->GetGlyphCache();
    // One buffer of the cache's full size serves every fetch. The last outline fetched stays in it
    // and is what the parsing step below reads.
    std::vector<char> raw(CGlyphCache::BUFFER_SIZE);
    timer.Restart();
    for (int k = 0; k < glyphs; ++k) {
        // The code is the first character of the sample text, which the steps above have already
        // drawn and outlined. A negative result means it is not in the cache, and then only the
        // lookup is timed.
        const int at = cache.Find(e.nFontIndex[0], 0xCEC4);
        if (at >= 0)
            cache.Fetch(cache.Get(at), raw.data());
    }
    timer.Report("a glyph's native outline from the cache", glyphs, "glyph");
    const int at = cache.Find(e.nFontIndex[0], 0xCEC4);
    if (at >= 0) {
        // The entry supplies the length of the outline that the loop above left in the buffer, so
        // the two must belong to the same glyph.
        const tagGLYPHENTRY entry = cache.GetEntry(at);
        CRingArray parsed;
        const POINT origin = {0, 0};
        timer.Restart();
        for (int k = 0; k < glyphs; ++k) {
            // Emptied every round so that each parse starts from no rings and the array does not
            // grow over the 20,000 rounds.
            parsed.RemoveAll();
            GetTrueType(parsed, origin, static_cast<unsigned long>(entry.nLength), raw.data());
        }
        timer.Report("that outline parsed into rings", glyphs, "glyph");
    }
    CRingArray one;
    CDPoint base(10.0, 10.0);
    timer.Restart();
    for (int k = 0; k < glyphs; ++k)
        store.GetFontMetric()->GetChineseRing(&dc, one, &e, 0xCEC4, base, 1, nullptr);
    timer.Report("one cached Chinese outline, placed", glyphs, "glyph");
    timer.Restart();
    for (int k = 0; k < glyphs; ++k) {
        one.RemoveAll();
        store.GetFontMetric()->GetEnglishRing(&dc, one, &e, 'g', base, 1, nullptr);
    }
    timer.Report("one cached Latin outline, placed", glyphs, "glyph");

    // Every first-level GB2312 character once, in a table of its own: each is read from the
    // font the first time.
    CFontMetricCollect fresh;
    // Size and other settings stay the same. Only the Chinese font index is replaced, since the
    // old one is valid in the store's table and not in this new one.
    EDITINFO cold = e;
    cold.nFontIndex[0] = fresh.GetFontIndex(chinese, 0, lang);
    // Counted by the inner loop, one for each code asked for: 40 lead bytes by 94 trail bytes make
    // 3,760, including the five unassigned codes that end the last row.
    int extracted = 0;
    timer.Restart();
    for (unsigned int lead = 0xB0; lead <= 0xD7; ++lead)
        for (unsigned int trail = 0xA1; trail <= 0xFE; ++trail, ++extracted)
            fresh.GetChineseRing(&dc, one, &cold, lead << 8 | trail, base, 1, nullptr);
    timer.Report("Chinese outlines read from the font", extracted, "glyph");
    return 0;
}
