/*
 * Turns source text into blocks of fields and hands the fields over checked. ReadSourceBlocks
 * converts and trims each line, and ReadLine opens a block at a header or adds a field to the last
 * block. A maker then wraps one block in a BlockFields and calls its takers, which look fields up
 * through Find; Find marks them as taken, and Finish fails on those left unmarked. The error
 * string is shared by reference and doubles as the state: empty means no fault so far, so it must
 * be empty when a BlockFields starts.
 */
#include "SourceBlocks.h"

#include "InstallData.h"

#include <panelkit/DeviceCommands.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace installdata {

namespace sourceblocks {

// Longer than any command field, so that a text too long for its field is seen as such.
const size_t COMMAND_BUFFER = 512;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Wants a trimmed line, as ReadSourceBlocks passes it; an indented "#" would otherwise be taken
// for a field.
bool IsNote(const std::string& line)
{
    return line.empty() || line[0] == '#';
}

// "[kind argument]": the kind up to the first blank, the argument after it.
bool ReadHeader(const std::string& line, SourceBlock& block)
{
    // The length check keeps a lone "[" or "]" from going on to the substr below.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return false;
    const std::string inside = Trimmed(line.substr(1, line.size() - 2));
    const size_t blank = inside.find_first_of(" \t");
    // "[style engrave.cfg]" gives kind "style" and argument "engrave.cfg"; in "[tool]" there is no
    // blank, so substr runs to the end and the argument is empty.
    block.kind = inside.substr(0, blank);
    block.argument = blank == std::string::npos ? std::string() : Trimmed(inside.substr(blank));
    return !block.kind.empty();
}

bool ReadField(const std::string& line, SourceField& field)
{
    // The first "=" divides the line, so "name = a=b" has the value "a=b". An empty value is
    // accepted, an empty name is not.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    field.name = Trimmed(line.substr(0, equals));
    field.value = Trimmed(line.substr(equals + 1));
    field.bTaken = false;
    return !field.name.empty();
}

// One line of the source, already in GBK; false with the fault in error.
bool ReadLine(const std::string& line, int nLine, const std::string& sourceName, std::vector<SourceBlock>& blocks,
              std::string& error)
{
    if (line[0] == '[') {
        SourceBlock block;
        block.nLine = nLine;
        if (!ReadHeader(line, block)) {
            error = SourceFault(sourceName, nLine, "a block header is \"[kind]\" or \"[kind argument]\"");
            return false;
        }
        blocks.push_back(block);
        return true;
    }
    SourceField field;
    field.nLine = nLine;
    if (!ReadField(line, field)) {
        error = SourceFault(sourceName, nLine, "a line is \"field = value\", a block header or a note");
        return false;
    }
    if (blocks.empty()) {
        error = SourceFault(sourceName, nLine, "field \"" + field.name + "\" stands before the first block");
        return false;
    }
    // Find returns the first match only, so a second field of the same name would stay unmarked
    // and be reported as unknown.
    for (const SourceField& given : blocks.back().fields) {
        if (given.name == field.name) {
            error = SourceFault(sourceName, nLine, "field \"" + field.name + "\" is given twice in the block");
            return false;
        }
    }
    blocks.back().fields.push_back(field);
    return true;
}

} // namespace sourceblocks

std::string SourceFault(const std::string& sourceName, int nLine, const std::string& what)
{
    return sourceName + ":" + std::to_string(nLine) + ": " + what;
}

bool ReadSourceBlocks(const std::string& path, const std::string& sourceName, std::vector<SourceBlock>& blocks,
                      std::string& error)
{
    using namespace sourceblocks;
    std::string text;
    if (!ReadText(path, text)) {
        error = sourceName + ": cannot be read";
        return false;
    }
    blocks.clear();
    std::istringstream lines(text);
    std::string utf8;
    // The count goes up for notes as well, so the number in a fault is the line in the source
    // file.
    for (int nLine = 1; std::getline(lines, utf8); ++nLine) {
        if (!utf8.empty() && utf8.back() == '\r')
            utf8.pop_back();
        std::string line;
        // Converting line by line, not the whole text at once, lets the fault name its line.
        if (!ToGbk(utf8, line)) {
            error = SourceFault(sourceName, nLine, "not UTF-8, or a character that GBK has not");
            return false;
        }
        // Blank, tab and "=" are below 0x40, where the second bytes of GBK begin, so cutting at
        // them does not split a character.
        line = Trimmed(line);
        if (!IsNote(line) && !ReadLine(line, nLine, sourceName, blocks, error))
            return false;
    }
    return true;
}

// The source name is copied, but the block and the error string are held by reference and must
// outlive this object.
BlockFields::BlockFields(const std::string& sourceName, SourceBlock& block, std::string& error)
    : m_sourceName(sourceName), m_block(block), m_error(error)
{
}

void BlockFields::FailBlock(const std::string& what)
{
    // The first fault stays; checks that run on after it cannot replace its message.
    if (Ok())
        m_error = SourceFault(m_sourceName, m_block.nLine, what);
}

void BlockFields::Fail(const SourceField& field, const std::string& what)
{
    if (Ok())
        m_error = SourceFault(m_sourceName, field.nLine, "field \"" + field.name + "\": " + what);
}

// Does not mark the field as taken, so a taker must still ask for it or Finish fails.
bool BlockFields::Has(const char* name) const
{
    for (const SourceField& field : m_block.fields) {
        if (field.name == name)
            return true;
    }
    return false;
}

SourceField* BlockFields::Find(const char* name)
{
    // After a fault the takers get the same nullptr as for a field that is not given, and so leave
    // their targets alone.
    if (!Ok())
        return nullptr;
    for (SourceField& field : m_block.fields) {
        if (field.name == name) {
            field.bTaken = true;
            return &field;
        }
    }
    return nullptr;
}

void BlockFields::Text(const char* name, char* pField, size_t nSize)
{
    SourceField* pGiven = Find(name);
    if (pGiven == nullptr)
        return;
    // nSize counts the closing zero, and the text is measured in GBK bytes: a field of 32 holds 31
    // bytes, or 15 two-byte characters.
    if (pGiven->value.size() >= nSize) {
        Fail(*pGiven, "text of " + std::to_string(pGiven->value.size()) + " bytes is too long for its field of "
                          + std::to_string(nSize - 1) + " bytes");
        return;
    }
    // Clearing the whole field first supplies the closing zero and leaves no old bytes behind it
    // in the record.
    std::memset(pField, 0, nSize);
    std::memcpy(pField, pGiven->value.data(), pGiven->value.size());
}

void BlockFields::Command(const char* name, char* pField, size_t nSize)
{
    SourceField* pGiven = Find(name);
    if (pGiven == nullptr)
        return;
    char bytes[sourceblocks::COMMAND_BUFFER] = {};
    EditTextToCmd(bytes, sizeof bytes, pGiven->value.c_str());
    // The limit applies to the converted bytes, not to the length of the escape text.
    const size_t nLength = std::strlen(bytes);
    if (nLength >= nSize) {
        Fail(*pGiven, "command of " + std::to_string(nLength) + " bytes is too long for its field of "
                          + std::to_string(nSize - 1) + " bytes");
        return;
    }
    std::memset(pField, 0, nSize);
    std::memcpy(pField, bytes, nLength);
}

void BlockFields::Int(const char* name, int& value, int nLowest, int nHighest)
{
    SourceField* pGiven = Find(name);
    if (pGiven == nullptr)
        return;
    const char* pText = pGiven->value.c_str();
    char* pEnd = nullptr;
    // strtol sets errno only on overflow and does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    const long nRead = std::strtol(pText, &pEnd, 10);
    // Empty text needs its own test, because strtol then stops at the closing zero and would pass
    // as 0. "12mm" fails as pEnd stops at "m".
    if (*pText == '\0' || *pEnd != '\0' || errno == ERANGE) {
        Fail(*pGiven, "\"" + pGiven->value + "\" is not a whole number");
        return;
    }
    if (nRead < nLowest || nRead > nHighest) {
        Fail(*pGiven, pGiven->value + " is out of range " + std::to_string(nLowest) + " to " + std::to_string(nHighest));
        return;
    }
    value = static_cast<int>(nRead);
}

void BlockFields::Double(const char* name, double& value, double dLowest, double dHighest)
{
    SourceField* pGiven = Find(name);
    if (pGiven == nullptr)
        return;
    const char* pText = pGiven->value.c_str();
    char* pEnd = nullptr;
    const double dRead = std::strtod(pText, &pEnd);
    // isfinite refuses "inf", "nan" and overflow such as "1e999"; a NaN would slip through the
    // range check below, where both comparisons are false.
    if (*pText == '\0' || *pEnd != '\0' || !std::isfinite(dRead)) {
        Fail(*pGiven, "\"" + pGiven->value + "\" is not a number");
        return;
    }
    if (dRead < dLowest || dRead > dHighest) {
        // A stream prints the limit 10000.0 as "10000", where std::to_string would give
        // "10000.000000".
        std::ostringstream range;
        range << pGiven->value << " is out of range " << dLowest << " to " << dHighest;
        Fail(*pGiven, range.str());
        return;
    }
    value = dRead;
}

void BlockFields::Choice(const char* name, int& value, ChoiceList choices)
{
    SourceField* pGiven = Find(name);
    if (pGiven == nullptr)
        return;
    std::string words;
    for (const auto& choice : choices) {
        if (pGiven->value == choice.first) {
            value = choice.second;
            return;
        }
        // Reached only for words that do not match, so after the loop the message lists all of
        // them.
        words += (words.empty() ? "" : ", ") + std::string(choice.first);
    }
    Fail(*pGiven, "\"" + pGiven->value + "\" is none of " + words);
}

void BlockFields::Switch(const char* name, int& value)
{
    Choice(name, value, {{"yes", 1}, {"no", 0}, {"on", 1}, {"off", 0}});
}

void BlockFields::Word(const char* name, std::string& value)
{
    SourceField* pGiven = Find(name);
    if (pGiven != nullptr)
        value = pGiven->value;
}

bool BlockFields::Finish()
{
    // After an earlier fault many fields are unmarked merely because Find stopped marking; Fail
    // ignores them then, as the first fault is kept.
    for (const SourceField& field : m_block.fields) {
        if (!field.bTaken)
            Fail(field, "unknown in a block of kind \"" + m_block.kind + "\"");
    }
    return Ok();
}

bool WriteFileBytes(const std::string& path, const void* pBytes, size_t nSize)
{
    // Binary mode keeps a byte 0x0A inside a record from growing into two bytes and shifting what
    // follows.
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(pBytes), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(out);
}

} // namespace installdata
