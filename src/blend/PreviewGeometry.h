// The preview rectangle and its band sizes, measured from the frame shape at each activation.
#pragma once

namespace tintwave {

namespace detail {
struct BandArea;
}

struct PreviewGeometry
{
    double PreviewLeft = 0;
    double PreviewTop = 0;
    double PreviewWidth = 0;
    double PreviewHeight = 0;
    double PreviewRight = 0;
    double PreviewBottom = 0;
    int ColumnCount = 0; // bands of a horizontal blend, 12 twips each, at least 1
    int RowCount = 0; // bands of a vertical blend, 18 twips each, at least 1
    double ColumnWidth = 0; // not rounded
    int RowHeight = 0; // whole twips
};

// Geometry of a preview drawn inside the rectangle (left, top, width, height), all in twips.
PreviewGeometry MeasurePreview(double left, double top, double width, double height);

// The preview's rectangle, band sizes and counts as the band painter reads them, with the halves
// of the counts rounded down (HalfColumns and HalfRows).
detail::BandArea bandAreaOf(const PreviewGeometry &geometry);

} // namespace tintwave
