#pragma once
// The job list of a hand-over: a decimal count (or "T" for a job that starts
// at once), then each job file's path after one blank, in double quotes when
// it holds a blank itself. The main program writes it beside the sender or
// passes it as the sender's command line.
#include <classlib/Array.h>
#include <classlib/String.h>

#include <windows.h>

// The list file's name in the sender's folder.
#define JOBLIST_FILE_NAME "CutterJob.txt"
// A list file longer than this is no job list of the main program's.
#define JOBLIST_LARGEST_FILE (1024 * 1024)

// Appends the job file names of the text. bStartAtOnce is set when the first
// word begins with "T" and cleared when it is a count; a text without a blank,
// or with a count of 0 or less, adds nothing. A name that begins with a quote
// runs to the next quote (or the end).
void SplitJobList(const CString& text, CStringArray& names, BOOL& bStartAtOnce);

// Job files are temporary files of the main program: "vx6....tmp" directly in
// this user's job spool folder. The sender reads, sends and deletes no other
// file, whatever a list names.
BOOL IsHandedJobFile(const CString& path);

// The folder of the running program, without a trailing backslash.
CString GetSenderFolder();

// The whole list file of the sender's folder; an empty text when there is
// none. FALSE when the file is too long to be a job list.
BOOL ReadJobListFile(const CString& folder, CString& text);
