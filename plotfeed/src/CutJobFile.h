#pragma once
// Reading a cut job file as the main program hands it over: the 450-byte head
// (port record, device record, cut parameters), then polylines of int32 x, y
// pairs in device steps, then the start-point table to the end of the file.
// Nothing in it is trusted: counts and positions are checked against the
// bytes that are there before anything is read or allocated for them.
#include <geomstore/CutOutPara.h>
#include <geomstore/CutStartPoint.h>
#include <geomstore/DeviceRecords.h>

#include <classlib/File.h>

#include <windows.h>

#include <cstddef>
#include <vector>

#pragma pack(push, 1)
struct tagCUTJOBHEAD {
    tagCOMMPARA comm;
    tagCUTTERPARA cutter;
    tagCUTOUTPARA cut;
};
#pragma pack(pop)
static_assert(sizeof(tagCUTJOBHEAD) == 450, "a cut job file starts with a 450-byte head");
static_assert(offsetof(tagCUTJOBHEAD, cut) == 290, "cut parameters at byte 290");

// What is wrong with a job file; the string of each fault tells the user.
enum CutJobFault {
    CUTJOB_SOUND = 0,
    CUTJOB_SHORT,      // shorter than its head
    CUTJOB_TABLE,      // start-point table outside the file or not whole records
    CUTJOB_POLYLINE,   // a polyline outside the body before the table
    CUTJOB_RESOLUTION, // a resolution below one step per inch
    CUTJOB_SIZES       // material size, gaps or extents that no device step can hold
};

// TRUE when the file holds the whole head; it is read from the start.
BOOL ReadCutJobHead(CFile& file, tagCUTJOBHEAD& head);

// The head's values that the output computes with.
int CheckCutJobHead(const tagCUTJOBHEAD& head);

// The head, the table and every polyline, as the output will read them.
int CheckCutJobFile(CFile& file, tagCUTJOBHEAD& head);

// Walks the start-point table in file order, as the output sends the
// polylines, up to the record that ends the chain.
class CCutJobReader {
public:
    CCutJobReader(CFile& file, const tagCUTOUTPARA& cut);

    // 1 with the next polyline in points, 0 after the last one, -1 when the
    // table or the polyline does not fit the file (nothing more is read).
    int Next(std::vector<POINT>& points);
    // Table and point bytes read so far.
    ULONGLONG GetConsumed() const { return m_nConsumed; }
    // The bytes after the head: what Next reads in all.
    ULONGLONG GetBodyLength() const;

private:
    int ReadPolyline(const tagCUTSTARTPOINT& record, std::vector<POINT>& points);

    CFile& m_File;
    ULONGLONG m_nLength;
    ULONGLONG m_nTablePos;
    ULONGLONG m_nNextRecord;
    ULONGLONG m_nConsumed;
    BOOL m_bEnded;
};
