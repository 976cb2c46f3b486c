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
    a.columns = bandCount(width, columnsCapped);
    a.rows = bandCount(height, rowsCapped);
    a.left = 0;
    a.right = width;
    a.top = 0;
    a.bottom = height;
    // A capped count keeps its band height exact: rounded, 1501 rows could fall short of the
    // bottom edge by up to 750 units.
    a.rowHeight = rowsCapped ? (a.bottom - a.top) / a.rows
                             : double(roundHalfEven((a.bottom - a.top) / a.rows));
    a.columnWidth = (a.right - a.left) / a.columns;
    a.halfColumns = a.columns / 2;
    a.halfRows = a.rows / 2;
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
    buildBandTable(box, plan.table, orientation == 1 ? plan.area.columns : plan.area.rows);
    return plan;
}

BoxList formBlendBoxes(double width, double height, const double (&channels)[6], int orientation,
                       int effect)
{
    const FormBlendPlan plan = planFormBlend(width, height, channels, orientation, effect);
    const detail::BandArea &a = plan.area;
    const FormBandTable &table = plan.table;

    BoxList boxes;
    boxes.reserve(std::size_t(plan.orientation == 1 ? a.columns : a.rows) + 1);
    // A horizontal blend first covers the strip left of column 1, two columns wide.
    if (plan.orientation == 1)
        boxes.push_back({a.left, a.top, a.left + 2 * a.columnWidth, a.bottom,
                         table.colour(plan.firstBoxBand())});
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
