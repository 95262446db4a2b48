#pragma once
// Tables as text for the table tests.
#include <itempool/Table.h>

#include <string>
#include <vector>

namespace tabletext {

inline RECT R(int l, int t, int r, int b)
{
    RECT rect = {l, t, r, b};
    return rect;
}

inline std::vector<double> Sizes(const CArray<double, double>& values)
{
    return std::vector<double>(values.GetData(), values.GetData() + values.GetSize());
}

// One line per grid row: "|" for a visible vertical ruling and "_" under a
// cell whose bottom ruling is visible, so that merged regions show as cells
// without walls.
inline std::string Picture(const CTable& t)
{
    std::string text;
    for (int row = 0; row < t.GetTableRows(); ++row) {
        for (int col = 0; col < t.GetTableCols(); ++col) {
            text += t.V(col, row).IsVisible() ? "|" : " ";
            text += t.H(row + 1, col).IsVisible() ? "_" : " ";
        }
        text += t.V(t.GetTableCols(), row).IsVisible() ? "|\n" : " \n";
    }
    return text;
}

} // namespace tabletext
