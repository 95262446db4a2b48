#pragma once
// The readable sources of the device, tool and format files: UTF-8 text of blocks, each
// headed by a line "[kind]" or "[kind argument]" and followed by one "field = value" line per
// field. Lines that begin with "#" and empty lines are notes. Values are taken as GBK text
// (the program's code page); numbers are read in the "C" form.
//
// A block is read field by field through a BlockFields: every taker checks its field and
// stores it; the first fault found is kept with the source's name, the line and the field, and
// the takers do nothing after it. A field that no taker asked for is a fault too (Finish).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace installdata {

struct SourceField {
    std::string name;
    std::string value;  // GBK
    int nLine;
    bool bTaken;
};

struct SourceBlock {
    std::string kind;
    std::string argument;  // GBK
    int nLine;
    std::vector<SourceField> fields;
};

// Reads the blocks of a source; false, with the fault and its line in error, when the text is
// not UTF-8 that GBK can hold or a line is neither a note, a header nor a field of a block.
bool ReadSourceBlocks(const std::string& path, const std::string& sourceName, std::vector<SourceBlock>& blocks,
                      std::string& error);

// A fault at a line of a source, in the form every message of the maker has.
std::string SourceFault(const std::string& sourceName, int nLine, const std::string& what);

typedef std::initializer_list<std::pair<const char*, int>> ChoiceList;

class BlockFields {
public:
    BlockFields(const std::string& sourceName, SourceBlock& block, std::string& error);

    bool Ok() const { return m_error.empty(); }
    // Fails with a fault of the block's header line.
    void FailBlock(const std::string& what);
    bool Has(const char* name) const;

    // Each taker leaves the target as it was when the field is not given.
    // Text of at most nSize - 1 bytes into a zero-terminated field of nSize bytes.
    void Text(const char* name, char* pField, size_t nSize);
    template <size_t N>
    void Text(const char* name, char (&field)[N])
    {
        Text(name, field, N);
    }
    // Text in the printable escape form of the device set-up pages: the bytes it stands for
    // must fit nSize - 1 bytes.
    void Command(const char* name, char* pField, size_t nSize);
    template <size_t N>
    void Command(const char* name, char (&field)[N])
    {
        Command(name, field, N);
    }
    void Int(const char* name, int& value, int nLowest, int nHighest);
    void Double(const char* name, double& value, double dLowest, double dHighest);
    // One word of the list; the value is the word's number.
    void Choice(const char* name, int& value, ChoiceList choices);
    // "yes" or "no", "on" or "off": 1 or 0.
    void Switch(const char* name, int& value);
    // Any text, checked by the caller.
    void Word(const char* name, std::string& value);

    // Fails on a field that no taker asked for; true when the block has no fault.
    bool Finish();

private:
    SourceField* Find(const char* name);
    void Fail(const SourceField& field, const std::string& what);

    const std::string m_sourceName;
    SourceBlock& m_block;
    std::string& m_error;
};

// Writes the bytes as the whole file; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const void* pBytes, size_t nSize);

} // namespace installdata
