/*
 * Validates a cut job file and hands out its polylines one at a time, measuring positions and
 * counts against the file's length before they are used. CheckCutJobFile reads the head, tests its
 * values and the table's place, then runs a CCutJobReader to the end of the chain, so a damaged
 * polyline shows up before anything is sent. The output later walks the same CFile with readers of
 * its own; because a seek comes before a read, the position one walk leaves behind does not matter
 * to the next.
 */
#include "CutJobFile.h"

#include <cmath>
#include <limits>

namespace {

const ULONGLONG CUTJOB_HEAD_SIZE = sizeof(tagCUTJOBHEAD);
const ULONGLONG CUTJOB_RECORD_SIZE = sizeof(tagCUTSTARTPOINT);
// A point on file: int32 x, y.
const ULONGLONG CUTJOB_POINT_SIZE = 8;
// Material sizes and gaps in millimetres that a job can sensibly carry; far
// beyond any cutter, far within what a step count can hold.
const double CUTJOB_LARGEST_MM = 1e6;
// A knife offset in steps; a metre at the finest resolutions.
const int CUTJOB_LARGEST_KNIFE_OFFSET = 100000;

BOOL IsFairMillimetres(double mm)
{
    return std::isfinite(mm) && std::fabs(mm) <= CUTJOB_LARGEST_MM;
}

BOOL ReadWhole(CFile& file, void* buffer, UINT size)
{
    return file.Read(buffer, size) == size;
}

BOOL SeekTo(CFile& file, ULONGLONG position)
{
    // Seek takes a signed LONG, so a position above 2,147,483,647 would turn negative in the cast
    // below.
    if (position > static_cast<ULONGLONG>(std::numeric_limits<LONG>::max()))
        return FALSE;
    const LONG target = static_cast<LONG>(position);
    return file.Seek(target, CFile::begin) == target;
}

} // namespace

BOOL ReadCutJobHead(CFile& file, tagCUTJOBHEAD& head)
{
    return SeekTo(file, 0) && ReadWhole(file, &head, sizeof head);
}

int CheckCutJobHead(const tagCUTJOBHEAD& head)
{
    const tagCUTTERPARA& cutter = head.cutter;
    if (cutter.nResolutionX < 1 || cutter.nResolutionY < 1)
        return CUTJOB_RESOLUTION;
    // There is no lower bound: the output takes an offset of zero or less as no drag knife.
    if (cutter.nCornerComp > CUTJOB_LARGEST_KNIFE_OFFSET)
        return CUTJOB_SIZES;
    const tagCUTOUTPARA& cut = head.cut;
    if (cut.nMediaSize1 < 0 || cut.nMediaSize1 > CUTJOB_LARGEST_MM || cut.nMediaSize2 < 0
        || cut.nMediaSize2 > CUTJOB_LARGEST_MM)
        return CUTJOB_SIZES;
    if (!IsFairMillimetres(cut.dCopyGapX) || !IsFairMillimetres(cut.dCopyGapY))
        return CUTJOB_SIZES;
    if (cut.nExtentValid && (cut.nMinX > cut.nMaxX || cut.nMinY > cut.nMaxY))
        return CUTJOB_SIZES;
    return CUTJOB_SOUND;
}

int CheckCutJobFile(CFile& file, tagCUTJOBHEAD& head)
{
    if (!ReadCutJobHead(file, head))
        return CUTJOB_SHORT;
    const int nFault = CheckCutJobHead(head);
    if (nFault != CUTJOB_SOUND)
        return nFault;
    const ULONGLONG nLength = file.GetLength();
    const ULONGLONG nTablePos = static_cast<ULONGLONG>(static_cast<unsigned>(head.cut.nStartTablePos));
    // The signed comparison comes first because a negative position looks like a huge one once
    // cast. An empty table is sound: a position of 450 in a 450-byte file leaves 0 bytes, a whole
    // number of records.
    if (head.cut.nStartTablePos < static_cast<int>(CUTJOB_HEAD_SIZE) || nTablePos > nLength
        || (nLength - nTablePos) % CUTJOB_RECORD_SIZE != 0)
        return CUTJOB_TABLE;
    CCutJobReader reader(file, head.cut);
    std::vector<POINT> points;
    points.reserve(4096);
    int nRead;
    while ((nRead = reader.Next(points)) > 0) {
    }
    return nRead < 0 ? CUTJOB_POLYLINE : CUTJOB_SOUND;
}

CCutJobReader::CCutJobReader(CFile& file, const tagCUTOUTPARA& cut)
    : m_File(file),
      m_nLength(file.GetLength()),
      m_nTablePos(static_cast<unsigned>(cut.nStartTablePos)),
      m_nNextRecord(static_cast<unsigned>(cut.nStartTablePos)),
      m_nConsumed(0),
      m_bEnded(cut.nStartTablePos < static_cast<int>(CUTJOB_HEAD_SIZE) || m_nTablePos > m_nLength)
{
}

ULONGLONG CCutJobReader::GetBodyLength() const
{
    return m_nLength > CUTJOB_HEAD_SIZE ? m_nLength - CUTJOB_HEAD_SIZE : 0;
}

int CCutJobReader::Next(std::vector<POINT>& points)
{
    if (m_bEnded || m_nNextRecord + CUTJOB_RECORD_SIZE > m_nLength)
        return 0;
    tagCUTSTARTPOINT record;
    if (!SeekTo(m_File, m_nNextRecord) || !ReadWhole(m_File, &record, sizeof record)) {
        m_bEnded = TRUE;
        return -1;
    }
    m_nNextRecord += CUTJOB_RECORD_SIZE;
    m_nConsumed += CUTJOB_RECORD_SIZE;
    // The end mark takes effect after this record, whose own polyline is still delivered.
    m_bEnded = record.nNext == -1;
    if (!ReadPolyline(record, points)) {
        m_bEnded = TRUE;
        return -1;
    }
    return 1;
}

// The polyline must lie between the head and the table.
int CCutJobReader::ReadPolyline(const tagCUTSTARTPOINT& record, std::vector<POINT>& points)
{
    if (record.nPointNum < 0 || record.nFilePos < static_cast<int>(CUTJOB_HEAD_SIZE))
        return 0;
    const ULONGLONG nBytes = static_cast<ULONGLONG>(record.nPointNum) * CUTJOB_POINT_SIZE;
    // The sum is formed in 64 bits, so a huge count cannot wrap. With the table at 500, three
    // points take 24 bytes and may start at 476 at the latest.
    if (static_cast<ULONGLONG>(record.nFilePos) + nBytes > m_nTablePos)
        return 0;
    points.resize(static_cast<size_t>(record.nPointNum));
    if (nBytes && (!SeekTo(m_File, static_cast<ULONGLONG>(record.nFilePos))
                   || !ReadWhole(m_File, points.data(), static_cast<UINT>(nBytes))))
        return 0;
    m_nConsumed += nBytes;
    return 1;
}
