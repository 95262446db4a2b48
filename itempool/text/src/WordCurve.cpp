// Text along a path, as the character store sees it: measuring the text of a
// block in the classes the path layout counts, placing each character's
// baseline centre and direction on the path, and writing the places and
// turns into the character records.
#include <itempool/WordInfoCollect.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/PathPlace.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace wordcurve {

enum { KIND_CONTROL, KIND_SPACE, KIND_LETTER, KIND_DOUBLE };

// One character as the path layout counts it.
struct tagCURVEWORD {
    int nKind;
    double dWidth;
    double dAscent;
    double dDescent;
    unsigned char byMeasured; // the byte measured, a joined-script letter's form
};

bool IsControl(unsigned int code)
{
    return IsSingleByteCode(code) && (code & 0xFF) < 32;
}

// The next character from the position on that the layout counts, the
// formats before it applied to the record. Shaped pieces without width (a
// shown code other than the stored one) are passed over.
int NextCurveWord(CWordInfoCollect& store, int& nBlock, int& nIndex, EDITINFO& e, int bSkipCurrent, tagCURVEWORD& w)
{
    for (int more = store.GetNextRealWord(nBlock, nIndex, &e, bSkipCurrent); more;
         more = store.GetNextRealWord(nBlock, nIndex, &e, 1)) {
        const unsigned int code = static_cast<unsigned int>(e.nWord);
        e.nStoreBlock = nBlock;
        e.nStoreIndex = nIndex;
        w.byMeasured = static_cast<unsigned char>(code & 0xFF);
        w.dAscent = w.dDescent = 0.0;
        const double width = store.MeasureWord(&e, code, 0, w.dAscent, w.dDescent, &w.byMeasured);
        if (!IsDoubleByteCode(code) && e.nShowWord != e.nWord && width < GEO_EPS)
            continue;
        if (IsControl(code)) {
            w.nKind = KIND_CONTROL;
            w.dWidth = 0.0;
        } else if (code == WORD_SPACE) {
            w.nKind = KIND_SPACE;
            w.dWidth = width;
        } else {
            w.nKind = IsDoubleByteCode(code) ? KIND_DOUBLE : KIND_LETTER;
            w.dWidth = width;
        }
        return 1;
    }
    return 0;
}

bool Near(double a, double b)
{
    return std::fabs(a - b) < GEO_EPS;
}

// Turns the vector by the angle (radians); quarter turns are exact.
CDPoint TurnVector(const CDPoint& v, double a)
{
    if (Near(a, 0.0) || Near(a, GEO_TWO_PI))
        return v;
    if (Near(a, GEO_HALF_PI))
        return CDPoint(-v.y, v.x);
    if (Near(a, GEO_PI))
        return CDPoint(-v.x, -v.y);
    if (Near(a, GEO_THREE_HALF_PI) || Near(a, -GEO_HALF_PI))
        return CDPoint(v.y, -v.x);
    const double c = std::cos(a), s = std::sin(a);
    return CDPoint(v.x * c - v.y * s, v.y * c + v.x * s);
}

double Radians(double degrees)
{
    return degrees * GEO_PI / 180.0;
}

// How the placement is done: the layout of a block, or the one-pass layout
// along a given path, which ignores the fixed gap and takes the centre of
// the path's box for the radial direction unless a centre is given.
struct tagPLACEMODE {
    bool bGivenPath;
};

CDPoint DirectionCentre(CFigureArray& path, const tagCURVELAYOUTPARA& para, const tagPLACEMODE& mode)
{
    if (para.bUseCenter)
        return para.ptCenter;
    if (!mode.bGivenPath && path.GetSizes() == 1 && path.GetAt(0).nType == FIGURE_ARC)
        return path.GetAt(0).p1;
    const CDRect box = path.GetOutRect();
    return CDPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

CDPoint Direction(const tagCURVELAYOUTPARA& para, const CDPoint& position, const CDPoint& tangent,
                  const CDPoint& centre)
{
    switch (para.nDirectMode) {
    case 1:
        return TurnVector(tangent, Radians(para.dAngle));
    case 2:
        return TurnVector(position - centre, Radians(para.dAngle + 90.0));
    default:
        return para.nDirectMode <= 0 ? CDPoint(0.0, 0.0) : tangent;
    }
}

double Length(const CDPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace wordcurve

double CWordInfoCollect::GetStringLength(int nStartBlock, double& dAscent, double& dDescent, double& dFirst,
                                         double& dLast, int& nUnits, int& nCount, int nWordMode, int)
{
    dAscent = dDescent = dFirst = dLast = 0.0;
    nUnits = nCount = 0;
    double total = 0.0;
    int b = nStartBlock, i = 1;
    EDITINFO e;
    wordcurve::tagCURVEWORD w = {};
    bool inWord = false;
    for (int more = wordcurve::NextCurveWord(*this, b, i, e, 0, w); more;
         more = wordcurve::NextCurveWord(*this, b, i, e, 1, w)) {
        if (w.nKind != wordcurve::KIND_CONTROL && !(nWordMode && inWord && w.nKind == wordcurve::KIND_LETTER))
            ++nUnits;
        dAscent = std::max(dAscent, w.dAscent);
        dDescent = std::max(dDescent, w.dDescent);
        inWord = w.nKind == wordcurve::KIND_LETTER;
        if (nCount == 0)
            dFirst = w.dWidth;
        dLast = w.dWidth;
        total += w.dWidth;
        ++nCount;
    }
    return total;
}

void CWordInfoCollect::GetWordPosAndDrct(int nStartBlock, double dFree, CFigureArray& path, tagCURVELAYOUTPARA& para,
                                         int nUnits, int, CArray<CDPoint, CDPoint>& positions,
                                         CArray<CDPoint, CDPoint>& directions)
{
    PlaceAlongPath(nStartBlock, dFree, path, para, nUnits, 0, positions, directions);
}

// Steps P1 to P4 of the path layout; bGivenPath chooses the one-pass form.
void CWordInfoCollect::PlaceAlongPath(int nStartBlock, double dFree, CFigureArray& path, tagCURVELAYOUTPARA& para,
                                      int nUnits, int bGivenPath, CArray<CDPoint, CDPoint>& positions,
                                      CArray<CDPoint, CDPoint>& directions)
{
    if (path.GetSizes() == 0)
        return;
    const wordcurve::tagPLACEMODE mode = {bGivenPath != 0};
    const CDPoint centre = wordcurve::DirectionCentre(path, para, mode);
    double offset = 0.0;
    double step = dFree / 2;
    if (nUnits > 1) {
        step = dFree / (nUnits - 1);
        const double fixed = (nUnits - 1) * para.dWordSpace;
        if (!mode.bGivenPath && para.dWordSpace > GEO_EPS && dFree > fixed) {
            step = para.dWordSpace;
            offset = (dFree - fixed) / 2;
        }
    }
    int figure = 0;
    double used = 0.0;
    double rest = GetLineLength(path.GetAt(0));
    double carried = 0.0;
    bool first = true;
    bool inWord = false;
    int b = nStartBlock, i = 1;
    EDITINFO e;
    wordcurve::tagCURVEWORD w = {};
    for (int more = wordcurve::NextCurveWord(*this, b, i, e, 0, w); more;
         more = wordcurve::NextCurveWord(*this, b, i, e, 1, w)) {
        const bool letter = w.nKind == wordcurve::KIND_LETTER;
        double advance = carried;
        if (first) {
            advance = offset;
            if (para.nWordMode && letter && nUnits <= 1)
                advance += step;
            if (para.nEndAlign == 1)
                advance += w.dWidth / 2;
            else if (para.nEndAlign == 2)
                advance -= w.dWidth / 2;
            first = false;
        } else {
            const bool continues = para.nWordMode && inWord && letter;
            if (w.nKind != wordcurve::KIND_CONTROL && !continues)
                advance += step;
            advance += w.dWidth / 2;
        }
        inWord = letter;
        CDPoint position, tangent;
        GetWordCenterPos(path, position, tangent, advance, figure, used, rest);
        carried = w.dWidth / 2;
        positions.Add(position);
        directions.Add(wordcurve::Direction(para, position, tangent, centre));
    }
}

// Gives the character at the position its own rotation: the rotation record
// just before it (after the character before it) takes the value, or one is
// put in front of it. Records are overwritten where they are, so once every
// character has its own, laying the text out again changes no record count
// and only characters just typed get a record, next to them. The position
// names the character again afterwards.
void CWordInfoCollect::SetWordRotation(int& nBlock, int& nIndex, double dRotate)
{
    int b = nBlock, i = nIndex;
    while (MovePrev(b, i)) {
        tagWORDINFO& record = Block(b)[i];
        if (record.nCode == WORD_ROTATE) {
            record.dValue = dRotate;
            return;
        }
        if (IsCharacterCode(record.nCode))
            break;
    }
    tagWORDINFO rotate = {};
    rotate.nCode = WORD_ROTATE;
    rotate.dValue = dRotate;
    InsertNewWordInfo(nBlock, nIndex, &rotate, 1);
}

CDRect CWordInfoCollect::ResetWordPosAndDrct(tagROWINFO* pRow, int nStartBlock, CArray<CDPoint, CDPoint>& positions,
                                             CArray<CDPoint, CDPoint>& directions)
{
    CDRect rows;
    bool any = false;
    int b = nStartBlock, i = 1;
    EDITINFO e;
    wordcurve::tagCURVEWORD w = {};
    const int count = static_cast<int>(positions.GetSize());
    int k = 0;
    for (int more = wordcurve::NextCurveWord(*this, b, i, e, 0, w); more && k < count;
         more = wordcurve::NextCurveWord(*this, b, i, e, 1, w), ++k) {
        const CDPoint direction = directions[k];
        const bool turned = wordcurve::Length(direction) > GEO_EPS;
        const double t = turned ? std::atan2(direction.y, direction.x) : 0.0;
        const CDPoint corners[4] = {CDPoint(-w.dWidth / 2, -w.dAscent), CDPoint(w.dWidth / 2, -w.dAscent),
                                    CDPoint(w.dWidth / 2, w.dDescent), CDPoint(-w.dWidth / 2, w.dDescent)};
        CDPoint least = wordcurve::TurnVector(corners[0], t);
        for (const CDPoint& corner : corners) {
            const CDPoint p = wordcurve::TurnVector(corner, t);
            least.x = std::min(least.x, p.x);
            least.y = std::min(least.y, p.y);
        }
        if (turned) {
            SetWordRotation(b, i, t);
            e.dRotate = t;
        }
        CDPoint reference = positions[k] + least;
        tagWORDINFO& record = Block(b)[i];
        record.Pos.x = reference.x;
        record.Pos.y = reference.y;
        pRow->nEndBlock = b;
        pRow->nEndIndex = i;
        if (w.nKind == wordcurve::KIND_CONTROL)
            continue;
        e.nStoreBlock = b;
        e.nStoreIndex = i;
        const CDRect box = IsDoubleByteCode(static_cast<unsigned int>(e.nWord))
                               ? m_FontMetric.GetChineseOutRect(&e, static_cast<unsigned int>(e.nWord), reference,
                                                                nullptr)
                               : m_FontMetric.GetEnglishOutRect(&e, w.byMeasured, reference, nullptr);
        if (any)
            rows |= box;
        else
            rows = box;
        any = true;
    }
    return rows;
}

CDRect CWordInfoCollect::ResetWordPosAndDrct(tagROWINFO* pRow, int nStartBlock, double dFree, CFigureArray& path,
                                             tagCURVELAYOUTPARA& para, int nUnits, int)
{
    CArray<CDPoint, CDPoint> positions;
    CArray<CDPoint, CDPoint> directions;
    PlaceAlongPath(nStartBlock, dFree, path, para, nUnits, 1, positions, directions);
    return ResetWordPosAndDrct(pRow, nStartBlock, positions, directions);
}

void CWordInfoCollect::ChangeTextWidthRatio(int nStartBlock, double dRatio)
{
    for (int b = nStartBlock, guard = static_cast<int>(m_BlockTable.GetSize()); Block(b) != nullptr && guard > 0;
         b = GetNextBlock(b), --guard) {
        tagWORDINFO* pRecords = Block(b);
        const int last = GetCurrBlockUsed(b) - 1;
        for (int i = 1; i < last; ++i)
            if (pRecords[i].nCode == WORD_WIDTH)
                pRecords[i].dValue *= dRatio;
    }
}
