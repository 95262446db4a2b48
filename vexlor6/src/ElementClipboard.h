#pragma once
// The system clipboard's part in copying elements: the copied elements go there in the program's
// own format, so that another running instance of the program can paste them, together with the
// plain text of the copied texts for other programs.
#include <classlib/String.h>

#include <windows.h>

class CItemPool;

namespace elementclipboard {

// Puts the selected elements of the set (all on the page) and the text on the clipboard.
void PutElements(HWND hOwner, CItemPool& pool, int nPage, const CString& text);
// When the clipboard holds elements that another process put there, they replace the set's
// content and become its selection; 1 then.
int TakeElements(HWND hOwner, CItemPool& pool);
// Whether the clipboard holds elements in the program's format.
int HasElements();

} // namespace elementclipboard
