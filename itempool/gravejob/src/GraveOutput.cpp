// Pieces shared by the engraving job body and the machine text files.
#include <itempool/GraveOutput.h>
#include <itempool/GraveRecords.h>

#include <windows.h>

#include <cmath>
#include <cstring>

namespace graveoutput {

// Steps no larger than this count as no step at all, and a pass ending within this distance of the
// full depth counts as having reached it.
const double OUTPUT_STEP_MIN = 1e-5;

// A clear bit is dark, and the leftmost pixel sits in the highest bit: pixel 10 is tested in byte
// 1 with the mask 0x20.
int IsDarkPixel(const BYTE* pRow, int i) { return (pRow[i / 8] & (0x80 >> (i % 8))) == 0; }

} // namespace graveoutput

// Gives 0 for an empty list.
int GetMaxRegionNumber(CWordArray& values)
{
    int nMax = 0;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        nMax = values[i] > nMax ? values[i] : nMax;
    return nMax;
}

void GetImageRowRuns(CArray<CDPoint, CDPoint>& runs, BYTE* pBits, int nWidth, int, int nRow, int nRowBytes)
{
    using namespace graveoutput;
    const BYTE* pRow = pBits + static_cast<size_t>(nRow) * nRowBytes;
    int nStart = -1;
    // One step past the last pixel counts as light, so a run touching the right edge is still
    // closed. Each run adds two points, its first dark pixel and the one after its last: dark
    // pixels 3 to 5 give 3 and 6.
    for (int i = 0; i <= nWidth; ++i) {
        const int bDark = i < nWidth && IsDarkPixel(pRow, i);
        if (bDark && nStart < 0)
            nStart = i;
        if (!bDark && nStart >= 0) {
            runs.Add(CDPoint(nStart, nRow));
            runs.Add(CDPoint(i, nRow));
            nStart = -1;
        }
    }
}

void GetImageColumnRuns(CArray<CDPoint, CDPoint>& runs, BYTE* pBits, int, int nHeight, int nColumn, int nRowBytes)
{
    using namespace graveoutput;
    int nStart = -1;
    // As with rows, the extra step at nHeight closes a run that reaches the last row.
    for (int r = 0; r <= nHeight; ++r) {
        const int bDark = r < nHeight && IsDarkPixel(pBits + static_cast<size_t>(r) * nRowBytes, nColumn);
        if (bDark && nStart < 0)
            nStart = r;
        if (!bDark && nStart >= 0) {
            runs.Add(CDPoint(nColumn, nStart));
            runs.Add(CDPoint(nColumn, r));
            nStart = -1;
        }
    }
}

void GetGravePassLimits(std::vector<double>& limits, double dDepth, double dStep)
{
    using namespace graveoutput;
    limits.clear();
    const double step = std::fabs(dStep);
    // Written as a negated comparison so that a NaN step also ends in a single pass at the full
    // depth.
    if (!(step > OUTPUT_STEP_MIN)) {
        limits.push_back(dDepth);
        return;
    }
    for (double c = step;;) {
        limits.push_back(c);
        if (c > dDepth - OUTPUT_STEP_MIN)
            return;
        c += step;
        // The last pass is shortened to end on the depth itself: depth 1.0 with step 0.4 gives
        // 0.4, 0.8 and 1.0.
        if (c > dDepth - OUTPUT_STEP_MIN)
            c = dDepth;
    }
}

BOOL CGraveWriteFile::Write(const void* lpBuf, UINT nCount)
{
    const BOOL bDone = m_Target.Write(lpBuf, nCount);
    // A failure sticks: later successful writes do not set the flag again, so it can be checked
    // once after a series of calls.
    if (!bDone)
        m_bWhole = 0;
    return bDone;
}

LONG CGraveWriteFile::Seek(LONG lOff, UINT nFrom)
{
    const LONG nAt = m_Target.Seek(lOff, nFrom);
    if (nAt < 0)
        m_bWhole = 0;
    return nAt;
}

int IsGraveRecordSound(const tagGRAVEDATA* pData)
{
    INT_PTR nPoints = 0;
    for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); ++k)
        nPoints += pData->PathCounts[k];
    if (nPoints > pData->PathPoints.GetSize())
        return 0;
    // A record without path counts is measured by its rings instead; either way it needs a region
    // number for each.
    const INT_PTR nPaths = pData->PathCounts.GetSize() > 0 ? pData->PathCounts.GetSize() : pData->Rings.GetRingNumbers();
    return pData->RegionNumbers.GetSize() >= nPaths;
}

CString GetOutProgCommandLine(const CString& command, const CString& file)
{
    CString line;
    // A quote inside either name would break the quoting, so the line stays empty, which
    // ExecOutProg takes as a refusal.
    if (command.Find('"') >= 0 || file.Find('"') >= 0)
        return line;
    line.Format("\"%s\" \"%s\"", static_cast<LPCSTR>(command), static_cast<LPCSTR>(file));
    return line;
}

int ExecOutProg(CString& command, CString& file)
{
    const DWORD dwProgram = GetFileAttributesA(command);
    const DWORD dwFile = GetFileAttributesA(file);
    if (dwProgram == INVALID_FILE_ATTRIBUTES || (dwProgram & FILE_ATTRIBUTE_DIRECTORY) ||
        dwFile == INVALID_FILE_ATTRIBUTES || (dwFile & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    CString line = GetOutProgCommandLine(command, file);
    if (line.IsEmpty())
        return 0;
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION process;
    memset(&process, 0, sizeof(process));
    // The program is named apart from its arguments, so the command line can
    // never start anything but the configured program.
    if (!CreateProcessA(command, line.GetBuffer(line.GetLength()), nullptr, nullptr, FALSE, HIGH_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process))
        return 0;
    // Closing the handles does not end the program. Nothing waits for it, so 1 means only that it
    // was started.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

void GetRingLeadRun(CFigureArray& run, tagGRAVEDATA* pData, int nRing, int& bLeadIn, int& bLeadOut)
{
    run.RemoveAll();
    // The two flags tell the caller whether the first and last figures of the run are leads rather
    // than parts of the ring.
    bLeadIn = nRing < pData->LeadIn.GetSizes();
    bLeadOut = nRing < pData->LeadOut.GetSizes();
    if (bLeadIn)
        run.Add(pData->LeadIn[nRing]);
    CFigureArray figures;
    pData->Rings.GetRing(figures, nRing);
    for (int j = 0; j < figures.GetSizes(); ++j)
        run.Add(figures[j]);
    if (bLeadOut)
        run.Add(pData->LeadOut[nRing]);
}
