#include "Rounding.h"

#include <climits>
#include <cmath>

#if defined(__SSE2__)
#    include <emmintrin.h>
#endif

namespace tintwave {

int roundHalfEven(double value)
{
#if defined(__SSE2__)
    // Within int's range the conversion instruction rounds in the current mode, which the program
    // never leaves (to nearest, halves to even), as nearbyint does, without a library call.
    if (value > -2147483648.0 && value < 2147483647.0)
        return _mm_cvtsd_si32(_mm_set_sd(value));
#endif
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

} // namespace tintwave
