#pragma once
// The last editing steps of one document, kept so that they can be undone and
// redone. A ring of eight steps, each a list of records; elements that leave
// the document are kept as copies in a private element set, the shadow pool.
// Removing and restoring an element gives it a new id, and a freed id is
// handed to the next element added: records therefore name an element by a
// token of the store's own, which follows the element to whatever id it has
// (the id it had once may belong to another element by now).
#include <itempool/ItemPool.h>
#include <itempool/ItemPoolApi.h>
#include <itempool/WordInfoCollect.h>

#include <geomstore/CorrespondingCollect.h>
#include <geomstore/TypedCollects.h>

#include <geomath/DPoint.h>
#include <geomath/Matric.h>

#include <unordered_map>
#include <vector>

// Record types.
enum {
    UNDO_ADDED = 1,
    UNDO_REMOVED = 2,
    UNDO_MOVED = 4,
    UNDO_STRETCHED = 5,
    UNDO_MATRIX = 6,
    UNDO_TEXT_INSERTED = 7,
    UNDO_TEXT_DELETED = 8,
    UNDO_TEXT_ARRANGED = 12,
    UNDO_ELERECORD = 13
};

// Where an element that left the document stood, to put it back there: its
// layer (and whether it was alone on it, so that the layers above closed
// up), the element heading the group it left (-1 for none) and whether it
// headed that group itself, its flags and its exclusion block.
struct tagUNDOPLACE {
    int nLayer;
    int bAloneOnLayer;
    int nPartnerToken;
    int bHead;
    int nFlags;
    tagFORBIDPARA forbid;
};

struct tagUNDOINFO {
    int nType;
    int nEleID;          // the element in the document's pool
    int nCopyID;         // its copy in the shadow pool, -1 when none
    int nTextIndex;
    int nCopyTextIndex;
    int nPage;
    int nPayload;
    int nPayload2;       // characters deleted: the private block's payload; a graph stretched or given a
                         // matrix: its shape on the other side; -1 when none
    int nStep;
    CDPoint ptViewOrg;
    double dViewScale;
    int nCharArg;
    int nSerial;         // order of recording
    int nToken;          // the element, whatever its id now; -1 for none
    int nTextEntries;    // types 7, 8: the element's entries into the document when the text index was taken
    tagUNDOPLACE place;  // types 1 and 2: where the element out of the document stood; type 13: its
                         // layer, group head, flags and exclusion block to exchange
};

struct tagUNDOMOVE {
    double dx;
    double dy;
};

struct tagUNDOSTRETCH {
    CDPoint ptFixed;
    double sx;
    double sy;
    int nScaleText;  // -1: stretched about the point, the factors deciding whether a text is scaled or
                     // laid out again; else mapped from one rectangle onto another with this flag
};

struct tagUNDOTEXT {
    int nBlock1;
    int nIndex1;
    int nBlock2;
    int nIndex2;
};

class ITEMPOOL_API CUndoRedo {
public:
    CUndoRedo();
    ~CUndoRedo();
    CUndoRedo(const CUndoRedo&) = delete;
    CUndoRedo& operator=(const CUndoRedo&) = delete;

    // The document links its pool and this store both ways.
    void SetItemPool(CItemPool* pItemPool) { m_pItemPool = pItemPool; }
    CItemPool* GetItemPool() const { return m_pItemPool; }
    CItemPool* GetShadowPool() { return &m_ShadowPool; }

    // Every edit is bracketed by these two. Opening a step drops the steps that
    // were undone and not redone; a step in which nothing was recorded is given up.
    // An element is recorded before it is changed: the record keeps what it was.
    void StartANewUndo(CDPoint& viewOrg, double dScale);
    void EndANewUndo();

    // Type 1 added or 2 removed (the element is copied now; the caller removes it).
    void AddUndo(int nType, int nUnused, int nID, int nPage);
    void AddMoveUndo(int nID, double dx, double dy);
    // Every member of the element's group is recorded, as the group stretches
    // whole. A stretch by a factor of 0 cannot be inverted: the element is
    // then kept as a copy and exchanged on undo. A stretch from one rectangle
    // onto another passes its flag (scale a text, or lay it out again), which
    // a factor of exactly 1 would not tell.
    void AddStretchUndo(int nID, CDPoint fixed, double sx, double sy, int nScaleText = -1);
    void AddTrans2dUndo(int nID, CMatric& matrix, int nPage);
    void AddTextArrangeChangeUndo(int nID, int nPage);
    // The element's place among the others as its record holds it: layer, group, flags (the
    // lock among them) and exclusion block, put back on undo. A change of layers or groups
    // touches other elements too: the caller records every element whose record it changes.
    void AddEleRecordUndo(int nID);
    // Type 7 (inserted) or 8 (deleted) for the records of a text block between
    // two record offsets counted from index 1 of the chain's first store block,
    // both included. Deleted records are copied into the store's own
    // character store at once, before the caller removes them.
    void AddWordChangeUndo(int nType, int nTextIndex, CWordInfoCollect* pStore, int nBlock1, int nIndex1,
                           int nBlock2, int nIndex2, int nExtra);

    // The element of the id left the document without a record (a block a
    // text no longer flows on into goes with the layout): records naming it
    // change nothing from now on, whatever element takes the id next.
    void ForgetElement(int nID);

    void ClearUndoInfo();
    void ClearUndoInfo(int nStep);
    void DoUndo();
    void DoRedo();
    int CanBeUndo() const;
    int CanBeRedo() const;
    // The elements out of the document whose continuation blocks' places are kept.
    int KeptFlowCount() const { return static_cast<int>(m_Flows.size()); }

    int GetCurrentStep() const { return m_nCurrStep; }
    int GetOldestStep() const { return m_nOldestStep; }
    int GetNewestStep() const { return m_nNewestStep; }
    // The view position kept with the step undone or redone last.
    CDPoint GetViewOrg() const { return m_ViewOrg; }
    double GetViewScale() const { return m_dViewScale; }

    CItemPool* m_pItemPool;
    CItemPool m_ShadowPool;
    CTypedCollect<tagUNDOINFO> m_Records;
    CTypedCollect<tagUNDOMOVE> m_MovePayloads;
    CTypedCollect<tagUNDOSTRETCH> m_StretchPayloads;
    CTypedCollect<tagUNDOTEXT> m_TextPayloads;
    CCorrespondingCollect m_StepIndex;
    CMatricCollect m_Matrices;
    // Characters that left a text, kept one chain per record.
    CWordInfoCollect m_WordStore;
    CDPoint m_ViewOrg;
    double m_dViewScale;
    int m_nRingSize;
    int m_nCurrStep;
    int m_nOldestStep;
    int m_nNewestStep;
    int m_nDirection;

private:
    int Wrapped() const { return m_nOldestStep >= 0; }
    int NextStep(int nStep) const;
    int PrevStep(int nStep) const;
    int AddRecord(tagUNDOINFO& info);
    tagUNDOINFO NewInfo(int nType, int nID, int nPage) const;
    int KeepCopy(int nID, int nPage, int& nCopyTextIndex);
    int KeepShape(int nID);
    void AddMemberStretch(int nID, const tagUNDOSTRETCH& stretch);
    void DropShape(int nShape);
    void TakeKeptShape(tagUNDOINFO& info, int nShapeBefore);
    void DropRedoHistory(int nNewStep);
    int StepRecords(int nStep, CDWordArray& records) const;
    void ProcessRecord(int nRecord);
    void ProcessAdded(tagUNDOINFO& info);
    void ProcessRemoved(tagUNDOINFO& info);
    void ProcessMoved(tagUNDOINFO& info);
    void ProcessStretched(tagUNDOINFO& info);
    void ProcessMatrix(tagUNDOINFO& info);
    void ProcessExchange(tagUNDOINFO& info);
    void ProcessEleRecord(tagUNDOINFO& info);
    tagUNDOPLACE RecordPlaceOf(const tagCombineEle& record);
    void ProcessInserted(tagUNDOINFO& info);
    void ProcessDeleted(tagUNDOINFO& info);
    int KeepCharacters(CWordInfoCollect* pStore, const tagUNDOTEXT& range);
    void DropKeptCharacters(int nPayload);
    CWordInfoCollect* TextStoreOf(tagUNDOINFO& info);
    void RelayText(int nTextIndex);
    int TokenOf(int nID);
    int NewToken(int nID);
    void Leave(int nToken);
    void Enter(int nToken, int nID);
    int EleOf(tagUNDOINFO& info);
    int TextOf(tagUNDOINFO& info);
    int RestoreCopy(int nCopyID, int nPage);
    tagUNDOPLACE PlaceOf(int nID);
    void PutBack(int nID, const tagUNDOPLACE& place);
    void RaiseLayers(int nPage, int nFrom, int nExcept);
    void JoinPartner(int nID, const tagUNDOPLACE& place);
    void FlowOnIDs(int nID, std::vector<int>& ids);
    void LeaveFlows(int nToken, int nID);
    void EnterFlows(int nToken, int nID);

    // A step is open between StartANewUndo and EndANewUndo; records come only then.
    int m_bStepOpen;
    // Per token the element's id in the document (-1 while it is out of it)
    // and the number of times it came back; per id in the document its token.
    CDWordArray m_TokenIDs;
    CDWordArray m_TokenEntries;
    std::unordered_map<int, int> m_IDTokens;
    int m_nSerial;
    // Per element token, the blocks its text flowed on into when it left the
    // document: their tokens and where they stood.
    struct tagUNDOFLOW {
        int nToken;
        CDRect base;
        CMatric matrix;
        int bMatrix;
        tagUNDOPLACE place;
    };
    std::unordered_map<int, std::vector<tagUNDOFLOW>> m_Flows;
    // The open step took the place of the oldest step's mark.
    int m_bOldestMoved;
};
