// A form for the interpreter whose Line ... BF boxes land in an image, pixel for pixel as the
// program paints its own boxes.
#pragma once

#include "ModuleInterpreter.h"

#include <QImage>

#include <algorithm>
#include <cmath>

// With s = pixels per twip times the image's device pixel ratio, a box covers the device pixels
// from its left edge up to, not including, its right edge, and likewise from top to bottom. Each
// edge is mapped on its own, s * x1 and s * x2, to the nearest pixel boundary, a half going up
// and a coordinate within 1e-9 pixel under a half counted as the half, clipped to the image; the
// two are swapped when x2 lies left of x1.
class ImageForm : public moduletest::FormSurface
{
public:
    // The image must be Format_RGB32 or Format_ARGB32.
    ImageForm(QImage &image, double pixelsPerTwip, float scaleWidth, float scaleHeight)
        : m_image(image),
          m_bits(image.bits()),
          m_bytesPerLine(image.bytesPerLine()),
          m_scale(pixelsPerTwip * image.devicePixelRatio()),
          m_width(scaleWidth),
          m_height(scaleHeight)
    { }

    float scaleWidth() const override { return m_width; }
    float scaleHeight() const override { return m_height; }

    void filledBox(double x1, double y1, double x2, double y2, std::uint32_t colour) override
    {
        ++boxes;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        side(x1, x2, m_image.width(), left, right);
        side(y1, y2, m_image.height(), top, bottom);
        const QRgb pixel
            = qRgb(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
        for (int y = top; y < bottom; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(m_bits + y * m_bytesPerLine);
            std::fill(line + left, line + right, pixel);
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
    void side(double from, double to, int limit, int &first, int &last) const
    {
        first = edge(m_scale * from, limit);
        last = edge(m_scale * to, limit);
        if (last < first)
            std::swap(first, last);
    }
    QImage &m_image;
    uchar *m_bits;
    qsizetype m_bytesPerLine;
    double m_scale;
    float m_width;
    float m_height;
};
