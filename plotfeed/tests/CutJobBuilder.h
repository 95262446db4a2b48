#pragma once
// Cut job files for the sender's tests, laid out byte by byte as the main
// program writes them: head, polylines, start-point table.
#include "CutJobFile.h"

#include <testkit/GoldenBytes.h>

#include <string>
#include <vector>

namespace plotfeedtest {

using StepLine = std::vector<POINT>;

// An HP-GL cutter at 1016 steps per inch on COM1 at 9600 baud, 8 data bits,
// no parity, one stop bit, no flow control; one copy of material 600 x 1000 mm.
tagCUTJOBHEAD HpglHead();

// The file's bytes; the extents are set from the points when there are any.
testkit::Bytes JobBytes(tagCUTJOBHEAD head, const std::vector<StepLine>& polylines);

// A job file as the main program leaves it: "vx6....tmp" in the temporary
// folder. Deleted when the object goes, if the sender has not deleted it.
class JobFile {
public:
    explicit JobFile(const testkit::Bytes& bytes);
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;
    const std::string& Path() const { return m_path; }
    bool Exists() const;

private:
    std::string m_path;
};

} // namespace plotfeedtest
