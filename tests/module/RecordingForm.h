// A form for the interpreter that keeps every Line ... BF box it is given, in order.
#pragma once

#include "ModuleInterpreter.h"

#include <vector>

struct RecordedBox
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    std::uint32_t colour = 0;
};

class RecordingForm : public moduletest::FormSurface
{
public:
    RecordingForm(float scaleWidth, float scaleHeight) : m_width(scaleWidth), m_height(scaleHeight)
    { }

    float scaleWidth() const override { return m_width; }
    float scaleHeight() const override { return m_height; }
    void filledBox(double x1, double y1, double x2, double y2, std::uint32_t colour) override
    {
        boxes.push_back({x1, y1, x2, y2, colour});
    }

    std::vector<RecordedBox> boxes;

private:
    float m_width;
    float m_height;
};
