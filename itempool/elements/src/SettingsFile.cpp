/*
 * Finds the program's files next to the executable and reads and writes settings in its INI files.
 * GetProgramFolder is the base of the paths built here. The functions that read a whole section
 * share ForEachKey, which first gets the key names from ReadKeyNames and then fetches the values
 * one by one; those that return keys or names as well fill two arrays in step. The last functions
 * take fields out of comma-separated text and join a folder with a file name.
 */
#include <itempool/SettingsFile.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace settingsfile {

const DWORD kKeyListBytes = 8192;
const DWORD kValueListBytes = 4096;
const DWORD kListValueBytes = 80;
const DWORD kValueBytes = 127;

CString InProgramFolder(const char* name)
{
    CString folder = GetProgramFolder();
    return folder + "\\" + name;
}

CString MainFile()
{
    CString path;
    GetINIFileName(path);
    return path;
}

// All key names of a section: names separated by a zero byte, the last one
// followed by a second zero. The buffer grows until the list fits, so that
// no key is lost or cut in the middle of its name.
std::vector<char> ReadKeyNames(const char* section, const CString& file, DWORD firstSize)
{
    std::vector<char> names(firstSize);
    for (;;) {
        const DWORD size = static_cast<DWORD>(names.size());
        const DWORD used = ::GetPrivateProfileStringA(section, nullptr, "", names.data(), size, file);
        // When a key list does not fit, Windows returns the size less 2. A full buffer of 8192
        // gives 8190, the test fails and the size doubles to 16384.
        if (used + 2 < size) {
            // Keeps the names plus one closing zero. A section without keys leaves a single zero,
            // which ends the loop in ForEachKey at once.
            names.resize(used + 1);
            names[used] = '\0';
            return names;
        }
        names.assign(static_cast<size_t>(size) * 2, '\0');
    }
}

// Calls visit(key, value) for every key of the section in file order.
template <class VISIT>
void ForEachKey(const char* section, const CString& file, DWORD firstListSize, VISIT visit)
{
    const std::vector<char> names = ReadKeyNames(section, file, firstListSize);
    // Longer values are cut to 79 characters and a terminating zero.
    char value[kListValueBytes];
    for (size_t at = 0; at < names.size() && names[at] != '\0';) {
        const char* key = names.data() + at;
        ::GetPrivateProfileStringA(section, key, "", value, kListValueBytes, file);
        visit(key, value);
        // Steps over the name and its zero to the next name; an empty name marks the end of the
        // list.
        at += strlen(key) + 1;
    }
}

// One colour field: the first character whatever it is, then the digits that
// follow it, converted as atoi reads them.
int ReadColorField(const char* text, int length, int& at)
{
    if (at >= length)
        return 0;
    // As large as the value buffer of ForEachKey, so a field cannot outgrow it.
    char field[kListValueBytes];
    int n = 0;
    // Taking the first character unseen lets a blank after a comma through, which atoi then skips.
    field[n++] = text[at++];
    while (at < length && text[at] >= '0' && text[at] <= '9')
        field[n++] = text[at++];
    field[n] = '\0';
    return atoi(field);
}

// For "255, 128,0" the fields read are "255", " 128" and "0", and each ++at steps over the comma
// between them. Fields missing at the end count as 0.
COLORREF ParseColor(const char* text)
{
    const int length = static_cast<int>(strlen(text));
    int at = 0;
    const int red = ReadColorField(text, length, at);
    ++at;
    const int green = ReadColorField(text, length, at);
    ++at;
    const int blue = ReadColorField(text, length, at);
    // Only the low byte of each part is kept, so 256 becomes 0.
    return RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

} // namespace settingsfile

CString GetProgramFolder()
{
    std::vector<char> path(MAX_PATH);
    DWORD length = 0;
    for (;;) {
        length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut, so the buffer doubles and the
        // call is repeated. A failed call returns 0 and ends the loop with an empty path.
        if (length < path.size())
            break;
        path.resize(path.size() * 2);
    }
    CString full(path.data(), static_cast<int>(length));
    const int slash = full.ReverseFind('\\');
    // The folder comes without a closing backslash; callers add their own.
    return slash < 0 ? CString() : full.Left(slash);
}

// Only a relative path is placed under the program folder. One that starts with a slash or has a
// colon as its second character comes back unchanged, as does an empty one.
CString GetProgramPath(const CString& path)
{
    const bool bRooted = path.GetLength() > 0 && (path[0] == '\\' || path[0] == '/');
    const bool bDrive = path.GetLength() > 1 && path[1] == ':';
    if (path.IsEmpty() || bRooted || bDrive)
        return path;
    return GetProgramFolder() + "\\" + path;
}

void GetINIFileName(CString& path)
{
    path = settingsfile::InProgramFolder("vexlor6.ini");
}

void GetDialogINIFileName(CString& path)
{
    path = settingsfile::InProgramFolder("dialog.ini");
}

void GetOutHeadFileName(CString& path)
{
    path = settingsfile::InProgramFolder("FileHead.txt");
}

void GetOutTailFileName(CString& path)
{
    path = settingsfile::InProgramFolder("FileTail.txt");
}

void GetHelpFileName(CString& path, int nKind)
{
    switch (nKind) {
    case 0:
        path = settingsfile::InProgramFolder("help") + "\\vexlor6.htm";
        return;
    case 1:
        path = settingsfile::InProgramFolder("vexlor6.chm");
        return;
    case 3:
        path = settingsfile::InProgramFolder("engrave.chm");
        return;
    default:
        // Kinds without a help file of their own get the bare program folder.
        path = GetProgramFolder();
    }
}

int GetINIValue(CString& section, CString& key)
{
    // A missing key gives 1000, which a caller cannot tell from a stored 1000.
    return static_cast<int>(::GetPrivateProfileIntA(section, key, 1000, settingsfile::MainFile()));
}

// The buffer must hold at least 127 bytes, the size passed on to Windows. A missing key leaves an
// empty string and returns 0.
int GetINIString(CString& section, char* key, char* buffer)
{
    return static_cast<int>(
        ::GetPrivateProfileStringA(section, key, "", buffer, settingsfile::kValueBytes, settingsfile::MainFile()));
}

// Deletes the whole section before writing, since a null key removes it. Otherwise a shorter list
// would leave old entries behind: two values after five would still be followed by Prop2 to Prop4.
void WriteININameString(const char* section, CStringArray& values)
{
    const CString file = settingsfile::MainFile();
    ::WritePrivateProfileStringA(section, nullptr, nullptr, file);
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        CString key;
        key.Format("Prop%d", static_cast<int>(i));
        ::WritePrivateProfileStringA(section, key, values[i], file);
    }
}

// A value and its key share the same index in both arrays, in file order.
void GetININameString(const char* section, CStringArray& values, CStringArray& keys)
{
    values.RemoveAll();
    keys.RemoveAll();
    values.SetSize(0, 16);
    keys.SetSize(0, 16);
    settingsfile::ForEachKey(section, settingsfile::MainFile(), settingsfile::kKeyListBytes,
                             [&](const char* key, const char* value) {
                                 values.Add(CString(value));
                                 keys.Add(CString(key));
                             });
}

void GetDialogININameString(const char* section, CStringArray& values)
{
    values.RemoveAll();
    values.SetSize(0, 16);
    CString file;
    GetDialogINIFileName(file);
    settingsfile::ForEachKey(section, file, settingsfile::kKeyListBytes,
                             [&](const char*, const char* value) { values.Add(CString(value)); });
}

void GetININameValue(const char* section, CWordArray& values, CStringArray& keys)
{
    values.RemoveAll();
    keys.RemoveAll();
    values.SetSize(0, 16);
    keys.SetSize(0, 16);
    settingsfile::ForEachKey(section, settingsfile::MainFile(), settingsfile::kValueListBytes,
                             [&](const char* key, const char* value) {
                                 // The value is cut to 16 bits: 70000 is stored as 4464.
                                 values.Add(static_cast<WORD>(atoi(value)));
                                 keys.Add(CString(key));
                             });
}

void GetINIRGBColors(CArray<unsigned long, unsigned long>& colors, CStringArray& names)
{
    colors.RemoveAll();
    names.RemoveAll();
    colors.SetSize(0, 16);
    names.SetSize(0, 16);
    settingsfile::ForEachKey("COLOR", settingsfile::MainFile(), settingsfile::kValueListBytes,
                             [&](const char* key, const char* value) {
                                 colors.Add(settingsfile::ParseColor(value));
                                 names.Add(CString(key));
                             });
}

// A field that does not begin with a number gives 0.
int GetStringValue(CString& text, int n)
{
    return atoi(GetStringString(text, n));
}

// Counts fields from 0 by cutting off the front one each round: for "a,b,c" and n = 1, the text
// becomes "b,c" and the part before its comma is returned. When n is past the end, the last field
// comes back, not an empty string.
CString GetStringString(CString& text, int n)
{
    CString field = text;
    int k = 0;
    for (int comma = field.Find(','); comma >= 0; comma = field.Find(',')) {
        if (k == n)
            return field.Left(comma);
        field = field.Mid(comma + 1);
        ++k;
    }
    return field;
}

// Adds a backslash only where the folder does not end in one, so "data" and "data\" lead to the
// same path. An empty folder gives the name alone, which stays relative.
void CombinePathFileName(CString& result, CString& folder, const char* name)
{
    if (folder.IsEmpty())
        result = name;
    // A trail byte of a double-byte character may equal the backslash; the
    // search skips trail bytes.
    else if (folder.ReverseFind('\\') == folder.GetLength() - 1)
        result = folder + name;
    else
        result = folder + "\\" + name;
}
