/*
 * Adds a length edit to a toolbar and reads it back as a number. OnCreate makes the edit, and
 * SetItemRect puts it in its slot and writes the initial length. The current length lives only in
 * the edit's text, so GetSplitDist parses it at each call. Enter rewrites the text in the standard
 * format and can send a command to the main window.
 */
#include <panelkit/PathEditToolBars.h>

#include "BarControls.h"
#include "TextGraphRes.h"

#include <cstdlib>

namespace {

const int LENGTH_SLOT = 4;
const int FIELD_WIDTH = 72;
const int FIELD_HEIGHT = 18;
const double SMALLEST_LENGTH = 0.00001;
const double FALLBACK_LENGTH = 0.01;

} // namespace

BEGIN_MESSAGE_MAP(CLengthEditToolBar, CToolBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CLengthEditToolBar::CLengthEditToolBar(UINT nFieldID, double dInitialLength, UINT nEnterCommand)
    : m_nFieldID(nFieldID), m_dInitialLength(dInitialLength), m_nEnterCommand(nEnterCommand)
{
}

int CLengthEditToolBar::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_edtLength.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, FIELD_WIDTH, FIELD_HEIGHT), this,
                           m_nFieldID))
        barcontrols::CreateBarFont(m_Font, -8);
    return 0;
}

void CLengthEditToolBar::SetItemRect()
{
    barcontrols::PlaceInSlot(*this, LENGTH_SLOT, m_edtLength);
    // OnCreate succeeds even when the edit could not be made, hence the test.
    if (m_edtLength.m_hWnd)
        m_edtLength.SetWindowText(barcontrols::FormatMillimetres(m_dInitialLength));
}

double CLengthEditToolBar::GetSplitDist()
{
    // Text that is no number parses as 0, so "abc", "0" and "-2" all give 0.01.
    const double dLength = std::atof(barcontrols::ReadText(m_edtLength, 128));
    return dLength < SMALLEST_LENGTH ? FALLBACK_LENGTH : dLength;
}

BOOL CLengthEditToolBar::PreTranslateMessage(MSG* pMsg)
{
    if (barcontrols::EnterInBarChild(m_hWnd, pMsg) == static_cast<int>(m_nFieldID)) {
        const double dLength = std::atof(barcontrols::ReadText(m_edtLength, 18));
        m_edtLength.SetWindowText(barcontrols::FormatMillimetres(dLength));
        // With command 0, Enter only reformats the text. Either way the message still goes on to
        // the base class.
        if (m_nEnterCommand)
            barcontrols::SendToMainWnd(WM_COMMAND, m_nEnterCommand, 0);
    }
    return CToolBar::PreTranslateMessage(pMsg);
}

CGravePathEditToolBar::CGravePathEditToolBar() : CLengthEditToolBar(IDC_PATHEDIT_LENGTH, 0.1, 0) {}

COpenRingEditToolBar::COpenRingEditToolBar() : CLengthEditToolBar(IDC_OPENRING_WIDTH, 3.0, IDC_OPENRING_WIDTH) {}
