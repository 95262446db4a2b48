// The machine-file formats of the installation and the record of a last machine-file output,
// from formats.txt: a file block for each of the two files, the format blocks after the first.
#include "InstallData.h"
#include "SourceBlocks.h"

#include <panelkit/GraveFileConfig.h>

#include <cstring>
#include <vector>

namespace installdata {

namespace formatdata {

const char SOURCE[] = "formats.txt";
const char FORMAT_FILE[] = "ngrvfile.cfg";
const char LAST_OUTPUT_FILE[] = "grvfile.cfg";
const double LONGEST_MM = 100000.0;
// Curves become straight segments within this, never finer.
const double FINEST_PRECISION_MM = 0.001;
const int MOST_DECIMALS = 9;

// Gathers the whole source before anything is written, because the file blocks name formats that
// may only be read later. Of lastOutput only the output file is used, and only when bLastOutput is
// set; until then the record holds no set values.
struct FormatSource {
    std::vector<tagGRAVEFILEPARA> formats;
    std::string activeName;
    bool bFormatFile = false;
    bool bLastOutput = false;
    tagGRAVEFILEPARA lastOutput;
    int nLastOutputLine = 0;
    std::string lastOutputName;
};

// Gives null when no name matches exactly. The pointer goes into the vector, so it must not be
// kept across adding another format.
const tagGRAVEFILEPARA* FindFormat(const FormatSource& source, const std::string& name)
{
    for (const tagGRAVEFILEPARA& rec : source.formats) {
        if (name == rec.szName)
            return &rec;
    }
    return nullptr;
}

// A custom head or tail is written in place of the kind's own when it is given.
void ReadCustomText(BlockFields& fields, const char* name, int& bCustom, char (&text)[256])
{
    bCustom = fields.Has(name) ? 1 : 0;
    fields.Command(name, text);
}

// Expects a record that ReadFormatBlock has already cleared and given its starting precision.
void ReadFormatFields(BlockFields& fields, tagGRAVEFILEPARA& rec)
{
    fields.Text("maker", rec.szMaker);
    fields.Text("name", rec.szName);
    fields.Switch("installed", rec.bInstalled);
    // The positions of the "GRAVEFILE" list, which the machine-file writer takes as kinds.
    fields.Choice("file_kind", rec.nFileKind,
                  {{"gcode-numbered", GRAVEFILE_GCODE_NUMBERED},
                   {"hpgl", GRAVEFILE_HPGL},
                   {"gcode", GRAVEFILE_GCODE},
                   {"hpgl-3d", GRAVEFILE_HPGL_3D},
                   {"dxf", GRAVEFILE_DXF},
                   {"hpgl-3d-absolute", GRAVEFILE_HPGL_3D_ABSOLUTE}});
    fields.Choice("origin", rec.nOrigin,
                  {{"top-left", 0}, {"top-right", 1}, {"bottom-left", 2}, {"bottom-right", 3}, {"centre", 4}});
    fields.Choice("horizontal_axis", rec.nDirection, {{"x", 0}, {"y", 1}});
    fields.Int("decimals", rec.nDecimals, 0, MOST_DECIMALS);
    fields.Choice("depths_written", rec.bZPositive, {{"negative", 0}, {"positive", 1}});
    fields.Int("output_order", rec.nOrder, 0, 2);
    fields.Double("lift_mm", rec.dSafeHeight, 0.0, LONGEST_MM);
    fields.Double("precision_mm", rec.dPrecision, FINEST_PRECISION_MM, LONGEST_MM);
    fields.Choice("unit", rec.nUnit, {{"mm", 0}, {"inch", 1}});
    fields.Switch("arcs", rec.bUseArc);
    fields.Switch("limit_segment", rec.bLimitSegment);
    fields.Double("max_segment_mm", rec.dMaxSegment, 0.0, LONGEST_MM);
    fields.Text("command", rec.szCommand);
    // There is no switch for this in the source: a format runs a command exactly when its text is
    // not empty.
    rec.bRunCommand = rec.szCommand[0] != '\0';
    fields.Text("output_file", rec.szOutFile);
    ReadCustomText(fields, "head", rec.bUserHead, rec.szHead);
    ReadCustomText(fields, "tail", rec.bUserTail, rec.szTail);
}

// Adds one format to the list. A format block may stand anywhere in the source, since nothing here
// asks whether a file block came before it.
bool ReadFormatBlock(SourceBlock& block, FormatSource& source, std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    tagGRAVEFILEPARA rec;
    // The record is later written as raw bytes, so it starts from zeros throughout.
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    // Zero is below the lowest precision allowed, so the cleared record is given the finest valid
    // one to start from.
    rec.dPrecision = FINEST_PRECISION_MM;
    if (!fields.Has("name") || !fields.Has("file_kind"))
        fields.FailBlock("a format needs its name and file_kind");
    ReadFormatFields(fields, rec);
    // The search comes before the record joins the list; afterwards it would find the record
    // itself and every name would count as repeated.
    if (FindFormat(source, rec.szName) != nullptr)
        fields.FailBlock(std::string("format name \"") + rec.szName + "\" is given twice");
    // The ID is the position in the list, counted from 0, and is what the head of the format file
    // later names as active.
    rec.nID = static_cast<int>(source.formats.size());
    source.formats.push_back(rec);
    return fields.Finish();
}

// Only notes which formats the two files refer to. The names are looked up when the files are
// written, by which time every format is known.
bool ReadFileBlock(SourceBlock& block, FormatSource& source, std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    if (block.argument == FORMAT_FILE) {
        if (source.bFormatFile)
            fields.FailBlock(block.argument + " is given twice");
        source.bFormatFile = true;
        fields.Word("active_format", source.activeName);
    } else if (block.argument == LAST_OUTPUT_FILE) {
        if (source.bLastOutput)
            fields.FailBlock(block.argument + " is given twice");
        source.bLastOutput = true;
        // The line is kept because the format name is checked only after all blocks are read, and
        // the message should still point to this block.
        source.nLastOutputLine = block.nLine;
        fields.Word("format", source.lastOutputName);
        std::memset(static_cast<void*>(&source.lastOutput), 0, sizeof source.lastOutput);
        fields.Text("output_file", source.lastOutput.szOutFile);
    } else {
        fields.FailBlock("\"" + block.argument + "\" is neither ngrvfile.cfg nor grvfile.cfg");
    }
    return fields.Finish();
}

// Sends a block to its reader by kind. A false result ends the reading, so the message of the
// first faulty block is the one handed back.
bool ReadBlock(SourceBlock& block, FormatSource& source, std::string& error)
{
    if (block.kind == "file")
        return ReadFileBlock(block, source, error);
    if (block.kind == "format")
        return ReadFormatBlock(block, source, error);
    error = SourceFault(SOURCE, block.nLine, "block kind \"" + block.kind + "\" is none of file, format");
    return false;
}

// Writes a head with the count and the active ID, then the records one after another in the order
// of the source.
bool WriteFormatFile(const FormatSource& source, const std::string& outputFolder, std::string& error)
{
    // A missing file block and an active name that matches no format end in the same message. A
    // source without any formats fails here too, since there is nothing to find.
    const tagGRAVEFILEPARA* pActive = FindFormat(source, source.activeName);
    if (!source.bFormatFile || pActive == nullptr) {
        error = std::string(SOURCE) + ": ngrvfile.cfg needs its file block with active_format naming one of its formats";
        return false;
    }
    tagFORMATFILEHEAD head;
    head.nCount = static_cast<int>(source.formats.size());
    head.nActiveID = pActive->nID;
    std::vector<BYTE> bytes(sizeof head);
    std::memcpy(bytes.data(), &head, sizeof head);
    for (const tagGRAVEFILEPARA& rec : source.formats) {
        const BYTE* pRecord = reinterpret_cast<const BYTE*>(&rec);
        bytes.insert(bytes.end(), pRecord, pRecord + sizeof rec);
    }
    if (WriteFileBytes(outputFolder + "\\" + FORMAT_FILE, bytes.data(), bytes.size()))
        return true;
    error = std::string(FORMAT_FILE) + ": cannot be written";
    return false;
}

// The last output is a format as the machine-file dialog hands it back: the format's record
// with the output file.
bool WriteLastOutputFile(const FormatSource& source, const std::string& outputFolder, std::string& error)
{
    // The last output is optional: without its file block nothing is written and the result is
    // still success.
    if (!source.bLastOutput)
        return true;
    const tagGRAVEFILEPARA* pFormat = FindFormat(source, source.lastOutputName);
    if (pFormat == nullptr) {
        error = SourceFault(SOURCE, source.nLastOutputLine, "format \"" + source.lastOutputName + "\" is none of the formats");
        return false;
    }
    // Works on a copy, so the format in the list keeps its own output file. The whole field is
    // replaced, and the rest, the ID included, stays as in the format.
    tagGRAVEFILEPARA rec = *pFormat;
    std::memcpy(rec.szOutFile, source.lastOutput.szOutFile, sizeof rec.szOutFile);
    // This file has no head; it is exactly one record long.
    if (WriteFileBytes(outputFolder + "\\" + LAST_OUTPUT_FILE, &rec, sizeof rec))
        return true;
    error = std::string(LAST_OUTPUT_FILE) + ": cannot be written";
    return false;
}

} // namespace formatdata

// Reads all blocks, stops at the first faulty one, and only then writes.
bool MakeFormatFiles(const std::string& sourceFolder, const std::string& outputFolder, std::string& error)
{
    using namespace formatdata;
    std::vector<SourceBlock> blocks;
    if (!ReadSourceBlocks(sourceFolder + "\\" + SOURCE, SOURCE, blocks, error))
        return false;
    FormatSource source;
    for (SourceBlock& block : blocks) {
        if (!ReadBlock(block, source, error))
            return false;
    }
    // The second file is tried only after the first is written, so an unknown format in the
    // last-output block is reported when ngrvfile.cfg is already in place.
    return WriteFormatFile(source, outputFolder, error) && WriteLastOutputFile(source, outputFolder, error);
}

} // namespace installdata
