// Output of a document to a cutter, an engraver or a laser through the output dialogs, machine
// files of its prepared paths, and the removal of those paths.
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "Vexlor6Doc.h"
#include "Vexlor6Res.h"

#include <classlib/File.h>
#include <classlib/MessageBox.h>
#include <itempool/GraveManager.h>
#include <panelkit/DlgCutOut.h>
#include <panelkit/DlgGraveFilePara.h>
#include <panelkit/DlgGraveOut.h>
#include <panelkit/GraveFileConfig.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Gives TRUE only when the file opens and a whole record comes out of it. A missing file and one
// shorter than the record both give FALSE, and the caller then leaves the dialog's own starting
// values alone.
BOOL ReadLastGraveFile(const CString& path, tagGRAVEFILEPARA& record)
{
    CFile file;
    return file.Open(path, CFile::modeRead) && file.Read(&record, sizeof record) == sizeof record;
}

} // namespace

void CVexlor6View::EndViewTool()
{
    // The frame holds one active tool, which may belong to another view; only a tool working in
    // this view is ended.
    CMainFrame* pFrame = Frame();
    COperator* pTool = pFrame != nullptr ? pFrame->GetActiveOperator() : nullptr;
    if (pTool != nullptr && pTool->GetView() == this)
        pFrame->EndOperator();
}

int CVexlor6View::HasPageBorder() const
{
    // An ID of 0 is a valid border; only a negative one means that the page has none.
    return Pool().GetBorderID() >= 0;
}

void CVexlor6View::OnCutOut()
{
    EndViewTool();
    CItemPool& pool = Pool();
    // The question comes up only when something is selected. No drops the selection before the
    // dialog opens, Yes keeps it.
    if (HasSelection() && AfxMessageBox(IDS_OUTPUT_SELECTED_ONLY, MB_ICONQUESTION | MB_YESNO) == IDNO)
        pool.ClearSelElements();
    CDlgCutOut dialog;
    CStringArray names;
    CDWordArray colors;
    // Names and colours are added in the same pass, so one index means the same colour in both
    // arrays.
    for (int i = 0; i < pool.GetRGBColorNumbers(); i++) {
        names.Add(pool.GetRGBName(i));
        colors.Add(pool.GetRGBColor(i));
    }
    dialog.SetOutputColorIndex(names, colors);
    dialog.m_pView = this;
    dialog.m_pDoc = GetDocument();
    dialog.DoModal();
}

// A plate, whose page has a border, is cut from behind: the output starts mirrored.
void CVexlor6View::RunGraveOut(int bLaser)
{
    CDlgGraveOut dialog;
    GetDocument()->GetPageRect(&dialog.m_PageRect);
    dialog.m_pView = this;
    dialog.m_pDoc = GetDocument();
    dialog.m_nMirror = HasPageBorder() ? 1 : 0;
    dialog.m_nNoOutput = 0;
    // Set for the laser only; otherwise the dialog keeps the value it was constructed with.
    if (bLaser)
        dialog.m_nLaser = 1;
    dialog.DoModal();
}

void CVexlor6View::OnGraveOut()
{
    RunGraveOut(0);
}

void CVexlor6View::OnLaserOut()
{
    RunGraveOut(1);
}

// The dialog opens on the settings of the last machine file: "grvfile.cfg" holds them.
void CVexlor6View::OnSaveGravePath()
{
    tagGRAVEFILEPARA record = {};
    CString path;
    GetGraveFileConfigFile(path);
    CDlgGraveFilePara dialog;
    if (ReadLastGraveFile(path, record)) {
        dialog.m_nOrder = record.nOrder;
        dialog.m_dLift = record.dSafeHeight;
        // The length is bounded by the array, so a name that fills it without a closing zero is
        // still read correctly.
        dialog.m_strFileName = CString(record.szOutFile, static_cast<int>(strnlen(record.szOutFile, sizeof record.szOutFile)));
    }
    CItemPool& pool = Pool();
    CDRect area;
    GetDocument()->GetPageRect(&area);
    CWordArray knives;
    // At least one tool record is made: with no knives found, 0 becomes 1 and the dialog still
    // gets a valid pointer and a count of 1.
    const int nKnives = std::max(pool.GetKnifeNumbers(knives, area, 0), 1);
    std::vector<tagGRAVEKNIFEPARA> tools(static_cast<size_t>(nKnives));
    pool.GetGraveManager()->GetKnifeParas(tools.data(), knives);
    dialog.m_nKnifeNum = nKnives;
    // The dialog gets a bare pointer into the vector, which must therefore not be resized while
    // the dialog uses it.
    dialog.m_pKnifes = tools.data();
    dialog.m_OutRect = area;
    dialog.m_pItemPool = &pool;
    dialog.m_pDoc = GetDocument();
    dialog.m_nSkip = 0;
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetGraveFilePara(record);
    CFile file;
    // Reached only after OK, so Cancel leaves the earlier settings as they were. If the file
    // cannot be opened, the new ones are just not kept.
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite))
        file.Write(&record, sizeof record);
}

// Paths are not part of the undo history: they are computed again at will.
void CVexlor6View::OnDeleteGravePath()
{
    EndViewTool();
    CItemPool& pool = Pool();
    CGraveManager* pManager = pool.GetGraveManager();
    // On a page with a border all paths go without a question, whatever is selected. Otherwise a
    // selection limits the removal to its elements, and only an empty selection leads to the
    // question.
    if (HasPageBorder()) {
        pManager->ClearAll();
    } else if (!HasSelection()) {
        if (AfxMessageBox(IDS_PATHS_DELETE_ALL, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        pManager->ClearAll();
    } else {
        for (int i = 0; i < pool.GetSelEleNumbers(); i++)
            pManager->RemoveGraveData(pool.GetSelEleID(i));
    }
    // With no sender named, this view is updated along with the document's other views.
    GetDocument()->UpdateAllViews(nullptr, 3, nullptr);
}

void CVexlor6View::OnMinorityText() {}

void CVexlor6View::OnUpdateMinorityText(CCmdUI*) {}
