// The settings questions of the design view's commands. The main program's own dialogs for them
// are not part of it yet: until they are, every question is answered as its dialog's OK would
// answer it without a change, with the values the command gave it.
#include "ViewQuestions.h"

#include "TemplateManage.h"

#include <classlib/File.h>

#include <windows.h>

int AskBackGrid(CWnd*, tagGRIDCHOICE&)
{
    return IDOK;
}

int AskCaptureChoice(CWnd*, tagCAPTURECHOICE&)
{
    return IDOK;
}

int AskCaptureDistance(CWnd*, int&)
{
    return IDOK;
}

int AskLockChoice(CWnd*, tagLOCKCHOICE&)
{
    return IDOK;
}

int AskForbidArea(CWnd*, tagFORBIDPARA& para)
{
    para = tagFORBIDPARA{};
    return IDOK;
}

// The replace-copy dialog opens with one row of copies holding the texts as they are.
int AskReplaceCopy(CWnd*, tagREPLACECOPYCHOICE& choice)
{
    char folder[MAX_PATH] = {};
    char path[MAX_PATH] = {};
    if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "dat", 0, path) == 0)
        return IDCANCEL;
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return IDCANCEL;
    BOOL bWritten = file.WriteString("1\n");
    for (int i = 0; i < choice.texts.GetSize(); ++i)
        bWritten = bWritten && file.WriteString(choice.texts[i] + "\n");
    file.Close();
    if (!bWritten) {
        DeleteFileA(path);
        return IDCANCEL;
    }
    choice.dataPath = path;
    return IDOK;
}

void RunRegLanguage(CWnd*)
{
}

void RunTemplateManager(CWnd* pParent, CItemPool& pool, const CDRect& page)
{
    RunTemplateSheet(pParent, pool, page);
}
