/*
 * Works out which letter form or glyph number to show for stored characters. GetLetterForm looks a
 * form up in a table, using a status drawn from the characters on either side. SetRealShowWord
 * walks the text instead, resets nShowCode to the plain code and gathers high single-byte
 * characters of one font into runs. ResetWordGlyph has GDI shape a run and writes the glyph
 * numbers back. The string and the two arrays of a run must stay equally long, since place k in
 * all three means the same character.
 */
#include <itempool/WordInfoCollect.h>

#include "CharFamily.h"

#include <classlib/Gdi.h>
#include <itempool/LanguageTable.h>

#include <algorithm>
#include <vector>

namespace lettershaping {

const int kRunGrowBy = 32;
const int kMaxExtent = 10000;

} // namespace lettershaping

// The letter-form table follows the language of the second font: when that
// names another language its table is taken from the language table (the
// entries stay when the language is not found there).
void CWordInfoCollect::FollowLetterLanguage(const EDITINFO* pInfo)
{
    // The name is measured with strnlen because it may fill its array without a terminator.
    const FONTSTRUCT& font = pInfo->FontStruct[1];
    CString language(font.szLangName, static_cast<int>(strnlen(font.szLangName, sizeof(font.szLangName))));
    if (language == m_WeiWordChange.GetLanguageName())
        return;
    tagWEICHANGETABLE table;
    const bool found = GetChangeTable(language, &table) >= 0;
    m_WeiWordChange.SetLanguage(language, found ? &table : nullptr);
}

// Once a following character is found, the status is 0 when neither neighbour joins, 1 for the
// next only, 2 for both and 3 for the previous only. A previous letter for which IsThisInit holds
// counts as not joining forward and gives 1. With no following character the result is 1 at once.
int CWordInfoCollect::GetWeiWordStatus(EDITINFO* pInfo)
{
    FollowLetterLanguage(pInfo);
    EDITINFO scratch = *pInfo;
    int b = pInfo->nStoreBlock, i = pInfo->nStoreIndex;
    const bool hasPrev = GetPrevRealWord(b, i, &scratch, 1) != 0;
    const unsigned int prev = hasPrev ? static_cast<unsigned int>(scratch.nWord) : 0;
    const bool prevJoins = hasPrev && IsLetterCode(prev);
    // The backward search has changed the position and the scratch attributes, so the forward one
    // starts again from the caller's.
    scratch = *pInfo;
    b = pInfo->nStoreBlock;
    i = pInfo->nStoreIndex;
    if (!GetNextRealWord(b, i, &scratch, 1))
        return 1;
    const bool nextJoins = IsLetterCode(static_cast<unsigned int>(scratch.nWord));
    if (prevJoins && m_WeiWordChange.IsThisInit(static_cast<unsigned char>(prev & 0xFF)))
        return 1;
    if (prevJoins)
        return nextJoins ? 2 : 3;
    return nextJoins ? 1 : 0;
}

unsigned char CWordInfoCollect::GetLetterForm(EDITINFO* pInfo, unsigned int code)
{
    const int form = m_WeiWordChange.GetRealWeiWord(static_cast<unsigned char>(code & 0xFF), GetWeiWordStatus(pInfo));
    return static_cast<unsigned char>(form);
}

// Returns 0 for an empty run. Otherwise the run and both arrays come back empty, even if GDI
// placed nothing; the records then keep the plain codes that SetRealShowWord gave them.
int CWordInfoCollect::ResetWordGlyph(CDC* pDC, CString& face, int nCharSet, CString& run, CWordArray& blocks,
                                     CWordArray& indices, tagFontMetric& font)
{
    const int n = run.GetLength();
    if (n == 0)
        return 0;
    // The run's face is the record's, made by the name the table found it by.
    WCHAR engineFace[LF_FACESIZE] = {};
    if (face == font.szFaceName)
        ::lstrcpynW(engineFace, charfamily::EngineFaceOf(font).c_str(), LF_FACESIZE);
    else
        ::MultiByteToWideChar(CP_ACP, 0, face, -1, engineFace, LF_FACESIZE);
    const LOGFONTW lf = charfamily::EngineLogFont(engineFace, nCharSet, CLIP_TT_ALWAYS);
    CFont gdiFont;
    gdiFont.Attach(::CreateFontIndirectW(&lf));
    HFONT hOld = pDC->SelectObject(&gdiFont);
    const DWORD language = ::GetFontLanguageInfo(pDC->GetSafeHdc());
    std::vector<char> out(static_cast<size_t>(n) + 1);
    std::vector<UINT> order(static_cast<size_t>(n));
    std::vector<int> dx(static_cast<size_t>(n)), caret(static_cast<size_t>(n));
    std::vector<char> classes(static_cast<size_t>(n));
    std::vector<WCHAR> glyphs(static_cast<size_t>(n));
    GCP_RESULTSA results = {};
    results.lStructSize = sizeof(results);
    results.lpOutString = out.data();
    results.lpOrder = order.data();
    results.lpDx = dx.data();
    results.lpCaretPos = caret.data();
    results.lpClass = classes.data();
    results.lpGlyphs = glyphs.data();
    // On input this is the room in the arrays, on return the number of glyphs written.
    results.nGlyphs = static_cast<UINT>(n);
    const DWORD placed = ::GetCharacterPlacementA(pDC->GetSafeHdc(), run, n, lettershaping::kMaxExtent, &results,
                                                  (language & FLI_MASK) | GCP_GLYPHSHAPE);
    if (placed != 0) {
        const int glyphCount = std::min(static_cast<int>(results.nGlyphs), n);
        for (int k = 0; k < n; ++k) {
            tagWORDINFO& record = GetTextBlockInfo(blocks[k])[indices[k]];
            // Glyphs are handed out from the back, the reverse of the stored order. With three
            // characters and two glyphs, the first record gets glyph 1, the second glyph 0 and the
            // third the code 0.
            record.nShowCode = k < glyphCount ? glyphs[static_cast<size_t>(glyphCount - 1 - k)] : 0;
        }
        for (int k = 0; k < glyphCount; ++k)
            AddShapedWidth(font, glyphs[static_cast<size_t>(k)], static_cast<WORD>(dx[static_cast<size_t>(k)]));
    }
    // The old font goes back first, so that gdiFont is not still selected when it goes out of
    // scope.
    pDC->SelectObject(hOld);
    run.Empty();
    blocks.RemoveAll();
    indices.RemoveAll();
    return 1;
}

int CWordInfoCollect::SetRealShowWord(int nBlock)
{
    const int nFirst = GetFirstBlock(nBlock);
    if (nFirst < 0)
        return 1;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CString run, face;
    CWordArray blocks, indices;
    blocks.SetSize(0, lettershaping::kRunGrowBy);
    indices.SetSize(0, lettershaping::kRunGrowBy);
    int runFont = -1, runCharSet = 1;
    // Shapes what has been gathered and marks that no run is open. The test for an empty run also
    // keeps runFont = -1 from being used as an index.
    const auto shapeRun = [&]() {
        if (!run.IsEmpty())
            ResetWordGlyph(&dc, face, runCharSet, run, blocks, indices, m_FontMetric.ElementAt(runFont));
        runFont = -1;
    };
    EDITINFO inForce;
    int b = nFirst, i = 1;
    for (int more = GetNextRealWord(b, i, &inForce, 0); more; more = GetNextRealWord(b, i, &inForce, 1)) {
        tagWORDINFO& record = GetTextBlockInfo(b)[i];
        record.nShowCode = record.nCode;
        const unsigned int code = record.nCode;
        const int font = inForce.nFontIndex[1];
        bool shaped = false;
        // Only single-byte codes from 0x80 up are shaped, and only in a font of kind 0 whose flags
        // include GCP_GLYPHSHAPE.
        if (IsSingleByteCode(code) && (code & 0xFF) >= 0x80 && font >= 0) {
            const tagFontMetric& fontRecord = m_FontMetric.ElementAt(font);
            shaped = fontRecord.nFontKind == 0 && (fontRecord.nLangFlags & GCP_GLYPHSHAPE);
        }
        // A run ends at an unshaped character or a change of font. Two characters in font 2
        // followed by one in font 3 give a run of two, then a new run of one.
        if (!shaped || font != runFont)
            shapeRun();
        if (!shaped)
            continue;
        if (runFont < 0) {
            runFont = font;
            face = m_FontMetric.ElementAt(font).szFaceName;
            runCharSet = m_FontMetric.ElementAt(font).nCharSet;
        }
        run += static_cast<char>(code & 0xFF);
        blocks.Add(static_cast<WORD>(b));
        indices.Add(static_cast<WORD>(i));
    }
    // The last run has no character after it to end it.
    shapeRun();
    return 1;
}
