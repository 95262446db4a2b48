#pragma once
// Handing a job to a sender program: the output dialog finds the sender's
// window by its title (or starts the sender and waits for it), prepares the
// job files while the sender shows the progress, writes the job list beside
// the sender and tells it with message 0x43D, starting it again with the list
// as its command line when it has gone. From then on the job files are the
// sender's.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/String.h>
#include <classlib/Wnd.h>

#include <functional>

// The outputs and their senders.
enum {
    SENDER_CUT = 0,
    SENDER_HALFCUT,
    SENDER_ENGRAVE,
    SENDER_LASER,
    SENDER_SAW,
    SENDER_KINDS
};

struct tagSENDERINFO {
    UINT nTitleID;          // the title of the sender's window, a string of Panelkit
    const char* pszProgram; // its program file in the program folder
    const char* pszJobList; // its job list file in the same folder
};

PANELKIT_API const tagSENDERINFO& GetSenderInfo(int nKind);

// How long the hand-over waits for a sender's window to appear.
const DWORD SENDER_START_WAIT_MS = 15000;

// Prepares the job files for the sender's window (progress goes to it) and
// appends their full paths in part order; FALSE when no job could be made
// (the preparation has told the user and left no file behind).
using PrepareJobFiles = std::function<BOOL(CWnd* pSender, CStringArray& files)>;

// The job list text: the count (or "T" for a job the sender starts at once),
// then each file after one blank, in double quotes when it holds a blank
// itself, without line break or end.
PANELKIT_API CString FormatJobList(const CStringArray& files, BOOL bStartAtOnce);

// The whole hand-over for the sender of nKind in folder (the program folder;
// GetProgramFolder() for the running system). pszFirstCommandLine is what
// the sender gets when it has to be started first. Returns 1 when the sender
// has the list, 0 when the hand-over was abandoned (the user was told).
PANELKIT_API int HandOverJob(const CString& folder, int nKind, const char* pszFirstCommandLine, BOOL bStartAtOnce,
                             const PrepareJobFiles& prepare);
