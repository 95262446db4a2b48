// Artwork exchanged with files of other formats: read into the current page (text, EPS, HPGL,
// DXF, documents of this program and of the older one, pictures), a 3D tool path read as an
// element with its engraving record, and the current page written as text, EPS, HPGL, DXF or
// a document. The format is chosen by the file name's extension.
#include "Vexlor6View.h"

#include "DlgReadMapLib.h"
#include "DlgSettings.h"
#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <classlib/Archive.h>
#include <classlib/CmdTarget.h>
#include <classlib/CommonDialogs.h>
#include <classlib/File.h>
#include <classlib/MessageBox.h>
#include <geomath/Matric.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/GraveRecords.h>
#include <itempool/ImportFiles.h>
#include <itempool/TextSet.h>
#include <panelkit/PlaceOperators.h>
#include <rastview/Dib.h>
#include <rastview/DibRead.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>

namespace {

enum {
    FORMAT_TEXT = 1,
    FORMAT_EPS = 2,
    FORMAT_HPGL = 3,
    FORMAT_DXF = 4,
    FORMAT_VX5 = 5,
    FORMAT_VX6 = 6,
    FORMAT_TIFF = 7,
    FORMAT_BMP = 8
};

const UINT DOCUMENT_BUFFER = 4096;
const double POINTS_PER_MM = 72.0 / 25.4;
const double LINE_WIDTH_POINTS = 0.215;

// The part-fill field of an engraving record read from a 3D path file, and the depth it gets.
const short IMPORTED_PATH_KIND = 6;
const double IMPORTED_PATH_DEPTH = 20.0;

// Every element of the document's pages, in id order.
std::vector<int> PageElementIDs(CItemPool& pool)
{
    std::vector<int> ids;
    for (int page = 0; page <= pool.m_PageRelation.GetMaxKeyID(); ++page) {
        CWordArray onPage;
        pool.GetAllEleID(onPage, page);
        ids.insert(ids.end(), onPage.GetData(), onPage.GetData() + onPage.GetSize());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

CString Extension(const CString& path)
{
    const int nDot = path.ReverseFind('.');
    CString extension = nDot >= 0 ? path.Mid(nDot) : CString();
    extension.MakeUpper();
    return extension;
}

// Any other extension, or none, is read and written as EPS.
int FormatOf(const CString& path)
{
    static const struct {
        const char* pszExtension;
        int nFormat;
    } formats[] = {{".TXT", FORMAT_TEXT}, {".EPS", FORMAT_EPS},  {".PLT", FORMAT_HPGL}, {".DXF", FORMAT_DXF},
                   {".VX5", FORMAT_VX5},  {".VX6", FORMAT_VX6},  {".TIF", FORMAT_TIFF}, {".BMP", FORMAT_BMP}};
    const CString extension = Extension(path);
    for (const auto& format : formats) {
        if (extension == format.pszExtension)
            return format.nFormat;
    }
    return FORMAT_EPS;
}

void PutLine(CFile& file, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    CString text;
    text.FormatV(pszFormat, args);
    va_end(args);
    text += "\r\n";
    file.Write(static_cast<LPCSTR>(text), static_cast<UINT>(text.GetLength()));
}

void PutLines(CFile& file, std::initializer_list<const char*> lines)
{
    for (const char* pszLine : lines)
        PutLine(file, "%s", pszLine);
}

// Files of this kind read y upward: the page is turned over about its middle line, so that it
// keeps its place and its drawing stands upright in other programs.
CMatric UprightOfPage(const CDRect& page)
{
    return GetStretchMatric(CDPoint(0.0, (page.top + page.bottom) / 2.0), 1.0, -1.0);
}

// An EPS file that draws on its own: the prolog defines the short operators of the body, the
// bounding box is in whole points (with the exact one beside it), and the page is shown.
void WriteEpsFile(CFile& file, CItemPool& pool, int nPage, const CDRect& page)
{
    const double l = page.left * POINTS_PER_MM, b = page.top * POINTS_PER_MM;
    const double r = page.right * POINTS_PER_MM, t = page.bottom * POINTS_PER_MM;
    PutLine(file, "%%!PS-Adobe-3.0 EPSF-3.0");
    PutLine(file, "%%%%BoundingBox: %d %d %d %d", static_cast<int>(std::floor(l)), static_cast<int>(std::floor(b)),
            static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(t)));
    PutLine(file, "%%%%HiResBoundingBox: %f %f %f %f", l, b, r, t);
    PutLines(file, {"%%Creator: Vexlor6", "%%LanguageLevel: 1", "%%Pages: 1", "%%EndComments", "%%BeginProlog",
                    "/Vexlor6Dict 8 dict def Vexlor6Dict begin", "/K {setcmykcolor} bind def",
                    "/w {setlinewidth} bind def", "/u {} def", "/s {stroke} bind def", "end", "%%EndProlog",
                    "%%BeginSetup", "Vexlor6Dict begin", "%%EndSetup", "0.000 0.000 0.000 1.000 K"});
    PutLine(file, "%.3f w", LINE_WIDTH_POINTS);
    CMatric upright = UprightOfPage(page);
    pool.WriteEps(file, nPage, &upright);
    PutLines(file, {"end", "showpage", "%%PageTrailer", "%%Trailer", "%%EOF"});
}

void WritePltFile(CFile& file, CItemPool& pool, int nPage, const CDRect& page)
{
    PutLines(file, {"IN;", "PA;", "SP1;", "PU0,0;"});
    CMatric upright = UprightOfPage(page);
    pool.WritePlt(file, nPage, &upright);
    PutLines(file, {"PU0,0;", "SP0;"});
}

void WriteDxfFile(CFile& file, CItemPool& pool, int nPage, const CDRect& page)
{
    PutLines(file, {"0", "SECTION", "2", "ENTITIES"});
    CMatric upright = UprightOfPage(page);
    pool.WriteDXF(file, nPage, &upright);
    PutLines(file, {"0", "ENDSEC", "0", "EOF"});
}

// EPS draws y upward: the artwork is turned upright for the page, its top-left corner at the
// page's origin. HPGL and DXF are turned over in their place.
void TurnImportedRings(CRingArray& rings, int nFormat)
{
    const CDRect box = rings.GetOutRect();
    if (nFormat == FORMAT_EPS) {
        rings.MoveGraph(-box.left, -box.top, 0);
        rings.Stretch(CDPoint(0.0, 0.0), 1.0, -1.0);
        rings.MoveGraph(0.0, box.Height(), 0);
    } else {
        rings.Stretch(CDPoint(0.0, (box.top + box.bottom) / 2.0), 1.0, -1.0);
    }
}

// One line for each kind of entity the import did not read, one for the paper space, and the
// commands the reader takes when it passed over others that draw; empty when everything was read.
CString ImportLeftOutText(const tagIMPORTSKIPPED& skipped)
{
    CString text, line, format;
    format.LoadString(IDS_IMPORT_LEFT_OUT_KIND);
    for (INT_PTR i = 0; i < skipped.kinds.GetSize(); ++i) {
        line.Format(format, static_cast<LPCSTR>(skipped.kinds[i]), static_cast<unsigned long long>(skipped.counts[i]));
        text += "\n" + line;
    }
    if (skipped.nPaperSpace > 0) {
        format.LoadString(IDS_IMPORT_LEFT_OUT_PAPER);
        line.Format(format, static_cast<unsigned long>(skipped.nPaperSpace));
        text += "\n" + line;
    }
    if (text.IsEmpty())
        return text;
    CString head;
    head.LoadString(IDS_IMPORT_LEFT_OUT);
    text = head + text;
    if (!skipped.readsOnly.IsEmpty()) {
        format.LoadString(IDS_IMPORT_READS_ONLY);
        line.Format(format, static_cast<LPCSTR>(skipped.readsOnly));
        text += "\n" + line;
    }
    return text;
}

// Told once what was read is on the page, so that the user sees what came in beside it; an
// import that brought nothing says so first, in the same message.
void TellLeftOut(const tagIMPORTSKIPPED& skipped, bool bNothingRead)
{
    CString message = ImportLeftOutText(skipped);
    if (bNothingRead) {
        CString nothing;
        nothing.LoadString(IDS_IMPORT_NOTHING);
        message = message.IsEmpty() ? nothing : nothing + "\n" + message;
    }
    if (!message.IsEmpty())
        AfxMessageBox(message, bNothingRead ? MB_ICONWARNING : MB_ICONINFORMATION);
}

// The pen that draws an imported 3D path: pointed, 30 degrees, 6 and 0.5 mm wide.
tagGRAVEKNIFEPARA ImportedPathTool()
{
    tagGRAVEKNIFEPARA knife = {};
    knife.nType = 0;
    knife.dA = 30.0;
    knife.dW1 = 6.0;
    knife.dW2 = 0.5;
    return knife;
}

} // namespace

CString CVexlor6View::AskFileName(BOOL bOpen, LPCSTR lpszExtension, LPCSTR lpszFilter, DWORD dwFlags)
{
    CString name("*.");
    name += lpszExtension;
    CFileDialog dialog(bOpen, lpszExtension, name, dwFlags, lpszFilter, this);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

// The rings become one graph of the current page in the palette's current
// colour; with no element id free nothing is made, with one message.
int CVexlor6View::AddImportedRings(CRingArray& rings)
{
    if (rings.GetRingNumbers() == 0)
        return -1;
    CItemPool& pool = Pool();
    if (!pool.ReserveEleIDs(1))
        return -1;
    CDRect rect = rings.GetOutRect();
    tagELEATTRIBUTE attribute = {};
    attribute.nColorIndex = GetCurEleAttribute().nColorIndex;
    const int nIndex = pool.GetGraphSet()->AddRingArray(m_nCurrPage, rings, rect, &attribute, 1);
    if (nIndex < 0)
        return -1;
    StartEdit();
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
    EndEdit();
    OnMsgRefresh(2, 0);
    return nID;
}

void CVexlor6View::ReadTextFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return;
    const ULONGLONG nLength = file.GetLength();
    std::vector<char> text(static_cast<size_t>(nLength) + 1, '\0');
    const UINT nRead = file.Read(text.data(), static_cast<UINT>(nLength));
    text[nRead] = '\0';
    OnMsgNewText(0, reinterpret_cast<LPARAM>(text.data()));
}

void CVexlor6View::ReadOutlineFile(const CString& path, int nFormat)
{
    CRingArray rings;
    CString name(path);
    tagIMPORTSKIPPED skipped;
    const int bRead = nFormat == FORMAT_EPS    ? GetEps(rings, name.GetBuffer(0), skipped)
                      : nFormat == FORMAT_HPGL ? GetPlt(rings, name, skipped)
                                               : GetDXF(rings, name, skipped);
    name.ReleaseBuffer();
    if (!bRead)
        return;
    const bool bNothingRead = rings.GetRingNumbers() == 0;
    if (!bNothingRead) {
        TurnImportedRings(rings, nFormat);
        AddImportedRings(rings);
    }
    TellLeftOut(skipped, bNothingRead);
}

// TRUE when the file was read whole: its page set-up is then the document's, even with no
// element to show for it.
BOOL CVexlor6View::ReadOldDocument(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite) || !GetDocument()->IsVX5File(file))
        return FALSE;
    const std::vector<int> held = PageElementIDs(Pool());
    if (!GetDocument()->ReadOldVx5(file))
        return FALSE;
    RecordReadElements(held);
    OnMsgRefresh(2, 0);
    return TRUE;
}

void CVexlor6View::ReadDocument(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return;
    const std::vector<int> held = PageElementIDs(Pool());
    CArchive ar(&file, CArchive::load, DOCUMENT_BUFFER);
    GetDocument()->Serialize(ar);
    ar.Close();
    RecordReadElements(held);
    GetDocument()->UpdateAllViews(nullptr, HINT_FITPAGE, nullptr);
}

// What a document read brought is one undo step: its elements, not the
// continuations its texts flowed on into, which go and come with them.
void CVexlor6View::RecordReadElements(const std::vector<int>& held)
{
    CItemPool& pool = Pool();
    std::vector<int> read;
    for (int id : PageElementIDs(pool)) {
        if (!std::binary_search(held.begin(), held.end(), id) && !pool.IsMadeAgainByLayout(id))
            read.push_back(id);
    }
    if (read.empty())
        return;
    StartEdit();
    for (int id : read)
        Undo().AddUndo(UNDO_ADDED, 0, id, pool.GetEleRecord(id).nPage);
    EndEdit();
}

// The picture is placed by the user with the picture tool, at most as wide as the page.
void CVexlor6View::ReadPicture(const CString& path, int nFormat)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return;
    HDIB hPicture = nFormat == FORMAT_TIFF ? setTIFFDIBData(&file) : setBMPDIBData(&file);
    if (hPicture == nullptr)
        return;
    CRect size;
    GetPicRect(&size, hPicture);
    const double w = size.Width(), h = size.Height();
    const double dPageWidth = GetDocument()->m_PageRect.Width();
    auto* pTool = new CImageDefPosOperator(nullptr, nullptr, ID_TOOL_RECT);
    pTool->m_hImage = hPicture;
    pTool->m_ImageRect = dPageWidth >= w || w <= 0.0 ? CDRect(0.0, 0.0, w, h)
                                                      : CDRect(0.0, 0.0, dPageWidth, dPageWidth * h / w);
    InstallTool(ID_TOOL_RECT, pTool);
    // The page shows nothing of the picture until the mouse moves over it: say where it went.
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CString hint;
    hint.LoadString(IDS_PLACE_PICTURE);
    pFrame->SetStatusText(hint);
}

void CVexlor6View::OnFileRead()
{
    const CString path = AskFileName(TRUE, "eps", AfxLoadString(IDS_FILTER_READ),
                                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    if (path.IsEmpty())
        return;
    CWaitCursor wait;
    const int nFormat = FormatOf(path);
    const int nStepBefore = Undo().GetCurrentStep();
    const BOOL bWasModified = GetDocument()->IsModified();
    BOOL bOldDocumentRead = FALSE;
    switch (nFormat) {
    case FORMAT_TEXT:
        ReadTextFile(path);
        break;
    case FORMAT_VX5:
        bOldDocumentRead = ReadOldDocument(path);
        break;
    case FORMAT_VX6:
        ReadDocument(path);
        break;
    case FORMAT_TIFF:
    case FORMAT_BMP:
        ReadPicture(path, nFormat);
        break;
    default:
        ReadOutlineFile(path, nFormat);
        break;
    }
    // What a read brings is one undo step; a refused or empty read leaves the document as it was,
    // though the edit it began marked it. A picture marks the document when it is placed.
    const BOOL bChanged = Undo().GetCurrentStep() != nStepBefore || bOldDocumentRead;
    GetDocument()->SetModifiedFlag(bChanged || bWasModified);
}

// The artwork chosen in a clip-art library becomes one graph of the current page.
void CVexlor6View::OnReadNewMapLib()
{
    CDlgReadMapLib dialog(this);
    if (dialog.DoModal() != IDOK || AddImportedRings(dialog.m_Rings) < 0)
        return;
    GetDocument()->SetModifiedFlag(TRUE);
}

// The path's tool enters the tool table only when there is a path to use it.
void CVexlor6View::OnRead3DData()
{
    const CString path = AskFileName(TRUE, "plt", AfxLoadString(IDS_FILTER_READ3D), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    if (path.IsEmpty())
        return;
    auto* pData = new tagGRAVEDATA;
    CString name(path);
    tagIMPORTSKIPPED skipped;
    int bRead = 0;
    if (Extension(path) == ".PLT") {
        CWaitCursor wait;
        bRead = Get3DPlt(pData, name, skipped);
    } else {
        CDlgSlctUnit unit(this);
        if (unit.DoModal() == IDOK) {
            CWaitCursor wait;
            bRead = Get3DGCode(pData, name, unit.m_nUnit, skipped);
        }
    }
    const bool bNothingRead = pData->PathPoints.GetSize() == 0;
    if (bRead && !bNothingRead)
        AddImportedPath(pData);
    else
        delete pData;
    if (bRead)
        TellLeftOut(skipped, bNothingRead);
}

void CVexlor6View::AddImportedPath(tagGRAVEDATA* pData)
{
    CItemPool& pool = Pool();
    if (!pool.ReserveEleIDs(1)) {
        delete pData;
        return;
    }
    tagGRAVEKNIFEPARA knife = ImportedPathTool();
    pData->nKnife = pool.GetGraveManager()->AddKnife(knife);
    pData->nPartFill = IMPORTED_PATH_KIND;
    pData->nMode = 0;
    pData->dTotalDepth = IMPORTED_PATH_DEPTH;
    pData->nKind = 1;
    pData->bLayered = 0;
    pData->dPassDepth = 0.0;
    CDRect rect = GetOutRect(pData);
    CRingArray rings;
    rings.Add(rect, nullptr);
    const int nID = AddImportedRings(rings);
    if (nID < 0) {
        delete pData;
        return;
    }
    pool.GetGraveManager()->AddAnGraveData(nID, pData);
    GetDocument()->SetModifiedFlag(TRUE);
}

// A file that cannot be made is left alone; what was written of one that fails stays.
void CVexlor6View::OnSaveOtherFormat()
{
    const CString path = AskFileName(FALSE, "plt", AfxLoadString(IDS_FILTER_SAVEOTHER), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    if (path.IsEmpty())
        return;
    CWaitCursor wait;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return;
    CItemPool& pool = Pool();
    const CDRect page = GetDocument()->m_PageRect;
    switch (FormatOf(path)) {
    case FORMAT_TEXT:
        pool.GetTextSet()->WriteToTxt(file);
        break;
    case FORMAT_HPGL:
        WritePltFile(file, pool, m_nCurrPage, page);
        break;
    case FORMAT_DXF:
        WriteDxfFile(file, pool, m_nCurrPage, page);
        break;
    case FORMAT_VX6: {
        CArchive ar(&file, CArchive::store, DOCUMENT_BUFFER);
        GetDocument()->Serialize(ar);
        ar.Close();
        break;
    }
    default:
        WriteEpsFile(file, pool, m_nCurrPage, page);
        break;
    }
    file.Close();
}
