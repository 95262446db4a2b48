// Stored forms of ring sets: byte layouts, round trips, counts at their limits
// and readers given short or lying data.
#include <geomstore/RingArray.h>

#include "CurveSamples.h"
#include "RingFiles.h"

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <classlib/MessageBox.h>
#include <testkit/AllocationWatch.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ringstoretest {

using curvesamples::Bezier;
using curvesamples::Line;
using ringfiles::AddRing;
using ringfiles::LoadFromArchive;
using ringfiles::LoadFromFile;
using ringfiles::StoreToArchive;
using ringfiles::StoreToFile;
using testkit::Bytes;
using testkit::Hex;

// Builds ring sets with AddRing and SetAttrs, writes them into byte vectors through the set's own
// writers, and checks the bytes, a second set read back from them, or both. The older form and
// images with false counts are assembled by hand. The fixture turns message boxes into a counter,
// which shows when a writer has left rings out. Where a reader must end exactly at its data, the
// word below follows and is read next, or the file position is compared. The last test feeds
// damaged images to the readers.
const DWORD kSentinel = 0xA5C3E10F;

// Sees every ring a reader appends.
class CCountingRings : public CRingArray {
public:
    using CRingArray::AddNewRing;
    // Counts the call and leaves the work to the base class, so a test sees how often a reader
    // asked for a ring and not just how many ended up in the set. This relies on readers appending
    // through the virtual call.
    int AddNewRing(CFigureArray& figures) override
    {
        ++m_nAdded;
        return CRingArray::AddNewRing(figures);
    }
    int m_nAdded = 0;
};

int g_nMessages = 0;
// Takes the place of the message box: it adds one and answers as if OK had been pressed, so no
// message holds up the run.
int CountMessage(HWND, LPCSTR, LPCSTR, UINT)
{
    ++g_nMessages;
    return IDOK;
}

class RingStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nMessages = 0;
        m_oldHook = AfxSetMessageBoxHook(CountMessage);
    }
    // Puts back the hook found in SetUp, so later code does not end up in this counter.
    void TearDown() override { AfxSetMessageBoxHook(m_oldHook); }

    AFX_MESSAGEBOX_HOOK m_oldHook = nullptr;
};

// Gives ring i the attribute attrs[i]. The rings must already be in the set; those beyond the end
// of the list keep 0.
void SetAttrs(CRingArray& set, const std::vector<int>& attrs)
{
    set.SetInitRingAttr(0);
    for (size_t i = 0; i < attrs.size(); ++i)
        set.SetRingAttr(static_cast<int>(i), attrs[i]);
}

void ExpectSameFigure(const tagFIGURE& expected, const tagFIGURE& actual)
{
    // Compares raw bytes, so coordinates have to survive without any rounding, and even -0.0 and
    // 0.0 count as different.
    EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof(tagFIGURE)))
        << "type " << expected.nType << " vs " << actual.nType;
}

// Marks the place where a reader should stop. One that takes a byte too few or too many gets a
// different number from its next read.
void AppendSentinel(Bytes& bytes)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&kSentinel);
    bytes.insert(bytes.end(), p, p + sizeof(kSentinel));
}

// Sets at the 16-bit limits: many one-line rings, or one long ring.
void FillManyRings(CRingArray& set, int nRings)
{
    CFigureArray path;
    for (int i = 0; i < nRings; ++i) {
        path.RemoveAll();
        path.Add(Line(CDPoint(i, 0), CDPoint(i, 1)));
        set.AddNewRing(path);
    }
}

void AddLongRing(CRingArray& set, int nFigures)
{
    CFigureArray path;
    for (int i = 0; i < nFigures; ++i)
        path.Add(Line(CDPoint(i, 0), CDPoint(i + 1, 0)));
    set.AddNewRing(path);
}

const std::string Z8 = "00 00 00 00 00 00 00 00 ";
const std::string ONE = "00 00 00 00 00 00 F0 3F ";
const std::string TWO = "00 00 00 00 00 00 00 40 ";

// ---- Ring stream ------------------------------------------------------------

TEST_F(RingStoreTest, RingStreamBytesAndByteCount)
{
    // Even an empty set writes its two 16-bit counts, and WriteToFile reports those 4 bytes.
    CRingArray empty;
    DWORD nEmpty = 0;
    EXPECT_TRUE(testkit::BytesEqual(StoreToArchive([&](CArchive& ar) { nEmpty = empty.WriteToFile(ar); }),
                                    Hex("00 00 00 00")));
    EXPECT_EQ(4u, nEmpty);

    CRingArray set;
    tagFIGURE second = Line(CDPoint(1, 0), CDPoint(0, 2));
    second.nDirect = 5;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1, 0)), second});
    SetAttrs(set, {3});
    DWORD nWritten = 0;
    Bytes bytes = StoreToArchive([&](CArchive& ar) { nWritten = set.WriteToFile(ar); });
    // Counts of 1 ring and 1 attribute, a 32-bit figure count, two 70-byte records and a 16-bit
    // attribute: 4 + 4 + 2 x 70 + 2 = 150. A record is a 2-byte type, four points of two doubles
    // and a 4-byte flag. A line uses p0 and p3, so the four doubles between them are 0.
    Bytes golden = Hex("01 00 01 00  02 00 00 00"
                       "01 00 " + Z8 + Z8 + Z8 + Z8 + Z8 + Z8 + ONE + Z8 + "00 00 00 00 "
                       "01 00 " + ONE + Z8 + Z8 + Z8 + Z8 + Z8 + Z8 + TWO + "05 00 00 00 "
                       "03 00");
    EXPECT_TRUE(testkit::BytesEqual(bytes, golden));
    EXPECT_EQ(150u, nWritten);
}

TEST_F(RingStoreTest, RingStreamRoundTripDropsEmptyRingWithItsAttribute)
{
    CRingArray set;
    tagFIGURE line = Line(CDPoint(-3.5, 2), CDPoint(7, 1e-7));
    tagFIGURE curve = Bezier(CDPoint(0, 0), CDPoint(1, 5), CDPoint(4, 5), CDPoint(5, 0));
    curve.nDirect = 1;
    tagFIGURE arc;
    arc.nType = FIGURE_ARC;
    arc.p0 = CDPoint(5, 0);
    arc.p1 = CDPoint(2.5, 0);
    arc.p2 = CDPoint(2.5, 0);
    arc.p3 = CDPoint(0, 0);
    arc.nDirect = -1;
    AddRing(set, {line});
    AddRing(set, {});
    AddRing(set, {curve, arc});
    // The empty ring in the middle gets 7. If the ring were dropped without its attribute, the
    // last ring would come back with 7 instead of 9.
    SetAttrs(set, {5, 7, 9});

    DWORD nWritten = 0;
    Bytes bytes = StoreToArchive([&](CArchive& ar) { nWritten = set.WriteToFile(ar); });
    EXPECT_EQ(bytes.size(), nWritten);
    AppendSentinel(bytes);

    CCountingRings read;
    LoadFromArchive(bytes, [&](CArchive& ar) {
        EXPECT_EQ(nWritten, read.ReadFromFile(ar));
        DWORD next = 0;
        ar >> next;
        EXPECT_EQ(kSentinel, next);
        EXPECT_FALSE(ar.IsFailed());
    });
    ASSERT_EQ(2, read.GetRingNumbers());
    EXPECT_EQ(2, read.m_nAdded);
    EXPECT_EQ(5, read.GetRingAttr(0));
    EXPECT_EQ(9, read.GetRingAttr(1));
    ExpectSameFigure(line, read.GetFigure(0, 0));
    ASSERT_EQ(2, read.GetRingFigureNumber(1));
    ExpectSameFigure(curve, read.GetFigure(1, 0));
    ExpectSameFigure(arc, read.GetFigure(1, 1));
}

TEST_F(RingStoreTest, RingStreamStaysInStepPastSixteenBitRingCount)
{
    CRingArray set;
    FillManyRings(set, 65536 + 2);
    set.SetInitRingAttr(4);
    Bytes bytes = StoreToArchive([&](CArchive& ar) { set.WriteToFile(ar); });
    EXPECT_EQ(1, g_nMessages);
    // Both counts stop at 65535, three short of the set. The rings and attributes written must
    // match these counts, or the sentinel would not come next.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 4, Hex("FF FF FF FF")));
    AppendSentinel(bytes);

    CRingArray read;
    LoadFromArchive(bytes, [&](CArchive& ar) {
        read.ReadFromFile(ar);
        DWORD next = 0;
        ar >> next;
        EXPECT_EQ(kSentinel, next);
    });
    ASSERT_EQ(65535, read.GetRingNumbers());
    ExpectSameFigure(set.GetFigure(65534, 0), read.GetFigure(65534, 0));
    EXPECT_EQ(4, read.GetRingAttr(65534));
}

TEST_F(RingStoreTest, RingStreamKeepsRingsOfMoreThanSixteenBitsOfFigures)
{
    CRingArray set;
    // The figure count has 32 bits in this form, so 65539 figures fit without a message. Cut to 16
    // bits, the count would read as 3.
    AddLongRing(set, 65536 + 3);
    Bytes bytes = StoreToArchive([&](CArchive& ar) { set.WriteToFile(ar); });
    EXPECT_EQ(0, g_nMessages);
    CRingArray read;
    LoadFromArchive(bytes, [&](CArchive& ar) { read.ReadFromFile(ar); });
    ASSERT_EQ(1, read.GetRingNumbers());
    EXPECT_EQ(65539, read.GetRingFigureNumber(0));
    ExpectSameFigure(set.GetFigure(0, 65538), read.GetFigure(0, 65538));
}

TEST_F(RingStoreTest, RingStreamReaderTakesOnlyWholeRingsFromShortData)
{
    CRingArray set;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1, 0))});
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1, 0)), Line(CDPoint(1, 0), CDPoint(1, 1))});
    SetAttrs(set, {1, 2});
    Bytes whole = StoreToArchive([&](CArchive& ar) { set.WriteToFile(ar); });
    // Header 4, first ring 4 + 70, second ring 4 + 2 x 70, two attributes of 2 bytes: the rings
    // end at bytes 78 and 222. The lengths below cut inside and just behind these parts.
    ASSERT_EQ(4u + 74 + 144 + 4, whole.size());

    struct Case {
        size_t nLength;
        int nRings;
    } cases[] = {{2, 0}, {6, 0}, {40, 0}, {78, 1}, {80, 1}, {150, 1}, {224, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLength);
        CRingArray read;
        LoadFromArchive(Bytes(whole.begin(), whole.begin() + c.nLength), [&](CArchive& ar) {
            EXPECT_LE(read.ReadFromFile(ar), c.nLength);
            EXPECT_TRUE(ar.IsFailed());
        });
        ASSERT_EQ(c.nRings, read.GetRingNumbers());
        for (int i = 0; i < read.GetRingNumbers(); ++i)
            EXPECT_EQ(set.GetRingFigureNumber(i), read.GetRingFigureNumber(i));
        // Attributes are taken all or none: at length 224 the first one is present and still reads
        // as 0. With no rings at all the answer must be 0 too.
        EXPECT_EQ(0, read.GetRingAttr(0));
    }
}

TEST_F(RingStoreTest, RingStreamReaderRefusesACountLargerThanTheData)
{
    // One ring that claims 0x7FFFFFFF figures, with bytes for just 3 records behind it. Those
    // three are not kept as a shortened ring either.
    Bytes bytes = Hex("01 00 00 00 FF FF FF 7F");
    bytes.resize(bytes.size() + 3 * 70);
    // No rings and 32512 attributes in five bytes: nothing is made for them.
    const Bytes attributes = Hex("00 00 00 7F 00");
    for (const Bytes& damaged : {bytes, attributes}) {
        CRingArray read;
        testkit::AllocationWatch watch("Geomstore.dll");
        LoadFromArchive(damaged, [&](CArchive& ar) {
            read.ReadFromFile(ar);
            EXPECT_TRUE(ar.IsFailed());
        });
        EXPECT_EQ(0, read.GetRingNumbers());
        EXPECT_EQ(0, read.m_RingAttr.GetSize());
        // No more than the first block of figure records every set makes.
        EXPECT_LE(watch.Largest(), 4096u);
    }
}

// ---- Library form -------------------------------------------------------------

TEST_F(RingStoreTest, LibraryFormHeaders)
{
    CRingArray withAttrs;
    AddRing(withAttrs, {Line(CDPoint(0, 0), CDPoint(1, 0))});
    SetAttrs(withAttrs, {6});
    Bytes bytes = StoreToFile([&](CFile& f) { withAttrs.SaveTo(f); });
    ASSERT_EQ(6u + 2 + 70 + 2, bytes.size());
    // A first word of 0, then the ring and attribute counts and the first ring's figure count, 16
    // bits each. The attribute therefore starts at 6 + 2 + 70 = 78.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 8, Hex("00 00 01 00 01 00 01 00")));
    EXPECT_TRUE(testkit::BytesEqual(&bytes[78], 2, Hex("06 00")));

    CRingArray plain;
    AddRing(plain, {Line(CDPoint(0, 0), CDPoint(1, 0))});
    AddRing(plain, {Line(CDPoint(0, 0), CDPoint(2, 0))});
    // New rings get attribute 0; a set without any keeps no attribute table.
    plain.m_RingAttr.RemoveAll();
    bytes = StoreToFile([&](CFile& f) { plain.SaveTo(f); });
    ASSERT_EQ(2u + 2 * 72, bytes.size());
    // Without attributes the form starts directly with the ring count. The first word thus tells
    // the two layouts apart: 0 means the longer, 6-byte header.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 4, Hex("02 00 01 00")));
}

TEST_F(RingStoreTest, LibraryFormRoundTripClearsFlagsAndMapsOldCodes)
{
    CRingArray set;
    tagFIGURE curve = Bezier(CDPoint(0, 0), CDPoint(1, 5), CDPoint(4, 5), CDPoint(5, 0));
    curve.nDirect = 1;
    tagFIGURE oldArc = Line(CDPoint(5, 0), CDPoint(0, 0));
    oldArc.nType = 6;
    tagFIGURE oldEllipse = oldArc;
    oldEllipse.nType = 5;
    tagFIGURE oldBezier = curve;
    oldBezier.nType = 14;
    AddRing(set, {curve, Line(CDPoint(5, 0), CDPoint(0, 0))});
    AddRing(set, {});
    AddRing(set, {oldArc, oldEllipse, oldBezier});
    SetAttrs(set, {2, 8, 3});
    Bytes bytes = StoreToFile([&](CFile& f) { set.SaveTo(f); });
    AppendSentinel(bytes);

    CCountingRings read;
    LoadFromFile(bytes, [&](CFile& f) {
        read.LoadFrom(f);
        EXPECT_EQ(bytes.size() - sizeof(kSentinel), f.GetPosition());
    });
    ASSERT_EQ(2, read.GetRingNumbers());
    EXPECT_EQ(2, read.m_nAdded);
    EXPECT_EQ(2, read.GetRingAttr(0));
    EXPECT_EQ(3, read.GetRingAttr(1));
    tagFIGURE clearedCurve = curve;
    // The flag does not survive this form; the rest of the record must come back byte for byte.
    clearedCurve.nDirect = 0;
    ExpectSameFigure(clearedCurve, read.GetFigure(0, 0));
    const short mapped[] = {FIGURE_ARC, FIGURE_ELLIPSE, FIGURE_BEZIER};
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(mapped[j], read.GetFigure(1, j).nType);
}

TEST_F(RingStoreTest, LibraryFormOfAnEmptySetReadsBackInStep)
{
    CRingArray empty;
    Bytes bytes = StoreToFile([&](CFile& f) { empty.SaveTo(f); });
    // An empty set uses the long header, all zeros. In the short layout its ring count of 0 would
    // look like the start of the long header, and the reader would run on into the bytes behind
    // it.
    EXPECT_TRUE(testkit::BytesEqual(bytes, Hex("00 00 00 00 00 00")));
    AppendSentinel(bytes);
    CRingArray read;
    LoadFromFile(bytes, [&](CFile& f) {
        read.LoadFrom(f);
        EXPECT_EQ(6u, f.GetPosition());
    });
    EXPECT_EQ(0, read.GetRingNumbers());
}

TEST_F(RingStoreTest, LibraryFormLeavesOutARingItsCountCannotHold)
{
    CRingArray set;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1, 0))});
    // One more figure than a 16-bit count can hold. The writer shows one message and leaves the
    // ring out with its attribute, so the third ring moves up to index 1.
    AddLongRing(set, 65536);
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(3, 0))});
    SetAttrs(set, {1, 2, 3});
    Bytes bytes = StoreToFile([&](CFile& f) { set.SaveTo(f); });
    EXPECT_EQ(1, g_nMessages);

    CRingArray read;
    LoadFromFile(bytes, [&](CFile& f) { read.LoadFrom(f); });
    ASSERT_EQ(2, read.GetRingNumbers());
    EXPECT_EQ(3.0, read.GetFigure(1, 0).p3.x);
    EXPECT_EQ(1, read.GetRingAttr(0));
    EXPECT_EQ(3, read.GetRingAttr(1));
}

TEST_F(RingStoreTest, LibraryFormReaderStopsWhereTheDataEnds)
{
    CRingArray set;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1, 0))});
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1, 0)), Line(CDPoint(1, 0), CDPoint(1, 1))});
    SetAttrs(set, {1, 2});
    Bytes whole = StoreToFile([&](CFile& f) { set.SaveTo(f); });
    // Cut inside the 6-byte header, then 100 bytes into the second ring, which is 28 bytes into
    // its second record (100 - 2 - 70), and last in the middle of the second attribute.
    for (size_t nLength : {size_t(4), size_t(6 + 72 + 100), whole.size() - 1}) {
        SCOPED_TRACE(nLength);
        CRingArray read;
        LoadFromFile(Bytes(whole.begin(), whole.begin() + nLength), [&](CFile& f) { read.LoadFrom(f); });
        EXPECT_LE(read.GetRingNumbers(), 2);
        for (int i = 0; i < read.GetRingNumbers(); ++i)
            EXPECT_EQ(set.GetRingFigureNumber(i), read.GetRingFigureNumber(i));
        // None of the cuts leaves the second attribute whole, so it must read as 0 each time.
        EXPECT_EQ(0, read.GetRingAttr(1));
    }
}

// ---- Older form ---------------------------------------------------------------

#pragma pack(push, 1)
struct OldRecord {
    // Packed so that the bytes can be copied out as they are: 2 + 8 x 8 + 2 = 68. Default
    // alignment would put padding before the doubles.
    short nType;
    double coords[8];
    short nDirect;
};
#pragma pack(pop)
static_assert(sizeof(OldRecord) == 68, "older records are 68 bytes");

void AppendWord(Bytes& bytes, WORD w)
{
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
}

// The coordinates run from 1 to 8, so a reader that mixes up points or axes gives a wrong number.
void AppendOld(Bytes& bytes, short nType, short nDirect)
{
    OldRecord r = {nType, {1, 2, 3, 4, 5, 6, 7, 8}, nDirect};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
    bytes.insert(bytes.end(), p, p + sizeof(r));
}

TEST_F(RingStoreTest, OlderFormMapsCodesWidensFlagsAndKeepsEmptyRings)
{
    Bytes bytes;
    AppendWord(bytes, 3);
    AppendWord(bytes, 4);
    AppendOld(bytes, 6, 1);
    AppendOld(bytes, 5, -1);
    AppendOld(bytes, 14, 0);
    AppendOld(bytes, 1, 0);
    AppendWord(bytes, 0);
    AppendWord(bytes, 2);
    AppendOld(bytes, 1, 0);

    // The third ring claims two records and has one: nothing of it is taken.
    CCountingRings read;
    LoadFromFile(bytes, [&](CFile& f) {
        read.LoadFromOld(f);
        // This is 280, just behind the third figure count: the single record that follows does not
        // count as read, since the ring needs two.
        EXPECT_EQ(2u + 2 + 4 * 68 + 2 + 2, f.GetPosition());
    });
    ASSERT_EQ(2, read.GetRingNumbers());
    EXPECT_EQ(2, read.m_nAdded);
    // Here an empty ring is kept, in contrast to the ring stream and the library form.
    EXPECT_EQ(0, read.GetRingFigureNumber(1));
    const short mapped[] = {FIGURE_ARC, FIGURE_ELLIPSE, FIGURE_BEZIER, FIGURE_LINE};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(mapped[j], read.GetFigure(0, j).nType);
    tagFIGURE f = read.GetFigure(0, 1);
    // The 16-bit flag -1 is widened without its sign, from 0xFFFF to 65535.
    EXPECT_EQ(65535, f.nDirect);
    EXPECT_EQ(3.0, f.p1.x);
    EXPECT_EQ(8.0, f.p3.y);
    EXPECT_EQ(0, read.GetRingAttr(0));
}

// ---- Clip-art record ------------------------------------------------------------

// The record's layout, independent of the reader: types (unmasked) of every
// figure per ring, and every coordinate word.
struct ClipArtImage {
    std::vector<std::vector<int>> types;
    std::vector<WORD> coords;
    bool bWhole = false;
};

// Type words are stored XORed with this: a line, type 1, becomes 0x5A3D, in bytes 3D 5A. A word of
// 0 is then free to mark the end of a ring.
const WORD kMask = 0x5A3C;

ClipArtImage ParseClipArt(const Bytes& bytes)
{
    ClipArtImage image;
    std::vector<WORD> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), words.size() * 2);
    size_t k = 1;
    while (k < words.size()) {
        std::vector<int> ring;
        while (k < words.size() && words[k] != 0) {
            int nType = words[k++] ^ kMask;
            // Words after the type: two points for a line, four points for other kinds, and one
            // more word for types 6 and 7. That ninth word is no coordinate and stays out of
            // coords.
            size_t nWords = nType == 1 ? 4 : (nType == 6 || nType == 7) ? 9 : 8;
            ring.push_back(nType);
            for (size_t w = 0; w < nWords && k < words.size(); ++w, ++k)
                if (w < 8)
                    image.coords.push_back(words[k]);
        }
        ++k;
        // A ring without figures closes the record. If the words run out before that, bWhole stays
        // false.
        if (ring.empty()) {
            image.bWhole = k == words.size();
            break;
        }
        image.types.push_back(ring);
    }
    return image;
}

TEST_F(RingStoreTest, ClipArtRecordOfARectangle)
{
    CRingArray set;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(10, 0)), Line(CDPoint(10, 0), CDPoint(10, 20)),
                  Line(CDPoint(10, 20), CDPoint(0, 20)), Line(CDPoint(0, 20), CDPoint(0, 0))});
    tagFIGURE before = set.GetFigure(0, 2);
    Bytes bytes = StoreToArchive([&](CArchive& ar) { set.SaveTuKu(ar); });
    // The box grown by 1 is 12 x 22; 22 units span 60000.
    EXPECT_TRUE(testkit::BytesEqual(bytes, Hex("01 00"
                                               "3D 5A A7 0A A7 0A 30 75 A7 0A"
                                               "3D 5A 30 75 A7 0A 30 75 B9 DF"
                                               "3D 5A 30 75 B9 DF A7 0A B9 DF"
                                               "3D 5A A7 0A B9 DF A7 0A A7 0A"
                                               "00 00 00 00")));
    // Saving must not leave scaled coordinates behind in the set.
    ExpectSameFigure(before, set.GetFigure(0, 2));
}

// An ellipse 20 wide and 10 high about (20, 5), its focus on the long axis.
tagFIGURE SampleEllipse()
{
    tagFIGURE ellipse;
    ellipse.nType = FIGURE_ELLIPSE;
    ellipse.p0 = CDPoint(30, 5);
    ellipse.p1 = CDPoint(20, 5);
    // Half axes of 10 and 5 put the focus sqrt(100 - 25) = sqrt(75) away from the centre p1.
    ellipse.p2 = CDPoint(20 + std::sqrt(75.0), 5);
    ellipse.p3 = ellipse.p0;
    ellipse.nDirect = 1;
    return ellipse;
}

TEST_F(RingStoreTest, ClipArtRoundTripFitsTheGivenSize)
{
    CRingArray set;
    AddRing(set, {SampleEllipse()});
    // If this empty ring were written, its 0 would follow the 0 that ends the first ring and be
    // read as the end of the record.
    AddRing(set, {});
    AddRing(set, {Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)),
                  Line(CDPoint(10, 0), CDPoint(0, 0))});
    Bytes bytes = StoreToArchive([&](CArchive& ar) { set.SaveTuKu(ar); });
    ClipArtImage image = ParseClipArt(bytes);
    EXPECT_TRUE(image.bWhole);
    ASSERT_EQ(2u, image.types.size());
    EXPECT_EQ(std::vector<int>({FIGURE_ELLIPSE}), image.types[0]);
    EXPECT_EQ(std::vector<int>({FIGURE_BEZIER, FIGURE_LINE}), image.types[1]);
    EXPECT_EQ(2u + (2 + 18 + 2) + (2 + 16 + 2 + 8 + 2) + 2, bytes.size());

    // The shape is 30 wide and 10 high: a 50 x 50 box is filled by its width.
    CCountingRings read;
    LoadFromArchive(bytes, [&](CArchive& ar) { read.LoadTuKu(ar, 50, 50); });
    ASSERT_EQ(2, read.GetRingNumbers());
    EXPECT_EQ(2, read.m_nAdded);
    EXPECT_EQ(1, read.GetFigure(0, 0).nDirect);
    CDRect box = read.GetOutRect();
    EXPECT_NEAR(50.0, box.Width(), 1e-9);
    // The scale is 50 / 30. The tolerance covers coordinates stored in whole steps, each 32 /
    // 60000 or about 0.0005 of the original units.
    EXPECT_NEAR(50.0 / 3, box.Height(), 0.01);
}

TEST_F(RingStoreTest, ClipArtKeepsAShallowArcWhoseCentreLiesFarOutside)
{
    // An arc of radius 1000 over 6 degrees, closed by its chord: 104.7 wide, 1.37 high.
    const double r = 1000.0;
    const double a = 3.0 * curvesamples::PI / 180.0;
    // The centre lies 998.6 below the chord. The box grown by 1 is 106.7 wide, which gives about
    // 562 steps per unit, so the centre would be over 560000 steps outside it, more than a 16-bit
    // word can express.
    CDPoint centre(0, -r * std::cos(a));
    tagFIGURE arc;
    arc.nType = FIGURE_ARC;
    arc.p0 = CDPoint(r * std::sin(a), 0);
    arc.p1 = centre;
    arc.p2 = centre;
    arc.p3 = CDPoint(-r * std::sin(a), 0);
    arc.nDirect = 1;
    CRingArray set;
    AddRing(set, {arc, Line(arc.p3, arc.p0)});
    const double width = 2 * r * std::sin(a);
    const double height = r * (1 - std::cos(a));

    Bytes bytes = StoreToArchive([&](CArchive& ar) { set.SaveTuKu(ar); });
    ClipArtImage image = ParseClipArt(bytes);
    ASSERT_TRUE(image.bWhole);
    for (WORD w : image.coords)
        EXPECT_LE(w, 60000);
    CRingArray read;
    // The last argument limits the width and 1000 the height, so the width decides and the shape
    // comes back at its own size.
    LoadFromArchive(bytes, [&](CArchive& ar) { read.LoadTuKu(ar, 1000, width); });
    CDRect box = read.GetOutRect();
    EXPECT_NEAR(width, box.Width(), 1e-6);
    EXPECT_NEAR(height, box.Height(), 0.01);
}

TEST_F(RingStoreTest, ClipArtReaderStopsWhereTheDataEnds)
{
    CRingArray set;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(10, 0)), Line(CDPoint(10, 0), CDPoint(0, 5))});
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(3, 3))});
    Bytes whole = StoreToArchive([&](CArchive& ar) { set.SaveTuKu(ar); });
    ASSERT_EQ(2u + 20 + 2 + 10 + 2 + 2, whole.size());
    // The rings are complete at bytes 24 and 36. At 22 both lines are there but not the 0 that
    // ends their ring, so it is not taken. At 36 just the closing word is missing.
    struct Case {
        size_t nLength;
        int nRings;
    } cases[] = {{1, 0}, {7, 0}, {22, 0}, {24, 1}, {30, 1}, {36, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLength);
        CRingArray read;
        LoadFromArchive(Bytes(whole.begin(), whole.begin() + c.nLength),
                        [&](CArchive& ar) { read.LoadTuKu(ar, 10, 10); });
        EXPECT_EQ(c.nRings, read.GetRingNumbers());
    }
}

// ---- Damaged files of every form ------------------------------------------------

// Sets of every figure kind, with and without attributes, and an empty one.
std::vector<CRingArray*> SeedSets(std::vector<std::unique_ptr<CRingArray>>& owned)
{
    tagFIGURE arc = Line(CDPoint(10, 0), CDPoint(0, 0));
    arc.nType = FIGURE_ARC;
    arc.p1 = arc.p2 = CDPoint(5, 0);
    arc.nDirect = 1;
    for (int k = 0; k < 3; ++k)
        owned.emplace_back(new CRingArray);
    AddRing(*owned[0], {Line(CDPoint(0, 0), CDPoint(10, 0)), Line(CDPoint(10, 0), CDPoint(10, 20)),
                        Line(CDPoint(10, 20), CDPoint(0, 0))});
    AddRing(*owned[0], {SampleEllipse()});
    SetAttrs(*owned[0], {3, 1});
    AddRing(*owned[1], {Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0)), arc});
    AddRing(*owned[1], {Line(CDPoint(2, 2), CDPoint(4, 4)), Line(CDPoint(4, 4), CDPoint(2, 2))});
    // The plain pointers are valid only as long as owned keeps its sets.
    std::vector<CRingArray*> sets;
    for (auto& set : owned)
        sets.push_back(set.get());
    return sets;
}

Bytes OlderFormSeed()
{
    Bytes bytes;
    AppendWord(bytes, 2);
    AppendWord(bytes, 3);
    AppendOld(bytes, 6, 1);
    AppendOld(bytes, 14, 0);
    AppendOld(bytes, 1, 0);
    AppendWord(bytes, 1);
    AppendOld(bytes, 5, -1);
    return bytes;
}

// Reads every damaged file of a form into a set; whatever the reader takes
// must leave a set the rest of the system can measure.
void ReadHostileFiles(const char* form, const std::vector<Bytes>& seeds, const std::function<void(CRingArray&, CFile&)>& read)
{
    testkit::MutationRun run(form);
    for (size_t k = 0; k < seeds.size(); ++k)
        run.Seed(std::to_string(k), seeds[k]);
    // One file is rewritten for each input, while the set below is new each time, so no figures
    // carry over to the next input.
    testkit::ScratchFile file;
    // Beside the archive's buffer, no more than the records the file holds.
    run.Library("Geomstore.dll").AllowRequests(16 << 10, 64);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CRingArray set;
        read(set, file);
        // The box itself is not checked; the call makes the library walk over the figures the
        // reader accepted.
        set.GetOutRect();
    }));
}

TEST_F(RingStoreTest, HostileFilesOfEveryForm)
{
    std::vector<std::unique_ptr<CRingArray>> owned;
    std::vector<Bytes> stream, library, clipArt;
    for (CRingArray* set : SeedSets(owned)) {
        stream.push_back(StoreToArchive([&](CArchive& ar) { set->WriteToFile(ar); }));
        library.push_back(StoreToFile([&](CFile& f) { set->SaveTo(f); }));
        clipArt.push_back(StoreToArchive([&](CArchive& ar) { set->SaveTuKu(ar); }));
    }
    ReadHostileFiles("ring stream", stream, [](CRingArray& set, CFile& file) {
        CArchive ar(&file, CArchive::load);
        set.ReadFromFile(ar);
    });
    ReadHostileFiles("library form", library, [](CRingArray& set, CFile& file) { set.LoadFrom(file); });
    ReadHostileFiles("older form", {OlderFormSeed()}, [](CRingArray& set, CFile& file) { set.LoadFromOld(file); });
    ReadHostileFiles("clip-art record", clipArt, [](CRingArray& set, CFile& file) {
        CArchive ar(&file, CArchive::load);
        set.LoadTuKu(ar, 50, 40);
    });
}

} // namespace ringstoretest
