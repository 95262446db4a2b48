/*
 * Checks CCorrespondingCollect, which maps signed integer keys to ordered chains of values, each
 * value held at a numbered node. Small hand-worked cases pin down return codes, positions and
 * reuse of freed nodes and key ids. A random run then applies the same operations to the index and
 * to a std::map model and compares the two after each step. Because node numbers and free ids are
 * compared too, both sides must receive the same calls in the same order.
 */
#include <geomstore/CorrespondingCollect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// Starts from an empty array because GetRelativeKeys appends. The values come out as DWORD, and
// the cast to int restores the sign, so that -8 compares as -8.
std::vector<int> ValuesOf(const CCorrespondingCollect& index, int nKey)
{
    CDWordArray out;
    index.GetRelativeKeys(nKey, out);
    std::vector<int> values;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        values.push_back(static_cast<int>(out[i]));
    return values;
}

// Lists nodes in the same chain order as ValuesOf, so entry i of both describes the same link.
// Tests take this snapshot before removing values and refer to the old nodes by index.
std::vector<int> NodesOf(const CCorrespondingCollect& index, int nKey)
{
    CDWordArray out;
    index.GetRelativeKeyPoss(nKey, out);
    std::vector<int> nodes;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        nodes.push_back(static_cast<int>(out[i]));
    return nodes;
}

// Appends to the caller's array and returns that same array, so it can be filled inside the
// argument list of an AddKeys call.
CDWordArray& Fill(CDWordArray& array, std::initializer_list<int> values)
{
    for (int v : values)
        array.Add(static_cast<DWORD>(v));
    return array;
}

} // namespace

TEST(CorrespondingCollect, EmptyIndex)
{
    CCorrespondingCollect index;
    // The odd start value proves that the call writes a position even when the key is not found.
    int nPos = -5;
    EXPECT_EQ(index.GetKeyIDPos(7, nPos), 0);
    EXPECT_EQ(nPos, 1);
    EXPECT_EQ(index.GetFirstKeyPos(7), 0);
    EXPECT_EQ(index.GetRelativeKeyNumbers(7), 0);
    EXPECT_EQ(index.RemoveAnKey(7, 1), -1);
    EXPECT_EQ(index.RemoveAnKey(7), -1);
    EXPECT_EQ(index.GetMaxKeyID(), 0);
    EXPECT_EQ(index.GetFreeKeyID(), 1);
}

TEST(CorrespondingCollect, KeysAreKeptSortedAsSignedValues)
{
    // The keys go in unsorted, and one is negative: compared as unsigned, -4 would land after 30.
    CCorrespondingCollect index;
    for (int key : {30, -4, 10, 20})
        index.AddAnKey(key, key * 2);

    // Positions count from 1, and a missing key reports the place it would take. For example, 15
    // comes after -4 and 10, so it gets 3, the place 20 holds now.
    struct Case {
        int key;
        int found;
        int pos;
    } cases[] = {
        {-9, 0, 1}, {-4, 1, 1}, {0, 0, 2}, {10, 1, 2}, {15, 0, 3},
        {20, 1, 3}, {25, 0, 4}, {30, 1, 4}, {31, 0, 5},
    };
    for (const Case& c : cases) {
        int nPos = 0;
        EXPECT_EQ(index.GetKeyIDPos(c.key, nPos), c.found) << "key " << c.key;
        EXPECT_EQ(nPos, c.pos) << "key " << c.key;
    }
    EXPECT_EQ(index.GetMaxKeyID(), 30);
    EXPECT_EQ(ValuesOf(index, -4), std::vector<int>{-8});
}

TEST(CorrespondingCollect, ChainsKeepOrderAndRefuseDuplicates)
{
    CCorrespondingCollect index;
    int first = index.AddAnKey(5, 7);
    EXPECT_EQ(index.AddAnKey(5, 7), first);
    index.AddAnKey(5, 3);
    index.AddAnKey(5, 9);
    // Adding a value already in the chain returns its existing node; 3 was the second value added,
    // hence index 1.
    EXPECT_EQ(index.AddAnKey(5, 3), NodesOf(index, 5)[1]);
    EXPECT_EQ(ValuesOf(index, 5), (std::vector<int>{7, 3, 9}));
    EXPECT_EQ(index.GetRelativeKeyNumbers(5), 3);

    std::vector<int> walked;
    // Node 0 marks the end of a chain, so it cannot number a real link.
    for (int n = index.GetFirstKeyPos(5); n != 0; n = index.GetNextKeyPos(n))
        walked.push_back(index.GetNextKey(n));
    EXPECT_EQ(walked, (std::vector<int>{7, 3, 9}));

    // The out arrays are appended to, not emptied.
    CDWordArray out;
    out.Add(99);
    // The result is the size of the array after appending: the 99 already there plus three values
    // gives 4.
    EXPECT_EQ(index.GetRelativeKeys(5, out), 4);
    EXPECT_EQ(out[0], 99u);
}

TEST(CorrespondingCollect, RemovingValuesReturnsTheFollowingNode)
{
    CCorrespondingCollect index;
    CDWordArray values;
    index.AddKeys(4, Fill(values, {1, 2, 3, 4}));
    std::vector<int> nodes = NodesOf(index, 4);

    // -2 means the key exists but lacks the value; an unknown key gives -1.
    EXPECT_EQ(index.RemoveAnKey(4, 8), -2);
    EXPECT_EQ(index.RemoveAnKey(4, 2), nodes[2]);
    // 4 is the tail, so no node follows and the result is 0.
    EXPECT_EQ(index.RemoveAnKey(4, 4), 0);
    // With 2 already gone, the node after 1 is the one holding 3.
    EXPECT_EQ(index.RemoveAnKey(4, 1), nodes[2]);
    EXPECT_EQ(ValuesOf(index, 4), std::vector<int>{3});

    // The most recently freed node is the next one used.
    EXPECT_EQ(index.AddAnKey(6, 60), nodes[0]);
    // Nodes were freed in the order of values 2, 4, 1. The 60 above took the node of 1, so this
    // takes the node of 4.
    EXPECT_EQ(index.AddAnKey(6, 61), nodes[3]);

    // Taking the last value drops the key as well, which the lookup below confirms.
    EXPECT_EQ(index.RemoveAnKey(4, 3), 0);
    int nPos = 0;
    EXPECT_EQ(index.GetKeyIDPos(4, nPos), 0);
}

TEST(CorrespondingCollect, FreedKeyIdsComeBackNewestFirst)
{
    CCorrespondingCollect index;
    index.AddAnKey(1, 10);
    index.AddAnKey(2, 20);
    index.AddAnKey(3, 30);
    // This was key 1's sole value, so id 1 is freed here, ahead of id 2.
    index.RemoveAnKey(1, 10);
    EXPECT_EQ(index.RemoveAnKey(2), 1);
    EXPECT_EQ(index.GetFreeKeyID(), 2);
    EXPECT_EQ(index.GetFreeKeyID(), 1);
    // Both freed ids have been handed out, so the answer is one past the highest key, 3 + 1.
    EXPECT_EQ(index.GetFreeKeyID(), 4);
}

// A freed key that comes back directly must not be offered as free while in use.
TEST(CorrespondingCollect, FreeKeyIdIsNeverALiveKey)
{
    CCorrespondingCollect index;
    index.AddAnKey(1, 10);
    index.AddAnKey(2, 20);
    index.RemoveAnKey(1);
    index.RemoveAnKey(2, 20);
    // Key 1 returns through AddAnKey and key 2 through AddKeys; both routes have to take the id
    // off the free list.
    index.AddAnKey(1, 11);
    CDWordArray values;
    index.AddKeys(2, Fill(values, {21}));

    EXPECT_EQ(index.GetFreeKeyID(), 3);
}

TEST(CorrespondingCollect, KeyWithAnEmptyList)
{
    CCorrespondingCollect index;
    CDWordArray none;
    // An empty list adds no node, hence 0, yet the key itself is created.
    EXPECT_EQ(index.AddKeys(8, none), 0);
    int nPos = 0;
    EXPECT_EQ(index.GetKeyIDPos(8, nPos), 1);
    EXPECT_EQ(index.GetFirstKeyPos(8), 0);
    // Value 0 is a legal value, so an empty chain must not be mistaken for one that holds 0.
    EXPECT_EQ(index.RemoveAnKey(8, 0), -2);

    int node = index.AddAnKey(8, 0);
    EXPECT_EQ(index.GetFirstKeyPos(8), node);
    EXPECT_EQ(ValuesOf(index, 8), std::vector<int>{0});
    EXPECT_EQ(index.RemoveAnKey(8, 0), 0);
    EXPECT_EQ(index.GetKeyIDPos(8, nPos), 0);
}

TEST(CorrespondingCollect, ResetEmptiesEverything)
{
    CCorrespondingCollect index;
    index.AddAnKey(3, 1);
    index.AddAnKey(4, 1);
    index.RemoveAnKey(4);
    index.Reset(16);
    EXPECT_EQ(index.GetMaxKeyID(), 0);
    EXPECT_EQ(index.GetFreeKeyID(), 1);
    // Node numbering restarts at 1 after a reset.
    EXPECT_EQ(index.AddAnKey(9, 2), 1);
    index.Initialize(16);
    EXPECT_EQ(index.GetRelativeKeyNumbers(9), 0);
}

namespace {

// Plain reference model of the index: keys to (node, value) chains, with
// its own free-node stack and free-key list.
class IndexModel {
public:
    int Add(int key, int value)
    {
        auto it = m_chains.find(key);
        if (it != m_chains.end()) {
            for (const auto& entry : it->second) {
                if (entry.second == value)
                    return entry.first;
            }
        } else {
            it = NewKey(key);
        }
        int node = TakeNode();
        it->second.push_back({node, value});
        return node;
    }

    // Unlike Add, this does not look for duplicates, so a chain can hold the same value twice. It
    // returns the last node added, or 0 for an empty list, which still creates the key.
    int AddMany(int key, const std::vector<int>& values)
    {
        auto it = m_chains.find(key);
        if (it == m_chains.end())
            it = NewKey(key);
        int node = 0;
        for (int value : values) {
            node = TakeNode();
            it->second.push_back({node, value});
        }
        return node;
    }

    int Remove(int key, int value)
    {
        auto it = m_chains.find(key);
        if (it == m_chains.end())
            return -1;
        auto& chain = it->second;
        auto hit = std::find_if(chain.begin(), chain.end(), [&](const auto& e) { return e.second == value; });
        if (hit == chain.end())
            return -2;
        // The index is taken before the erase, after which the follower slides into it: removing 3
        // from 7, 3, 9 gives at = 1, and chain[1] is then 9.
        size_t at = static_cast<size_t>(hit - chain.begin());
        m_freeNodes.push_back(hit->first);
        chain.erase(hit);
        if (chain.empty()) {
            DropKey(it);
            return 0;
        }
        return at < chain.size() ? chain[at].first : 0;
    }

    // Nodes are freed from head to tail, so the tail's node is the first to be reused. The index
    // has to free in the same order for later node numbers to agree.
    int RemoveKey(int key)
    {
        auto it = m_chains.find(key);
        if (it == m_chains.end())
            return -1;
        for (const auto& entry : it->second)
            m_freeNodes.push_back(entry.first);
        DropKey(it);
        return 1;
    }

    // A recycled id leaves the list when handed out, whether or not the caller then adds it.
    // Without one, the result is the highest key plus 1, or 1 when there are no keys.
    int FreeKey()
    {
        if (!m_freeKeys.empty()) {
            int key = m_freeKeys.back();
            m_freeKeys.pop_back();
            return key;
        }
        return m_chains.empty() ? 1 : m_chains.rbegin()->first + 1;
    }

    void Reset()
    {
        m_chains.clear();
        m_freeNodes.clear();
        m_freeKeys.clear();
        m_nextNode = 1;
    }

    const std::map<int, std::vector<std::pair<int, int>>>& Chains() const { return m_chains; }

private:
    using Chains_t = std::map<int, std::vector<std::pair<int, int>>>;

    // The key may be sitting in the free list from an earlier removal; clearing it here keeps live
    // keys out of that list.
    Chains_t::iterator NewKey(int key)
    {
        m_freeKeys.erase(std::remove(m_freeKeys.begin(), m_freeKeys.end(), key), m_freeKeys.end());
        return m_chains.emplace(key, std::vector<std::pair<int, int>>()).first;
    }

    void DropKey(Chains_t::iterator it)
    {
        // The id is read before the erase, which invalidates the iterator.
        m_freeKeys.push_back(it->first);
        m_chains.erase(it);
    }

    // Freed nodes are reused last in, first out; fresh numbers start at 1, leaving 0 to mean no
    // node.
    int TakeNode()
    {
        if (m_freeNodes.empty())
            return m_nextNode++;
        int node = m_freeNodes.back();
        m_freeNodes.pop_back();
        return node;
    }

    Chains_t m_chains;
    std::vector<int> m_freeNodes;
    std::vector<int> m_freeKeys;
    int m_nextNode = 1;
};

// The narrow ranges make repeated keys and values frequent. Keys outside them would escape the
// comparison below.
const int kLowKey = -4;
const int kHighKey = 12;
const int kLowValue = 0;
const int kHighValue = 5;

// Walks the keys upward, so keysBelow + 1 is the expected position of a key whether or not it is
// present. A failed ASSERT leaves just this helper, so the caller has to test for it.
void ExpectSameAsModel(const CCorrespondingCollect& index, const IndexModel& model, int step)
{
    int keysBelow = 0;
    for (int key = kLowKey; key <= kHighKey; ++key) {
        auto it = model.Chains().find(key);
        bool present = it != model.Chains().end();
        int nPos = 0;
        ASSERT_EQ(index.GetKeyIDPos(key, nPos), present ? 1 : 0) << "step " << step << " key " << key;
        ASSERT_EQ(nPos, keysBelow + 1) << "step " << step << " key " << key;
        std::vector<int> nodes;
        std::vector<int> values;
        if (present) {
            ++keysBelow;
            for (const auto& entry : it->second) {
                nodes.push_back(entry.first);
                values.push_back(entry.second);
            }
        }
        ASSERT_EQ(NodesOf(index, key), nodes) << "step " << step << " key " << key;
        for (int value = kLowValue; value <= kHighValue; ++value) {
            // AddKeys can store duplicates, so the lookup is expected to give the first match.
            auto first = std::find(values.begin(), values.end(), value);
            const int node = first == values.end() ? 0 : nodes[static_cast<size_t>(first - values.begin())];
            ASSERT_EQ(index.GetKeyValuePos(key, value), node) << "step " << step << " key " << key << " value " << value;
        }
        ASSERT_EQ(ValuesOf(index, key), values) << "step " << step << " key " << key;
        ASSERT_EQ(index.GetRelativeKeyNumbers(key), static_cast<int>(values.size()));
    }
    int maxKey = model.Chains().empty() ? 0 : model.Chains().rbegin()->first;
    ASSERT_EQ(index.GetMaxKeyID(), maxKey) << "step " << step;
}

} // namespace

TEST(CorrespondingCollect, AgreesWithAPlainMapOverRandomOperations)
{
    std::mt19937 random(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

    CCorrespondingCollect index;
    IndexModel model;
    for (int step = 0; step < 4000; ++step) {
        int key = pick(kLowKey, kHighKey);
        int value = pick(kLowValue, kHighValue);
        switch (pick(0, 10)) {
        case 0:
        case 1:
        case 2:
            ASSERT_EQ(index.AddAnKey(key, value), model.Add(key, value)) << "step " << step;
            break;
        case 3: {
            std::vector<int> values;
            CDWordArray array;
            for (int i = pick(0, 3); i > 0; --i) {
                values.push_back(pick(0, 5));
                array.Add(static_cast<DWORD>(values.back()));
            }
            ASSERT_EQ(index.AddKeys(key, array), model.AddMany(key, values)) << "step " << step;
            break;
        }
        case 4:
        case 5:
        case 6:
            ASSERT_EQ(index.RemoveAnKey(key, value), model.Remove(key, value)) << "step " << step;
            break;
        case 7:
            ASSERT_EQ(index.RemoveAnKey(key), model.RemoveKey(key)) << "step " << step;
            break;
        case 8:
            // Resets are kept rare, about one step in 550, so that chains and free lists have time
            // to build up.
            if (pick(0, 49) == 0) {
                index.Reset(128);
                model.Reset();
            }
            break;
        default: {
            int freeKey = index.GetFreeKeyID();
            ASSERT_EQ(freeKey, model.FreeKey()) << "step " << step;
            ASSERT_EQ(model.Chains().count(freeKey), 0u) << "step " << step;
            // An id above the range, such as 13 when 12 is in use, is not added because the
            // comparison would not visit it.
            if (freeKey <= kHighKey) {
                ASSERT_EQ(index.AddAnKey(freeKey, value), model.Add(freeKey, value)) << "step " << step;
            }
            break;
        }
        }
        ExpectSameAsModel(index, model, step);
        // Stops at the first mismatch, since later steps would merely repeat it.
        if (HasFatalFailure())
            return;
    }
}

// Long chains: values removed from anywhere in a chain of thousands leave the
// others in order, and each value is found at its node.
TEST(CorrespondingCollect, LongChainsKeepOrderThroughRemovals)
{
    std::mt19937 random(7);
    CCorrespondingCollect index;
    std::vector<int> model;
    for (int v = 0; v < 3000; ++v) {
        index.AddAnKey(2, v * 7);
        model.push_back(v * 7);
    }
    for (int round = 0; round < 2; ++round) {
        std::vector<int> gone = model;
        std::shuffle(gone.begin(), gone.end(), random);
        // Half of the values are removed in random order and then appended again in that order, so
        // the second round works on a chain that is no longer ascending.
        gone.resize(gone.size() / 2);
        for (int v : gone) {
            // A successful removal returns the next node, or 0 at the tail; a negative result
            // means nothing was found.
            ASSERT_GE(index.RemoveAnKey(2, v), 0) << v;
            model.erase(std::find(model.begin(), model.end(), v));
        }
        for (int v : gone) {
            index.AddAnKey(2, v);
            model.push_back(v);
        }
    }
    ASSERT_EQ(ValuesOf(index, 2), model);
    const std::vector<int> nodes = NodesOf(index, 2);
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(index.GetKeyValuePos(2, model[i]), nodes[i]) << model[i];
    // The stored values are multiples of 7, so 1 is absent; key 3 was not added at all.
    EXPECT_EQ(index.GetKeyValuePos(2, 1), 0);
    EXPECT_EQ(index.GetKeyValuePos(3, 0), 0);
}
