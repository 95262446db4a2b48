#pragma once
// A document in the program's window that the view's commands are run on: elements added
// directly to its element set, commands sent to the main window as WM_COMMAND (their dialogs
// driven by steps), and the document written out as text to compare states by.
#include "ShellHost.h"

#include <geomstore/RingArray.h>
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/TextSet.h>
#include <testkit/DialogDriver.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace commanddocument {

// The documents' colour table comes from the settings file: three colours while the document
// lives, none after it, as the other tests of the folder expect.
struct ColourSettings {
    ColourSettings()
    {
        shellhost::WriteSetting("COLOR", "Black", "0,0,0");
        shellhost::WriteSetting("COLOR", "Red", "255,0,0");
        shellhost::WriteSetting("COLOR", "Blue", "0,0,255");
    }
    ~ColourSettings() { shellhost::WriteSetting("COLOR", nullptr, nullptr); }
    ColourSettings(const ColourSettings&) = delete;
    ColourSettings& operator=(const ColourSettings&) = delete;
};

class CommandDocument {
public:
    CommandDocument()
    {
        host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
        host.ShowAt(2, CDPoint(0.0, 0.0));
    }

    CItemPool& Pool() { return host.Pool(); }
    CUndoRedo& Undo() { return host.Doc()->m_UndoRedo; }
    CDRect Rect(int nID) { return Pool().GetEleRectOut(nID); }

    // The document emptied of its elements and undo steps, in select mode.
    void Renew()
    {
        host.Doc()->DeleteContents();
        host.Doc()->SetModifiedFlag(FALSE);
        host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    }

    int AddRect(double l, double t, double r, double b) { return host.AddRectangle(CDPoint(l, t), CDPoint(r, b)); }

    int AddEllipse(double cx, double cy, double rx, double ry)
    {
        tagELEATTRIBUTE attribute = {0, 0, 0.0};
        CDPoint centre(cx, cy);
        const int nIndex = Pool().GetGraphSet()->AddEllipse(0, centre, rx, ry, 0.0, &attribute);
        return Pool().AddAnEle(Pool().GetGraphSetIndex(), nIndex, 0);
    }

    // One graph holding a ring per rectangle.
    int AddRings(const std::vector<CDRect>& rects)
    {
        CRingArray rings;
        for (CDRect rect : rects)
            rings.Add(rect, nullptr);
        CDRect bound = rings.GetOutRect();
        const int nIndex = Pool().GetGraphSet()->AddRingArray(0, rings, bound, nullptr, 1);
        return Pool().AddAnEle(Pool().GetGraphSetIndex(), nIndex, 0);
    }

    int AddPolygon(std::initializer_list<CDPoint> points)
    {
        CArray<CDPoint, CDPoint> corners;
        for (CDPoint point : points)
            corners.Add(point);
        tagELEATTRIBUTE attribute = {0, 0, 0.0};
        const int nIndex = Pool().GetGraphSet()->AddPolygon(0, corners, &attribute);
        return Pool().AddAnEle(Pool().GetGraphSetIndex(), nIndex, 0);
    }

    int AddText(double x, double y, const char* pszText)
    {
        std::vector<char> text(pszText, pszText + std::char_traits<char>::length(pszText) + 1);
        CTextSet* pText = Pool().GetTextSet();
        const int nBlock = pText->AddNewTextBlock(host.View(), host.View()->GetDrawOutput(), 0, CDPoint(x, y),
                                                  text.data());
        pText->SetActive(0);
        return Pool().GetTextRelEleID(nBlock);
    }

    // The selection in the order given, entry 0 first.
    void Select(std::initializer_list<int> ids)
    {
        Pool().ClearSelElements();
        for (int nID : ids)
            Pool().m_SlctArray.Add(static_cast<WORD>(nID));
    }

    LRESULT Run(UINT nCommand) { return host.Frame().SendMessage(WM_COMMAND, nCommand); }

    testkit::DialogRun RunWithDialog(UINT nCommand, std::vector<testkit::DialogStep> steps)
    {
        return testkit::RunDialogScript([&] { return static_cast<INT_PTR>(Run(nCommand)); }, std::move(steps));
    }

    std::string Dump() { return PageDump(Pool(), 0); }

    // Every element of the page, one line each, sorted: kind, layer, group head (by its rectangle),
    // flags, rectangle and ring count. Ids are left out: undo brings elements back under new ones.
    static std::string PageDump(CItemPool& pool, int nPage)
    {
        CWordArray ids;
        pool.GetAllEleID(ids, nPage);
        std::vector<std::string> lines;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const tagCombineEle record = pool.GetEleRecord(ids[i]);
            CRingArray rings;
            pool.GetRealPureGraphRing(rings, ids[i]);
            const std::string head = record.nGroupHead >= 0 ? RectText(pool.GetEleRectOut(record.nGroupHead)) : "-";
            int nFigures = 0;
            for (int r = 0; r < rings.GetRingNumbers(); r++)
                nFigures += rings.GetRingFigureNumber(r);
            char line[256];
            std::snprintf(line, sizeof(line), "kind %d layer %d group %s flags %d %s rings %d figures %d forbid %d %.2f\n",
                          pool.GetRelBaseSet(ids[i])->GetSetType(), record.nLayer, head.c_str(), record.nFlags,
                          RectText(pool.GetEleRectOut(ids[i])).c_str(), rings.GetRingNumbers(), nFigures,
                          record.forbid.bNoForbid, record.forbid.dLeft);
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string dump;
        for (const std::string& line : lines)
            dump += line;
        return dump;
    }

    static std::string RectText(const CDRect& rect)
    {
        const auto hundredths = [](double v) { return std::floor(v * 100.0 + 0.5) / 100.0 + 0.0; };
        char text[96];
        std::snprintf(text, sizeof(text), "[%.2f %.2f %.2f %.2f]", hundredths(rect.left), hundredths(rect.top),
                      hundredths(rect.right), hundredths(rect.bottom));
        return text;
    }

    // A page border of 90 by 70 mm: the page becomes a plate.
    void AddBorder()
    {
        tagBORDERPARA border = {};
        border.nKind = 1;
        border.dWidth = 90.0;
        border.dHeight = 70.0;
        Pool().SetNewBorder(border);
    }

    // Whether the element has prepared engraving paths.
    bool HasPaths(int nID) { return Pool().GetGraveManager()->IsGraveHasData(nID) != 0; }

    int Count()
    {
        CWordArray ids;
        return Pool().GetAllEleID(ids, 0);
    }

    ColourSettings colours;
    shellhost::ShellHost host;
};

// Dialog steps: a value typed into a field (and the focus moved on, so that the dialog takes it),
// a button pressed, a field's text expected.
inline testkit::DialogStep Type(int nID, const char* pszText)
{
    return [=](HWND dialog) {
        testkit::SetItemText(dialog, nID, pszText);
        testkit::FocusAndLeave(dialog, nID);
    };
}

inline testkit::DialogStep Click(int nID)
{
    return [=](HWND dialog) { testkit::ClickButton(dialog, nID); };
}

} // namespace commanddocument
