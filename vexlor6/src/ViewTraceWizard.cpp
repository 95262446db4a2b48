// The tracing wizard's commands: a picture, the selected one or one read from a file, traced
// colour by colour or turned into strips. The outlines, and a picture read from a file, join
// the document as one undo step.
#include "Vexlor6View.h"

#include "TraceWizard.h"
#include "Vexlor6Doc.h"
#include "Vexlor6Res.h"

#include <classlib/CommonDialogs.h>
#include <classlib/File.h>
#include <classlib/WinApp.h>
#include <itempool/BaseSet.h>
#include <itempool/ImageSet.h>
#include <itempool/SettingsFile.h>
#include <itempool/UndoRedo.h>
#include <panelkit/DlgProgress.h>
#include <rastview/DibColor.h>
#include <rastview/DibRead.h>

namespace {

// The "samples" folder beside the settings file's folder.
CString SamplesPattern()
{
    CString path;
    // The first cut drops the file name, the second drops its folder but keeps the backslash. From
    // C:\app\conf\set.ini the steps give C:\app\conf, then C:\app\, and the result is
    // C:\app\samples\*.bmp.
    GetINIFileName(path);
    path = path.Left(path.ReverseFind('\\'));
    path = path.Left(path.ReverseFind('\\') + 1);
    return path + "samples\\*.bmp";
}

HDIB ReadPictureFile(const CString& path)
{
    // Only the copy is lowered for the type test; the file is opened under the path as given. The
    // test for .tif also covers .tiff, and a name with neither type is refused before any file is
    // opened.
    CString lower(path);
    lower.MakeLower();
    const int bTiff = lower.Find(".tif") >= 0;
    if (!bTiff && lower.Find(".bmp") < 0)
        return nullptr;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    return bTiff ? setTIFFDIBData(&file) : setBMPDIBData(&file);
}

// The result is 0 both for a picture without a colour table and for one that cannot be locked.
int ColourCount(HDIB hDIB)
{
    auto* pDIB = static_cast<LPSTR>(GlobalLock(hDIB));
    const int nColors = pDIB != nullptr ? DIBNumColors(pDIB) : 0;
    GlobalUnlock(hDIB);
    return nColors;
}

} // namespace

// The first selected element is used if it is an image; otherwise the user picks a file. bFromFile
// records who owns the handle: 0 means it still belongs to the image set and must not be freed, 1
// means RunTraceWizard has to store or free it.
int CVexlor6View::ChooseTracePicture(TracePicture& picture)
{
    CItemPool& pool = Pool();
    if (HasSelection()) {
        const int nID = pool.GetSelEleID(0);
        CBaseSet* pSet = pool.GetRelBaseSet(nID);
        if (pSet != nullptr && pSet->GetSetType() == SETTYPE_IMAGE) {
            picture.hPicture = pool.GetRelImageSet(nID)->GetEleHDIB(pool.GetEleTypeID(nID));
            picture.rect = pool.GetEleRectOut(nID);
            picture.bFromFile = 0;
            // A selected image without a handle ends the command; it does not fall through to the
            // file dialog.
            return picture.hPicture != nullptr;
        }
    }
    CString filter;
    filter.LoadString(IDS_FILTER_PICTURE);
    CFileDialog dialog(TRUE, "*.bmp", SamplesPattern(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    if (dialog.DoModal() != IDOK)
        return 0;
    picture.hPicture = ReadPictureFile(dialog.GetPathName());
    if (picture.hPicture == nullptr)
        return 0;
    CRect size;
    GetPicRect(&size, picture.hPicture);
    picture.rect = CDRect(0.0, 0.0, size.right, size.bottom);
    picture.bFromFile = 1;
    return 1;
}

// Strips are cut from a grey picture; colours are traced from a picture with a colour table.
HDIB CVexlor6View::MakeWorkingPicture(int bStrips, HDIB hPicture)
{
    const int nColors = ColourCount(hPicture);
    // The source handle itself is returned here, not a copy, so the caller must compare the two
    // handles before freeing the result.
    if (!bStrips && nColors != 0)
        return hPicture;
    auto* pDIB = static_cast<LPSTR>(GlobalLock(hPicture));
    const int nWidth = DIBWidth(pDIB);
    const int nHeight = DIBHeight(pDIB);
    GlobalUnlock(hPicture);
    AfxGetApp()->DoWaitCursor(1);
    CDlgProgress progress(this);
    ShowProgress(progress);
    HDIB hWorking = nullptr;
    // A picture without a colour table is reduced to one for colour tracing. For strips the
    // conversion to grey depends on whether a colour table is present.
    if (!bStrips)
        hWorking = ChangeRGBtoDel256(&progress, hPicture, nWidth, nHeight);
    else if (nColors == 0)
        hWorking = ChangeRGBto256(0, hPicture, nWidth, 0);
    else
        hWorking = ChangeColrIndextoGray(0, hPicture);
    progress.DestroyWindow();
    AfxGetApp()->DoWaitCursor(-1);
    return hWorking;
}

void CVexlor6View::RunTraceWizard(int bStrips)
{
    TracePicture picture;
    if (!ChooseTracePicture(picture))
        return;
    HDIB hWorking = MakeWorkingPicture(bStrips, picture.hPicture);
    auto* pDIB = static_cast<LPSTR>(GlobalLock(picture.hPicture));
    CPageFirst first;
    first.m_nPixelWidth = DIBWidth(pDIB);
    first.m_nPixelHeight = DIBHeight(pDIB);
    first.m_nResolution = DIBResolution(pDIB);
    GlobalUnlock(picture.hPicture);
    first.m_dWidth = first.m_nPixelWidth;
    first.m_dHeight = first.m_nPixelHeight;
    first.m_nColors = hWorking != nullptr ? ColourCount(hWorking) : 0;
    CSheetTrace sheet(IDS_TRACE_WIZARD, this);
    sheet.m_hWorking = hWorking;
    CPageForth forth;
    forth.m_hSource = hWorking;
    CPageSecond second;
    CPageThird third;
    third.m_hWorking = hWorking;
    // Both result pages are built, but only the one for this mode is set up and added to the
    // sheet.
    CTraceResultPage& last = bStrips ? static_cast<CTraceResultPage&>(third) : second;
    last.m_PicRect = picture.rect;
    // The scale is document units per pixel: a picture 200 units wide with 400 pixels gives 0.5.
    // An empty size falls back to 1.0 to avoid dividing by zero.
    last.m_dScaleX = first.m_nPixelWidth > 0 ? picture.rect.Width() / first.m_nPixelWidth : 1.0;
    last.m_dScaleY = first.m_nPixelHeight > 0 ? picture.rect.Height() / first.m_nPixelHeight : 1.0;
    last.m_pView = this;
    sheet.AddPage(&first);
    // The additional page is shown only for colour tracing with more than two colours.
    if (!bStrips && first.m_nColors > 2)
        sheet.AddPage(&forth);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    // The pages add their outlines through VM_ADDCOLORRINGS into this one step.
    const int nBefore = StartUndoStep();
    // The flag is raised only while the sheet runs, marking that a command's undo step is already
    // open.
    m_bCommandStep = 1;
    // If no working picture could be made the sheet is not shown, and the result counts as a
    // cancel so that the clean-up below still runs.
    const INT_PTR nResult = hWorking != nullptr ? sheet.DoModal() : IDCANCEL;
    m_bCommandStep = 0;
    // A picture read from a file goes to the document when the wizard is finished and is freed
    // when it is cancelled. A selected image needs neither.
    if (picture.bFromFile && (nResult == IDOK || nResult == ID_WIZFINISH))
        AddRecordedPicture(picture.hPicture, picture.rect);
    else if (picture.bFromFile)
        GlobalFree(picture.hPicture);
    if (EndUndoStep(nBefore))
        Refresh(2);
    // The working picture is freed only if it is a separate one. When it is the source handle,
    // that was already stored or freed above, or belongs to the image set.
    if (hWorking != nullptr && hWorking != picture.hPicture)
        GlobalFree(hWorking);
}

int CVexlor6View::AddRecordedPicture(HDIB hPicture, const CDRect& rect)
{
    CItemPool& pool = Pool();
    // The image is stored in the image set first, because the element refers to it by the index
    // returned here.
    const int nIndex = pool.GetImageSet()->AddAnImage(hPicture, rect, m_nCurrPage);
    const int nID = pool.AddAnEle(pool.GetImageSetIndex(), nIndex, m_nCurrPage);
    if (nID >= 0)
        Undo().AddUndo(1, 0, nID, m_nCurrPage);
    return nID;
}

void CVexlor6View::OnImageConvert()
{
    RunTraceWizard(0);
}

void CVexlor6View::OnImageStrip()
{
    RunTraceWizard(1);
}
