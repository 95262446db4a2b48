/*
 * Checks an indexed store of fixed-size records, first as raw bytes in CStructCollect and then
 * through typed stores for particular records. Freeing an index does not shrink the store: the
 * index joins a queue, and a later Add takes the oldest freed index before it extends the count.
 * Tests follow that queue through Add, RemoveAt, SetAt and RemoveAll, and the last one compares it
 * with a plain model over random steps. Others watch memory: how large the blocks get, and that
 * stored records do not move as more are added.
 */
#include <geomstore/FigureArray.h>
#include <geomstore/StructCollect.h>
#include <geomstore/TypedCollects.h>

#include <gtest/gtest.h>
#include <testkit/AllocationWatch.h>
#include <testkit/MessageBoxRecorder.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

namespace {

int ReadInt(const CStructCollect& store, int nIndex)
{
    int value = 0;
    std::memcpy(&value, store.GetAt(nIndex), sizeof(value));
    return value;
}

// Expects an empty store, where record i lands at index i, so each value equals its index. Later
// checks rely on that.
void FillInts(CStructCollect& store, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        ASSERT_EQ(store.Add(&i), i);
}

} // namespace

TEST(StructCollect, FreedIndicesAreReusedOldestFirst)
{
    CStructCollect store(sizeof(int));
    FillInts(store, 5);
    EXPECT_EQ(store.RemoveAt(3), 3);
    EXPECT_EQ(store.RemoveAt(1), 1);
    // GetSizes counts freed slots as well, so it stays 5. GetNewPos shows the index the next Add
    // will take without taking it.
    EXPECT_EQ(store.GetSizes(), 5);
    EXPECT_EQ(store.GetNewPos(), 3);

    int values[] = {30, 10, 50};
    EXPECT_EQ(store.Add(&values[0]), 3);
    EXPECT_EQ(store.GetSizes(), 5);
    EXPECT_EQ(store.Add(&values[1]), 1);
    EXPECT_EQ(store.GetNewPos(), 5);
    EXPECT_EQ(store.Add(&values[2]), 5);
    EXPECT_EQ(store.GetSizes(), 6);

    int expected[] = {0, 10, 2, 30, 4, 50};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ReadInt(store, i), expected[i]) << "record " << i;
}

TEST(StructCollect, FreedRecordKeepsItsBytesAndIsQueuedOnce)
{
    CStructCollect store(sizeof(int));
    FillInts(store, 4);
    EXPECT_EQ(store.RemoveAt(2), 2);
    // The second call also returns 2 but must not queue it again, or both Adds below would get 2
    // and the second would overwrite the first.
    EXPECT_EQ(store.RemoveAt(2), 2);
    EXPECT_EQ(ReadInt(store, 2), 2);
    // A negative index returns 0, yet index 0 is not freed: the Adds below get 2 and 4.
    EXPECT_EQ(store.RemoveAt(-1), 0);

    int value = 7;
    EXPECT_EQ(store.Add(&value), 2);
    EXPECT_EQ(store.Add(&value), 4);
}

TEST(StructCollect, SetAtTakesAnIndexOffTheFreedList)
{
    CStructCollect store(sizeof(int));
    FillInts(store, 4);
    store.RemoveAt(1);
    store.RemoveAt(2);

    int value = 11;
    // Index 2 waits behind 1, so it has to leave the queue from a place other than the front. Left
    // queued, it would let a later Add overwrite the new value.
    EXPECT_EQ(store.SetAt(&value, 2), 2);
    EXPECT_EQ(ReadInt(store, 2), 11);
    EXPECT_EQ(store.GetNewPos(), 1);

    // At the count, SetAt is an Add and fills the waiting freed slot.
    value = 12;
    EXPECT_EQ(store.SetAt(&value, 4), 1);
    EXPECT_EQ(ReadInt(store, 1), 12);
    EXPECT_EQ(store.GetSizes(), 4);
    EXPECT_EQ(store.SetAt(&value, 4), 4);
    EXPECT_EQ(store.GetSizes(), 5);
}

TEST(StructCollect, RemoveAllKeepsTheFirstBlock)
{
    CStructCollect store(sizeof(int));
    FillInts(store, 3);
    store.RemoveAt(1);
    void* first = store.GetAt(0);

    store.RemoveAll();
    EXPECT_EQ(store.GetSizes(), 0);
    // RemoveAll must empty the queue too; a leftover entry would make this 1.
    EXPECT_EQ(store.GetNewPos(), 0);
    int value = 9;
    EXPECT_EQ(store.Add(&value), 0);
    EXPECT_EQ(store.GetAt(0), first);
    EXPECT_EQ(store.Add(&value), 1);
}

// Indices beyond 65535 must be freed and reused exactly, not by their low 16 bits.
TEST(StructCollect, IndicesAbove65535AreFreedExactly)
{
    CStructCollect store(sizeof(int), 1 << 16);
    FillInts(store, 70001);
    store.RemoveAt(70000);
    // 70000 - 65536 = 4464, so an index cut to 16 bits would be mistaken for this one.
    store.RemoveAt(4464);
    // Index 70000 is already queued, with 4464 behind it, so this repeat must change nothing.
    store.RemoveAt(70000);

    int marker = -1;
    EXPECT_EQ(store.Add(&marker), 70000);
    EXPECT_EQ(ReadInt(store, 4464), 4464);
    EXPECT_EQ(store.Add(&marker), 4464);
    EXPECT_EQ(store.Add(&marker), 70001);
    EXPECT_EQ(ReadInt(store, 70000), -1);
}

// An index never handed out must not be queued, or a later Add would write past the blocks.
TEST(StructCollect, IndicesBeyondTheCountAreRefused)
{
    CStructCollect store(sizeof(int));
    FillInts(store, 3);
    // The return value is no sign of success: the index comes back although nothing was freed.
    EXPECT_EQ(store.RemoveAt(5), 5);
    EXPECT_EQ(store.GetNewPos(), 3);

    int value = 1;
    EXPECT_EQ(store.SetAt(&value, 9), -1);
    EXPECT_EQ(store.SetAt(&value, -2), -1);
    EXPECT_EQ(store.GetSizes(), 3);
}

TEST(StructCollect, RecordLargerThanTheDefaultBlockGetsABlockEach)
{
    struct Big {
        char bytes[5000];
    };
    CTypedCollect<Big> store;
    Big a{};
    Big b{};
    // The last byte of one record and the first byte of the next are set, so an overlap of the two
    // would show.
    a.bytes[4999] = 'a';
    b.bytes[0] = 'b';
    EXPECT_EQ(store.Add(a), 0);
    EXPECT_EQ(store.Add(b), 1);
    EXPECT_EQ(store[0].bytes[4999], 'a');
    EXPECT_EQ(store[1].bytes[0], 'b');
}

namespace {

// The record whose first four bytes hold the number, the others zero. Some records
// set fields in their constructors, so the bytes are laid out in a buffer first.
template <class RECORD>
RECORD Marked(int i)
{
    static_assert(std::is_trivially_copyable<RECORD>::value, "a store copies its records as bytes");
    unsigned char bytes[sizeof(RECORD)] = {};
    std::memcpy(bytes, &i, sizeof(i));
    RECORD record;
    std::memcpy(&record, bytes, sizeof(bytes));
    return record;
}

// Every record keeps its own bytes across the small first blocks and the
// full ones; no block is larger than the full block, and a store of one
// record asks for a block of a few records only.
template <class COLLECT>
void ExpectBlocksHoldEveryRecord(int nRecordBytes, int nPerBlock)
{
    COLLECT store;
    using RECORD = typename std::remove_reference<decltype(store.ElementAt(0))>::type;
    // The block sizes below depend on the exact record size, so a changed layout fails here first.
    ASSERT_EQ(static_cast<int>(sizeof(RECORD)), nRecordBytes);
    testkit::AllocationWatch first("Geomstore.dll");
    ASSERT_EQ(store.Add(Marked<RECORD>(0)), 0);
    EXPECT_LE(first.Largest(), static_cast<size_t>(4 * nRecordBytes));
    testkit::AllocationWatch rest("Geomstore.dll");
    // Enough to pass the small first blocks and reach several full ones; at 58 per block it is 293
    // records.
    const int count = 5 * nPerBlock + 3;
    for (int i = 1; i < count; ++i)
        ASSERT_EQ(store.Add(Marked<RECORD>(i)), i);
    EXPECT_LE(rest.Largest(), static_cast<size_t>(nRecordBytes * nPerBlock));
    // Together with the line above, this pins the largest block to exactly the full size, such as
    // 70 * 58 = 4060 bytes.
    EXPECT_GE(rest.Largest(), static_cast<size_t>(nRecordBytes * nPerBlock));
    for (int i = 0; i < count; ++i) {
        int stored = -1;
        std::memcpy(&stored, &store.ElementAt(i), sizeof(stored));
        ASSERT_EQ(stored, i) << "record " << i;
    }
}

} // namespace

// The second number is 4096 divided by the record size, rounded down: for 70 bytes it is 58, as a
// 59th record would need 4130 bytes.
TEST(TypedCollects, BlocksGrowToWholeRecordsOf4096Bytes)
{
    ExpectBlocksHoldEveryRecord<CFigureArray>(70, 58);
    ExpectBlocksHoldEveryRecord<CGraphCollect>(60, 68);
    ExpectBlocksHoldEveryRecord<CBaseEleCollect>(74, 55);
    ExpectBlocksHoldEveryRecord<CDPointCollect>(16, 256);
    ExpectBlocksHoldEveryRecord<CDRectCollect>(32, 128);
    ExpectBlocksHoldEveryRecord<CAttributeCollect>(16, 256);
    ExpectBlocksHoldEveryRecord<CMatricCollect>(76, 53);
    ExpectBlocksHoldEveryRecord<CCurveLayoutParaCollect>(120, 34);
    ExpectBlocksHoldEveryRecord<CCombineEleCollect>(68, 60);
}

// The system hands out about 65,500 movable memory handles to a process;
// stores that took one each crashed past that many ring sets.
TEST(StructCollect, MoreStoresThanTheSystemHasMovableHandles)
{
    testkit::MessageBoxRecorder boxes;
    std::vector<std::unique_ptr<CFigureArray>> stores;
    tagFIGURE line;
    line.nType = FIGURE_LINE;
    for (int i = 0; i < 70000; ++i) {
        // The vector keeps every store alive, so whatever each one takes from the system adds up
        // over the loop.
        stores.push_back(std::make_unique<CFigureArray>());
        line.p3 = CDPoint(i, 0);
        ASSERT_EQ(stores.back()->Add(line), 0) << "store " << i;
    }
    EXPECT_EQ(stores[69999]->GetAt(0).p3.x, 69999.0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TypedCollects, ReferencesStayValidAsTheStoreGrows)
{
    CFigureArray figures(700);
    tagFIGURE line;
    line.nType = FIGURE_LINE;
    line.p3 = CDPoint(3.0, 4.0);
    ASSERT_EQ(figures.Add(line), 0);
    // Taken before 499 further Adds. Growth must add blocks and not move old ones, or this
    // reference would dangle.
    tagFIGURE& stored = figures.ElementAt(0);

    tagFIGURE other;
    other.nType = FIGURE_BEZIER;
    for (int i = 1; i < 500; ++i)
        ASSERT_EQ(figures.Add(other), i);

    EXPECT_EQ(&stored, &figures[0]);
    stored.nDirect = 5;
    const CFigureArray& view = figures;
    tagFIGURE copy = view[0];
    EXPECT_EQ(copy.nType, FIGURE_LINE);
    EXPECT_EQ(copy.nDirect, 5);
    EXPECT_EQ(copy.p3.y, 4.0);
    EXPECT_EQ(figures.GetAt(499).nType, FIGURE_BEZIER);
}

// Random additions, removals, overwrites and clears against a plain queue of
// freed indices: the index each addition takes and the bytes stored agree.
TEST(StructCollect, FreedQueueAgreesWithAPlainModel)
{
    std::mt19937 random(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    CStructCollect store(sizeof(int), 64);
    std::deque<int> freed;
    std::vector<int> values;
    for (int step = 0; step < 20000; ++step) {
        const int value = step;
        const int op = pick(0, 99);
        if (op < 45) {
            int expected = static_cast<int>(values.size());
            if (!freed.empty()) {
                expected = freed.front();
                freed.pop_front();
            } else {
                values.push_back(0);
            }
            ASSERT_EQ(store.GetNewPos(), expected) << "step " << step;
            ASSERT_EQ(store.Add(&value), expected) << "step " << step;
            values[expected] = value;
        } else if (op < 85 && !values.empty()) {
            const int index = pick(0, static_cast<int>(values.size()) - 1);
            // The index may be freed already. Then the model's queue keeps its order and length,
            // as RemoveAt must.
            if (std::find(freed.begin(), freed.end(), index) == freed.end())
                freed.push_back(index);
            ASSERT_EQ(store.RemoveAt(index), index) << "step " << step;
        } else if (op < 99 && !values.empty()) {
            const int index = pick(0, static_cast<int>(values.size()) - 1);
            // Overwriting a freed index brings it back into use, wherever it stood in the queue.
            freed.erase(std::remove(freed.begin(), freed.end(), index), freed.end());
            ASSERT_EQ(store.SetAt(&value, index), index) << "step " << step;
            values[index] = value;
        } else if (op == 99 && pick(0, 9) == 0) {
            // Reached on about one step in a thousand, some 20 times in the run, so the store can
            // grow between clears.
            store.RemoveAll();
            freed.clear();
            values.clear();
        }
        ASSERT_EQ(store.GetSizes(), static_cast<int>(values.size())) << "step " << step;
        ASSERT_EQ(store.GetFreedCount(), static_cast<int>(freed.size())) << "step " << step;
    }
    // Freed indices are compared too: values keeps what they last held, because freeing leaves the
    // bytes alone.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(ReadInt(store, static_cast<int>(i)), values[i]) << "index " << i;
}
