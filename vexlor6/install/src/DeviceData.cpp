// The device files of the installation, one per device family, from devices.txt. Each file
// block names its file and is followed by its four port blocks and its device blocks; the
// family pages of the set-up sheet store what only one family has, as they do when a user sets
// a device up.
#include "InstallData.h"
#include "SourceBlocks.h"

#include <panelkit/DeviceConfig.h>

#include <panelkit/DevicePages.h>

#include <cstring>
#include <vector>

namespace installdata {

namespace devicedata {

// Serves both as the file name under the source folder and as the name put into fault messages.
const char SOURCE[] = "devices.txt";

enum Family { CUTTER, ENGRAVER, LASER, SAW };

struct FamilyFile {
    const char* pszName;
    Family family;
};

// CheckFiles takes the number of families from this table, and a DeviceFile points at its row
// here, so two files are of one family exactly when their pointers are equal.
const FamilyFile FAMILY_FILES[] = {
    {"cutter.cfg", CUTTER}, {"grave.cfg", ENGRAVER}, {"laser.cfg", LASER}, {"sawer.cfg", SAW}};

// The positions of the "PORT" list, which are the port indexes.
const ChoiceList PORT_NAMES = {{"COM1", 0}, {"COM2", 1}, {"LPT1", 2}, {"LPT2", 3}};
// The highest rate, 56000, still fits the 16-bit field of the port record; a rate added above
// 65535 would not.
const int BAUD_RATES[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000};
// The engraver's name shares its field with the two speed texts from byte 48 of it on.
const size_t ENGRAVER_NAME_SIZE = 48;
const int LARGEST_SIZE_MM = 1000000;
const int LARGEST_RESOLUTION = 100000;
const int LARGEST_STEPS = 1000000;
const int LONGEST_DELAY_MS = 300;

// Gathers one file block with the port and device blocks that follow it. The position of a device
// in the vector is also its ID, and the count in the head is filled in only when the file is
// written.
struct DeviceFile {
    const FamilyFile* pFamily;
    int nLine;
    tagDEVICEFILEHEAD head;
    bool bPortGiven[DEVICEFILE_PORTS];
    std::vector<tagCUTTERPARA> devices;
};

// The name must match exactly, letter case included. The pointer goes into the constant table and
// stays valid for the whole run.
const FamilyFile* FindFamily(const std::string& name)
{
    for (const FamilyFile& file : FAMILY_FILES) {
        if (name == file.pszName)
            return &file;
    }
    return nullptr;
}

// Starts a new DeviceFile, to which the port and device blocks after it are added. A fault noted
// through FailBlock does not leave the function: the other fields are still read, and the result
// comes from Finish.
bool ReadFileBlock(SourceBlock& block, std::vector<DeviceFile>& files, std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    // The empty braces zero the head and mark all ports as not yet given, which the checks for
    // repeated and lacking ports rely on.
    DeviceFile file = {};
    file.pFamily = FindFamily(block.argument);
    file.nLine = block.nLine;
    if (file.pFamily == nullptr)
        fields.FailBlock("\"" + block.argument + "\" is none of cutter.cfg, grave.cfg, laser.cfg, sawer.cfg");
    for (const DeviceFile& made : files) {
        if (made.pFamily == file.pFamily)
            fields.FailBlock(block.argument + " is given twice");
    }
    fields.Choice("active_port", file.head.nActivePort, PORT_NAMES);
    // The device blocks have not been read at this point, so only a wide range can be set here;
    // CheckFiles compares the number with the devices later.
    fields.Int("active_device", file.head.nActiveID, 0, LARGEST_STEPS);
    files.push_back(file);
    return fields.Finish();
}

// The number starts at 0, which is not in the list, so it cannot pass as a rate by itself. The
// range up to 0xFFFF keeps the cast to WORD from cutting anything off: 9600 is stored, while 12000
// is in range but fails as unlisted.
void ReadBaud(BlockFields& fields, tagCOMMPARA& port)
{
    int nBaud = 0;
    fields.Int("baud", nBaud, 0, 0xFFFF);
    bool bListed = false;
    for (int nRate : BAUD_RATES)
        bListed = bListed || nRate == nBaud;
    if (!bListed)
        fields.FailBlock("baud " + std::to_string(nBaud) + " is none of the rates the port page offers");
    port.nBaudRate = static_cast<WORD>(nBaud);
}

// Fills the slot of the head that belongs to the named port, so the port blocks of a file may come
// in any order: LPT1 always goes to slot 2.
bool ReadPortBlock(SourceBlock& block, DeviceFile& file, std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    int nIndex = -1;
    for (const auto& name : PORT_NAMES) {
        if (block.argument == name.first)
            nIndex = name.second;
    }
    // This fault has to return at once, unlike the others here, because an index of -1 would reach
    // outside the port arrays below.
    if (nIndex < 0) {
        fields.FailBlock("port \"" + block.argument + "\" is none of COM1, COM2, LPT1, LPT2");
        return false;
    }
    if (file.bPortGiven[nIndex])
        fields.FailBlock("port " + block.argument + " is given twice");
    file.bPortGiven[nIndex] = true;
    tagCOMMPARA& port = file.head.Ports[nIndex];
    // The head is written to the file byte for byte, so the slot is cleared whole before its
    // fields are set.
    std::memset(&port, 0, sizeof port);
    port.nPort = static_cast<BYTE>(nIndex);
    // The values below start at 0, which for parity and flow control is the code for none, so a
    // forgotten field has to be caught here and not pass for a choice.
    for (const char* pszField : {"baud", "data_bits", "parity", "stop_bits", "flow_control"}) {
        if (!fields.Has(pszField))
            fields.FailBlock(std::string("a port needs its ") + pszField);
    }
    int nDataBits = 0;
    int nParity = 0;
    int nStopBits = 0;
    int nFlow = 0;
    ReadBaud(fields, port);
    fields.Int("data_bits", nDataBits, 5, 8);
    fields.Choice("parity", nParity, {{"none", 0}, {"odd", 1}, {"even", 2}, {"mark", 3}, {"space", 4}});
    fields.Choice("stop_bits", nStopBits, {{"1", 0}, {"1.5", 1}, {"2", 2}});
    // The codes are not the positions in this list: xon/xoff is 4, not 3.
    fields.Choice("flow_control", nFlow, {{"none", 0}, {"dtr/dsr", 1}, {"rts/cts", 2}, {"xon/xoff", 4}});
    // The accepted values go no higher than 8, so the casts to BYTE lose nothing.
    port.nDataBits = static_cast<BYTE>(nDataBits);
    port.nParity = static_cast<BYTE>(nParity);
    port.nStopBits = static_cast<BYTE>(nStopBits);
    port.nFlowControl = static_cast<BYTE>(nFlow);
    return fields.Finish();
}

// A distance kept with its sign as the switch: above 0 on, else off with the magnitude kept.
void ReadSwitchedValue(BlockFields& fields, const char* pszSwitch, const char* pszValue, int nHighest, int& stored)
{
    int bOn = 0;
    int nValue = 0;
    fields.Switch(pszSwitch, bOn);
    fields.Int(pszValue, nValue, 0, nHighest);
    stored = bOn ? nValue : -nValue;
}

// Reads what all four families have in common into a record that ReadDeviceBlock has cleared. The
// family matters only for the length allowed to the name.
void ReadCommonFields(BlockFields& fields, Family family, tagCUTTERPARA& rec)
{
    fields.Text("maker", rec.szMaker);
    // An engraver's name is held to the first 48 bytes of the field, since a longer one would run
    // into the speed texts kept behind it; the other families may use the whole field.
    fields.Text("name", rec.szName, family == ENGRAVER ? ENGRAVER_NAME_SIZE : sizeof rec.szName);
    fields.Switch("installed", rec.bInstalled);
    fields.Choice("precision", rec.nPrecision, {{"high", 2}, {"medium", 1}, {"low", 0}});
    fields.Int("resolution_x_steps_per_inch", rec.nResolutionX, 1, LARGEST_RESOLUTION);
    fields.Int("resolution_y_steps_per_inch", rec.nResolutionY, 1, LARGEST_RESOLUTION);
    fields.Int("max_width_mm", rec.nMaxWidth, 1, LARGEST_SIZE_MM);
    fields.Int("max_length_mm", rec.nMaxLength, 1, LARGEST_SIZE_MM);
    int nOrigin = 0;
    int nFeedAxis = 1;
    fields.Choice("origin", nOrigin,
                  {{"top-left", 0}, {"top-right", 1}, {"bottom-left", 2}, {"bottom-right", 3}, {"centre", 4}});
    fields.Choice("feed_axis", nFeedAxis, {{"x", 0}, {"y", 1}});
    // Origin and feed axis are two fields in the source but one code in the record.
    // ReadDeviceBlock demands both, so the starting values above do not stand in for a forgotten
    // one.
    rec.nOrientation = OrientationCode(nOrigin, nFeedAxis);
    fields.Int("feed_mm", rec.nFeedDist, 0, LARGEST_SIZE_MM);
    ReadSwitchedValue(fields, "closing_compensation", "closing_compensation_steps", LARGEST_STEPS, rec.nCloseComp);
    ReadSwitchedValue(fields, "corner_compensation", "corner_compensation_steps", LARGEST_STEPS, rec.nCornerComp);
    fields.Choice("head_after_job", rec.nKnifePos,
                  {{"x0-after-length", 0}, {"width-after-length", 1}, {"origin", 2}, {"width-at-y0", 3}});
    fields.Int("delay_ms", rec.nDelay, 0, LONGEST_DELAY_MS);
    // The limit is in millimetres, while the two compensations above are in steps, hence the
    // different upper bounds.
    ReadSwitchedValue(fields, "length_limit", "length_limit_mm", LARGEST_SIZE_MM, rec.nLengthLimit);
    fields.Command("init", rec.szInit);
    fields.Command("pen_up", rec.szPenUp);
    fields.Command("pen_down", rec.szPenDown);
    fields.Command("separator", rec.szSeparator);
    fields.Command("terminator", rec.szTerminator);
    fields.Command("page_end", rec.szPageEnd);
    fields.Command("home", rec.szHome);
}

// The knife's pressure and speed; the set-up sheet sends them only with both commands given.
void ReadCutterFields(BlockFields& fields, tagCUTTERPARA& rec)
{
    fields.Int("pressure_min", rec.nPressMin, 0, LARGEST_STEPS);
    fields.Int("pressure_max", rec.nPressMax, 0, LARGEST_STEPS);
    fields.Int("pressure", rec.nPress, 0, LARGEST_STEPS);
    fields.Int("pressure_step", rec.nPressStep, 0, LARGEST_STEPS);
    fields.Int("speed_min", rec.nSpeedMin, 0, LARGEST_STEPS);
    fields.Int("speed_max", rec.nSpeedMax, 0, LARGEST_STEPS);
    fields.Int("speed", rec.nSpeed, 0, LARGEST_STEPS);
    fields.Int("speed_step", rec.nSpeedStep, 0, LARGEST_STEPS);
    rec.bSendPressSpeed = rec.szPressCmd[0] != '\0' && rec.szSpeedCmd[0] != '\0';
    // The bounds themselves are allowed. A pressure of 250 between 20 and 200 fails, while
    // minimum, value and maximum all 0 pass. The two step sizes are not compared with anything.
    if (rec.nPressMin > rec.nPress || rec.nPress > rec.nPressMax || rec.nSpeedMin > rec.nSpeed
        || rec.nSpeed > rec.nSpeedMax)
        fields.FailBlock("pressure and speed must lie within their minimum and maximum");
}

// A speed text of the tool speed page: at most five bytes, as its fields hold.
void ReadSpeedText(BlockFields& fields, const char* name, CString& text)
{
    char bytes[6] = {};
    fields.Command(name, bytes);
    text = bytes;
}

// The engraver command page and the tool speed page store these, as the set-up does.
void ReadEngraverFields(BlockFields& fields, tagCUTTERPARA& rec)
{
    CPageCmdType commands;
    fields.Int("resolution_z_steps_per_inch", commands.m_nResolutionZ, 1, LARGEST_RESOLUTION);
    // What is kept is the position of the choice, not the number of parameters: "2" becomes 0 and
    // "3" becomes 1.
    fields.Choice("pen_up_parameters", commands.m_nPenUpForm, {{"2", 0}, {"3", 1}});
    fields.Choice("pen_down_parameters", commands.m_nPenDownForm, {{"2", 0}, {"3", 1}});
    fields.Choice("z_down", commands.m_nZDirection, {{"positive", 0}, {"negative", 1}});
    fields.Int("lift_mm", commands.m_nLiftDist, 0, LARGEST_SIZE_MM);
    fields.Choice("spindle", commands.m_nSpindle, {{"counter-clockwise", 0}, {"clockwise", 1}});
    // Yes is 0 and no is 1 here, the reverse of a usual switch; rapid_move below likewise has 0
    // for valid.
    fields.Choice("output_compensation", commands.m_nOutputComp, {{"yes", 0}, {"no", 1}});
    commands.GetPara(rec);

    CDlgGraveSpeedSet speeds;
    ReadSpeedText(fields, "plunge_speed", speeds.m_strPlungeSpeed);
    ReadSpeedText(fields, "feed_in_speed", speeds.m_strFeedInSpeed);
    ReadSpeedText(fields, "lift_speed", speeds.m_strLiftSpeed);
    ReadSpeedText(fields, "work_mode", speeds.m_strWorkMode);
    fields.Int("plunge_speed_max_mm_per_s", speeds.m_nPlungeSpeedMax, 0, LARGEST_STEPS);
    fields.Int("feed_in_speed_max_mm_per_s", speeds.m_nFeedInSpeedMax, 0, LARGEST_STEPS);
    fields.Int("lift_speed_max_mm_per_s", speeds.m_nLiftSpeedMax, 0, LARGEST_STEPS);
    fields.Choice("rapid_move", speeds.m_nRapidMove, {{"valid", 0}, {"invalid", 1}});
    speeds.GetPara(rec);
}

// Builds one device record in a fixed order: the common fields, the commands, then what only the
// family has. Finish gives the result once all checks have run.
bool ReadDeviceBlock(SourceBlock& block, DeviceFile& file, std::string& error)
{
    BlockFields fields(SOURCE, block, error);
    tagCUTTERPARA rec;
    // The record goes to the file as raw bytes, so fields that the family does not use must hold
    // zeros and not leftovers of the stack.
    std::memset(&rec, 0, sizeof rec);
    const Family family = file.pFamily->family;
    if (!fields.Has("name") || !fields.Has("origin") || !fields.Has("feed_axis"))
        fields.FailBlock("a device needs its name, origin and feed_axis");
    ReadCommonFields(fields, family, rec);
    // These two commands are read ahead of the cutter's fields, which depend on them. A saw has
    // the commands but none of the pressure and speed ranges.
    if (family == CUTTER || family == SAW) {
        fields.Command("pressure_command", rec.szPressCmd);
        fields.Command("speed_command", rec.szSpeedCmd);
    }
    if (family == CUTTER)
        ReadCutterFields(fields, rec);
    else if (family == ENGRAVER)
        ReadEngraverFields(fields, rec);
    else if (family == LASER)
        fields.Text("pen_speed_command", rec.szPressCmd);
    // IDs count from 0 in the order of the source, so moving a device block changes which device
    // active_device means.
    rec.nID = static_cast<int>(file.devices.size());
    // Names need to differ only within one file; two families may each have a device of the same
    // name.
    for (const tagCUTTERPARA& made : file.devices) {
        if (std::strcmp(made.szName, rec.szName) == 0)
            fields.FailBlock(std::string("device name \"") + rec.szName + "\" is given twice in " + file.pFamily->pszName);
    }
    file.devices.push_back(rec);
    return fields.Finish();
}

// Port and device blocks carry no family of their own: they belong to the last file block before
// them, so the order of the blocks in the source matters.
bool ReadBlock(SourceBlock& block, std::vector<DeviceFile>& files, std::string& error)
{
    if (block.kind == "file")
        return ReadFileBlock(block, files, error);
    // Without this check, a port or device block at the top of the source would ask an empty
    // vector for its last element.
    if (files.empty()) {
        error = SourceFault(SOURCE, block.nLine, "a \"[file NAME]\" block comes first");
        return false;
    }
    if (block.kind == "port")
        return ReadPortBlock(block, files.back(), error);
    if (block.kind == "device")
        return ReadDeviceBlock(block, files.back(), error);
    error = SourceFault(SOURCE, block.nLine, "block kind \"" + block.kind + "\" is none of file, port, device");
    return false;
}

// Every family once, each with its four ports and an active device among its devices.
bool CheckFiles(const std::vector<DeviceFile>& files, std::string& error)
{
    // Unknown and repeated names were already refused when the file blocks were read, so the right
    // number of files means that each family is there once.
    if (files.size() != sizeof FAMILY_FILES / sizeof FAMILY_FILES[0]) {
        error = std::string(SOURCE) + ": cutter.cfg, grave.cfg, laser.cfg and sawer.cfg each need a file block";
        return false;
    }
    for (const DeviceFile& file : files) {
        for (int i = 0; i < DEVICEFILE_PORTS; ++i) {
            if (!file.bPortGiven[i]) {
                error = SourceFault(SOURCE, file.nLine, std::string(file.pFamily->pszName) + " lacks a port block");
                return false;
            }
        }
        // With three devices, 0 to 2 pass and 3 fails. An active device of 0 passes even when the
        // file has no devices at all.
        if (file.head.nActiveID > 0 && file.head.nActiveID >= static_cast<int>(file.devices.size())) {
            error = SourceFault(SOURCE, file.nLine, "active_device is not one of the file's devices");
            return false;
        }
    }
    return true;
}

// The file is the head followed directly by the device records, each as it lies in memory. A
// change to either structure therefore changes the file format.
bool WriteDeviceFile(DeviceFile& file, const std::string& outputFolder, std::string& error)
{
    // The count is set just before the head is copied, when no more devices can be added.
    file.head.nCount = static_cast<int>(file.devices.size());
    std::vector<BYTE> bytes(sizeof file.head);
    std::memcpy(bytes.data(), &file.head, sizeof file.head);
    for (const tagCUTTERPARA& rec : file.devices) {
        const BYTE* pRecord = reinterpret_cast<const BYTE*>(&rec);
        bytes.insert(bytes.end(), pRecord, pRecord + sizeof rec);
    }
    if (WriteFileBytes(outputFolder + "\\" + file.pFamily->pszName, bytes.data(), bytes.size()))
        return true;
    error = std::string(file.pFamily->pszName) + ": cannot be written";
    return false;
}

} // namespace devicedata

// Reads and checks the whole source before the first file is written, so a fault in the source
// leaves the output folder untouched. A failed write stops the run but does not remove the files
// written before it.
bool MakeDeviceFiles(const std::string& sourceFolder, const std::string& outputFolder, std::string& error)
{
    using namespace devicedata;
    std::vector<SourceBlock> blocks;
    if (!ReadSourceBlocks(sourceFolder + "\\" + SOURCE, SOURCE, blocks, error))
        return false;
    std::vector<DeviceFile> files;
    for (SourceBlock& block : blocks) {
        if (!ReadBlock(block, files, error))
            return false;
    }
    if (!CheckFiles(files, error))
        return false;
    for (DeviceFile& file : files) {
        if (!WriteDeviceFile(file, outputFolder, error))
            return false;
    }
    return true;
}

} // namespace installdata
