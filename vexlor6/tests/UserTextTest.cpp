// Every text a user can meet in the built programs and libraries is Chinese: the dialog
// templates, menus and string tables of each module are read back from the files the
// installation ships and searched for words of Latin letters. A word passes only when it names
// a file, a unit, a format, a port or a key, or when the whole text is an identifier that is never
// shown (a file signature, the title of another program's window, a sample of a Latin font).
#include "ShellHost.h"
#include "Vexlor6Res.h"

#include <classlib/ControlBars.h>
#include <classlib/DocView.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/TestDirs.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const MODULES[] = {"Vexlor6.exe", "Plotfeed.exe", "Classlib.dll", "Geomath.dll", "Geomstore.dll",
                               "ItemPool.dll", "Panelkit.dll", "Rastview.dll", "Warpkit.dll"};

const LPCWSTR MENU_RESOURCE = MAKEINTRESOURCEW(4);
const LPCWSTR DIALOG_RESOURCE = MAKEINTRESOURCEW(5);
const LPCWSTR STRING_RESOURCE = MAKEINTRESOURCEW(6);

// Format and file-kind names, units, ports and their handshakes, and the keys of the keyboard.
const std::set<std::string> ALLOWED_WORDS = {
    "DXF", "EPS", "HPGL", "PLT", "TIFF", "BMP", "TIF",   "NC",   "mm",   "cm",   "inch", "dpi",  "DPI",
    "COM", "LPT", "DTR", "DSR", "RTS", "CTS", "XON", "XOFF", "Ctrl", "Shift", "Alt", "Del", "Esc",  "Tab",
    "Home", "End", "PgUp", "PgDn", "Ins", "RGB"};

// Whole texts that are never shown as prose: what other programs and files are known by.
const std::set<std::string> ALLOWED_TEXTS = {
    "VEXLOR5!",           // the older documents' signature
    "VEXLOR6!",           // the documents' signature
    "Vexlor6",            // the sample a Latin font is shown with
    "Output To Engraver", // window titles of the other output programs, which find each other by them
    "Output To Laser",    "Output To Sawer", "Half To Cutter",
};

std::string Utf8(const wchar_t* text, size_t length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
    return out;
}

// The words of Latin letters that no rule lets pass: "&" access marks, printf conversions, file
// names and function keys go first, then every word of two letters or more must be allowed.
std::vector<std::string> ForeignWords(const std::string& text)
{
    if (ALLOWED_TEXTS.count(text))
        return {};
    static const std::regex accessMark("&");
    static const std::regex ignored(
        R"(%[-+ #0]*[0-9]*(\.[0-9]+)?(ll|l|h)?[diouxXfFeEgGsc]|\\[nrt]|[\w.*-]*\.[A-Za-z][A-Za-z0-9_]{0,3}\b|\bF[0-9]{1,2}\b)");
    const std::string plain = std::regex_replace(std::regex_replace(text, accessMark, ""), ignored, " ");
    static const std::regex word("[A-Za-z]{2,}");
    std::vector<std::string> foreign;
    for (std::sregex_iterator it(plain.begin(), plain.end(), word), end; it != end; ++it) {
        if (!ALLOWED_WORDS.count(it->str()))
            foreign.push_back(it->str());
    }
    return foreign;
}

// A menu's commands with their captions, sub-menus and all.
void CollectCommands(HMENU hMenu, std::vector<std::pair<UINT, std::string>>& commands)
{
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        if (HMENU hSub = GetSubMenu(hMenu, i)) {
            CollectCommands(hSub, commands);
            continue;
        }
        char caption[256] = {};
        GetMenuStringA(hMenu, static_cast<UINT>(i), caption, sizeof(caption), MF_BYPOSITION);
        const UINT nID = GetMenuItemID(hMenu, i);
        if (nID != 0 && nID != static_cast<UINT>(-1))
            commands.emplace_back(nID, caption);
    }
}

// A Latin letter or digit followed by the first byte of a Chinese character.
bool StartsWithAccessLetter(const std::string& text)
{
    return text.size() > 1 && std::isalnum(static_cast<unsigned char>(text[0])) &&
           static_cast<unsigned char>(text[1]) >= 0x80;
}

struct ResourceText {
    std::string where;
    std::string text;
};

class TemplateReader {
public:
    TemplateReader(const BYTE* pData, DWORD nSize) : m_pData(pData), m_nSize(nSize), m_nAt(0), m_bOver(false) {}

    bool Over() const { return m_bOver; }
    bool AtEnd() const { return m_nAt >= m_nSize; }

    template <typename T> T Take()
    {
        T value{};
        if (m_nAt + sizeof(T) > m_nSize) {
            m_bOver = true;
            m_nAt = m_nSize;
            return value;
        }
        std::memcpy(&value, m_pData + m_nAt, sizeof(T));
        m_nAt += sizeof(T);
        return value;
    }

    std::string String()
    {
        const DWORD nStart = m_nAt;
        while (!AtEnd() && Take<WCHAR>() != 0) {
        }
        const size_t nChars = (m_nAt - nStart) / sizeof(WCHAR);
        return Utf8(reinterpret_cast<const wchar_t*>(m_pData + nStart), nChars > 0 ? nChars - 1 : 0);
    }

    // A name or an ordinal: only a name is text.
    std::string NameOrOrdinal()
    {
        if (m_nAt + 2 <= m_nSize && *reinterpret_cast<const WORD*>(m_pData + m_nAt) == 0xFFFF) {
            Take<WORD>();
            Take<WORD>();
            return std::string();
        }
        return String();
    }

    void Skip(DWORD nBytes) { m_nAt = m_nAt + nBytes > m_nSize ? m_nSize : m_nAt + nBytes; }
    void AlignToDword() { Skip((4 - m_nAt % 4) % 4); }

private:
    const BYTE* m_pData;
    DWORD m_nSize;
    DWORD m_nAt;
    bool m_bOver;
};

// The caption and each control's text of a template made by DIALOGEX or DIALOG.
std::vector<std::string> DialogTexts(TemplateReader& in)
{
    const WORD nVersion = in.Take<WORD>();
    const WORD nSignature = in.Take<WORD>();
    const bool bExtended = nVersion == 1 && nSignature == 0xFFFF;
    DWORD nStyle;
    if (bExtended) {
        in.Take<DWORD>();
        in.Take<DWORD>();
        nStyle = in.Take<DWORD>();
    } else {
        nStyle = MAKELONG(nVersion, nSignature);
        in.Take<DWORD>();
    }
    const WORD nItems = in.Take<WORD>();
    in.Skip(4 * sizeof(short));
    in.NameOrOrdinal();
    in.NameOrOrdinal();
    std::vector<std::string> texts = {in.String()};
    if (nStyle & DS_SETFONT) {
        in.Skip(bExtended ? 6 : 2);
        in.String();
    }
    for (WORD i = 0; i < nItems && !in.Over(); ++i) {
        in.AlignToDword();
        in.Skip(bExtended ? 12 : 8);
        in.Skip(4 * sizeof(short));
        in.Skip(bExtended ? 4 : 2);
        in.NameOrOrdinal();
        texts.push_back(in.NameOrOrdinal());
        in.Skip(in.Take<WORD>());
    }
    return texts;
}

// The items of one level of a MENU template, and of the pop-ups in it: the last item of each
// level carries the end flag.
void ReadMenuItems(TemplateReader& in, std::vector<std::string>& texts)
{
    while (!in.AtEnd()) {
        const WORD nFlags = in.Take<WORD>();
        if (!(nFlags & MF_POPUP))
            in.Take<WORD>();
        texts.push_back(in.String());
        if (nFlags & MF_POPUP)
            ReadMenuItems(in, texts);
        if (nFlags & MF_END)
            return;
    }
}

std::vector<std::string> MenuTexts(TemplateReader& in)
{
    in.Take<WORD>();
    in.Skip(in.Take<WORD>());
    std::vector<std::string> texts;
    ReadMenuItems(in, texts);
    return texts;
}

std::string ResourceName(LPCWSTR name)
{
    return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Utf8(name, wcslen(name));
}

struct Walk {
    HMODULE hModule;
    std::string module;
    std::vector<ResourceText>* pTexts;
    bool bParsed;
};

BOOL CALLBACK CollectTexts(HMODULE hModule, LPCWSTR type, LPWSTR name, LONG_PTR param)
{
    Walk& walk = *reinterpret_cast<Walk*>(param);
    HRSRC hInfo = FindResourceW(hModule, name, type);
    const BYTE* pData = static_cast<const BYTE*>(LockResource(LoadResource(hModule, hInfo)));
    TemplateReader in(pData, SizeofResource(hModule, hInfo));
    const std::string where = walk.module + " " + ResourceName(name);
    if (type == STRING_RESOURCE) {
        const UINT nFirst = (static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) - 1) * 16;
        for (UINT i = 0; i < 16 && !in.Over(); ++i) {
            const WORD nLength = in.Take<WORD>();
            std::vector<wchar_t> text(nLength);
            for (WORD c = 0; c < nLength; ++c)
                text[c] = in.Take<WCHAR>();
            if (nLength > 0)
                walk.pTexts->push_back({walk.module + " string " + std::to_string(nFirst + i), Utf8(text.data(), nLength)});
        }
    } else {
        const bool bDialog = type == DIALOG_RESOURCE;
        for (const std::string& text : bDialog ? DialogTexts(in) : MenuTexts(in))
            walk.pTexts->push_back({where + (bDialog ? " dialog" : " menu"), text});
    }
    walk.bParsed = walk.bParsed && !in.Over();
    return TRUE;
}

} // namespace

TEST(UserTexts, EveryDialogMenuAndStringOfEveryModuleIsChinese)
{
    size_t nTexts = 0;
    for (const char* pszModule : MODULES) {
        const std::string path = std::string(VX_INSTALLATION_DIR) + "\\" + pszModule;
        HMODULE hModule = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(hModule, nullptr) << path;
        std::vector<ResourceText> texts;
        Walk walk{hModule, pszModule, &texts, true};
        for (LPCWSTR type : {DIALOG_RESOURCE, MENU_RESOURCE, STRING_RESOURCE})
            EnumResourceNamesW(hModule, type, CollectTexts, reinterpret_cast<LONG_PTR>(&walk));
        FreeLibrary(hModule);
        EXPECT_TRUE(walk.bParsed) << pszModule << ": a template runs past its resource";
        for (const ResourceText& entry : texts) {
            for (const std::string& word : ForeignWords(entry.text))
                ADD_FAILURE() << entry.where << ": \"" << entry.text << "\" has the English word " << word;
        }
        nTexts += texts.size();
    }
    // The walk reads what is there: the modules hold well over a thousand texts.
    EXPECT_GT(nTexts, 1000u);
}

TEST(UserTexts, OnlyFileNamesUnitsFormatsPortsAndKeysPass)
{
    struct Case {
        const char* text;
        bool bPasses;
    };
    const Case cases[] = {
        {"&N新建\tCtrl+N", true},
        {"文件 %s 已损坏。", true},
        {"X=%.2f,Y=%.2f", true},
        {"EPS文件(*.eps)|*.eps|所有文件(*.*)|*.*||", true},
        {"端口COM1,D&TR/DSR", true},
        {"无法启动 Plotfeed.exe", true},
        {"宽度(mm)", true},
        {"Output To Engraver", true},
        {"Output To Cutter", false},
        {"Save changes to %s?", false},
        {"&Bezier曲线", false},
        {"主语言ID:", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForeignWords(c.text).empty(), c.bPasses) << c.text;
}

// The class library asks and reports in the program's own words, under the program's name.
TEST(UserTexts, TheClassLibrarysQuestionsSpeakChineseUnderTheProgramsName)
{
    testkit::MessageBoxRecorder boxes(IDNO);
    CDocument document;
    document.SetTitle("无标题-1");
    document.SetModifiedFlag(TRUE);
    EXPECT_TRUE(document.SaveModified());
    EXPECT_FALSE(document.OnOpenDocument("Z:\\no such folder\\sign.vx6"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "是否保存对 无标题-1 的修改?");
    EXPECT_EQ(boxes.Boxes()[1].text, "无法打开文件 Z:\\no such folder\\sign.vx6。");
    for (const testkit::RecordedMessageBox& box : boxes.Boxes())
        EXPECT_EQ(box.caption, "朗岱刻绘");
}

// The status bar says what a command does, not its menu caption again with the access letter
// stuck to it ("U取消上次操作"), and the tool tip is the caption alone.
TEST(StatusPrompts, EveryMenuCommandSaysWhatItDoes)
{
    HMENU hMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_VEXLORTYPE));
    ASSERT_NE(hMenu, nullptr);
    std::vector<std::pair<UINT, std::string>> commands;
    CollectCommands(hMenu, commands);
    DestroyMenu(hMenu);
    ASSERT_GT(commands.size(), 250u);
    const std::regex gluedLetter("^[A-Za-z0-9][\x80-\xff]");
    for (const auto& [nID, caption] : commands) {
        CString text;
        if (nID == ID_FILE_MRU_FILE1)
            continue;
        ASSERT_TRUE(text.LoadString(nID)) << caption;
        const std::string whole(text);
        const size_t cut = whole.find('\n');
        const std::string prompt = whole.substr(0, cut);
        const std::string tip = cut == std::string::npos ? std::string() : whole.substr(cut + 1);
        std::string plain = caption.substr(0, caption.find('\t'));
        plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
        EXPECT_FALSE(prompt.empty()) << caption;
        EXPECT_NE(prompt, plain) << caption;
        EXPECT_FALSE(StartsWithAccessLetter(prompt)) << caption << ": " << prompt;
        EXPECT_FALSE(tip.empty()) << caption;
        EXPECT_FALSE(StartsWithAccessLetter(tip)) << caption << ": " << tip;
    }
}

TEST(StatusPrompts, HighlightingAMenuCommandShowsItsPrompt)
{
    shellhost::ShellHost host;
    host.Frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_EDIT_UNDO, MF_HILITE), 1);
    auto* pStatus = static_cast<CStatusBar*>(host.Frame().GetMessageBar());
    ASSERT_NE(pStatus, nullptr);
    EXPECT_STREQ(pStatus->GetPaneText(0), "撤消上一步操作");
}
