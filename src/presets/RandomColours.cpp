#include "RandomColours.h"

#include "Platform.h"
#include "Rounding.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>

namespace tintwave {

void TimeSeededRandom::reseed(double secondsSinceMidnight)
{
    // Every bit of the time counts, so two clicks a tick apart still start different sequences.
    m_engine.seed(std::bit_cast<std::uint64_t>(secondsSinceMidnight));
}

double TimeSeededRandom::next()
{
    // The top 53 bits as a fraction: exactly representable, and at most 1 - 2^-53.
    return double(m_engine() >> 11) * 0x1.0p-53;
}

int randomChannel(double r)
{
    return std::clamp(roundHalfEven(r * 255), 0, 255);
}

double secondsSinceMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto second = floor<seconds>(now);
    const std::time_t whole = system_clock::to_time_t(second);
    const std::tm local = platform::localTime(whole);
    const duration<double> fraction = now - second;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction.count();
}

} // namespace tintwave
