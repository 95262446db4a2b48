// The tool library and the engraving dialogs' style files of the installation, from
// tools.txt: tool blocks in slot order, then style blocks named by their file, whose tools are
// named by the library's names.
#include "InstallData.h"
#include "SourceBlocks.h"

#include <panelkit/KnifeFile.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace installdata {

namespace tooldata {

const char SOURCE[] = "tools.txt";
const char TOOL_FILE[] = "knifeset.cfg";
// The style files of the engraving dialogs.
const char* const STYLE_FILES[] = {"Grave2Dset.cfg",   "Grave3Dset.cfg",   "GrvLaser.cfg", "ImgLaser.cfg",
                                   "ImageEngrave.cfg", "DrillPt.cfg",      "DrillContour.cfg",
                                   "DrillMatrix.cfg",  "rounter.cfg",      "GraveSpltset.cfg",
                                   "engrave.cfg"};
const int KIND_ENGRAVING = 1;
const int KIND_LASER = 2;
// These two numbers must agree with the words in the type list of ReadToolBlock.
const int TYPE_POINTED = 0;
const int TYPE_FLAT_TIP = 1;
// Also the upper limit when angle_deg is read; CheckToolShape then narrows the angle to below 90.
const double LONGEST_MM = 10000.0;
const int LARGEST_CODE = 100;
const int LARGEST_COUNT = 100000;
const double MM_PER_INCH = 25.4;

// One style block on its way to its file. For knifeset.cfg, Rough carries the active tool and Fine
// stays zero and is not written.
struct StyleFile {
    std::string name;
    tagSTYLEFILE records;
};

// The records go to the file byte for byte, so all bytes start at zero, including fields the
// source does not give.
tagGRAVEKNIFEPARA ZeroTool()
{
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    return tool;
}

// The preview colour as "red green blue".
void ReadColor(BlockFields& fields, int& color)
{
    std::string text;
    fields.Word("color", text);
    // Empty text means no field, an empty value or an earlier fault; the colour stays as it was in
    // each case.
    if (text.empty())
        return;
    int red = -1, green = -1, blue = -1;
    char rest = 0;
    // The last "%c" catches anything after the third number: "255 128 0" converts 3 items and
    // passes, "255 128 0 7" converts 4 and "255 128" only 2, and both are refused.
    if (std::sscanf(text.c_str(), "%d %d %d %c", &red, &green, &blue, &rest) != 3 || red < 0 || red > 255
        || green < 0 || green > 255 || blue < 0 || blue > 255) {
        fields.FailBlock("color \"" + text + "\" is not red, green and blue from 0 to 255");
        return;
    }
    // RGB puts red in the lowest byte: "255 128 0" becomes 255 + 128 * 256 = 33023.
    color = static_cast<int>(RGB(red, green, blue));
}

// Checks the values together, after they are read, since the range checks of the takers let 0
// through and a missing field is 0 as well. dA is an angle for the pointed types and a height for
// the others. A flat tip with w1_mm 6 and w2_mm 6 is refused, because the tip must be narrower
// than the tool.
void CheckToolShape(BlockFields& fields, const tagGRAVEKNIFEPARA& tool)
{
    const bool bPointed = tool.nType == TYPE_POINTED || tool.nType == TYPE_FLAT_TIP;
    if (tool.dW1 <= 0.0)
        fields.FailBlock("a tool needs its width w1_mm");
    else if (bPointed && (tool.dA <= 0.0 || tool.dA >= 90.0))
        fields.FailBlock("a pointed tool's angle_deg, between axis and edge, lies between 0 and 90");
    else if (!bPointed && tool.dA <= 0.0)
        fields.FailBlock("a straight or ball tool needs its height h1_mm");
    else if (tool.nType == TYPE_FLAT_TIP && (tool.dW2 <= 0.0 || tool.dW2 >= tool.dW1))
        fields.FailBlock("a flat tip's w2_mm lies between 0 and w1_mm");
}

bool ReadToolBlock(SourceBlock& block, std::vector<tagGRAVEKNIFEPARA>& tools, std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    tagGRAVEKNIFEPARA tool = ZeroTool();
    // The ID is the slot number: the first tool block gets 0, the next 1. Moving blocks in the
    // source therefore renumbers the tools.
    tool.nID = static_cast<int>(tools.size());
    if (!fields.Has("name") || !fields.Has("type"))
        fields.FailBlock("a tool needs its name and type");
    fields.Text("name", tool.szName);
    fields.Choice("type", tool.nType, {{"pointed", 0}, {"flat-tip", 1}, {"straight", 2}, {"ball", 3}});
    // The record keeps the angle of pointed tools and the height H1 of the others in one field.
    const bool bPointed = tool.nType == TYPE_POINTED || tool.nType == TYPE_FLAT_TIP;
    // The type must be read before this line, as it picks the field's name. A pointed tool with
    // h1_mm fails in Finish, because no taker asks for that field.
    fields.Double(bPointed ? "angle_deg" : "h1_mm", tool.dA, 0.0, LONGEST_MM);
    fields.Double("w1_mm", tool.dW1, 0.0, LONGEST_MM);
    fields.Double("w2_mm", tool.dW2, 0.0, LONGEST_MM);
    fields.Double("h2_mm", tool.dH2, 0.0, LONGEST_MM);
    ReadColor(fields, tool.nColor);
    CheckToolShape(fields, tool);
    // Styles name their tools, and ReadToolName takes the first match, so a second tool of the
    // same name could not be reached.
    for (const tagGRAVEKNIFEPARA& made : tools) {
        if (std::strcmp(made.szName, tool.szName) == 0)
            fields.FailBlock(std::string("tool name \"") + tool.szName + "\" is given twice");
    }
    // A faulty tool is added too, but Finish then returns false and MakeToolFiles stops before
    // anything is written.
    tools.push_back(tool);
    return fields.Finish();
}

// A tool of the library named by a field; the record is left as it was without the field.
void ReadToolName(BlockFields& fields, const char* name, const std::vector<tagGRAVEKNIFEPARA>& tools,
                  tagGRAVEKNIFEPARA& tool)
{
    std::string text;
    fields.Word(name, text);
    if (text.empty())
        return;
    for (const tagGRAVEKNIFEPARA& listed : tools) {
        if (text == listed.szName) {
            // The whole record is copied, nID included, so the style file holds the tool's values
            // themselves and not just a reference to the library.
            tool = listed;
            return;
        }
    }
    fields.FailBlock(std::string(name) + " \"" + text + "\" is no tool of the library");
}

// Laser records keep whole numbers in the first bytes of two doubles and of the idle travel.
void ReadLaserFields(BlockFields& fields, tagGRAVEKNIFESTYLE& style)
{
    int nPenSpeed = 0;
    int nPasses = 0;
    int nLines = 0;
    // The whole numbers go through locals because their places in the record are doubles, which
    // Int cannot fill.
    fields.Int("pen_speed", nPenSpeed, 0, LARGEST_COUNT);
    fields.Int("passCount", nPasses, 0, LARGEST_COUNT);
    fields.Int("laserResolution_lpi", style.laserResolution, 1, LARGEST_COUNT);
    fields.Int("mainStep_lines", nLines, 1, LARGEST_COUNT);
    fields.Int("idleTravelOption", style.idleTravelLimit.option, 0, LARGEST_CODE);
    // Fills the first four bytes of the eight-byte double; the other four stay zero from the
    // memset in ReadStyleBlock. A pen_speed of 500 is stored as F4 01 00 00 and four zero bytes,
    // so depth must not be read as a double in a laser style.
    std::memcpy(&style.depth, &nPenSpeed, sizeof nPenSpeed);
    std::memcpy(&style.passDepth, &nPasses, sizeof nPasses);
    // The resolution is still 0 when its field is missing or refused, and the spacing below
    // divides by it. With mainStep_lines 2 at 508 lines per inch, mainStep becomes 25.4 * 2 / 508
    // = 0.1 mm.
    if (style.laserResolution <= 0) {
        fields.FailBlock("a laser style needs its laserResolution_lpi");
        return;
    }
    // The line spacing as the laser dialogs compute it from the lines at the resolution.
    style.mainStep = MM_PER_INCH * nLines / style.laserResolution;
}

void ReadEngravingFields(BlockFields& fields, tagGRAVEKNIFESTYLE& style)
{
    // The record keeps these two as floats, while Double fills a double, so they are read into
    // locals and narrowed afterwards. A missing field stores 0.
    double dIdle = 0.0;
    double dBridgeLength = 0.0;
    fields.Double("depth_mm", style.depth, 0.0, LONGEST_MM);
    fields.Double("passDepth_mm", style.passDepth, 0.0, LONGEST_MM);
    fields.Double("mainStep", style.mainStep, 0.0, LONGEST_MM);
    fields.Double("idleTravelLimit_mm", dIdle, 0.0, 1000.0);
    fields.Double("bridgeLength_mm", dBridgeLength, 0.0, LONGEST_MM);
    style.idleTravelLimit.length = static_cast<float>(dIdle);
    style.bridgeLength = static_cast<float>(dBridgeLength);
}

void ReadStyleFields(BlockFields& fields, tagGRAVEKNIFESTYLE& style)
{
    // The kind comes first because it decides which fields are asked for. A block without it keeps
    // the engraving kind set by ReadStyleBlock. A field of the other kind, such as depth_mm in a
    // laser style, is left unmarked and fails in Finish.
    fields.Choice("kind", style.kind, {{"engraving", KIND_ENGRAVING}, {"laser", KIND_LASER}});
    if (style.kind == KIND_LASER)
        ReadLaserFields(fields, style);
    else
        ReadEngravingFields(fields, style);
    fields.Int("female", style.female, 0, 1);
    // The modes may be -1, but a mode that is not given stays 0 from the cleared record, so -1 has
    // to be written out in the source.
    fields.Int("mainMode", style.mainMode, -1, LARGEST_CODE);
    fields.Int("secondMode", style.secondMode, -1, LARGEST_CODE);
    fields.Int("thirdMode", style.thirdMode, -1, LARGEST_CODE);
    fields.Double("secondStep", style.secondStep, 0.0, LONGEST_MM);
    fields.Double("thirdStep", style.thirdStep, 0.0, LONGEST_MM);
    // The one double in this function that may be negative.
    fields.Double("extraValue", style.extraValue, -LONGEST_MM, LONGEST_MM);
    fields.Int("toolCompensation", style.toolCompensation, 0, 1);
    fields.Int("inlay", style.inlay, 0, 1);
    fields.Double("inlayGap_mm", style.inlayGap, 0.0, LONGEST_MM);
    fields.Int("layered", style.layered, 0, 1);
    fields.Double("cornerDistance_mm", style.cornerDistance, 0.0, LONGEST_MM);
    fields.Double("startHeight_mm", style.startHeight, 0.0, LONGEST_MM);
    fields.Int("contourDirection", style.contourDirection, 0, 1);
    fields.Int("keepSharpCorners", style.keepSharpCorners, 0, LARGEST_CODE);
    fields.Int("extraOption", style.extraOption, 0, LARGEST_COUNT);
    fields.Int("keepRegionAttributes", style.keepRegionAttributes, 0, 1);
}

bool IsStyleFile(const std::string& name)
{
    for (const char* pszFile : STYLE_FILES) {
        if (name == pszFile)
            return true;
    }
    // The library file passes as well, since its head holds a style of its own.
    return name == TOOL_FILE;
}

bool ReadStyleBlock(SourceBlock& block, const std::vector<tagGRAVEKNIFEPARA>& tools, std::vector<StyleFile>& styles,
                    std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    // The argument becomes the name of an output file, so just the listed names are accepted, in
    // exactly this spelling and case.
    if (!IsStyleFile(block.argument))
        fields.FailBlock("\"" + block.argument + "\" is neither knifeset.cfg nor a style file of an engraving dialog");
    // Two blocks for one file would leave only the later one on disk.
    for (const StyleFile& made : styles) {
        if (made.name == block.argument)
            fields.FailBlock(block.argument + " is given twice");
    }
    StyleFile file;
    file.name = block.argument;
    // Gives the fields that are not in the source their value 0 and clears the upper halves of the
    // doubles that ReadLaserFields fills in part.
    std::memset(static_cast<void*>(&file.records), 0, sizeof file.records);
    file.records.Style.kind = KIND_ENGRAVING;
    ReadStyleFields(fields, file.records.Style);
    if (file.name == TOOL_FILE) {
        // Slot numbers start at 0, so a cleared record would look like the first tool; -1 tells
        // that no active tool is named. A tool that is found replaces the whole record, this
        // number included.
        file.records.Rough.nID = -1;
        ReadToolName(fields, "active_tool", tools, file.records.Rough);
    } else {
        ReadToolName(fields, "rough_tool", tools, file.records.Rough);
        ReadToolName(fields, "fine_tool", tools, file.records.Fine);
    }
    styles.push_back(file);
    return fields.Finish();
}

bool WriteToolFile(const StyleFile& head, const std::vector<tagGRAVEKNIFEPARA>& tools,
                   const std::string& outputFolder, std::string& error)
{
    // All three members are assigned below, so the head is not cleared first.
    tagKNIFEFILEHEAD fileHead;
    fileHead.Style = head.records.Style;
    // ReadStyleBlock keeps the active tool of knifeset.cfg in Rough.
    fileHead.Active = head.records.Rough;
    fileHead.nCount = static_cast<int>(tools.size());
    std::vector<BYTE> bytes(sizeof fileHead);
    std::memcpy(bytes.data(), &fileHead, sizeof fileHead);
    // The slots follow the head without gaps. The sizes asserted in InstallRecords.h make a tool
    // record 428 - 312 = 116 bytes, so slot 2 starts at 316 + 2 * 116 = 548.
    for (const tagGRAVEKNIFEPARA& tool : tools) {
        const BYTE* pTool = reinterpret_cast<const BYTE*>(&tool);
        bytes.insert(bytes.end(), pTool, pTool + sizeof tool);
    }
    if (WriteFileBytes(outputFolder + "\\" + TOOL_FILE, bytes.data(), bytes.size()))
        return true;
    error = std::string(TOOL_FILE) + ": cannot be written";
    return false;
}

bool WriteFiles(const std::vector<StyleFile>& styles, const std::vector<tagGRAVEKNIFEPARA>& tools,
                const std::string& outputFolder, std::string& error)
{
    bool bToolFile = false;
    // Files are written in the order of their blocks; those written before a failure stay in the
    // output folder.
    for (const StyleFile& file : styles) {
        if (file.name == TOOL_FILE) {
            bToolFile = true;
            if (!WriteToolFile(file, tools, outputFolder, error))
                return false;
        } else if (!WriteFileBytes(outputFolder + "\\" + file.name, &file.records, sizeof file.records)) {
            error = file.name + ": cannot be written";
            return false;
        }
    }
    // The tools are stored only in knifeset.cfg, so without its block they would be lost. This is
    // found after the other style files are written.
    if (!bToolFile)
        error = std::string(SOURCE) + ": the library's own style needs a \"[style knifeset.cfg]\" block";
    return bToolFile;
}

} // namespace tooldata

// error must come in empty: BlockFields takes any text in it for an earlier fault, and its takers
// would then read nothing.
bool MakeToolFiles(const std::string& sourceFolder, const std::string& outputFolder, std::string& error)
{
    using namespace tooldata;
    std::vector<SourceBlock> blocks;
    if (!ReadSourceBlocks(sourceFolder + "\\" + SOURCE, SOURCE, blocks, error))
        return false;
    // The tools first, so that a style may name any of them.
    std::vector<tagGRAVEKNIFEPARA> tools;
    for (SourceBlock& block : blocks) {
        if (block.kind == "tool" && !ReadToolBlock(block, tools, error))
            return false;
    }
    std::vector<StyleFile> styles;
    for (SourceBlock& block : blocks) {
        if (block.kind == "tool")
            continue;
        // Unknown kinds are looked for in this second pass, so a fault in a tool block is reported
        // first even when it stands further down.
        if (block.kind != "style") {
            error = SourceFault(SOURCE, block.nLine, "block kind \"" + block.kind + "\" is none of tool, style");
            return false;
        }
        if (!ReadStyleBlock(block, tools, styles, error))
            return false;
    }
    // Writing starts only after the whole source was read without a fault, so a bad source leaves
    // the tool and style files untouched.
    return WriteFiles(styles, tools, outputFolder, error);
}

} // namespace installdata
