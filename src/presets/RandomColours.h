// Random channel values for Randomize: a reseedable source of numbers 0 <= r < 1.
#pragma once

#include <cstdint>
#include <random>

namespace tintwave {

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void reseed(double secondsSinceMidnight) = 0;
    virtual double next() = 0; // 0 <= r < 1
};

// The program's own source: a 64-bit Mersenne twister. A reseed starts a new sequence from the
// bits of the given time alone, so the same time always gives the same numbers and the state
// before the reseed plays no part.
class TimeSeededRandom : public RandomSource
{
public:
    void reseed(double secondsSinceMidnight) override;
    double next() override;

private:
    std::mt19937_64 m_engine;
};

// r * 255 rounded half to even: 0 to 255 for 0 <= r < 1, and clamped to that range otherwise.
int randomChannel(double r);

// Seconds since local midnight, with fraction: 0 <= s < 86400 (86401 in a leap second).
double secondsSinceMidnight();

} // namespace tintwave
