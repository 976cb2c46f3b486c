#include "FormBlend.h"

#include "BandTable.h"
#include "Rounding.h"

namespace tintwave {

namespace {

// Whole bands of 10 units in `span`, at least 2; true in `capped` when the table's limit applied.
int bandCount(double span, bool &capped)
{
    const double bands = span / 10.0;
    capped = bands >= double(FormBandLimit + 1);
    if (capped)
        return FormBandLimit;
    if (!(bands >= 2.0))
        return 2;
    return int(bands);
}

} // namespace

detail::BandArea formBlendArea(double width, double height)
{
    bool columnsCapped = false;
    bool rowsCapped = false;
    detail::BandArea a;
    a.C = bandCount(width, columnsCapped);
    a.M = bandCount(height, rowsCapped);
    a.L = 0;
    a.R = width;
    a.T = 0;
    a.B = height;
    // A capped count keeps its band height exact: rounded, 1501 rows could fall short of the
    // bottom edge by up to 750 units.
    a.h = rowsCapped ? (a.B - a.T) / a.M : double(roundHalfEven((a.B - a.T) / a.M));
    a.w = (a.R - a.L) / a.C;
    a.HC = a.C / 2;
    a.HM = a.M / 2;
    return a;
}

BoxValues formBlendBoxValues(const double (&channels)[6])
{
    BoxValues box;
    for (int i = 0; i < 6; ++i)
        box.channel(i % 3)[i / 3] = channels[i];
    return box;
}

FormBlendPlan planFormBlend(double width, double height, const double (&channels)[6],
                            int orientation, int effect)
{
    FormBlendPlan plan;
    plan.orientation = orientation = orientation == 1 ? 1 : -1;
    plan.effect = effect == 1 ? 1 : -1;
    plan.area = formBlendArea(width, height);
    BoxValues box = formBlendBoxValues(channels);
    buildBandTable(box, plan.table, orientation == 1 ? plan.area.C : plan.area.M);
    return plan;
}

BoxList formBlendBoxes(double width, double height, const double (&channels)[6], int orientation,
                       int effect)
{
    const FormBlendPlan plan = planFormBlend(width, height, channels, orientation, effect);
    const detail::BandArea &a = plan.area;
    const FormBandTable &table = plan.table;

    BoxList boxes;
    boxes.reserve(std::size_t(plan.orientation == 1 ? a.C : a.M) + 1);
    // A horizontal blend first covers the strip left of column 1, two columns wide.
    if (plan.orientation == 1)
        boxes.push_back({a.L, a.T, a.L + 2 * a.w, a.B, table.colour(plan.firstBoxBand())});
    detail::appendBandBoxes(boxes, a, table, plan.orientation, plan.effect);
    // The module's Line takes its corners as Singles: each corner, computed in double precision,
    // is rounded to the nearest single (halves to even), which moves an edge just under a pixel's
    // half onto it (10253 twips wide at 96 dpi: column 853 ends at 8542.49951... as a double,
    // 8542.5 as a single).
    for (FilledBox &box : boxes) {
        box.x0 = double(float(box.x0));
        box.y0 = double(float(box.y0));
        box.x1 = double(float(box.x1));
        box.y1 = double(float(box.y1));
    }
    return boxes;
}

} // namespace tintwave
