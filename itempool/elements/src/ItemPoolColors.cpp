/*
 * Keeps the pool's colour table as arrays of values, names and hatch styles that are matched by
 * index. Loading refills them from the settings, and the other methods look up, replace or append
 * entries. Hatch styles are appended separately from colours, so the two arrays can differ in
 * length.
 */
#include <itempool/ItemPool.h>
#include <itempool/SettingsFile.h>

#include <cstring>

namespace itempoolcolors {

tagCHATCHSTYLE ZeroStyle()
{
    tagCHATCHSTYLE style;
    memset(&style, 0, sizeof(style));
    return style;
}

} // namespace itempoolcolors

int CItemPool::LoadDefaultColor()
{
    CArray<unsigned long, unsigned long> colors;
    GetINIRGBColors(colors, m_ColorNames);
    m_RGBColors.RemoveAll();
    for (INT_PTR i = 0; i < colors.GetSize(); ++i)
        m_RGBColors.Add(colors[i]);
    m_HatchStyles.RemoveAll();
    m_HatchStyles.SetSize(0, 8);
    const tagCHATCHSTYLE none = itempoolcolors::ZeroStyle();
    // Gives each loaded colour a zeroed style, so style i belongs to colour i right after loading.
    for (INT_PTR i = 0; i < m_RGBColors.GetSize(); ++i)
        m_HatchStyles.Add(none);
    return static_cast<int>(m_RGBColors.GetSize());
}

int CItemPool::GetRGBColorNumbers() const
{
    return static_cast<int>(m_RGBColors.GetSize());
}

COLORREF CItemPool::GetRGBColor(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_RGBColors.GetSize())
        return 0;
    return m_RGBColors[nIndex];
}

CString CItemPool::GetRGBName(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_ColorNames.GetSize())
        return CString("UnName");
    return m_ColorNames[nIndex];
}

// A colour value is stored once: if it is already present, its index is returned and the new name
// is dropped.
int CItemPool::AddColorRef(COLORREF color, CString& name)
{
    for (INT_PTR i = 0; i < m_RGBColors.GetSize(); ++i) {
        if (m_RGBColors[i] == color)
            return static_cast<int>(i);
    }
    m_ColorNames.Add(name);
    return static_cast<int>(m_RGBColors.Add(color));
}

int CItemPool::ChangeColorRef(int nIndex, COLORREF color, CString& name)
{
    // A bad index changes nothing and yields the last colour's index, or -1 when the table is
    // empty.
    if (nIndex < 0 || nIndex >= m_RGBColors.GetSize())
        return GetRGBColorNumbers() - 1;
    m_RGBColors[nIndex] = color;
    m_ColorNames[nIndex] = name;
    return nIndex;
}

tagCHATCHSTYLE CItemPool::GetHatchStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_HatchStyles.GetSize())
        return itempoolcolors::ZeroStyle();
    return m_HatchStyles[nIndex];
}

int CItemPool::SetHatchStyle(int nIndex, tagCHATCHSTYLE& style)
{
    // An index out of range stores nothing, yet is still returned unchanged.
    if (nIndex >= 0 && nIndex < m_HatchStyles.GetSize())
        m_HatchStyles[nIndex] = style;
    return nIndex;
}

int CItemPool::AddNewHatchStyle(tagCHATCHSTYLE& style)
{
    return static_cast<int>(m_HatchStyles.Add(style));
}
