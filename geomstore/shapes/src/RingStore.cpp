// The byte forms in which ring sets are stored: the document's ring stream,
// the user symbol library record, the older document record and the clip-art
// library record.
#include <geomstore/RingArray.h>

#include "GeomstoreRes.h"

#include <geomstore/FigureMeasure.h>

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <classlib/MessageBox.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Records move through one buffer of 31990 bytes.
const DWORD kChunkRecords = 457;
const DWORD kMaxWordCount = 0xFFFF;
const DWORD kNoFigureLimit = 0xFFFFFFFF;
// Type words of clip-art records are kept apart from coordinates by this mask;
// no figure type combined with it gives 0.
const WORD kClipArtTypeMask = 0x5A3C;
const double kClipArtFrameSide = 60000.0;

#pragma pack(push, 1)
// The figure record of the older document format: the direction flag is 16 bits.
struct tagOLDFIGURE {
    short nType;
    CDPoint p0;
    CDPoint p1;
    CDPoint p2;
    CDPoint p3;
    short nDirect;
};
#pragma pack(pop)
static_assert(sizeof(tagOLDFIGURE) == 68, "older figure records are 68 bytes");

// The non-empty rings a form can hold, in order: an empty ring would not be
// read back and would hand its attribute to the next ring. Returns false when
// rings had to be left out because the form cannot count them.
bool SelectStoredRings(const CRingArray& set, DWORD nMaxRings, DWORD nMaxFigures, CDWordArray& rings)
{
    bool bAllFit = true;
    rings.RemoveAll();
    for (int i = 0; i < set.GetRingNumbers(); ++i) {
        DWORD n = static_cast<DWORD>(set.GetRingFigureNumber(i));
        if (n == 0)
            continue;
        if (n > nMaxFigures || static_cast<DWORD>(rings.GetSize()) >= nMaxRings) {
            bAllFit = false;
            continue;
        }
        rings.Add(static_cast<DWORD>(i));
    }
    return bAllFit;
}

// The attributes of the stored rings that have one; they are a prefix of the
// stored rings, so the reader gives each back to its own ring.
void GetStoredAttrs(const CRingArray& set, const CDWordArray& rings, CWordArray& attrs)
{
    attrs.RemoveAll();
    for (INT_PTR k = 0; k < rings.GetSize(); ++k) {
        INT_PTR nRing = static_cast<INT_PTR>(rings[k]);
        if (nRing >= set.m_RingAttr.GetSize())
            break;
        attrs.Add(set.m_RingAttr[nRing]);
    }
}

void ReportLeftOutRings()
{
    AfxMessageBox(IDS_GEOM_RINGS_NOT_SAVED, MB_OK | MB_ICONWARNING);
}

// Writes the ring's figure records as held, a buffer at a time.
template <class SINK>
void WriteRingRecords(SINK& sink, const CRingArray& set, int nRing, std::vector<tagFIGURE>& buffer)
{
    DWORD nFirst = set.m_RingStart[nRing];
    DWORD nCount = static_cast<DWORD>(set.GetRingFigureNumber(nRing));
    for (DWORD nDone = 0; nDone < nCount;) {
        DWORD nChunk = std::min(kChunkRecords, nCount - nDone);
        for (DWORD k = 0; k < nChunk; ++k)
            buffer[k] = set.m_FigureArray.GetAt(static_cast<int>(nFirst + nDone + k));
        sink.Write(buffer.data(), static_cast<UINT>(nChunk * sizeof(tagFIGURE)));
        nDone += nChunk;
    }
}

template <class SINK>
void WriteWords(SINK& sink, const CWordArray& words)
{
    if (words.GetSize() > 0)
        sink.Write(words.GetData(), static_cast<UINT>(words.GetSize() * sizeof(WORD)));
}

// Reading from an archive: a count larger than the data left is refused
// before anything is made for it, and marks the archive as failed, as a
// short read does.
class CArchiveSource {
public:
    explicit CArchiveSource(CArchive& ar) : m_ar(ar) {}
    bool Has(DWORD nCount, UINT nSize) { return !m_ar.IsFailed() && m_ar.CheckCount(nCount, nSize); }
    bool Take(void* pBuf, UINT nBytes) { return m_ar.Read(pBuf, nBytes) == nBytes; }

private:
    CArchive& m_ar;
};

// Reading from a file: the bytes left are taken once and counted down.
class CFileSource {
public:
    explicit CFileSource(CFile& file) : m_file(file)
    {
        DWORD nLength = file.GetLength();
        DWORD nPosition = file.GetPosition();
        m_nLeft = nLength > nPosition ? nLength - nPosition : 0;
    }
    bool Has(DWORD nCount, UINT nSize) { return static_cast<ULONGLONG>(nCount) * nSize <= m_nLeft; }
    bool Take(void* pBuf, UINT nBytes)
    {
        if (!Has(nBytes, 1))
            return false;
        m_nLeft -= nBytes;
        return m_file.Read(pBuf, nBytes) == nBytes;
    }
    bool TakeWord(WORD& w) { return Take(&w, sizeof(w)); }

private:
    CFile& m_file;
    ULONGLONG m_nLeft;
};

tagFIGURE FromStored(const tagFIGURE& record) { return record; }

// Page millimetres far beyond any sheet, roll or machine; the arc and curve
// code works to fixed tolerances in millimetres and cannot follow a figure
// much larger (a damaged record once made it run for hours).
const double kLargestCoordinate = 1e9;
// An ellipse smaller than this is taken for its centre or its axis.
const double kDegenerateRadius = 1e-9;
const double kEndOffEllipse = 1e-3;
const double kEndOffEllipsePerRadius = 1e-5;

bool IsSoundCoordinate(const CDPoint& p)
{
    return std::fabs(p.x) <= kLargestCoordinate && std::fabs(p.y) <= kLargestCoordinate;
}

bool HasSoundPoints(const tagFIGURE& figure)
{
    return IsSoundCoordinate(figure.p0) && IsSoundCoordinate(figure.p1) && IsSoundCoordinate(figure.p2) &&
           IsSoundCoordinate(figure.p3);
}

// How far the end of an elliptic figure lies off the ellipse that its centre,
// focus and start make, along the ray from the centre (across the axis for
// an ellipse flattened to a line, from the centre for one shrunk to it).
double EndOffItsEllipse(const tagFIGURE& figure, const tagELLIPSEOF& e)
{
    const CDPoint p = (figure.p3 - e.centre).GetRotate(-e.theta);
    const double distance = p.GetLength();
    if (e.ra < kDegenerateRadius)
        return distance;
    if (e.rb < kDegenerateRadius)
        return std::fabs(p.y) + std::max(0.0, std::fabs(p.x) - e.ra);
    const double q = (p.x / e.ra) * (p.x / e.ra) + (p.y / e.rb) * (p.y / e.rb);
    return q > 0.0 ? distance * std::fabs(1.0 - 1.0 / std::sqrt(q)) : e.ra;
}

// The end of an elliptic figure that every editing command makes lies on
// its ellipse to the last digits; one far off it is damage, which the arc
// fitting cannot follow (it cut such an arc into tens of thousands of
// pieces, for seconds). A millionth of a metre and a hundred-thousandth of
// the radius leave room for ends found by intersections and for files of
// other programs.
bool EndsOnItsEllipse(const tagFIGURE& figure)
{
    const tagELLIPSEOF e = EllipseOf(figure);
    return EndOffItsEllipse(figure, e) <= kEndOffEllipse + kEndOffEllipsePerRadius * e.ra;
}

// A figure of a kind rings hold whose points are numbers the geometry can
// work with; a line's inner points mean nothing and are not looked at.
bool IsSoundFigure(const tagFIGURE& figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return IsSoundCoordinate(figure.p0) && IsSoundCoordinate(figure.p3);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
        return HasSoundPoints(figure) && EndsOnItsEllipse(figure);
    case FIGURE_BEZIER:
        return HasSoundPoints(figure);
    default:
        return false;
    }
}

bool AreSoundFigures(const CFigureArray& figures)
{
    for (int k = 0; k < figures.GetSizes(); ++k) {
        if (!IsSoundFigure(figures.GetAt(k)))
            return false;
    }
    return true;
}

tagFIGURE FromOld(const tagOLDFIGURE& record)
{
    tagFIGURE figure;
    figure.nType = record.nType;
    figure.p0 = record.p0;
    figure.p1 = record.p1;
    figure.p2 = record.p2;
    figure.p3 = record.p3;
    // The old 16-bit flag becomes the low half of the wider one.
    figure.nDirect = static_cast<unsigned short>(record.nDirect);
    return figure;
}

// Library and older records were written with older type codes.
short MapOldType(short nType)
{
    switch (nType) {
    case 6:
        return FIGURE_ARC;
    case 5:
        return FIGURE_ELLIPSE;
    case 14:
        return FIGURE_BEZIER;
    default:
        return nType;
    }
}

// Reads n records into figures (emptied first), a buffer at a time. False
// when the source does not hold them all.
template <class RECORD, class SOURCE, class CONVERT>
bool ReadRecords(SOURCE& source, DWORD nCount, CFigureArray& figures, CONVERT convert)
{
    figures.RemoveAll();
    if (!source.Has(nCount, sizeof(RECORD)))
        return false;
    std::vector<RECORD> buffer(std::min(kChunkRecords, nCount));
    for (DWORD nDone = 0; nDone < nCount;) {
        DWORD nChunk = std::min(kChunkRecords, nCount - nDone);
        if (!source.Take(buffer.data(), static_cast<UINT>(nChunk * sizeof(RECORD))))
            return false;
        for (DWORD k = 0; k < nChunk; ++k)
            figures.Add(convert(buffer[k]));
        nDone += nChunk;
    }
    return true;
}

// Replaces the set's attributes by n stored words; false when they are not all there.
template <class SOURCE>
bool ReadAttrs(SOURCE& source, DWORD nCount, CWordArray& attrs)
{
    if (!source.Has(nCount, sizeof(WORD)))
        return false;
    CWordArray stored;
    stored.SetSize(static_cast<INT_PTR>(nCount));
    if (!source.Take(stored.GetData(), static_cast<UINT>(nCount * sizeof(WORD))))
        return false;
    attrs.RemoveAll();
    attrs.SetSize(0, 32);
    attrs.Append(stored);
    return true;
}

bool HasArc(CFigureArray& figures)
{
    for (int k = 0; k < figures.GetSizes(); ++k)
        if (figures.GetAt(k).nType == FIGURE_ARC)
            return true;
    return false;
}

bool IsOutside(const CDPoint& p, const CDRect& box)
{
    return p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom;
}

// An arc's centre and focus can lie far outside the shape; stored as they
// are, they would fall outside the 16-bit frame.
bool HasArcReachingOut(CFigureArray& figures, const CDRect& box)
{
    for (int k = 0; k < figures.GetSizes(); ++k) {
        tagFIGURE figure = figures.GetAt(k);
        if (figure.nType == FIGURE_ARC && (IsOutside(figure.p1, box) || IsOutside(figure.p2, box)))
            return true;
    }
    return false;
}

CDRect GetClipArtFrame(const CRingArray& set)
{
    CDRect box = set.GetQuickOutRect();
    box.InflateRect(1.0, 1.0);
    return box;
}

// The stored rings, with every ring whose arcs reach outside the frame made
// of lines and Beziers, so that every stored point lies inside the frame.
void CopyForClipArt(const CRingArray& set, const CDWordArray& rings, CRingArray& copy)
{
    CDRect frame = GetClipArtFrame(set);
    CFigureArray figures;
    for (INT_PTR k = 0; k < rings.GetSize(); ++k) {
        set.GetRing(figures, static_cast<int>(rings[k]));
        if (HasArc(figures) && HasArcReachingOut(figures, frame))
            copy.AddNewPureRing(figures);
        else
            copy.AddNewRing(figures);
    }
}

// Rounds a frame coordinate (or an arc's flag) to its stored word.
WORD ToClipArtWord(double value)
{
    return static_cast<WORD>(static_cast<int>(value + 0.5));
}

void WriteClipArtFigure(CArchive& ar, const tagFIGURE& figure)
{
    ar << static_cast<WORD>(static_cast<WORD>(figure.nType) ^ kClipArtTypeMask);
    if (figure.nType == FIGURE_LINE) {
        ar << ToClipArtWord(figure.p0.x) << ToClipArtWord(figure.p0.y);
        ar << ToClipArtWord(figure.p3.x) << ToClipArtWord(figure.p3.y);
        return;
    }
    const CDPoint* points[4] = {&figure.p0, &figure.p1, &figure.p2, &figure.p3};
    for (const CDPoint* p : points)
        ar << ToClipArtWord(p->x) << ToClipArtWord(p->y);
    if (figure.nType == FIGURE_ELLIPSE || figure.nType == FIGURE_ARC)
        ar << ToClipArtWord(figure.nDirect);
}

bool ReadClipArtPoint(CArchive& ar, CDPoint& p)
{
    WORD x = 0;
    WORD y = 0;
    ar >> x >> y;
    p = CDPoint(static_cast<double>(x), static_cast<double>(y));
    return !ar.IsFailed();
}

bool ReadClipArtFigure(CArchive& ar, short nType, tagFIGURE& figure)
{
    figure = tagFIGURE();
    figure.nType = nType;
    if (nType == FIGURE_LINE)
        return ReadClipArtPoint(ar, figure.p0) && ReadClipArtPoint(ar, figure.p3);
    if (!ReadClipArtPoint(ar, figure.p0) || !ReadClipArtPoint(ar, figure.p1) ||
        !ReadClipArtPoint(ar, figure.p2) || !ReadClipArtPoint(ar, figure.p3))
        return false;
    if (nType != FIGURE_ELLIPSE && nType != FIGURE_ARC)
        return true;
    WORD flag = 0;
    ar >> flag;
    figure.nDirect = flag;
    return !ar.IsFailed();
}

// One ring of a clip-art record into figures; false at the record's end (an
// empty ring) or where the data runs out.
bool ReadClipArtRing(CArchive& ar, CFigureArray& figures)
{
    figures.RemoveAll();
    for (;;) {
        WORD word = 0;
        ar >> word;
        if (ar.IsFailed())
            return false;
        short nType = static_cast<short>(word ^ kClipArtTypeMask);
        if (word == 0 || nType == 0)
            break;
        tagFIGURE figure;
        if (!ReadClipArtFigure(ar, nType, figure))
            return false;
        figures.Add(figure);
    }
    return figures.GetSizes() > 0;
}

} // namespace

DWORD CRingArray::WriteToFile(CArchive& ar) const
{
    CDWordArray rings;
    if (!SelectStoredRings(*this, kMaxWordCount, kNoFigureLimit, rings))
        ReportLeftOutRings();
    CWordArray attrs;
    GetStoredAttrs(*this, rings, attrs);
    ar << static_cast<WORD>(rings.GetSize()) << static_cast<WORD>(attrs.GetSize());
    DWORD nBytes = 4;
    std::vector<tagFIGURE> buffer(kChunkRecords);
    for (INT_PTR k = 0; k < rings.GetSize(); ++k) {
        int nRing = static_cast<int>(rings[k]);
        DWORD n = static_cast<DWORD>(GetRingFigureNumber(nRing));
        ar << n;
        WriteRingRecords(ar, *this, nRing, buffer);
        nBytes += 4 + n * static_cast<DWORD>(sizeof(tagFIGURE));
    }
    WriteWords(ar, attrs);
    return nBytes + static_cast<DWORD>(attrs.GetSize() * sizeof(WORD));
}

DWORD CRingArray::ReadFromFile(CArchive& ar)
{
    CArchiveSource source(ar);
    WORD nRings = 0;
    WORD nAttrs = 0;
    ar >> nRings >> nAttrs;
    if (ar.IsFailed())
        return 0;
    DWORD nBytes = 4;
    CFigureArray figures;
    for (WORD i = 0; i < nRings; ++i) {
        int n = 0;
        ar >> n;
        if (ar.IsFailed())
            return nBytes;
        nBytes += 4;
        if (n <= 0)
            continue;
        if (!ReadRecords<tagFIGURE>(source, static_cast<DWORD>(n), figures, FromStored))
            return nBytes;
        if (!AreSoundFigures(figures)) {
            ar.SetFailed();
            return nBytes;
        }
        AddNewRing(figures);
        nBytes += static_cast<DWORD>(n) * static_cast<DWORD>(sizeof(tagFIGURE));
    }
    if (nAttrs == 0 || !ReadAttrs(source, nAttrs, m_RingAttr))
        return nBytes;
    return nBytes + nAttrs * static_cast<DWORD>(sizeof(WORD));
}

void CRingArray::SaveTo(CFile& file) const
{
    CDWordArray rings;
    if (!SelectStoredRings(*this, kMaxWordCount, kMaxWordCount, rings))
        ReportLeftOutRings();
    CWordArray attrs;
    GetStoredAttrs(*this, rings, attrs);
    // A lone ring count of 0 would read as the start of the attributed
    // header, so an empty set is stored with that header too.
    bool bAttributed = attrs.GetSize() != 0 || rings.GetSize() == 0;
    CWordArray header;
    if (bAttributed)
        header.Add(0);
    header.Add(static_cast<WORD>(rings.GetSize()));
    if (bAttributed)
        header.Add(static_cast<WORD>(attrs.GetSize()));
    WriteWords(file, header);
    std::vector<tagFIGURE> buffer(kChunkRecords);
    for (INT_PTR k = 0; k < rings.GetSize(); ++k) {
        int nRing = static_cast<int>(rings[k]);
        WORD n = static_cast<WORD>(GetRingFigureNumber(nRing));
        file.Write(&n, sizeof(n));
        WriteRingRecords(file, *this, nRing, buffer);
    }
    WriteWords(file, attrs);
}

void CRingArray::LoadFrom(CFile& file)
{
    CFileSource source(file);
    WORD nRings = 0;
    WORD nAttrs = 0;
    if (!source.TakeWord(nRings))
        return;
    if (nRings == 0 && !(source.TakeWord(nRings) && source.TakeWord(nAttrs)))
        return;
    auto fromLibrary = [](const tagFIGURE& record) {
        tagFIGURE figure = record;
        figure.nType = MapOldType(figure.nType);
        figure.nDirect = 0;
        return figure;
    };
    CFigureArray figures;
    for (WORD i = 0; i < nRings; ++i) {
        WORD n = 0;
        if (!source.TakeWord(n))
            return;
        if (n == 0)
            continue;
        if (!ReadRecords<tagFIGURE>(source, n, figures, fromLibrary))
            return;
        AddNewRing(figures);
    }
    if (nAttrs != 0)
        ReadAttrs(source, nAttrs, m_RingAttr);
}

void CRingArray::LoadFromOld(CFile& file)
{
    CFileSource source(file);
    WORD nRings = 0;
    if (!source.TakeWord(nRings))
        return;
    auto fromOld = [](const tagOLDFIGURE& record) {
        tagFIGURE figure = FromOld(record);
        figure.nType = MapOldType(figure.nType);
        return figure;
    };
    CFigureArray figures;
    for (WORD i = 0; i < nRings; ++i) {
        WORD n = 0;
        if (!source.TakeWord(n) || !ReadRecords<tagOLDFIGURE>(source, n, figures, fromOld))
            return;
        AddNewRing(figures);
    }
}

void CRingArray::SaveTuKu(CArchive& ar) const
{
    // The reader ends a record at its first empty ring, so empty rings are
    // not stored; the record has no ring limit of its own.
    CDWordArray rings;
    SelectStoredRings(*this, kNoFigureLimit, kNoFigureLimit, rings);
    CRingArray copy;
    CopyForClipArt(*this, rings, copy);
    CDRect frame = GetClipArtFrame(copy);
    copy.MoveGraph(-frame.left, -frame.top, 0);
    double s = std::min(kClipArtFrameSide / frame.Width(), kClipArtFrameSide / frame.Height());
    copy.Stretch(CDPoint(0.0, 0.0), s, s);
    // The reader skips the count; it is kept within its word all the same.
    ar << static_cast<WORD>(std::min(static_cast<DWORD>(copy.GetRingNumbers()), kMaxWordCount));
    for (int i = 0; i < copy.GetRingNumbers(); ++i) {
        for (int j = 0; j < copy.GetRingFigureNumber(i); ++j)
            WriteClipArtFigure(ar, copy.GetFigure(i, j));
        ar << static_cast<WORD>(0);
    }
    ar << static_cast<WORD>(0);
}

void CRingArray::LoadTuKu(CArchive& ar, double dHeight, double dWidth)
{
    WORD nUnused = 0;
    ar >> nUnused;
    CFigureArray figures;
    while (ReadClipArtRing(ar, figures))
        AddNewRing(figures);
    if (m_FigureArray.GetSizes() == 0)
        return;
    CDRect box = GetOutRect();
    double s = 0.0;
    if (box.Width() > 0.0)
        s = dWidth / box.Width();
    if (box.Height() > 0.0 && (s == 0.0 || dHeight / box.Height() < s))
        s = dHeight / box.Height();
    if (s > 0.0)
        Stretch(CDPoint(0.0, 0.0), s, s);
}
