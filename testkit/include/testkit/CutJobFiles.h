#pragma once
// Cut job files for the tests of the sender and of the hand-over, laid out
// byte by byte as the main program writes them: port record, device record,
// cut parameters, polylines, start-point table.
#include <testkit/GoldenBytes.h>

#include <geomstore/CutOutPara.h>
#include <geomstore/CutStartPoint.h>
#include <geomstore/DeviceRecords.h>
#include <geomstore/JobSpool.h>

#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

#pragma pack(push, 1)
struct CutJobHead {
    tagCOMMPARA comm;
    tagCUTTERPARA cutter;
    tagCUTOUTPARA cut;
};
#pragma pack(pop)
static_assert(sizeof(CutJobHead) == 450, "a cut job file starts with a 450-byte head");

using StepLine = std::vector<POINT>;

// An HP-GL cutter at 1016 steps per inch on COM1 at 9600 baud, 8 data bits,
// no parity, one stop bit, no flow control; one copy of material 600 x 1000 mm.
// An empty job of it is sent as "IN;PA;PU0,0;!PG0;;".
CutJobHead HpglHead();

// The file's bytes; the extents are set from the points when there are any.
Bytes JobBytes(CutJobHead head, const std::vector<StepLine>& polylines);

// The job spool folder of the running program (a test that calls it links Geomstore).
inline std::string JobSpoolFolder()
{
    return std::string(GetJobSpoolFolder());
}

// A job file as the main program leaves it: "vx6....tmp" in the folder, the
// job spool folder unless said otherwise. Deleted when the object goes, if
// the sender has not deleted it.
class JobFile {
public:
    explicit JobFile(const testkit::Bytes& bytes, const std::string& folder = JobSpoolFolder());
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;
    const std::string& Path() const { return m_path; }
    bool Exists() const;

private:
    std::string m_path;
};

} // namespace testkit
