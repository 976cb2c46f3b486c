// A form for the interpreter whose Line ... BF boxes land in an image, pixel for pixel as the
// program paints its own boxes.
#pragma once

#include "ModuleInterpreter.h"

#include <QImage>

#include <algorithm>
#include <cmath>

// With s = pixels per twip times the image's device pixel ratio, a coordinate u of a twips form
// lies at s * u device pixels, and one of any other scale at s * ((u - ScaleLeft) * twips per
// unit) (ScaleTop for y). A box covers the device pixels from its left edge up to, not including,
// its right edge, and likewise from top to bottom. Each edge is mapped on its own to the nearest
// pixel boundary, a half going up and a coordinate within 1e-9 pixel under a half counted as the
// half, clipped to the image; the two are swapped when the second lies left of (above) the first.
//
// The pen: DrawMode 13 (copy pen) paints the colour, 7 (Xor pen) combines it with the pixels by
// exclusive or; DrawWidth w widens the box by (w - 1) / 2 device pixels to the left and above and
// by w / 2 to the right and below, as a pen that thick centred on the box's outline does. Any
// other DrawMode, and any DrawStyle but 0 (solid), stops the run: this form does not model it.
class ImageForm : public moduletest::FormSurface
{
public:
    // The image must be Format_RGB32 or Format_ARGB32. A twips form of that drawing area.
    ImageForm(QImage &image, double pixelsPerTwip, float scaleWidth, float scaleHeight)
        : ImageForm(image, pixelsPerTwip, moduletest::SurfaceState::twips(scaleWidth, scaleHeight))
    { }
    ImageForm(QImage &image, double pixelsPerTwip, const moduletest::SurfaceState &s)
        : FormSurface(s),
          m_image(image),
          m_bits(image.bits()),
          m_bytesPerLine(image.bytesPerLine()),
          m_scale(pixelsPerTwip * image.devicePixelRatio())
    { }

    void filledBox(double x1, double y1, double x2, double y2, std::uint32_t colour) override
    {
        ++boxes;
        if (state.drawMode != 13 && state.drawMode != 7)
            throw moduletest::ModuleError(
                0, "a box drawn with DrawMode " + std::to_string(state.drawMode));
        if (state.drawStyle != 0)
            throw moduletest::ModuleError(
                0, "a box drawn with DrawStyle " + std::to_string(state.drawStyle));
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        side(x1, x2, true, m_image.width(), left, right);
        side(y1, y2, false, m_image.height(), top, bottom);
        const int before = (state.drawWidth - 1) / 2;
        const int after = state.drawWidth / 2;
        left = std::max(left - before, 0);
        top = std::max(top - before, 0);
        right = std::min(right + after, m_image.width());
        bottom = std::min(bottom + after, m_image.height());
        const QRgb pixel
            = qRgb(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
        for (int y = top; y < bottom; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(m_bits + y * m_bytesPerLine);
            if (state.drawMode == 13)
                std::fill(line + left, line + right, pixel);
            else
                for (int x = left; x < right; ++x)
                    line[x] = 0xff000000u | ((line[x] ^ pixel) & 0xffffff);
        }
    }

    int boxes = 0;

private:
    static int edge(double v, int limit)
    {
        const double boundary = std::floor(v + 0.5 + 1e-9);
        if (!(boundary > 0))
            return 0;
        return boundary >= limit ? limit : int(boundary);
    }
    double device(double u, bool x) const
    {
        if (state.scaleMode == 1)
            return m_scale * u;
        const double origin = x ? state.scaleLeft : state.scaleTop;
        return m_scale * ((u - origin) * state.twipsPerUnit(state.scaleMode, x));
    }
    void side(double from, double to, bool x, int limit, int &first, int &last) const
    {
        first = edge(device(from, x), limit);
        last = edge(device(to, x), limit);
        if (last < first)
            std::swap(first, last);
    }
    QImage &m_image;
    uchar *m_bits;
    qsizetype m_bytesPerLine;
    double m_scale;
};
