#pragma once
// A document for the element set's tests: an element set and its undo store
// linked both ways, boxes to fill it and a dump of what a user sees of its
// pages, to compare the document before and after undo and redo.
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>

#include <geomath/Matric.h>

#include <algorithm>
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

    // Every element's kind, colour (graphs) and outline, whatever its id or
    // position in the table.
    std::string Dump()
    {
        std::ostringstream out;
        for (int page = 0; page < 3; ++page) {
            std::vector<std::string> elements;
            for (int id : Ids(page))
                elements.push_back(DumpElement(id));
            std::sort(elements.begin(), elements.end());
            out << "page " << page << ":";
            for (const std::string& e : elements)
                out << " [" << e << "]";
            out << "\n";
        }
        return out.str();
    }

    CItemPool pool;
    CUndoRedo undo;

private:
    std::string DumpElement(int id)
    {
        std::ostringstream e;
        e.precision(17);
        e << "k" << pool.GetRelBaseSet(id)->GetSetType();
        CGraphSet* pGraphs = pool.GetRelGraphSet(id);
        if (pGraphs != nullptr)
            e << " c" << pGraphs->GetEleAttr(pool.GetEleTypeID(id)).nColorIndex;
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, id);
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
                const tagFIGURE fig = rings.GetFigure(r, f);
                e << " " << fig.nType << ":" << fig.p0.x << "," << fig.p0.y << "," << fig.p3.x << "," << fig.p3.y;
            }
            e << ";";
        }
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
