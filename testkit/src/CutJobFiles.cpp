/*
 * Builds cut job files for tests, in memory and on disk. A job is the head, then the points of all
 * polylines back to back, then a table with one record per polyline. JobBytes works on its own
 * copy of a head, such as the one from HpglHead, and fills in the extent and the table position;
 * JobFile keeps the bytes in a temporary file for as long as it lives.
 */
#include "testkit/CutJobFiles.h"

#include <algorithm>
#include <cstring>

namespace testkit {

namespace {

// Clearing the whole field makes the written bytes repeatable, and copying at most N - 1
// characters keeps a NUL at the end of longer texts.
template <size_t N>
void SetCutJobField(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

void AppendCutJobBytes(Bytes& bytes, const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

} // namespace

CutJobHead HpglHead()
{
    CutJobHead head;
    // Clears padding as well, because the head is written out as raw bytes.
    std::memset(&head, 0, sizeof head);
    head.comm.nPort = 0;
    head.comm.nDataBits = 8;
    head.comm.nBaudRate = 9600;
    tagCUTTERPARA& c = head.cutter;
    SetCutJobField(c.szMaker, "TEST");
    SetCutJobField(c.szName, "TEST HPGL");
    c.nResolutionX = 1016;
    c.nResolutionY = 1016;
    c.nMaxWidth = 600;
    c.nMaxLength = 5000;
    c.nOrientation = 1;
    c.nFeedDist = 5;
    SetCutJobField(c.szPenUp, "PU");
    SetCutJobField(c.szPenDown, "PD");
    SetCutJobField(c.szSeparator, ",");
    SetCutJobField(c.szTerminator, ";");
    SetCutJobField(c.szInit, "IN;PA");
    SetCutJobField(c.szPageEnd, "!PG");
    tagCUTOUTPARA& cut = head.cut;
    cut.nMediaSize1 = 600;
    cut.nMediaSize2 = 1000;
    cut.dScale = 1.0;
    cut.nColor = -1;
    cut.nCopyMode = 1;
    cut.nCopiesX = 1;
    cut.nCopiesY = 1;
    return head;
}

Bytes JobBytes(CutJobHead head, const std::vector<StepLine>& polylines)
{
    Bytes body;
    std::vector<tagCUTSTARTPOINT> table;
    bool bAny = false;
    for (size_t i = 0; i < polylines.size(); ++i) {
        const StepLine& line = polylines[i];
        tagCUTSTARTPOINT record = {};
        // Three polylines get 1, 2 and -1: the index of the next record, with -1 ending the chain.
        record.nNext = i + 1 < polylines.size() ? static_cast<int>(i + 1) : -1;
        // Positions count from the start of the file. With 8-byte points, lines of 2 and 3 points
        // start at sizeof head and sizeof head + 16, and the table at sizeof head + 40.
        record.nFilePos = static_cast<int>(sizeof head + body.size());
        record.nPointNum = static_cast<int>(line.size());
        if (!line.empty()) {
            record.nFirstX = line[0].x;
            record.nFirstY = line[0].y;
        }
        table.push_back(record);
        for (const POINT& p : line) {
            // The first point seeds both ends, so the extent is not stretched to values already in
            // the head.
            if (!bAny) {
                head.cut.nMinX = head.cut.nMaxX = p.x;
                head.cut.nMinY = head.cut.nMaxY = p.y;
                bAny = true;
            }
            head.cut.nMinX = std::min<int>(head.cut.nMinX, p.x);
            head.cut.nMinY = std::min<int>(head.cut.nMinY, p.y);
            head.cut.nMaxX = std::max<int>(head.cut.nMaxX, p.x);
            head.cut.nMaxY = std::max<int>(head.cut.nMaxY, p.y);
        }
        AppendCutJobBytes(body, line.data(), line.size() * sizeof(POINT));
    }
    head.cut.nExtentValid = bAny ? 1 : 0;
    head.cut.nStartTablePos = static_cast<int>(sizeof head + body.size());
    Bytes bytes;
    AppendCutJobBytes(bytes, &head, sizeof head);
    bytes.insert(bytes.end(), body.begin(), body.end());
    AppendCutJobBytes(bytes, table.data(), table.size() * sizeof(tagCUTSTARTPOINT));
    return bytes;
}

JobFile::JobFile(const Bytes& bytes, const std::string& folder)
{
    char name[MAX_PATH];
    // With 0 as its number, the call picks an unused name and creates the file, which is then
    // filled.
    GetTempFileNameA(folder.c_str(), "vx6", 0, name);
    m_path = name;
    WriteFileBytes(m_path, bytes);
}

JobFile::~JobFile()
{
    DeleteFileA(m_path.c_str());
}

bool JobFile::Exists() const
{
    return GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace testkit
