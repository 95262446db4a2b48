// The index of the clip-art libraries beside the program: line pairs of a title and the
// library's file name inside the library folder.
#include <panelkit/TukuFile.h>

#include <itempool/SettingsFile.h>

namespace {

const int TUKU_FOLDER_CHARS = 255;

// A folder does not count. This also rejects an empty name line in the index, for which the path
// would be that of the library folder itself.
bool IsTukuFile(const CString& path)
{
    const DWORD dwAttributes = GetFileAttributesA(path);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

int GetTukuIndexFileName(CString& indexPath, CString& folder)
{
    const CString programFolder = GetProgramFolder();
    indexPath = programFolder + "\\newtuku.idx";
    char buffer[TUKU_FOLDER_CHARS + 1] = {};
    GetPrivateProfileStringA("NEWTUKU", "PATH", "c:\\Vexlor6", buffer, sizeof(buffer), programFolder + "\\Vexlor6.ini");
    // Ends in a backslash, so callers can append a file name directly.
    folder = GetProgramPath(buffer) + "\\";
    return 1;
}

int GetTuKuTitlePathName(CStringArray& titles, CStringArray& fileNames, CString& folder)
{
    CString indexPath;
    GetTukuIndexFileName(indexPath, folder);
    CStdioFile index;
    // A missing index is created empty and counts as success with nothing added to the lists; 0
    // means that it could not be created either.
    if (!index.Open(indexPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return index.Open(indexPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText) ? 1 : 0;
    CString title;
    CString fileName;
    // A title at the end without a name line is dropped, so both lists grow together.
    while (index.ReadString(title) && index.ReadString(fileName)) {
        // An entry whose file is gone is left out, and writing these lists back removes it from
        // the index.
        if (!IsTukuFile(folder + fileName))
            continue;
        titles.Add(title);
        fileNames.Add(fileName);
    }
    return 1;
}

int ReWritetTuKuTitlePathName(CStringArray& titles, CStringArray& fileNames, CString&)
{
    CString indexPath;
    CString folder;
    GetTukuIndexFileName(indexPath, folder);
    CStdioFile index;
    if (!index.Open(indexPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return 0;
    // The shorter list decides: three titles and two names write two pairs, which keeps the lines
    // alternating.
    for (INT_PTR i = 0; i < titles.GetSize() && i < fileNames.GetSize(); ++i) {
        if (!index.WriteString(titles[i] + "\n") || !index.WriteString(fileNames[i] + "\n"))
            return 0;
    }
    return 1;
}
