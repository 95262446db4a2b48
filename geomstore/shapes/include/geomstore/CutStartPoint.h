#pragma once
// Start points of the polylines of a cut job, kept as a chain over their
// store, and the start-point table that ends a cut job file.
#include <geomstore/TypedCollects.h>

class CFile;

#pragma pack(push, 1)
// Written to cut job files exactly as it lies in memory (little-endian int32s).
struct tagCUTSTARTPOINT {
    int nNext; // collection index of the next record in the chain, -1 at its end
    int nFilePos; // where the polyline's point data begins
    int nPointNum;
    int nFirstX; // device steps
    int nFirstY;
    int nBatchX; // first point of the first polyline flushed with this one
    int nBatchY;
};
#pragma pack(pop)
static_assert(sizeof(tagCUTSTARTPOINT) == 28, "tagCUTSTARTPOINT is 28 bytes on file");

class GEOMSTORE_API CCutStartPointCollect : public CTypedCollect<tagCUTSTARTPOINT> {
public:
    CCutStartPointCollect();
    explicit CCutStartPointCollect(int nBlockBytes);

    void RemoveAll() override;
    int SetOutputSort(int bSort);
    // Links the record into the chain, setting its nNext in the caller's copy
    // too, and stores it. Returns its index.
    int Add(tagCUTSTARTPOINT& record);
    // Appends the chain, in chain order, at the end of the file. FALSE when the
    // table could not be written whole.
    BOOL WriteToTempFile(CFile& file);

protected:
    int m_nHead;
    int m_bSort;

private:
    int ChainLength() const;
    void LinkAtEnd(tagCUTSTARTPOINT& record, int nNewIndex);
    void LinkSorted(tagCUTSTARTPOINT& record, int nNewIndex);
};
