#pragma once
// What the tests of the engraving output dialogs share: tool records and a tool file beside
// the test program, read back slot by slot.
#include <panelkit/KnifeFile.h>

#include <testkit/GoldenBytes.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace graveoutfixtures {

inline tagGRAVEKNIFEPARA Tool(int nID, const char* pszName, int nType, double dAorH1, double dW1, double dW2 = 0.0,
                              double dH2 = 0.0)
{
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    tool.nID = nID;
    std::strncpy(tool.szName, pszName, sizeof tool.szName - 1);
    tool.nType = nType;
    tool.dA = dAorH1;
    tool.dW1 = dW1;
    tool.dW2 = dW2;
    tool.dH2 = dH2;
    tool.nColor = static_cast<int>(RGB(0, 128, 0));
    return tool;
}

inline std::string KnifeFilePath()
{
    CString path;
    GetKnifeConfigFile(path);
    return std::string(path);
}

template <typename T>
void AppendBytes(testkit::Bytes& bytes, const T& value)
{
    const auto* pFirst = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), pFirst, pFirst + sizeof(T));
}

// The bytes of a tool file: a zero style, the active tool and the slots.
inline testkit::Bytes KnifeFileBytes(const tagGRAVEKNIFEPARA& active, const std::vector<tagGRAVEKNIFEPARA>& slots)
{
    testkit::Bytes bytes(196, 0);
    AppendBytes(bytes, active);
    AppendBytes(bytes, static_cast<int>(slots.size()));
    for (const tagGRAVEKNIFEPARA& slot : slots)
        AppendBytes(bytes, slot);
    return bytes;
}

// The tool file beside the test program for one test, removed afterwards.
class KnifeFile {
public:
    KnifeFile(const std::vector<tagGRAVEKNIFEPARA>& slots, const tagGRAVEKNIFEPARA& active = Tool(-1, "", 0, 0, 0))
    {
        testkit::WriteFileBytes(KnifeFilePath(), KnifeFileBytes(active, slots));
    }
    ~KnifeFile() { DeleteFileA(KnifeFilePath().c_str()); }
    KnifeFile(const KnifeFile&) = delete;
    KnifeFile& operator=(const KnifeFile&) = delete;

    testkit::Bytes Bytes() const { return testkit::ReadFileBytes(KnifeFilePath()); }
    int Count() const
    {
        const testkit::Bytes bytes = Bytes();
        int nCount = 0;
        if (bytes.size() >= 316)
            std::memcpy(&nCount, bytes.data() + 312, sizeof nCount);
        return nCount;
    }
    tagGRAVEKNIFEPARA Slot(int nSlot) const { return At<tagGRAVEKNIFEPARA>(316 + sizeof(tagGRAVEKNIFEPARA) * nSlot); }
    tagGRAVEKNIFEPARA Active() const { return At<tagGRAVEKNIFEPARA>(196); }
    tagGRAVEKNIFESTYLE Style() const { return At<tagGRAVEKNIFESTYLE>(0); }

private:
    template <typename T>
    T At(size_t nOffset) const
    {
        T value = T();
        const testkit::Bytes bytes = Bytes();
        if (bytes.size() >= nOffset + sizeof(T))
            std::memcpy(static_cast<void*>(&value), bytes.data() + nOffset, sizeof(T));
        return value;
    }
};

} // namespace graveoutfixtures
