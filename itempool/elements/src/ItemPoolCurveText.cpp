// Laying a selected text along a selected graph.
#include <itempool/ItemPool.h>

#include <itempool/GraphSet.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

// Takes the first text and the first graph in selection order, with groups expanded. Returns 0 and
// leaves the selection alone unless both are found, otherwise 1.
int CItemPool::ChangeSelTextToCurve(tagSTRINGINPUT& layout)
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    int graphID = -1, graph = -1, textID = -1, text = -1;
    for (INT_PTR i = 0; i < ids.GetSize() && (graphID < 0 || textID < 0); ++i) {
        const int id = ids[i];
        const tagCombineEle& record = m_EleCollect[id];
        const int kind = GetBaseSet(record.nSetIndex)->GetSetType();
        if (kind == SETTYPE_TEXT && textID < 0) {
            // A block continuing a text on a later page stands for its whole chain.
            text = GetTextSet()->GetChainHead(record.nIndexInSet);
            textID = GetTextRelEleID(text) >= 0 ? GetTextRelEleID(text) : id;
        } else if (kind == SETTYPE_GRAPH && graphID < 0) {
            graphID = id;
            graph = record.nIndexInSet;
            CWordArray fitted;
            // A graph that already carries text can supply both roles, but only if no text came
            // before it; a text later in the selection is then ignored.
            if (textID < 0 && GetGraphSet()->AddSelTextIDArray(graph, fitted) > 0) {
                textID = id;
                text = fitted[0];
            }
        }
    }
    if (graphID < 0 || textID < 0)
        return 0;
    const int page = m_EleCollect[graphID].nPage;
    if (m_pUndoRedo != nullptr) {
        // Removals are recorded before the layout changes the text, and the addition after it.
        // When one element fills both roles, it is recorded as removed only once.
        m_pUndoRedo->AddUndo(UNDO_REMOVED, 0, graphID, page);
        if (textID != graphID)
            m_pUndoRedo->AddUndo(UNDO_REMOVED, 0, textID, m_EleCollect[textID].nPage);
    }
    GetTextSet()->SetBlockAdvToCurve(text, graph, &layout);
    if (m_pUndoRedo != nullptr)
        m_pUndoRedo->AddUndo(UNDO_ADDED, 0, graphID, page);
    ClearSelElements();
    AppendNewSelEleID(graphID);
    return 1;
}
