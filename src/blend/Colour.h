// Colour values as the blend model and the generated code know them: 0x00BBGGRR.
#pragma once

#include <cstdint>

namespace tintwave {

using ColourValue = std::uint32_t;

// red + 256 * green + 65536 * blue; each channel 0 to 255.
constexpr ColourValue rgb(int red, int green, int blue)
{
    return ColourValue(red & 0xff) | (ColourValue(green & 0xff) << 8)
        | (ColourValue(blue & 0xff) << 16);
}
constexpr int redOf(ColourValue c)
{
    return int(c & 0xff);
}
constexpr int greenOf(ColourValue c)
{
    return int((c >> 8) & 0xff);
}
constexpr int blueOf(ColourValue c)
{
    return int((c >> 16) & 0xff);
}

} // namespace tintwave
