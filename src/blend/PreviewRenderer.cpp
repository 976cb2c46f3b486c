#include "PreviewRenderer.h"

#include "BandBoxes.h"

namespace tintwave {

BoxList PreviewRenderer::render(const PreviewGeometry &geometry, const std::array<int, 6> &channels,
                                int orientation, int effect)
{
    for (int i = 0; i < 2; ++i) {
        box.BoxRed[i] = channels[3 * i];
        box.BoxGreen[i] = channels[3 * i + 1];
        box.BoxBlue[i] = channels[3 * i + 2];
    }

    HalfColumns = geometry.ColumnCount / 2;
    HalfRows = geometry.RowCount / 2;

    buildBandTable(box, bands, orientation == 1 ? geometry.ColumnCount : geometry.RowCount);

    detail::BandArea area;
    area.L = geometry.PreviewLeft;
    area.T = geometry.PreviewTop;
    area.R = geometry.PreviewRight;
    area.B = geometry.PreviewBottom;
    area.w = geometry.ColumnWidth;
    area.h = geometry.RowHeight;
    area.C = geometry.ColumnCount;
    area.M = geometry.RowCount;
    area.HC = HalfColumns;
    area.HM = HalfRows;

    BoxList boxes;
    boxes.reserve(std::size_t(orientation == 1 ? area.C : area.M) + 1);
    detail::appendBandBoxes(boxes, area, bands, orientation, effect);
    return boxes;
}

} // namespace tintwave
