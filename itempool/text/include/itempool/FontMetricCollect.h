#pragma once
// The font table of a text set: turns a font choice (face name, font kind and
// language settings) into a small stable index, measures each font once, and
// keeps what glyph extraction needs: the folders of the own font files, the
// punctuation fonts, the line-break and vertical-rotate character lists, the
// TrueType font last made for outlines, the own font file kept open, a glyph
// buffer and the glyph cache.
//
// Font kinds: 0 an installed TrueType font; n > 0 the n-th own font kind of
// the settings section "FONT TYPE"; negative a punctuation font (stored -1).
// A single-byte character is scaled by its height over the font's cell
// height; TrueType fonts are measured at a cell height of 512. A double-byte
// character fills its font's em square: the em is as tall as the character's
// height and as wide as its width.
#include <itempool/FaceNames.h>
#include <itempool/GlyphCache.h>
#include <itempool/ItemPoolApi.h>
#include <itempool/LanguageInfo.h>
#include <itempool/TextRecords.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/String.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/Matric.h>
#include <geomstore/CorrespondingCollect.h>
#include <geomstore/RingArray.h>
#include <geomstore/TypedCollects.h>

#include <windows.h>

#include <string>
#include <vector>

class CArchive;
class CDC;
class CDrawOutput;
class CItemPool;

// One measured font. The GDI font is deleted right after measuring; the
// shaped-glyph arrays belong to the record and are freed with the table.
struct tagFontMetric {
    HFONT hFont;
    int nIndex;
    int nAscent;
    int nDescent;
    int nHeight;            // cell height in font units
    WORD nWidth[224];       // advances of the single-byte codes 32 to 255
    WORD nCWidth;           // advance of a double-byte character
    char szFaceName[30];
    char szFileName[13];    // own and punctuation fonts
    int nFontKind;
    char szPuncName[30];    // the punctuation font that goes with an own font
    int nAttribute;         // own font file kind: 1 QZPS words, 2 QZPS sequence, 3 own glyph format, 4 QZKR
    int nCharSet;
    short nLangID;
    int nCoding;            // language field A
    char szLangName[16];
    int nReserved;
    int nGlyphHeight;
    int nGlyphWidth;
    DWORD nLangFlags;       // the GDI font-language flags of a TrueType font
    WORD* pShapedCode;      // sorted glyph codes of shaped letters; null without shaping
    WORD* pShapedWidth;     // their advances
    int nShapedCapacity;
    int nShapedCount;
    // The face's own design, in the units a TrueType face's outlines are read
    // in; 0 units per em where the outlines come at the cell height (own
    // fonts, and faces without outline tables).
    int nEmUnits;       // units per em
    double dEmAscent;   // the part of the em above the base line
    int nCellUnits;     // the cell the single-byte measures are taken in
    int nCellAscent;    // its part above the base line
    // The name the font engine makes a TrueType face by: the face name, or
    // the longer name of the face a record cut it from.
    WCHAR szEngineFace[LF_FACESIZE];
};

class ITEMPOOL_API CFontMetricCollect : public CTypedCollect<tagFontMetric> {
public:
    enum { GLYPH_BUFFER_SIZE = 20480, FONT_CELL_HEIGHT = 512, SHAPED_STEP = 256, STREAM_VERSION = 114 };

    // The table with font 0, "Arial" (TrueType); reads the font folders and
    // the forbid-head, forbid-tail and vertical-rotate lists.
    CFontMetricCollect();
    // The same with the given record-store block size, without the
    // vertical-rotate list.
    explicit CFontMetricCollect(int nBlockBytes);
    ~CFontMetricCollect() override;

    // Empties the table and starts it again with font 0.
    void RemoveAll() override;
    void SetRelativeClass(CItemPool* pItemPool) { m_pItemPool = pItemPool; }
    CItemPool* GetRelativeClass() const { return m_pItemPool; }

    // The index of the font, added and measured when new; -1 when GDI cannot
    // make the TrueType font; 0 when an own font's folder or file is missing.
    int GetFontIndex(CString& face, int nKind, tagLANGUAGEINFO& lang);
    // Adds a punctuation font of the settings; its index, 0 when its file is missing.
    int AddPunctation(CString& face);
    // Takes the names another table has told of as told here: text copied
    // from it letters in the faces it was told it letters in.
    void KeepToldFaces(const CFontMetricCollect& source);
    // Appends the folders of the own font kinds.
    void SetFontPathName();

    int IsForbidHead(unsigned int code) const;
    int IsForbidTail(unsigned int code) const;
    int IsNeedRotate(unsigned int code) const;
    void ResetFlags(CStringArray& head, CStringArray& tail, CStringArray& rotate);
    void CloseFontFile();

    // Record access; an index below 0 reads record 0.
    tagFontMetric GetAt(int nIndex) const;
    tagFontMetric& ElementAt(int nIndex);
    tagFontMetric& operator[](int nIndex) { return ElementAt(nIndex); }

    // The font chunk of the document stream; both return the bytes written or
    // read. Streams below version 112 hold only kind and face per font.
    unsigned long WriteToFile(CArchive& ar);
    unsigned long ReadFromFile(CArchive& ar);
    unsigned long ReadFromFile(CArchive& ar, int nVersion);
    // The font list of the older document format; 0 when the file ends early.
    int LoadFrom(CFile& file);
    // The table index of a font number of the stream last read; 0 when unknown.
    int GetKeyFontIndex(int nStored) const;
    // What reading a stream changes in the table: the fonts it adds, the
    // punctuation fonts it may load and the numbers of the stream last read.
    struct StreamMark {
        int nFonts;
        int bPuncLoaded;
        CDWordArray keys;
    };
    void KeepStreamMark(StreamMark& mark) const;
    // Gives the table back as it was when the mark was kept.
    void RestoreStreamMark(const StreamMark& mark);

    // Characters in page millimetres: a single-byte character scaled by the
    // record's width and height over the font's cell height, a double-byte one
    // with its em square as wide and as tall. "Chinese" are double-byte characters,
    // "English" single-byte characters and joined-script letter forms,
    // "Arab" shaped glyphs (a shown code that differs from the code).
    // Advance widths, with the ascent and descent.
    double GetCWidthParas(EDITINFO* pInfo, double& dAscent, double& dDescent);
    double GetEWidthParas(unsigned char c, EDITINFO* pInfo, double& dAscent, double& dDescent);
    // The character's cell box, slanted, scaled and turned like the glyph,
    // with its top-left corner at base (unless base is the origin and no
    // matrix is given), then the matrix applied.
    CDRect GetChineseOutRect(EDITINFO* pInfo, unsigned int code, CDPoint& base, CMatric* pMatrix);
    CDRect GetEnglishOutRect(EDITINFO* pInfo, unsigned char c, CDPoint& base, CMatric* pMatrix);
    // The outline at base (the top-left corner of the cell); horizontal is 0 in
    // vertical text. GetChineseRing empties the rings first, the other two add
    // to them. Each returns the bounding rectangle of the rings.
    CDRect GetChineseRing(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned int code, CDPoint& base,
                          int horizontal, CMatric* pMatrix);
    CDRect GetEnglishRing(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned char c, CDPoint& base,
                          int horizontal, CMatric* pMatrix);
    CDRect GetArabRing(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned int glyph, CDPoint& base,
                       int horizontal, CMatric* pMatrix);
    // Draw the outline through the renderer: 0 when the character is left out
    // (another colour of a cut job), else 1.
    int DrawChinese(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code,
                    CDPoint& base, int horizontal, CMatric* pMatrix);
    int DrawEnglish(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned char c,
                    CDPoint& base, int horizontal, CMatric* pMatrix);
    int DrawArab(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int glyph,
                 CDPoint& base, int horizontal, CMatric* pMatrix);
    // Draw the outline's nodes; 1.
    int DrawKnotChinese(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code,
                        CDPoint& base, int horizontal, CMatric* pMatrix);
    int DrawKnotEnglish(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned char c,
                        CDPoint& base, int horizontal, CMatric* pMatrix);
    int DrawKnotArab(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int glyph,
                     CDPoint& base, int horizontal, CMatric* pMatrix);

    // Folder of own font kind n (from 1); empty when the kind has none.
    CString GetFontPath(int nKind) const;
    const CString& GetPunctuationPath() const { return m_strPuncPath; }
    int GetGlyphBufferSize() const { return static_cast<int>(m_nGlyphBufferSize); }
    CGlyphCache& GetGlyphCache() { return m_GlyphCache; }

private:
    void Initialize(int bReadRotate);
    void AddDefaultFont();
    void FreeShapedArrays();
    void EnsurePunctuation();
    // The first record of the face name, kind and character set; with an
    // engine name, only among the records whose face the engine makes by it.
    int FindFont(const char* face, int nKind, int nCharSet, const WCHAR* pszEngineFace = nullptr) const;
    int AddTrueTypeFont(const CString& face, const tagLANGUAGEINFO& lang, const tagFACEFIT& fit,
                        tagFontMetric& record);
    // A TrueType name longer than a record holds, whose cut may be that of
    // other faces' names too.
    int GetLongNameIndex(const CString& face, const tagLANGUAGEINFO& lang);
    // Says once a table that a name letters in a face it does not name whole.
    void TellFaceFit(const CString& face, const tagFACEFIT& fit);
    int AddOwnFont(const CString& face, int nKind, tagFontMetric& record);
    int MeasureOwnFont(const CString& path, tagFontMetric& record);
    void EnsureGlyphBuffer(unsigned int nBytes);

    // Character outlines.
    int ResolveFont(EDITINFO* pInfo, int nSlot);
    int EnglishMetricFont(EDITINFO* pInfo);
    int EnglishRingFont(EDITINFO* pInfo);
    int ChineseRingFont(EDITINFO* pInfo, unsigned int code);
    // A double-byte character kept without its lead's top bit is lettered
    // from the text's own face whenever that face holds it.
    bool ThirdFontStandsIn(int nFace, unsigned int code);
    bool FaceHolds(int nFont, unsigned int gbkCode);
    bool AskFaceHolds(int nFont, unsigned int gbkCode);
    bool TrueTypeFaceHolds(const tagFontMetric& record, unsigned int gbkCode);
    void ForgetGlyphs();
    int EnglishAdvance(const tagFontMetric& record, EDITINFO* pInfo, unsigned char c) const;
    // A character's cell in font units and the units its width and height
    // are scaled over.
    struct tagCELLSHAPE {
        double dAdvance;
        double dHeight;
        double dUnitWidth;
        double dUnitHeight;
    };
    CDRect CellBox(const tagCELLSHAPE& cell, EDITINFO* pInfo, double dRotate, CDPoint& base, CMatric* pMatrix) const;
    int TrueTypeGlyph(CDC* pDC, int nFont, unsigned int code, int nFamily);
    int OwnFormatGlyph(int nFont, unsigned int code);
    int OwnEnglishGlyph(int nFont, unsigned char c);
    int OwnChineseGlyph(int nFont, unsigned int code);
    int PunctuationGlyph(const tagFontMetric& record, unsigned int code);
    int FallBackToDefault(CDC* pDC, unsigned int code, int nFamily);
    bool SelectCachedFont(const tagFontMetric& record, int nFamily);
    int DecodeOwnFormat(int nLength);
    CMatric GlyphShift(int nFamily, unsigned int code, double dAdvance, int horizontal);
    void AppendGlyph(CRingArray& rings, const CMatric& map);
    CDRect PlaceGlyph(CRingArray& rings, EDITINFO* pInfo, const tagFontMetric& record, int nFamily,
                      unsigned int code, double dAdvance, CDPoint& base, int horizontal, CMatric* pMatrix);
    CDRect OutlineCharacter(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned int code, int nFamily,
                            CDPoint& base, int horizontal, CMatric* pMatrix);
    int DrawRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code, int nFamily,
                  CDPoint& base, int horizontal, CMatric* pMatrix);
    int DrawKnots(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code, int nFamily,
                  CDPoint& base, int horizontal, CMatric* pMatrix);

    CStringArray m_ForbidHead;
    CStringArray m_ForbidTail;
    CStringArray m_VertRotate;
    CRingArray m_ScratchRings;
    // The glyph being extracted, in font units, and one of its rings.
    CRingArray m_GlyphRings;
    CFigureArray m_GlyphFigures;
    BYTE* m_pGlyphBuffer;
    unsigned int m_nGlyphBufferSize;
    CStringArray m_FontPaths;
    CString m_strPuncPath;
    std::wstring m_CachedEngineFace;
    int m_nCachedCharSet;
    HFONT m_hCachedFont;
    CString m_strOpenFile;
    CFile m_OpenFile;
    int m_bFileOpen;
    int m_nFileKey;
    CCorrespondingCollect m_KeyTable;
    // The names a message has told of.
    CStringArray m_ToldFaces;
    int m_bPuncLoaded;
    CGlyphCache m_GlyphCache;
    // Per font index, whether the face holds each code kept without its
    // lead's top bit: 0 not asked yet, 1 held, 2 not.
    std::vector<std::vector<BYTE>> m_HeldCodes;
    CItemPool* m_pItemPool;
};

// Settings of own font kind n for a face: field 2 of its value as a number,
// field 0 (the file name), field 3 (the punctuation font).
ITEMPOOL_API int GetFontAttribute(CString& face, int nKind);
ITEMPOOL_API void GetFontFileName(char* out, CString& face, int nKind);
ITEMPOOL_API CString GetFontPuncName(CString& face, int nKind);
// Characters of a GBK string; a byte of 0x80 or more counts with the byte after it.
ITEMPOOL_API int GetWordLength(CString& text);

// The shaped-glyph widths of a record, kept sorted by glyph code.
ITEMPOOL_API int AddShapedWidth(tagFontMetric& record, WORD code, WORD width);
ITEMPOOL_API int GetShapedWidth(const tagFontMetric& record, WORD code);
