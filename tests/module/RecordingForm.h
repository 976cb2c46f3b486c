// A form for the interpreter that keeps every Line ... BF box it is given, in order, with the pen
// it was drawn with.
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
    int drawWidth = 1;
    int drawMode = 13;
    int drawStyle = 0;
};

class RecordingForm : public moduletest::FormSurface
{
public:
    // A twips form of that size.
    RecordingForm(float scaleWidth, float scaleHeight)
        : FormSurface(moduletest::SurfaceState::twips(scaleWidth, scaleHeight))
    { }
    explicit RecordingForm(const moduletest::SurfaceState &s) : FormSurface(s) { }

    void filledBox(double x1, double y1, double x2, double y2, std::uint32_t colour) override
    {
        boxes.push_back({x1, y1, x2, y2, colour, state.drawWidth, state.drawMode, state.drawStyle});
    }

    std::vector<RecordedBox> boxes;
};
