/*
 * Translates cutter commands between raw bytes and editable text, and turns a maker's binary block
 * of models into cutter records. CmdToEditText writes control and high bytes as backslash escapes,
 * and EditTextToCmd reads those escapes back, so a change to one side's escapes needs the same
 * change in the other. AddMakerCutterPara walks the block, skips models whose name is already
 * listed, and hands each new record to AddCutterPara.
 */
#include <panelkit/DeviceCommands.h>

#include <panelkit/DeviceConfig.h>

#include <cstring>

namespace {

const size_t MAKER_COUNT_AT = 100;
const size_t MAKER_NAME_AT = 103;
const size_t MAKER_NAME_LENGTH = 8;
const size_t MAKER_ENTRIES_AT = 48;
const size_t MAKER_ENTRY_SIZE = 16;
const BYTE MAKER_SHORT_COMMANDS = 1;

struct tagMAKERCOMMANDS {
    const char* pszPenUp;
    const char* pszPenDown;
    const char* pszSeparator;
    const char* pszTerminator;
    const char* pszInit;
    const char* pszPageEnd;
    const char* pszHome;
};

// The short command set, then HP-GL.
const tagMAKERCOMMANDS MAKER_COMMAND_SETS[2] = {
    {"U", "D", ",", " ", ";:H A L0 EC1 U", "@", "U F"},
    {"PU", "PD", ",", ";", "IN;PA", "!PG;", ""},
};

// A character that is no hex digit counts with its own code instead of being refused, so
// EscapedByte gets a value for every pair and cuts it to one byte.
int HexValueOrCode(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return static_cast<unsigned char>(c);
}

// The byte of a two-character escape other than the named ones.
char EscapedByte(char high, char low)
{
    // The pair 1 and b gives (1 << 4) | 11 = 27, the escape character.
    return static_cast<char>(((HexValueOrCode(high) << 4) | HexValueOrCode(low)) & 0xFF);
}

// The byte a named escape letter stands for, or 0 when the letter names none.
char NamedEscape(char c)
{
    switch (c) {
    case 'n':
    case 'N':
        return '\n';
    case 'r':
    case 'R':
        return '\r';
    case 't':
        return '\t';
    case '\\':
        return '\\';
    default:
        return '\0';
    }
}

// The low byte comes first: the bytes 2C 01 make 0x012C = 300.
WORD EntryWord(const BYTE* pEntry, size_t nAt)
{
    return static_cast<WORD>(pEntry[nAt] | (pEntry[nAt + 1] << 8));
}

template <size_t N>
void SetCommand(char (&field)[N], const char* pszText)
{
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // Text too long for the field is cut off.
    std::strncpy(field, pszText, N - 1);
    field[N - 1] = '\0';
}

// A cutter record of a maker's model as the program installs it.
tagCUTTERPARA MakerModelRecord(const CString& maker, const CString& name, const BYTE* pEntry)
{
    tagCUTTERPARA rec;
    // Fields not set below stay zero, and the name, copied one byte short of its field, is
    // terminated by this too.
    std::memset(&rec, 0, sizeof rec);
    std::strncpy(rec.szMaker, maker, MAKER_NAME_LENGTH);
    std::strncpy(rec.szName, name, sizeof rec.szName - 1);
    const int nResolution = EntryWord(pEntry, 12);
    rec.nResolutionX = nResolution;
    rec.nResolutionY = nResolution;
    rec.nMaxWidth = EntryWord(pEntry, 8);
    rec.nMaxLength = EntryWord(pEntry, 10);
    rec.nOrientation = pEntry[15];
    rec.nFeedDist = 5;
    // A knife offset of half a millimetre, on.
    rec.nCornerComp = static_cast<int>(nResolution * 0.5 / 25.4);
    const tagMAKERCOMMANDS& commands = MAKER_COMMAND_SETS[pEntry[14] == MAKER_SHORT_COMMANDS ? 0 : 1];
    SetCommand(rec.szPenUp, commands.pszPenUp);
    SetCommand(rec.szPenDown, commands.pszPenDown);
    SetCommand(rec.szSeparator, commands.pszSeparator);
    SetCommand(rec.szTerminator, commands.pszTerminator);
    SetCommand(rec.szInit, commands.pszInit);
    SetCommand(rec.szPageEnd, commands.pszPageEnd);
    SetCommand(rec.szHome, commands.pszHome);
    return rec;
}

// Reads a field of fixed width that ends at a zero byte or at its full length, so a name filling
// all its bytes needs no terminator.
CString FixedText(const BYTE* p, size_t nMax)
{
    size_t n = 0;
    while (n < nMax && p[n])
        ++n;
    return CString(reinterpret_cast<const char*>(p), static_cast<int>(n));
}

} // namespace

CString CmdToEditText(const char* pszCmd, size_t nMax)
{
    CString text;
    for (size_t i = 0; i < nMax && pszCmd[i]; ++i) {
        // As a signed char, a high byte would be widened to a negative int and print as more than
        // two hex digits, which EditTextToCmd could not read back.
        const unsigned char c = static_cast<unsigned char>(pszCmd[i]);
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c >= 0x20 && c <= 0x7F) {
            text += static_cast<char>(c);
        } else {
            CString hex;
            hex.Format("\\%02x", c);
            text += hex;
        }
    }
    return text;
}

// Writes at most nSize - 1 bytes and a terminator; longer text is cut off.
void EditTextToCmd(char* pDest, size_t nSize, const char* pszText)
{
    if (nSize == 0)
        return;
    size_t n = 0;
    for (size_t i = 0; pszText[i] && n + 1 < nSize;) {
        const char c = pszText[i];
        const char next = c == '\\' ? pszText[i + 1] : '\0';
        // Named escapes are tried first. None of their letters is a hex digit, so they cannot hide
        // a hex pair written by CmdToEditText.
        if (next && NamedEscape(next)) {
            pDest[n++] = NamedEscape(next);
            // A hex escape needs two characters after the backslash, and the first is known to
            // exist before the second is read, so the text's end is not passed. An incomplete
            // escape such as a final \1 is copied as it stands.
            i += 2;
        } else if (next && pszText[i + 2]) {
            pDest[n++] = EscapedByte(next, pszText[i + 2]);
            i += 3;
        } else {
            pDest[n++] = c;
            ++i;
        }
    }
    pDest[n] = '\0';
}

void AddMakerCutterPara(const BYTE* pBlock, size_t nBlockSize)
{
    if (nBlockSize < MAKER_NAME_AT + MAKER_NAME_LENGTH || pBlock[MAKER_COUNT_AT] == 0)
        return;
    CStringArray names;
    CWordArray ids;
    GetAllCutterName(names, ids);
    const CString maker = FixedText(pBlock + MAKER_NAME_AT, MAKER_NAME_LENGTH);
    for (size_t i = 0; i < pBlock[MAKER_COUNT_AT]; ++i) {
        const size_t nAt = MAKER_ENTRIES_AT + MAKER_ENTRY_SIZE * i;
        // A count larger than the block can hold ends the loop at the last complete entry.
        if (nAt + MAKER_ENTRY_SIZE > nBlockSize)
            return;
        const BYTE* pEntry = pBlock + nAt;
        // Models are compared and stored under the maker's name joined to the model's, so equal
        // model names from two makers stay apart.
        const CString name = maker + FixedText(pEntry, MAKER_NAME_LENGTH);
        BOOL bKnown = FALSE;
        for (INT_PTR k = 0; k < names.GetSize() && !bKnown; ++k)
            bKnown = names[k] == name;
        if (bKnown)
            continue;
        tagCUTTERPARA rec = MakerModelRecord(maker, name, pEntry);
        AddCutterPara(rec);
    }
}
