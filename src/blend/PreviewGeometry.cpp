#include "PreviewGeometry.h"

#include "BandBoxes.h"
#include "Rounding.h"

#include <climits>

namespace tintwave {

namespace {

// Whole bands of `bandSize` in `span`, at least one; saturates instead of overflowing.
int bandCount(double span, double bandSize)
{
    const double bands = span / bandSize;
    if (!(bands >= 1.0))
        return 1;
    if (bands >= double(INT_MAX))
        return INT_MAX;
    return int(bands);
}

} // namespace

PreviewGeometry MeasurePreview(double left, double top, double width, double height)
{
    PreviewGeometry g;
    g.PreviewWidth = width;
    g.PreviewHeight = height;
    g.ColumnCount = bandCount(g.PreviewWidth, 12.0);
    g.RowCount = bandCount(g.PreviewHeight, 18.0);
    g.PreviewLeft = left;
    g.PreviewRight = g.PreviewLeft + g.PreviewWidth;
    g.PreviewTop = top;
    g.PreviewBottom = g.PreviewTop + g.PreviewHeight;
    g.RowHeight = roundHalfEven((g.PreviewBottom - g.PreviewTop) / g.RowCount);
    g.ColumnWidth = (g.PreviewRight - g.PreviewLeft) / g.ColumnCount;
    return g;
}

detail::BandArea bandAreaOf(const PreviewGeometry &geometry)
{
    detail::BandArea a;
    a.left = geometry.PreviewLeft;
    a.top = geometry.PreviewTop;
    a.right = geometry.PreviewRight;
    a.bottom = geometry.PreviewBottom;
    a.columnWidth = geometry.ColumnWidth;
    a.rowHeight = geometry.RowHeight;
    a.columns = geometry.ColumnCount;
    a.rows = geometry.RowCount;
    a.halfColumns = geometry.ColumnCount / 2;
    a.halfRows = geometry.RowCount / 2;
    return a;
}

} // namespace tintwave
