#pragma once
// A document for the element set's tests: an element set and its undo store
// linked both ways, boxes to fill it and a dump of what a user sees of its
// pages, to compare the document before and after undo and redo.
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <geomath/Matric.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace documentfixture {

class Document {
public:
    Document()
    {
        undo.SetItemPool(&pool);
        pool.SetUndoRedo(&undo);
    }

    void Start()
    {
        CDPoint org;
        undo.StartANewUndo(org, 1.0);
    }

    // A rectangle graph, recorded as added when a step is open.
    int AddBox(double l, double t, double r, double b, int page = 0, int colour = 1)
    {
        CDPoint p1(l, t), p2(r, b);
        tagELEATTRIBUTE attr = {colour, 0, 0.0};
        const int index = pool.GetGraphSet()->AddRectangle(page, p1, p2, 0.0, &attr);
        const int id = pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
        undo.AddUndo(UNDO_ADDED, 0, id, page);
        return id;
    }

    std::vector<int> Ids(int page = 0)
    {
        CDWordArray ids;
        pool.m_PageRelation.GetRelativeKeys(page, ids);
        return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
    }

    // Every element as a user sees it, whatever its id or its place in the
    // tables: kind, page, layer, flags and exclusion block; a graph's kind,
    // attribute, rings and fitted texts; a text's characters; the outline;
    // and which elements are grouped together.
    std::string Dump()
    {
        std::ostringstream out;
        std::map<int, std::vector<std::string>> groups;
        for (int page = 0; page < 3; ++page) {
            std::vector<std::string> elements;
            for (int id : Ids(page)) {
                elements.push_back(DumpElement(id));
                const int head = pool.GetEleRecord(id).nGroupHead;
                if (head >= 0)
                    groups[head].push_back(elements.back());
            }
            std::sort(elements.begin(), elements.end());
            out << "page " << page << ":";
            for (const std::string& e : elements)
                out << " [" << e << "]";
            out << "\n";
        }
        std::vector<std::string> grouped;
        for (auto& group : groups) {
            std::sort(group.second.begin(), group.second.end());
            std::string members;
            for (const std::string& e : group.second)
                members += "{" + e + "}";
            grouped.push_back(members);
        }
        std::sort(grouped.begin(), grouped.end());
        for (const std::string& g : grouped)
            out << "group " << g << "\n";
        return out.str();
    }

    CItemPool pool;
    CUndoRedo undo;

private:
    // A value to a step, so that a move and its inverse come back to the
    // same text although the last bits of the doubles may not. The steps'
    // edges lie off the round decimals and their halves, which the edits
    // make, so that no such value falls on one and turns over by a bit.
    static double Snapped(double value, double step)
    {
        const double kOffDecimals = 0.1234567;
        return (std::floor(value / step + 0.5 + kOffDecimals) - kOffDecimals) * step;
    }

    static void DumpPoint(std::ostringstream& e, const CDPoint& p, double step)
    {
        e << Snapped(p.x, step) << "," << Snapped(p.y, step);
    }

    // Coordinates to 1e-4 mm.
    static void DumpRings(std::ostringstream& e, CRingArray& rings)
    {
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
                const tagFIGURE fig = rings.GetFigure(r, f);
                e << " " << fig.nType << ":";
                DumpPoint(e, fig.p0, kRingStep);
                e << ",";
                DumpPoint(e, fig.p3, kRingStep);
            }
            e << ";";
        }
    }

    static void DumpBox(std::ostringstream& e, const CDRect& box, double step)
    {
        DumpPoint(e, CDPoint(box.left, box.top), step);
        e << ",";
        DumpPoint(e, CDPoint(box.right, box.bottom), step);
    }

    // The outline as its number of figures and its box.
    static void DumpOutline(std::ostringstream& e, CRingArray& rings)
    {
        e << " " << rings.GetRingNumbers() << "/" << rings.m_FigureArray.GetSizes() << " ";
        DumpBox(e, rings.GetOutRect(), kRingStep);
    }

    // To 0.01 mm: text laid out again differs from the text it was in the
    // last bits of its places.
    static void DumpTextBox(std::ostringstream& e, const CDRect& box)
    {
        e << " @";
        DumpBox(e, box, kTextStep);
    }

    static constexpr double kRingStep = 1e-4;
    static constexpr double kTextStep = 0.01;

    std::string DumpElement(int id)
    {
        std::ostringstream e;
        e << std::fixed;
        e.precision(4);
        const tagCombineEle record = pool.GetEleRecord(id);
        e << "k" << pool.GetRelBaseSet(id)->GetSetType() << " p" << record.nPage << " l" << record.nLayer << " f"
          << record.nFlags << " x" << record.forbid.bNoForbid << "," << record.forbid.dLeft;
        CGraphSet* pGraphs = pool.GetRelGraphSet(id);
        if (pGraphs != nullptr) {
            const tagGRAPH& graph = pGraphs->GetGraph(record.nIndexInSet);
            const tagELEATTRIBUTE attr = pGraphs->GetEleAttr(record.nIndexInSet);
            e << " c" << attr.nColorIndex << " w" << attr.dLineWidth << " g" << graph.nKind << " o"
              << (graph.nCompanion >= 0);
            CRingArray own;
            pGraphs->GetGraphRing(own, record.nIndexInSet);
            DumpRings(e, own);
        }
        CWordArray texts;
        pool.GetRelBaseSet(id)->AddSelTextIDArray(record.nIndexInSet, texts);
        for (INT_PTR t = 0; t < texts.GetSize(); ++t) {
            CString text;
            pool.GetTextSet()->GetTextPara(texts[t], text);
            e << " t\"" << static_cast<const char*>(text) << "\"";
            DumpTextBox(e, pool.GetTextSet()->GetEleRectOut(texts[t]));
        }
        // A text is told by its characters and where they stand: its
        // outline, drawn from characters laid out again, may differ in
        // places the box does not show.
        if (texts.GetSize() > 0)
            return e.str();
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, id);
        e << " |";
        DumpOutline(e, rings);
        return e.str();
    }
};

// (x, y) to (-y, x).
inline CMatric QuarterTurn()
{
    CMatric m;
    m.SetData(0, 0, 0.0);
    m.SetData(0, 1, 1.0);
    m.SetData(1, 0, -1.0);
    m.SetData(1, 1, 0.0);
    return m;
}

} // namespace documentfixture
