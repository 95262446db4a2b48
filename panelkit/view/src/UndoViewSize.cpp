/*
 * Keeps up to 64 views, each a scale with an origin, in two parallel arrays used as a ring. Adding
 * a view moves m_nCurrent on and makes it the newest, while DoUndo and DoRedo move only m_nCurrent
 * and write the entry found there to the caller's variables.
 */
#include <panelkit/UndoViewSize.h>

#include <new>

namespace {

const int VIEW_HISTORY_SIZE = 64;
const double MIN_RECORDED_SCALE = 0.00001;

} // namespace

CUndoViewSize::CUndoViewSize()
    : m_nCapacity(VIEW_HISTORY_SIZE),
      m_pScales(new (std::nothrow) double[VIEW_HISTORY_SIZE]()),
      m_pOrigins(nullptr),
      m_nNewest(-1),
      m_nOldest(-1),
      m_nCurrent(-1),
      m_hOrigins(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, VIEW_HISTORY_SIZE * sizeof(CDPoint)))
{
    if (m_hOrigins != nullptr)
        m_pOrigins = static_cast<CDPoint*>(GlobalLock(m_hOrigins));
    // Without memory the history stays empty: the view works, previous and next do nothing.
    if (m_pScales == nullptr || m_pOrigins == nullptr)
        m_nCapacity = 0;
}

CUndoViewSize::~CUndoViewSize()
{
    delete[] m_pScales;
    if (m_hOrigins == nullptr)
        return;
    GlobalUnlock(m_hOrigins);
    GlobalFree(m_hOrigins);
}

void CUndoViewSize::AddANewViewSize(double dScale, CDPoint origin)
{
    if (m_nCapacity == 0)
        return;
    if (m_nCurrent == -1) {
        m_nCurrent = 0;
    } else {
        ++m_nCurrent;
        if (m_nOldest >= 0)
            m_nOldest = (m_nCurrent + 1) % m_nCapacity;
        // The 65th view arrives here with m_nCurrent = 64: it overwrites slot 0, and slot 1
        // becomes the oldest. Before that m_nOldest is -1, which OldestIndex reads as slot 0.
        if (m_nCurrent == m_nCapacity) {
            m_nCurrent = 0;
            m_nOldest = 1;
        }
    }
    // After steps back this ends the redo, as CanRedo finds both indexes equal.
    m_nNewest = m_nCurrent;
    m_pScales[m_nCurrent] = dScale;
    m_pOrigins[m_nCurrent] = origin;
}

int CUndoViewSize::OldestIndex() const
{
    return m_nOldest >= 0 ? m_nOldest : 0;
}

void CUndoViewSize::WriteEntry(int nIndex, double& dScale, CDPoint& origin) const
{
    // Written as a negation so that NaN is refused too; the caller's scale and origin then stay
    // unchanged.
    if (!(m_pScales[nIndex] > MIN_RECORDED_SCALE))
        return;
    dScale = m_pScales[nIndex];
    origin = m_pOrigins[nIndex];
}

void CUndoViewSize::DoUndo(double& dScale, CDPoint& origin)
{
    if (!CanUndo())
        return;
    m_nCurrent = m_nCurrent == 0 ? m_nCapacity - 1 : m_nCurrent - 1;
    WriteEntry(m_nCurrent, dScale, origin);
}

void CUndoViewSize::DoRedo(double& dScale, CDPoint& origin)
{
    if (!CanRedo())
        return;
    m_nCurrent = (m_nCurrent + 1) % m_nCapacity;
    WriteEntry(m_nCurrent, dScale, origin);
}

int CUndoViewSize::CanUndo() const
{
    return m_nCurrent != -1 && m_nCurrent != OldestIndex();
}

int CUndoViewSize::CanRedo() const
{
    return m_nNewest != -1 && m_nNewest != m_nCurrent;
}
