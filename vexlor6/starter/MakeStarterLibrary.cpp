// Makes the starter libraries of a new installation from our drawings (drawings.txt): the
// clip-art libraries and their index, the user symbol libraries, the emblem library, the
// template libraries, and the settings that list them (the library folder named relative to
// the program's folder). Run by scripts/assets/make_starter_library.sh:
//     make_starter_library DRAWINGS OUTPUT-FOLDER
#include "TemplateFile.h"

#include <classlib/File.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <panelkit/TukuFile.h>
#include <panelkit/UserLibFile.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a script line by line and writes library files from it. Each line goes from main to
// StarterMaker::Take, which either starts a library or adds to the one of that kind started last,
// so a start line must come before its entries. Drawings pass through AddOutline, which turns path
// commands into rings, and the rings go to the library writers. Finish must run after the last
// line: it packs the last clip-art library and writes the index and settings from what the lines
// have gathered.
const char STARTER_CREATOR[] = "朗岱";

// The drawings are UTF-8; the libraries hold GBK text.
std::string ToGbk(const std::string& utf8)
{
    // Each conversion runs twice, first without a buffer to learn the size. Since the length is
    // given as -1, the sizes include the ending zero.
    const int nWide = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], nWide);
    const int nBytes = WideCharToMultiByte(936, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(936, 0, wide.c_str(), -1, &gbk[0], nBytes, nullptr, nullptr);
    // Cuts off the ending zero that was counted, which would otherwise be written into the files
    // as part of the text. Two Chinese characters give nBytes 5 and a string of 4.
    gbk.resize(std::strlen(gbk.c_str()));
    return gbk;
}

// The ends go into p0 and p3, the same places a bezier uses for its ends; p1 and p2 stay zero.
tagFIGURE Line(CDPoint a, CDPoint b)
{
    tagFIGURE figure = {};
    figure.nType = FIGURE_LINE;
    figure.p0 = a;
    figure.p3 = b;
    return figure;
}

// One outline of a drawing, added to the rings.
bool AddOutline(const std::string& text, CRingArray& rings)
{
    // Coordinates are absolute, and L and C draw on from the last point. "M 0 0 L 10 0 L 10 10 Z"
    // gives one ring of three lines, the third being the closing one from 10, 10 to 0, 0.
    std::istringstream in(text);
    std::string command;
    CFigureArray figures;
    CDPoint start;
    CDPoint at;
    // Ends the current path. A path without figures is dropped, so an M straight after a Z or
    // another M adds no empty ring.
    auto finish = [&]() {
        if (figures.GetSizes() > 0)
            rings.AddNewRing(figures);
        figures.RemoveAll();
    };
    while (in >> command) {
        double v[6] = {};
        // A command with too few numbers, such as "M 5", fails its own condition, matches no other
        // name and so ends in the error branch.
        if (command == "M" && in >> v[0] >> v[1]) {
            finish();
            start = at = CDPoint(v[0], v[1]);
        } else if (command == "L" && in >> v[0] >> v[1]) {
            figures.Add(Line(at, CDPoint(v[0], v[1])));
            at = CDPoint(v[0], v[1]);
        } else if (command == "C" && in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]) {
            tagFIGURE bezier = {};
            bezier.nType = FIGURE_BEZIER;
            bezier.p0 = at;
            bezier.p1 = CDPoint(v[0], v[1]);
            bezier.p2 = CDPoint(v[2], v[3]);
            bezier.p3 = CDPoint(v[4], v[5]);
            figures.Add(bezier);
            at = bezier.p3;
        } else if (command == "Z") {
            // The closing line is added only when the pen is not back at the start already;
            // otherwise the ring would end in a line of no length.
            if (at != start)
                figures.Add(Line(at, start));
            finish();
            at = start;
        } else if (command == "O" && in >> v[0] >> v[1] >> v[2]) {
            // A circle or rectangle becomes a ring at once and leaves a path begun before it open,
            // so that path's ring comes in after it.
            rings.AddEllipse(CDPoint(v[0], v[1]), v[2], v[2], 0.0);
        } else if (command == "R" && in >> v[0] >> v[1] >> v[2] >> v[3]) {
            rings.AddRectangle(CDPoint(v[0], v[1]), CDPoint(v[2], v[3]), 0.0);
        } else {
            std::fprintf(stderr, "cannot read \"%s\" in: %s\n", command.c_str(), text.c_str());
            return false;
        }
    }
    // A path that ends without Z is still added, as an open ring.
    finish();
    return true;
}

// The drawing's outlines, each its own set.
std::vector<std::string> Outlines(const std::string& drawing)
{
    std::vector<std::string> outlines;
    std::istringstream in(drawing);
    std::string outline;
    // An empty drawing gives no outlines at all, which the group records rely on, and a semicolon
    // at the very end adds no empty one.
    while (std::getline(in, outline, ';'))
        outlines.push_back(outline);
    return outlines;
}

// Puts the rings of all outlines into one array. On failure the rings read so far stay in it; both
// callers then drop the array.
bool AddDrawing(const std::string& drawing, CRingArray& rings)
{
    for (const std::string& outline : Outlines(drawing)) {
        if (!AddOutline(outline, rings))
            return false;
    }
    return true;
}

// Keeps one current file of each kind, clip-art, user library and template, with its own path.
// Lines of different kinds may therefore be mixed, and a new start line replaces only the current
// file of its kind.
class StarterMaker {
public:
    explicit StarterMaker(const std::string& folder) : m_folder(folder)
    {
        // CreateDirectoryA makes just the last folder of a path, so the output folder must exist
        // beforehand. The results are ignored because the two folders may be there already.
        CreateDirectoryA((folder + "\\Library").c_str(), nullptr);
        CreateDirectoryA((folder + "\\Template").c_str(), nullptr);
    }

    bool Take(const std::string& line)
    {
        std::istringstream in(line);
        std::string word;
        // Blank lines and lines starting with # count as done, since false would end the run.
        if (!(in >> word) || word[0] == '#')
            return true;
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (word == "clipart")
            return StartClipArt(rest);
        // A group is a record without a drawing. The items after it become its children until the
        // next group, top or clipart line.
        if (word == "group")
            return AddTuku(rest, "", 1);
        if (word == "top") {
            m_nTukuParent = -1;
            return true;
        }
        if (word == "item")
            return AddItem(rest);
        if (word == "symbols")
            return StartSymbols(rest);
        if (word == "emblems") {
            // The symbol lines that follow go to the emblem library, so their count must not
            // overwrite that of the last symbols library. The emblem library is not listed in the
            // settings.
            m_pUserLib = nullptr;
            return StartLibrary(m_folder + "\\crestset.smb");
        }
        if (word == "symbol")
            return AddSymbol(rest);
        if (word == "templates")
            return StartTemplates(std::atoi(rest.c_str()));
        if (word == "tgroup")
            return AddTemplate(ToGbk(rest), 0.0, 0.0, "", "", 1);
        if (word == "template")
            return AddTemplateLine(rest);
        std::fprintf(stderr, "unknown line: %s\n", line.c_str());
        return false;
    }

    bool Finish()
    {
        // Only the last clip-art library is still unpacked here; starting a new one packs the one
        // before.
        if (!PackClipArt())
            return false;
        // Opened as binary so that the line ends written as \r\n stay as they are; text mode would
        // turn each into \r\r\n.
        std::ofstream index(m_folder + "\\newtuku.idx", std::ios::binary);
        index << m_Index;
        std::ofstream settings(m_folder + "\\starter.ini", std::ios::binary);
        settings << "[MAP LIB TYPE]\r\n" << "用户图库" << "=USER DEF MAPLIB\r\n"
                 << "[USER DEF MAPLIB]\r\nPATH=Library\r\n";
        // A library of 12 symbols in a.smb is listed as its name, then "=a.smb,12,2".
        for (const UserLib& lib : m_UserLibs)
            settings << ToGbk(lib.name) << "=" << lib.file << "," << lib.nCount << ",2\r\n";
        settings << "[NEWTUKU]\r\nPATH=Library\r\n";
        return index.good() && settings.good();
    }

private:
    static std::string Word(std::istringstream& in)
    {
        std::string word;
        in >> word;
        return word;
    }

    // Each record stored leaves the table before it behind; the library goes out packed.
    bool PackClipArt()
    {
        // Before the first clipart line the path is empty and there is nothing to pack, which
        // counts as success.
        return m_TukuPath.IsEmpty() || PackTukuFile(m_Tuku, m_TukuHead, m_TukuPath);
    }

    bool StartClipArt(const std::string& rest)
    {
        // Must come first: packing needs the table, head and path of the previous library, which
        // are replaced below.
        if (!PackClipArt())
            return false;
        std::istringstream in(rest);
        const std::string file = Word(in);
        std::string title;
        std::getline(in >> std::ws, title);
        m_TukuPath = (m_folder + "\\Library\\" + file).c_str();
        m_Tuku.RemoveAll();
        m_TukuHead = tagTUKUHEAD();
        m_nTukuParent = -1;
        m_Index += ToGbk(title) + "\r\n" + file + "\r\n";
        return CreateLibraryFile(m_TukuPath) != 0;
    }

    bool AddTuku(const std::string& name, const std::string& drawing, int bGroup)
    {
        CRingArray rings;
        if (!AddDrawing(drawing, rings))
            return false;
        tagTUKUMANAGE record = {};
        std::strncpy(record.szName, ToGbk(name).c_str(), sizeof(record.szName) - 1);
        const CDRect box = rings.GetOutRect();
        record.dWidth = box.Width();
        record.dHeight = box.Height();
        record.nGroup = bGroup;
        // Groups always stand at the top level, so they do not nest; an item before any group gets
        // -1 as well.
        record.nParentIndex = bGroup ? -1 : m_nTukuParent;
        if (!InsertNewTuku(m_Tuku, record, m_TukuHead, m_TukuPath, rings))
            return false;
        // Read back only after the insertion, since nothing here sets the record's own index
        // before it.
        if (bGroup)
            m_nTukuParent = record.nOwnIndex;
        return true;
    }

    bool AddItem(const std::string& rest)
    {
        std::istringstream in(rest);
        // The name is the first word, so an item's name cannot hold a blank, while a group's name
        // takes the rest of its line.
        const std::string name = Word(in);
        std::string drawing;
        std::getline(in, drawing);
        return AddTuku(name, drawing, 0);
    }

    bool StartLibrary(const std::string& path)
    {
        m_LibPath = path.c_str();
        return CreateNullUserLib(m_LibPath) != 0;
    }

    bool StartSymbols(const std::string& rest)
    {
        std::istringstream in(rest);
        UserLib lib;
        lib.file = Word(in);
        std::getline(in >> std::ws, lib.name);
        m_UserLibs.push_back(lib);
        // push_back may move the elements, so the pointer is taken anew after each one. Nothing
        // else may grow the vector while the pointer is in use.
        m_pUserLib = &m_UserLibs.back();
        return StartLibrary(m_folder + "\\Library\\" + lib.file);
    }

    bool AddSymbol(const std::string& drawing)
    {
        CRingArray rings;
        if (!AddDrawing(drawing, rings))
            return false;
        // The result is taken as the library's total and assigned, not added: after the third
        // symbol nCount is 3. Zero or less is a failure.
        const int nCount = AddUserLib(m_LibPath, rings);
        if (nCount <= 0)
            return false;
        if (m_pUserLib != nullptr)
            m_pUserLib->nCount = nCount;
        return true;
    }

    bool StartTemplates(int nKind)
    {
        const char* pszFile = GetTemplateFileName(nKind);
        if (pszFile == nullptr)
            return false;
        m_TemplatePath = (m_folder + "\\Template\\" + pszFile).c_str();
        m_Templates.RemoveAll();
        m_TemplateHead = tagTEMPLATEHEAD();
        m_nTemplateParent = -1;
        return CreateLibraryFile(m_TemplatePath) != 0;
    }

    bool AddTemplateLine(const std::string& rest)
    {
        // The part before the first bar holds name, width, height and description, the part after
        // it the drawing: "card 90 54 a plain card|R 0 0 90 54" gives a 90 by 54 template with one
        // rectangle.
        const size_t nBar = rest.find('|');
        if (nBar == std::string::npos)
            return false;
        std::istringstream in(rest.substr(0, nBar));
        const std::string name = Word(in);
        double dWidth = 0.0;
        double dHeight = 0.0;
        in >> dWidth >> dHeight;
        std::string info;
        std::getline(in >> std::ws, info);
        return AddTemplate(ToGbk(name), dWidth, dHeight, ToGbk(info), rest.substr(nBar + 1), 0);
    }

    // Each outline gets a ring array and an element of its own, unlike in AddDrawing, so "a;b"
    // makes a template of two separate elements. The name and info must arrive in GBK already;
    // AddTuku converts its name itself.
    bool AddTemplate(const std::string& name, double dWidth, double dHeight, const std::string& info,
                     const std::string& drawing, int bGroup)
    {
        CItemPool pool;
        for (const std::string& outline : Outlines(drawing)) {
            CRingArray rings;
            if (!AddOutline(outline, rings))
                return false;
            CDRect rect = rings.GetOutRect();
            pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRingArray(0, rings, rect, nullptr, GRAPHFLAG_PLAIN), 0);
        }
        tagTEMPLATEENTRY entry = {};
        std::strncpy(entry.szName, name.c_str(), sizeof(entry.szName) - 1);
        std::strncpy(entry.szCreator, STARTER_CREATOR, sizeof(entry.szCreator) - 1);
        entry.dWidth = dWidth;
        entry.dHeight = dHeight;
        entry.nTime = static_cast<int>(time(nullptr));
        entry.nGroup = bGroup;
        entry.nParentIndex = bGroup ? -1 : m_nTemplateParent;
        CString text = info.c_str();
        // A group is written without a pool, as it has no drawing.
        if (!WriteTemplate(m_Templates, entry, m_TemplateHead, m_TemplatePath, text, bGroup ? nullptr : &pool))
            return false;
        if (bGroup)
            m_nTemplateParent = entry.nOwnIndex;
        return true;
    }

    struct UserLib {
        // Stays UTF-8 until Finish converts it for the settings.
        std::string name;
        std::string file;
        int nCount = 0;
    };

    std::string m_folder;
    std::string m_Index;
    std::vector<UserLib> m_UserLibs;
    UserLib* m_pUserLib = nullptr;
    CString m_TukuPath;
    CTukuManageArray m_Tuku;
    tagTUKUHEAD m_TukuHead = {};
    // -1 stands for the top level; otherwise the index of the group that new items go under.
    int m_nTukuParent = -1;
    CString m_LibPath;
    CString m_TemplatePath;
    CTemplateArray m_Templates;
    tagTEMPLATEHEAD m_TemplateHead = {};
    int m_nTemplateParent = -1;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_starter_library DRAWINGS OUTPUT-FOLDER\n");
        return 2;
    }
    std::ifstream drawings(argv[1]);
    if (!drawings) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    StarterMaker maker(argv[2]);
    std::string line;
    for (int nLine = 1; std::getline(drawings, line); ++nLine) {
        // Lines of a file with Windows line ends may keep their \r, which would end up in names
        // and titles.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first line that fails ends the run without Finish, so the files begun so far stay in
        // the folder with no index or settings written.
        if (!maker.Take(line)) {
            std::fprintf(stderr, "%s:%d: not made\n", argv[1], nLine);
            return 1;
        }
    }
    return maker.Finish() ? 0 : 1;
}
