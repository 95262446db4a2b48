// The text-on-curve tool in the program's window: a text fitted to an ellipse, the tool started
// by a click on the selected text as the handle tool sends it, and each grip dragged with the
// mouse. Every release is one undo step that gives the layout back exactly, and the document
// asks to be saved; undo lets the tool go.
#include "CommandDocument.h"

#include <panelkit/TextArcEditOperator.h>
#include <panelkit/ViewMessages.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using commanddocument::CommandDocument;

namespace {

struct CurveText {
    CommandDocument doc;
    CTextArcEditOperator* pTool = nullptr;

    CurveText()
    {
        doc.Select({doc.AddText(20, 20, "ABCD"), doc.AddEllipse(100, 100, 40, 30)});
        doc.RunWithDialog(ID_TEXT_ALONGLINE, {commanddocument::Click(IDOK)});
        // Fitting makes the text part of the graph, which is left selected.
        const int nGraph = doc.Pool().GetSelEleID(0);
        doc.host.View()->SendMessage(VM_HANDLETOOLEND, static_cast<WPARAM>(nGraph), 0);
        pTool = dynamic_cast<CTextArcEditOperator*>(doc.host.Frame().GetOperator());
        doc.host.Doc()->SetModifiedFlag(FALSE);
    }

    // The elements, then the block's layout record byte for byte and each character's place
    // and direction to a millionth of a millimetre.
    std::string Dump()
    {
        CItemPool& pool = doc.Pool();
        CWordArray ids;
        pool.GetAllEleID(ids, 0);
        const int nBlock = ids.GetSize() == 1 ? pool.GetRelTextID(ids[0]) : -1;
        CFigureArray curve;
        tagCURVELAYOUTPARA layout = {};
        CArray<CDPoint, CDPoint> places, directions;
        pool.GetTextSet()->GetCurveBlockData(nBlock, curve, layout, places, directions);
        std::string dump = doc.Dump();
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&layout);
        for (size_t i = 0; i < sizeof(layout); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%02x", bytes[i]);
            dump += hex;
        }
        for (INT_PTR i = 0; i < places.GetSize(); ++i) {
            char line[128];
            std::snprintf(line, sizeof(line), "\n%.6f %.6f %.6f %.6f", places[i].x, places[i].y, directions[i].x,
                          directions[i].y);
            dump += line;
        }
        return dump;
    }

    void Drag(CDPoint from, CDPoint to)
    {
        doc.host.SendMouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
        doc.host.SendMouse(WM_MOUSEMOVE, (from + to) * 0.5, MK_LBUTTON);
        doc.host.SendMouse(WM_MOUSEMOVE, to, MK_LBUTTON);
        doc.host.SendMouse(WM_LBUTTONUP, to);
    }
};

} // namespace

TEST(CurveTextTool, EachGripDragIsOneUndoStepThatGivesTheLayoutBack)
{
    struct Case {
        const char* name;
        std::function<CDPoint(CTextArcEditOperator&)> grip;
        CDPoint to;
    };
    const Case cases[] = {
        {"the end grip slid along the ellipse", [](CTextArcEditOperator& t) { return t.GetEndGrip(); },
         CDPoint(100, 60)},
        {"the centre grip moved", [](CTextArcEditOperator& t) { return t.GetCentreGrip(); }, CDPoint(110, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveText scene;
        ASSERT_NE(scene.pTool, nullptr);
        const std::string before = scene.Dump();
        scene.Drag(c.grip(*scene.pTool), c.to);
        EXPECT_NE(scene.Dump(), before) << "the layout changed";
        EXPECT_TRUE(scene.doc.host.Doc()->IsModified());

        const std::string after = scene.Dump();
        scene.doc.Run(ID_EDIT_UNDO);
        EXPECT_EQ(scene.Dump(), before) << "one step back";
        // Undo brings the element back under another id: a tool still holding the old one
        // would edit a freed element with its next drag.
        EXPECT_EQ(scene.doc.host.Frame().GetOperator(), nullptr);
        scene.doc.Run(ID_EDIT_REDO);
        EXPECT_EQ(scene.Dump(), after);
    }
}
