#pragma once
// Helpers that several sources of the window classes share.
#include <classlib/DocView.h>

#include <cstddef>

// Positions in the document and view lists are indices plus one, so that a null
// position ends a walk.
inline POSITION PositionOf(size_t index)
{
    return reinterpret_cast<POSITION>(index + 1);
}

inline size_t IndexOf(POSITION pos)
{
    return reinterpret_cast<size_t>(pos) - 1;
}

// The message a drag list box sends its parent, registered once per process.
UINT DragListMessage();

// Modal windows of this thread that are up now, innermost last: a modal window opened without
// an owner of its own belongs to the innermost one.
void PushModalWindow(CWnd* pWnd);
void PopModalWindow(CWnd* pWnd);
// The window a modal window about to open disables and stays in front of.
HWND ModalOwnerFor(CWnd* pParentWnd);
