/*
 * Turns a letter byte into one of four form bytes through a table that is read from weiword.txt on
 * construction or copied in by SetLanguage. Lookups scan the first m_nEntries entries in order, so
 * the earliest entry for a letter wins. If the file can't be opened the table stays empty and
 * letters map to themselves.
 */
#include <itempool/WeiWordChange.h>

#include "TextSettings.h"

#include <classlib/File.h>

#include <cstdlib>
#include <cstring>

namespace weiwordchange {

// The five numbers after the letter and its blank; false when one is missing.
bool ParseNumbers(const char* p, long (&numbers)[5])
{
    for (long& n : numbers) {
        char* end = nullptr;
        // strtol skips leading blanks; end stays at p when no digits follow.
        n = std::strtol(p, &end, 10);
        if (end == p)
            return false;
        p = end;
    }
    return true;
}

} // namespace weiwordchange

CWeiWordChange::CWeiWordChange() : m_pTable(new tagWEICHANGETABLE), m_nEntries(0)
{
    // SetLanguage opens the whole table to searches, so unfilled entries must hold zeros.
    std::memset(m_pTable, 0, sizeof(*m_pTable));
    CString path = textsettings::JoinPath(textsettings::ProgramFolder(), "weiword.txt");
    ReadDataFromFile(path);
}

CWeiWordChange::~CWeiWordChange()
{
    delete m_pTable;
}

void CWeiWordChange::ReadDataFromFile(CString& path)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return;
    CString line;
    while (m_nEntries < MAX_ENTRIES && file.ReadString(line)) {
        long numbers[5];
        // The length test comes first to keep the + 2 inside the string; a rejected line uses up
        // no entry.
        if (line.GetLength() < 3 || !weiwordchange::ParseNumbers(static_cast<LPCSTR>(line) + 2, numbers))
            continue;
        tagWEIWORDENTRY& entry = m_pTable->Entry[m_nEntries++];
        entry.byLetter = static_cast<BYTE>(line[0]);
        entry.byForm[1] = static_cast<BYTE>(numbers[0]);
        entry.byForm[2] = static_cast<BYTE>(numbers[1]);
        entry.byForm[3] = static_cast<BYTE>(numbers[2]);
        // Form 0 comes fourth in the file: "A 10 11 12 13 0" gives forms 1 to 3 as 10, 11, 12 and
        // form 0 as 13.
        entry.byForm[0] = static_cast<BYTE>(numbers[3]);
        entry.byReserved = 0;
        entry.nNoJoin = static_cast<int>(numbers[4]);
    }
}

int CWeiWordChange::FindEntry(unsigned char letter) const
{
    for (int i = 0; i < m_nEntries; ++i) {
        if (m_pTable->Entry[i].byLetter == letter)
            return i;
    }
    return -1;
}

int CWeiWordChange::IsThisInit(unsigned char letter) const
{
    const int i = FindEntry(letter);
    return i >= 0 && m_pTable->Entry[i].nNoJoin != 0 ? 1 : 0;
}

int CWeiWordChange::GetRealWeiWord(unsigned char letter, int nForm) const
{
    if (nForm < 0 || nForm > 3)
        return 0;
    const int i = FindEntry(letter);
    return i < 0 ? letter : m_pTable->Entry[i].byForm[nForm];
}

void CWeiWordChange::SetLanguage(const CString& name, const tagWEICHANGETABLE* pTable)
{
    m_strLanguage = name;
    if (pTable)
        std::memcpy(m_pTable, pTable, sizeof(*m_pTable));
    // With the count at its limit, a later ReadDataFromFile adds nothing.
    m_nEntries = MAX_ENTRIES;
}
