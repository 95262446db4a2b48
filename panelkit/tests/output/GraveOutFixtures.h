#pragma once
// What the tests of the engraving output dialogs share: tool records, a tool file beside
// the test program, read back slot by slot, and a page's job handed to the machine-file
// dialog.
#include <panelkit/DlgGraveFilePara.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/SingleEleDoc.h>

#include <itempool/GraveManager.h>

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

// The tools of the page's prepared paths, as the save command gathers them.
inline std::vector<tagGRAVEKNIFEPARA> PageTools(CSingleEleDoc& doc)
{
    CItemPool& pool = doc.m_ItemPool;
    CWordArray indexes;
    CDRect area = doc.m_PageRect;
    pool.GetKnifeNumbers(indexes, area, 0);
    std::vector<tagGRAVEKNIFEPARA> tools(static_cast<size_t>(indexes.GetSize()));
    pool.GetGraveManager()->GetKnifeParas(tools.data(), indexes);
    return tools;
}

// The machine-file dialog given the page and its tools as the save command gives them.
inline void GiveJob(CDlgGraveFilePara& dialog, CSingleEleDoc& doc, std::vector<tagGRAVEKNIFEPARA>& tools)
{
    dialog.m_nKnifeNum = static_cast<int>(tools.size());
    dialog.m_pKnifes = tools.data();
    dialog.m_OutRect = doc.m_PageRect;
    dialog.m_pItemPool = &doc.m_ItemPool;
    dialog.m_pDoc = &doc;
}

} // namespace graveoutfixtures
