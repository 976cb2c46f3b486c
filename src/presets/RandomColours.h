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

// The program's own source: a Mersenne twister seeded from the bits of the time of day.
class TimeSeededRandom : public RandomSource
{
public:
    void reseed(double secondsSinceMidnight) override;
    double next() override;

private:
    std::mt19937_64 m_engine;
};

// r * 255 rounded half to even: 0 to 255.
int randomChannel(double r);

// Seconds since local midnight, with fraction.
double secondsSinceMidnight();

} // namespace tintwave
