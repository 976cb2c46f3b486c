// The one rounding rule of the program: nearest whole number, an exact half to the even neighbour.
#pragma once

namespace tintwave {

// 2.5 -> 2, 3.5 -> 4, -0.5 -> 0. Values beyond the range of int saturate; NaN gives 0.
int roundHalfEven(double value);

} // namespace tintwave
