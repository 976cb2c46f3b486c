#include "PreviewRenderer.h"

namespace tintwave {

void PreviewRenderer::setChannel(int colourBox, int channel, int value)
{
    box.channel(channel)[colourBox] = value;
}

ColourValue PreviewRenderer::boxColour(int colourBox) const
{
    return rgb(int(box.BoxRed[colourBox]), int(box.BoxGreen[colourBox]),
               int(box.BoxBlue[colourBox]));
}

detail::BandArea PreviewRenderer::build(const PreviewGeometry &geometry, int orientation)
{
    const detail::BandArea area = bandAreaOf(geometry);
    HalfColumns = area.halfColumns;
    HalfRows = area.halfRows;
    buildBandTable(box, bands, orientation == 1 ? area.columns : area.rows);
    return area;
}

BoxList PreviewRenderer::render(const PreviewGeometry &geometry, int orientation, int effect)
{
    const detail::BandArea area = build(geometry, orientation);
    BoxList boxes;
    boxes.reserve(std::size_t(orientation == 1 ? area.columns : area.rows) + 1);
    detail::appendBandBoxes(boxes, area, bands, orientation, effect);
    return boxes;
}

BoxList PreviewRenderer::render(const PreviewGeometry &geometry, const std::array<int, 6> &channels,
                                int orientation, int effect)
{
    for (int i = 0; i < 6; ++i)
        setChannel(i / 3, i % 3, channels[std::size_t(i)]);
    return render(geometry, orientation, effect);
}

} // namespace tintwave
