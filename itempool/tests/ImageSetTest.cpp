/*
 * Exercises pictures kept as bitmap handles, each with a frame and a page. A picture has an index
 * inside the image set, and once added to the pool also an element ID, whose record leads back to
 * that index through nIndexInSet. The bitmap as added and the one drawn at present are reached
 * separately, because a black-and-white screen may stand in for the original. The tests follow
 * both through frame changes, duplicates, undo, storing and drawing, and feed the reader damaged
 * payloads.
 */
#include "ArchiveBytes.h"
#include "ProgramSettings.h"
#include "TestPictures.h"

#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>

#include <geomstore/DrawOutput.h>

#include <testkit/DibCanvas.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace imagesettest {

using testpictures::GreyPicture;

// Copies the whole memory block while it is locked, so the contents can still be compared after
// the picture itself has been removed.
std::vector<BYTE> BytesOf(HDIB hDIB)
{
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(hDIB));
    std::vector<BYTE> bytes(p, p + GlobalSize(hDIB));
    GlobalUnlock(hDIB);
    return bytes;
}

// Works because the bitmap's header stands at the very start of the block.
int BitCount(HDIB hDIB)
{
    const BITMAPINFOHEADER* bi = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDIB));
    const int bits = bi->biBitCount;
    GlobalUnlock(hDIB);
    return bits;
}

// A 2 x 2 picture: black, white on top; white, black below.
HDIB Checker()
{
    return GreyPicture(2, 2, {0, 255, 255, 0});
}

void ExpectFrame(const CDRect& r, double l, double t, double rr, double b)
{
    EXPECT_DOUBLE_EQ(r.left, l);
    EXPECT_DOUBLE_EQ(r.top, t);
    EXPECT_DOUBLE_EQ(r.right, rr);
    EXPECT_DOUBLE_EQ(r.bottom, b);
}

// Members are built in the order declared, so the settings file is in place before the pool is
// constructed and outlives it. m_images is borrowed from the pool, not owned by the fixture.
class ImageSetTest : public ::testing::Test {
protected:
    ImageSetTest() : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\n")
    {
        // The pool and the undo object each need to be told of the other before a test records or
        // undoes a change.
        m_undo.SetItemPool(&m_pool);
        m_pool.SetUndoRedo(&m_undo);
        m_images = m_pool.GetImageSet();
    }

    // Registers the picture twice: the image set returns an index, which the pool then wraps in an
    // element. The element ID is returned, not the index.
    int AddPicture(HDIB hDIB, CDRect frame, int page = 0)
    {
        const int index = m_images->AddAnImage(hDIB, frame, page);
        return m_pool.AddAnEle(m_pool.GetImageSetIndex(), index, page);
    }

    // The bitmap as it was added, which screening leaves alone.
    HDIB Source(CItemPool& pool, int id) { return pool.GetImageSet()->m_ImageCollect[pool.GetEleRecord(id).nIndexInSet].hSource; }
    // The bitmap drawn at present: the screen if one has been made, otherwise the same handle as
    // Source.
    HDIB Current(CItemPool& pool, int id) { return pool.GetImageSet()->GetEleHDIB(pool.GetEleRecord(id).nIndexInSet); }

    ProgramSettingsFile m_ini;
    CItemPool m_pool;
    CUndoRedo m_undo;
    CImageSet* m_images = nullptr;
};

TEST_F(ImageSetTest, FrameFollowsMovesAndStretchesButNotTransforms)
{
    const int index = m_images->AddAnImage(Checker(), CDRect(10, 20, 30, 40), 0);
    const std::vector<BYTE> before = BytesOf(m_images->GetEleHDIB(index));
    // Scaling is about the point given, here the origin: x runs from 10 * 2 = 20 to 30 * 2 = 60, y
    // from 20 * 0.5 = 10 to 40 * 0.5 = 20.
    m_images->StretchEle(index, CDPoint(0, 0), 2.0, 0.5);
    ExpectFrame(m_images->GetEleRectOut(index), 20, 10, 60, 20);
    EXPECT_EQ(BytesOf(m_images->GetEleHDIB(index)), before) << "the bitmap is not resampled";

    m_images->MoveEle(index, CDPoint(-5, 1));
    ExpectFrame(m_images->GetEleRectOut(index), 15, 11, 55, 21);
    CDRect from = m_images->GetEleRectOut(index), to(1, 2, 3, 4);
    // This overload takes an old and a new rectangle; with the picture's own frame as the old one,
    // the frame becomes exactly the new one.
    m_images->StretchEle(index, from, to, 0);
    ExpectFrame(m_images->GetEleRectOut(index), 1, 2, 3, 4);

    // A quarter turn, which would visibly change the frame if it were applied. The call still
    // returns the picture's index.
    CMatric rotation;
    rotation.SetData(0, 0, 0.0);
    rotation.SetData(0, 1, 1.0);
    rotation.SetData(1, 0, -1.0);
    rotation.SetData(1, 1, 0.0);
    EXPECT_EQ(m_images->Trans2DimSelected(index, &rotation), index);
    ExpectFrame(m_images->GetEleRectOut(index), 1, 2, 3, 4);

    // One below, one past and far past the only picture: moving does nothing, the frame reads as
    // all zeros and removal reports 0.
    for (int bad : {-1, 1, 100}) {
        m_images->MoveEle(bad, CDPoint(1, 1));
        ExpectFrame(m_images->GetEleRectOut(bad), 0, 0, 0, 0);
        EXPECT_EQ(m_images->RemoveEle(bad), 0);
    }
    EXPECT_EQ(m_images->RemoveEle(index), 1);
    EXPECT_EQ(m_images->RemoveEle(index), 0) << "removed once";
    ExpectFrame(m_images->GetEleRectOut(index), 0, 0, 0, 0);
    m_images->ClearMyself();
    // Clearing a set that is already empty must do no harm.
    m_images->ClearMyself();
}

TEST_F(ImageSetTest, ScreeningKeepsTheOriginalThroughDuplicatesUndoAndSaving)
{
    // Every grey level from 0 to 255 occurs once, so any loss of levels in the original changes
    // the bytes compared below.
    std::vector<BYTE> levels(16 * 16);
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<BYTE>(i);
    const int id = AddPicture(GreyPicture(16, 16, levels), CDRect(0.0, 0.0, 25.4, 25.4));
    const std::vector<BYTE> original = BytesOf(Source(m_pool, id));
    const int index = m_pool.GetEleRecord(id).nIndexInSet;

    HDIB hScreen = m_images->PrepareBWImage(index, 5, 32, 0, 1, 0);
    ASSERT_NE(hScreen, nullptr);
    EXPECT_EQ(Current(m_pool, id), hScreen);
    EXPECT_EQ(BitCount(hScreen), 1);
    // The fifth argument is the divisor. The failed call also discards the earlier screen, which
    // is why the screen is made again before the element is copied.
    EXPECT_EQ(m_images->PrepareBWImage(index, 5, 32, 0, 0, 0), nullptr) << "a divisor of 0 makes no screen";
    EXPECT_EQ(Current(m_pool, id), Source(m_pool, id)) << "the picture as added is drawn again";
    hScreen = m_images->PrepareBWImage(index, 5, 32, 0, 1, 0);
    const std::vector<BYTE> screen = BytesOf(hScreen);

    const int copy = m_pool.CopyEleToDest(&m_pool, id, 0, 1);
    ASSERT_GE(copy, 0);
    // Different handles with equal bytes show that the duplicate has a bitmap of its own and does
    // not share one.
    EXPECT_NE(Source(m_pool, copy), Source(m_pool, id));
    EXPECT_EQ(BytesOf(Source(m_pool, copy)), original) << "a duplicate keeps the original pixels";
    EXPECT_EQ(BytesOf(Current(m_pool, copy)), screen) << "and its own copy of the screen";

    CDPoint org;
    m_undo.StartANewUndo(org, 1.0);
    // The removal is recorded while the element still exists, and the removal itself falls between
    // the start and end of the undo step.
    m_undo.AddUndo(UNDO_REMOVED, 0, id, 0);
    m_pool.RemoveEle(id);
    m_undo.EndANewUndo();
    m_undo.DoUndo();
    // The element may come back under another ID, so it is looked for as a picture on page 0 that
    // is not the duplicate.
    int restored = -1;
    for (int candidate = 0; candidate < m_pool.m_EleCollect.GetSizes(); ++candidate) {
        if (candidate != copy && m_pool.IsEleExist(candidate, 0) && m_pool.GetRelImageSet(candidate) != nullptr)
            restored = candidate;
    }
    ASSERT_GE(restored, 0);
    EXPECT_EQ(BytesOf(Source(m_pool, restored)), original) << "undoing a removal brings the original back";

    const testkit::Bytes stored = archivebytes::Stored(
        [&](CArchive& ar) { m_images->WriteEle(ar, m_pool.GetEleRecord(copy).nIndexInSet); });
    // The payload is 40 bytes followed by the bitmap. The duplicate has a screen at this point, so
    // equal bytes prove that the original was written and not the bitmap being drawn.
    ASSERT_EQ(stored.size(), 40 + original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), stored.begin() + 40)) << "saving stores the original";
}

TEST_F(ImageSetTest, PayloadRoundTripAndEmptyPayload)
{
    const int index = m_images->AddAnImage(Checker(), CDRect(1.5, 2.0, 3.0, 4.25), 3);
    const testkit::Bytes stored = archivebytes::Stored([&](CArchive& ar) {
        // The value returned counts all the bytes written, the 40 in front of the bitmap included.
        EXPECT_EQ(m_images->WriteEle(ar, index), GlobalSize(m_images->GetEleHDIB(index)) + 40);
    });
    CItemPool other;
    CImageSet* images = other.GetImageSet();
    int read = -5;
    ASSERT_TRUE(archivebytes::Loaded(stored, [&](CArchive& ar) { EXPECT_EQ(images->ReadEle(ar, read), stored.size()); }));
    ASSERT_GE(read, 0);
    ExpectFrame(images->GetEleRectOut(read), 1.5, 2, 3, 4.25);
    EXPECT_EQ(images->m_ImageCollect[read].nPage, 3);
    EXPECT_EQ(BytesOf(images->GetEleHDIB(read)), BytesOf(m_images->GetEleHDIB(index)));

    // Bytes 4 to 7 hold the bitmap's size. With them zeroed the payload ends after 40 bytes, and
    // the marker byte behind it shows whether the reader stops there.
    testkit::Bytes empty(stored.begin(), stored.begin() + 40);
    std::memset(empty.data() + 4, 0, 4);
    empty.push_back(0x77);
    ASSERT_TRUE(archivebytes::Loaded(empty, [&](CArchive& ar) {
        EXPECT_EQ(images->ReadEle(ar, read), 40u);
        BYTE next = 0;
        ar >> next;
        EXPECT_EQ(next, 0x77) << "40 bytes consumed";
    }));
    // The index from the earlier read must be overwritten with -1, so a caller cannot mistake the
    // old picture for a new one.
    EXPECT_EQ(read, -1);
}

TEST_F(ImageSetTest, DamagedPayloadsAddNoPicture)
{
    const int index = m_images->AddAnImage(Checker(), CDRect(0, 0, 2, 2), 0);
    const testkit::Bytes stored = archivebytes::Stored([&](CArchive& ar) { m_images->WriteEle(ar, index); });
    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
    };
    // Multi-byte values are stored low byte first, so offset 7 is the top byte of the size, and
    // 0x40 there claims over a billion bytes. Offset 3 is the top byte of the page, where 0x80
    // sets the sign. From offset 40 on, the bitmap's own header is hit: its size field, then its
    // bit count 14 bytes in.
    const Case cases[] = {
        {"size beyond the bytes", 7, 0x40},
        {"header size", 40, 0x11},
        {"bit count", 40 + 14, 7},
        {"negative page", 3, 0x80},
    };
    for (const Case& c : cases) {
        testkit::Bytes bytes = stored;
        bytes[c.offset] = c.value;
        CItemPool other;
        int read = -5;
        archivebytes::Loaded(bytes, [&](CArchive& ar) { other.GetImageSet()->ReadEle(ar, read); });
        EXPECT_EQ(read, -1) << c.what;
        EXPECT_EQ(other.GetImageSet()->m_ImageCollect.GetSizes(), 0) << c.what;
    }

    testkit::ScratchFile file;
    testkit::MutationRun run("picture payload");
    run.Seed("2 x 2 grey", stored).Library("ItemPool.dll");
    CItemPool other;
    CImageSet* images = other.GetImageSet();
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        int read = -5;
        archivebytes::Loaded(file, data, size, [&](CArchive& ar) { EXPECT_LE(images->ReadEle(ar, read), size + 40); });
        // A mutation may still leave a readable picture. It is then drawn, to run the drawing code
        // on odd headers, and removed so that the set shared by all runs does not fill up.
        if (read >= 0) {
            testkit::DibCanvas canvas(8, 8);
            CDrawOutput out;
            CDRect clip(0, 0, 4, 4);
            images->DrawSingleEle(&canvas.DC(), &out, clip, read);
            images->RemoveEle(read);
        }
    }));
}

TEST_F(ImageSetTest, DrawnIntoItsFrameAtSeveralScales)
{
    testkit::DibCanvas canvas(80, 80);
    ASSERT_TRUE(canvas.IsValid());
    const int index = m_images->AddAnImage(Checker(), CDRect(5, 5, 25, 25), 0);
    for (double scale : {1.0, 0.5, 0.25}) {
        canvas.Clear();
        CDrawOutput out;
        out.SetDeviceRes(320, 1280);
        out.SetShowScale(scale);
        out.SetClientOrg(CDPoint(0, 0));
        CDRect clip(0, 0, 100, 100);
        m_images->DrawSingleEle(&canvas.DC(), &out, clip, index);
        // Points that fall off the canvas are reported as white, so no pixel outside the bitmap is
        // read.
        auto at = [&](double x, double y) {
            const CPoint p = out.PPtoCP(CDPoint(x, y));
            return p.x < 80 && p.y < 80 ? canvas.Pixel(p.x, p.y) : 0xFFFFFFu;
        };
        // The frame's far corner lands on pixel 25, 50 or 100 for the three scales. At 0.25 it is
        // beyond the 80-pixel canvas, so the four quarters are checked for the first two scales.
        if (out.PPtoCP(CDPoint(25, 25)).x < 80) {
            EXPECT_EQ(at(10, 10), 0x000000u) << scale << " top left black";
            EXPECT_EQ(at(20, 10), 0xFFFFFFu) << scale;
            EXPECT_EQ(at(10, 20), 0xFFFFFFu) << scale;
            EXPECT_EQ(at(20, 20), 0x000000u) << scale;
        }
        EXPECT_EQ(at(2, 2), 0xFFFFFFu) << scale << " nothing outside the frame";
    }
}

TEST_F(ImageSetTest, CopyIntoAnotherSetOnAnotherPage)
{
    const int id = AddPicture(Checker(), CDRect(1, 1, 2, 2), 0);
    CItemPool other;
    // The page has to change in two places, the pool's element record and the picture in the image
    // set; the checks below ask both.
    const int copy = m_pool.CopyEleToDest(&other, id, 2, 1);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(other.GetEleRecord(copy).nPage, 2);
    CWordArray onPage;
    EXPECT_EQ(other.GetImageSet()->GetAllEleIDArray(onPage, 2), 1);
    EXPECT_EQ(other.IsEleExist(copy, 2), 1);
}

} // namespace imagesettest
