/*
 * Checks the array classes by building small arrays, editing them and comparing the result with
 * values written out in the test. Fill and Contents convert between CArray and std::vector, so a
 * single comparison covers both the size and the order of the elements. The CArray tests deal with
 * edits, growth and arrays inserted into themselves. The typed array tests deal with element width
 * and with who owns the objects pointed to.
 */
#include <classlib/Array.h>
#include <classlib/Object.h>
#include <classlib/String.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Contents(const CArray<int, int>& array)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

void Fill(CArray<int, int>& array, std::vector<int> values)
{
    // Clears first, so the array ends up with just the given values whatever it held before.
    array.RemoveAll();
    for (int v : values)
        array.Add(v);
}

} // namespace

TEST(CArrayEdit, InsertAndRemoveKeepOrder)
{
    enum Op { Insert, Remove, SetGrow };
    // Each row starts from {1, 2, 3} and inserts or stores the value 9. The SetGrow row has no use
    // for count.
    struct Case {
        const char* name;
        Op op;
        INT_PTR index;
        INT_PTR count;
        std::vector<int> expected;
    } cases[] = {
        {"insert at front", Insert, 0, 1, {9, 1, 2, 3}},
        {"insert in middle, twice", Insert, 1, 2, {1, 9, 9, 2, 3}},
        {"insert at end", Insert, 3, 1, {1, 2, 3, 9}},
        {"insert past end pads with zeros", Insert, 5, 1, {1, 2, 3, 0, 0, 9}},
        {"insert nothing", Insert, 1, 0, {1, 2, 3}},
        {"remove first", Remove, 0, 1, {2, 3}},
        {"remove middle run", Remove, 1, 2, {1}},
        {"remove run past end stops at end", Remove, 2, 5, {1, 2}},
        {"remove out of range does nothing", Remove, 3, 1, {1, 2, 3}},
        {"remove negative index does nothing", Remove, -1, 1, {1, 2, 3}},
        {"set past end grows", SetGrow, 4, 0, {1, 2, 3, 0, 9}},
    };
    for (const Case& c : cases) {
        CArray<int, int> array;
        Fill(array, {1, 2, 3});
        if (c.op == Insert)
            array.InsertAt(c.index, 9, c.count);
        else if (c.op == Remove)
            array.RemoveAt(c.index, c.count);
        else
            array.SetAtGrow(c.index, 9);
        EXPECT_EQ(Contents(array), c.expected) << c.name;
    }
}

TEST(CArrayEdit, GrowthKeepsElementsAndStepOnlyTunesAllocation)
{
    CArray<int, int> array;
    // The second argument is the grow step. The size stays 0, so the first Add has to return index
    // 0.
    array.SetSize(0, 3);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(array.Add(i), i);
    ASSERT_EQ(array.GetSize(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(array[i], i);
    // Shrinking to 2 and growing back to 4 must give zeros in the last two slots, not the old
    // values 2 and 3.
    array.SetSize(2);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1}));
    array.SetSize(4);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 0, 0}));

    // An element passed by reference from the array itself survives the reallocation.
    CArray<CString, const CString&> strings;
    strings.Add("first");
    for (int i = 0; i < 100; ++i)
        strings.Add(strings[0]);
    // The argument refers to the last element, which the insertion itself has to move. One string,
    // 100 copies and this one make 102.
    strings.InsertAt(0, strings[strings.GetUpperBound()], 1);
    EXPECT_EQ(strings[0], CString("first"));
    EXPECT_EQ(strings.GetSize(), 102);
}

TEST(CArrayEdit, InsertArrayAndCopy)
{
    CArray<int, int> a;
    CArray<int, int> b;
    Fill(a, {1, 2});
    Fill(b, {7, 8});
    a.InsertAt(1, &b);
    EXPECT_EQ(Contents(a), (std::vector<int>{1, 7, 8, 2}));
    // Source and target are the same array, so its four elements must be taken as they were before
    // the insertion shifts them.
    a.InsertAt(0, &a);
    EXPECT_EQ(Contents(a), (std::vector<int>{1, 7, 8, 2, 1, 7, 8, 2}));
    b.Copy(a);
    EXPECT_EQ(Contents(b), Contents(a));
    // Append returns the index of the first added element, here the old size 8.
    EXPECT_EQ(a.Append(a), 8);
    EXPECT_EQ(a.GetSize(), 16);
}

TEST(TypedArrays, WordArrayWrapsAbove65535)
{
    CWordArray words;
    words.Add(static_cast<WORD>(65535));
    // A WORD has 16 bits, so the cast keeps the value modulo 65536: 65536 becomes 0 and 70000
    // becomes 4464.
    words.Add(static_cast<WORD>(65536));
    words.Add(static_cast<WORD>(70000));
    EXPECT_EQ(words[0], 65535);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[2], 70000 - 65536);
    EXPECT_EQ(sizeof(words[0]), 2u);

    CDWordArray dwords;
    dwords.Add(70000);
    EXPECT_EQ(dwords[0], 70000u);
}

TEST(TypedArrays, ObjectArrayDoesNotOwnItsObjects)
{
    struct Tracked : CObject {
        explicit Tracked(int* count) : m_count(count) {}
        ~Tracked() override { ++*m_count; }
        int* m_count;
    };
    int destroyed = 0;
    Tracked first(&destroyed);
    Tracked second(&destroyed);
    {
        CObArray objects;
        objects.Add(&first);
        objects.Add(&second);
        objects.RemoveAt(0);
        EXPECT_EQ(objects[0], &second);
    }
    // Read while first and second are still in scope, so a nonzero count could only come from
    // RemoveAt or the array's destructor.
    EXPECT_EQ(destroyed, 0);
}
