/*
 * Turns the text of a hand-over into job file paths and decides which paths count as job files.
 * ReadJobListFile fetches the text from the list file, SplitJobList cuts it into names, and
 * IsHandedJobFile tests a name against the spool folder. Both sides of that test go through
 * FullLongPath, so relative paths and short 8.3 names compare in one form.
 */
#include "JobList.h"

#include <geomstore/JobSpool.h>

#include <classlib/File.h>

#include <vector>

namespace {

// A count is positive when its leading digits, after an optional sign, are
// not all zero and the sign is not minus.
BOOL IsPositiveCount(const CString& word)
{
    // The digits are looked at, not converted, so a count of any length cannot overflow. "+12" and
    // "007x" are positive; "0", "-3" and "x7" are not.
    int i = 0;
    BOOL bNegative = FALSE;
    if (i < word.GetLength() && (word[i] == '+' || word[i] == '-'))
        bNegative = word[i++] == '-';
    BOOL bNonZero = FALSE;
    for (; i < word.GetLength() && word[i] >= '0' && word[i] <= '9'; ++i)
        bNonZero = bNonZero || word[i] != '0';
    return bNonZero && !bNegative;
}

CString FullLongPath(const CString& path)
{
    char full[MAX_PATH * 2];
    const DWORD nFull = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (nFull == 0 || nFull >= sizeof full)
        return CString();
    char longer[MAX_PATH * 2];
    const DWORD nLong = GetLongPathNameA(full, longer, sizeof longer);
    // GetLongPathNameA fails for a path that does not exist; the full path then stands in.
    return nLong && nLong < sizeof longer ? CString(longer) : CString(full);
}

CString SpoolFolder()
{
    const CString folder = GetJobSpoolFolder();
    if (folder.IsEmpty())
        return CString();
    CString result = FullLongPath(folder);
    // The closing backslash makes the folder comparable with the part of a path up to and
    // including its last backslash.
    if (!result.IsEmpty() && result[result.GetLength() - 1] != '\\')
        result += '\\';
    return result;
}

// The word that starts at or after nStart (blanks before it are passed over)
// and the position after it; a word in quotes loses them.
int NextJobListWord(const CString& text, int nStart, CString& word)
{
    const int nLength = text.GetLength();
    while (nStart < nLength && text[nStart] == ' ')
        ++nStart;
    if (nStart < nLength && text[nStart] == '"') {
        // For "a b" in quotes at position 0, the closing quote is at 4, the word is a b and the
        // scan goes on at 5. Without a closing quote the result lies past the end, which stops the
        // caller's loop.
        int nEnd = text.Find('"', nStart + 1);
        if (nEnd < 0)
            nEnd = nLength;
        word = text.Mid(nStart + 1, nEnd - nStart - 1);
        return nEnd + 1;
    }
    int nEnd = text.Find(' ', nStart);
    if (nEnd < 0)
        nEnd = nLength;
    word = text.Mid(nStart, nEnd - nStart);
    return nEnd;
}

BOOL HasJobFileName(const CString& name)
{
    // Eight characters are the prefix, the ending and at least one between them, so vx6.tmp with
    // its seven is refused.
    if (name.GetLength() < 8 || name.FindOneOf(":/\\") >= 0)
        return FALSE;
    return name.Left(3).CompareNoCase("vx6") == 0 && name.Right(4).CompareNoCase(".tmp") == 0;
}

} // namespace

void SplitJobList(const CString& text, CStringArray& names, BOOL& bStartAtOnce)
{
    const int nBlank = text.Find(' ');
    if (nBlank < 0)
        return;
    const CString first = text.Left(nBlank);
    if (!first.IsEmpty() && first[0] == 'T') {
        bStartAtOnce = TRUE;
    } else {
        bStartAtOnce = FALSE;
        if (!IsPositiveCount(first))
            return;
    }
    CString word;
    for (int nStart = nBlank + 1; nStart < text.GetLength();) {
        nStart = NextJobListWord(text, nStart, word);
        if (!word.IsEmpty())
            names.Add(word);
    }
}

BOOL IsHandedJobFile(const CString& path)
{
    const CString full = FullLongPath(path);
    const int nSlash = full.ReverseFind('\\');
    if (nSlash < 0)
        return FALSE;
    const CString spool = SpoolFolder();
    return !spool.IsEmpty() && full.Left(nSlash + 1).CompareNoCase(spool) == 0 && HasJobFileName(full.Mid(nSlash + 1));
}

CString GetSenderFolder()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return CString();
        // A result equal to the buffer size means the path was cut off, so the buffer is doubled
        // and the call repeated.
        if (n < path.size())
            break;
        path.resize(path.size() * 2);
    }
    CString folder(path.data());
    const int nSlash = folder.ReverseFind('\\');
    return nSlash < 0 ? CString() : folder.Left(nSlash);
}

BOOL ReadJobListFile(const CString& folder, CString& text)
{
    text.Empty();
    CFile file;
    // A list that cannot be opened counts as no list: TRUE with empty text.
    if (!file.Open(folder + "\\" JOBLIST_FILE_NAME, CFile::modeRead | CFile::shareDenyNone))
        return TRUE;
    const DWORD nLength = file.GetLength();
    // Tested before the buffer is allocated, so the file's length cannot force a huge allocation.
    if (nLength > JOBLIST_LARGEST_FILE)
        return FALSE;
    std::vector<char> bytes(nLength + 1, '\0');
    const UINT nRead = file.Read(bytes.data(), nLength);
    bytes[nRead] = '\0';
    // A list is text: it ends at its first zero byte.
    text = bytes.data();
    return TRUE;
}
