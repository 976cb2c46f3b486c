#include "Rounding.h"

#include <climits>
#include <cmath>

namespace tintwave::detail {

int roundHalfEvenOutsideInt(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the current mode; the program never leaves round-to-nearest-even.
    const double whole = std::nearbyint(value);
    if (whole >= double(INT_MAX))
        return INT_MAX;
    if (whole <= double(INT_MIN))
        return INT_MIN;
    return int(whole);
}

} // namespace tintwave::detail
