// The arithmetic half of the main window's Blend: the halves and the band table (the painter in
// src/paint puts the bands on the surface), and the same bands as a list of boxes.
// It keeps the renderer's working data between calls, as the main window's members do; no call's
// result depends on an earlier call.
#pragma once

#include "BandBoxes.h"
#include "BandTable.h"
#include "FilledBox.h"
#include "PreviewGeometry.h"

#include <array>

namespace tintwave {

class PreviewRenderer
{
public:
    // Copies one channel value (0 to 255) of box 0 (top) or 1 (bottom) into its entry; channel
    // 0 red, 1 green, 2 blue.
    void setChannel(int colourBox, int channel, int value);
    // The colour of a box's entries as they stand: a channel not yet copied in this round keeps
    // the value of the last one.
    ColourValue boxColour(int colourBox) const;

    // Builds the halves and the band table from the entries as copied, for the band count of the
    // orientation (columns when it is 1, rows otherwise); returns the preview's area as the band
    // painter reads it. This is all a call of Blend computes before it paints.
    detail::BandArea build(const PreviewGeometry &geometry, int orientation);

    // Builds as build() does, and returns the boxes to fill, in painting order: rows or columns
    // starting one band in from the edge, the fold painted twice when mirrored.
    BoxList render(const PreviewGeometry &geometry, int orientation, int effect);
    // The same after copying all six channels: top red, green, blue, bottom red, green, blue.
    BoxList render(const PreviewGeometry &geometry, const std::array<int, 6> &channels,
                   int orientation, int effect);

    int HalfColumns = 0;
    int HalfRows = 0;
    BoxValues box;
    PreviewBandTable bands;
};

} // namespace tintwave
