// What a blend must look like, worked out exactly and on its own: the tests' judge of the preview,
// the mini window, the sample window and every pixel ratio.
//
// Everything here is computed again from the rules of the blend, in exact fractions, without any
// of the program's code: the band values e0 + (k - 1)(e1 - e0) / n, their rounding, the rows and
// columns of the four cases, the preview's clip and frame, the form routine's band sizes, and the
// mapping of twips to device pixels.
//
// The pixel rule: a twip coordinate x lies at x * (logicalDpi / 1440) * dpr device pixels. A
// device pixel i spans [i, i + 1) and takes the colour of the last box whose device span (a, b]
// contains its centre i + 1/2 (so a box covers the pixels from a rounded half up to b rounded half
// up, the first included and the last not). Where the centre lies exactly on an edge, the program's
// floating arithmetic may land on either side, so the pixel may take either neighbour: the colour
// it has when its centre is moved a hair before the edge, or a hair beyond it (between two boxes
// that meet there, one of the two, never neither). Likewise a band value that is exactly a half
// may round to either neighbour after the program's repeated additions; both are accepted there,
// and only there.
//
// A pixel that no box covers is "unpainted": it keeps what the surface showed before (the window's
// background on a fresh surface).
//
// The form routine hands its corners to Visual Basic's Line, which takes them as Singles: each
// corner of a window's band is the exact value rounded to the nearest single-precision number
// (either neighbour where the exact value lies within a hair of the middle between two singles,
// where the routine's double arithmetic may land on either side). Such a corner is known exactly,
// and the painter's arithmetic on it errs by far less than the margin it keeps at a pixel's half,
// so inside the drawing area a pixel whose centre lies exactly on the corner is read one way only:
// it belongs to the box that ends there. The preview keeps the exact corners and both readings.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tintwave::oracle {

using Int = __int128;

// An exact fraction, always reduced, denominator positive. It stops the program when a number
// grows too large to stay exact, rather than answer wrongly.
class Rational
{
public:
    constexpr Rational() = default;
    constexpr Rational(long long n) : m_num(n) { }
    Rational(Int n, Int d) : m_num(n), m_den(d) { normalise(); }

    // "130", "7.4", "-1", " 7 ", ".5": an optional sign, digits with at most one point.
    static Rational fromDecimal(std::string_view text)
    {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        bool negative = false;
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        Int num = 0;
        Int den = 1;
        bool point = false;
        bool digits = false;
        for (char c : text) {
            if (c == '.' && !point) {
                point = true;
            } else if (c >= '0' && c <= '9') {
                digits = true;
                num = num * 10 + (c - '0');
                if (point)
                    den *= 10;
                check(num);
                check(den);
            } else {
                fail("not a decimal number");
            }
        }
        if (!digits)
            fail("not a decimal number");
        return Rational(negative ? -num : num, den);
    }

    Int num() const { return m_num; }
    Int den() const { return m_den; }

    // The greatest whole number not above the value.
    Int floor() const
    {
        Int q = m_num / m_den;
        if (m_num % m_den != 0 && m_num < 0)
            --q;
        return q;
    }
    // The least whole number not below the value.
    Int ceil() const { return -(-*this).floor(); }
    bool isInteger() const { return m_den == 1; }
    // True when the fractional part is exactly one half.
    bool isHalf() const { return m_den == 2; }

    Rational operator-() const { return Rational(-m_num, m_den); }
    friend Rational operator+(const Rational &a, const Rational &b)
    {
        return Rational(a.m_num * b.m_den + b.m_num * a.m_den, a.m_den * b.m_den);
    }
    friend Rational operator-(const Rational &a, const Rational &b) { return a + (-b); }
    friend Rational operator*(const Rational &a, const Rational &b)
    {
        return Rational(a.m_num * b.m_num, a.m_den * b.m_den);
    }
    friend Rational operator/(const Rational &a, const Rational &b)
    {
        if (b.m_num == 0)
            fail("division by zero");
        return Rational(a.m_num * b.m_den, a.m_den * b.m_num);
    }
    friend bool operator==(const Rational &a, const Rational &b)
    {
        return a.m_num == b.m_num && a.m_den == b.m_den;
    }
    friend bool operator<(const Rational &a, const Rational &b)
    {
        return a.m_num * b.m_den < b.m_num * a.m_den;
    }
    friend bool operator>(const Rational &a, const Rational &b) { return b < a; }
    friend bool operator<=(const Rational &a, const Rational &b) { return !(b < a); }
    friend bool operator>=(const Rational &a, const Rational &b) { return !(a < b); }

    long double approx() const { return (long double)m_num / (long double)m_den; }

    [[noreturn]] static void fail(const char *what)
    {
        std::fprintf(stderr, "BlendOracle: %s\n", what);
        std::abort();
    }

private:
    static void check(Int v)
    {
        // Products of two such numbers still fit in 128 bits.
        constexpr Int limit = Int(1) << 62;
        if (v > limit || v < -limit)
            fail("a fraction grew too large to stay exact");
    }
    static Int gcd(Int a, Int b)
    {
        if (a < 0)
            a = -a;
        if (b < 0)
            b = -b;
        while (b != 0) {
            const Int t = a % b;
            a = b;
            b = t;
        }
        return a;
    }
    void normalise()
    {
        if (m_den == 0)
            fail("zero denominator");
        if (m_den < 0) {
            m_num = -m_num;
            m_den = -m_den;
        }
        const Int g = gcd(m_num, m_den);
        if (g > 1) {
            m_num /= g;
            m_den /= g;
        }
        check(m_num);
        check(m_den);
    }

    Int m_num = 0;
    Int m_den = 1;
};

// The nearest whole number, a half to the even neighbour: the rule for counts and sizes that the
// program computes in one step (a single division is exact where its result is a half).
inline Int roundHalfEven(const Rational &v)
{
    const Int f = v.floor();
    const Rational frac = v - Rational(f);
    if (frac < Rational(1, 2))
        return f;
    if (frac > Rational(1, 2))
        return f + 1;
    return f % 2 == 0 ? f : f + 1;
}

// The one or two single-precision numbers a corner computed in double precision may become:
// the nearest single to the exact value, or both neighbours where the exact value lies within
// 1e-12 of its size of the middle between them. Values must lie between 2^-40 and 2^62 in size,
// or be 0.
inline std::array<Rational, 2> nearestSingles(const Rational &v)
{
    if (v == Rational(0))
        return {Rational(0), Rational(0)};
    const bool negative = v < Rational(0);
    const Rational a = negative ? -v : v;
    const auto power = [](int e) {
        return e >= 0 ? Rational(Int(1) << e, 1) : Rational(1, Int(1) << -e);
    };
    // 2^e <= a < 2^(e + 1); a single there has 24 significant bits: steps of 2^(e - 23).
    int e = 0;
    while (a >= power(e + 1))
        ++e;
    while (a < power(e))
        --e;
    if (e > 62 || e < -40)
        Rational::fail("a corner outside the range the oracle rounds to singles");
    const Rational step = power(e - 23);
    const Rational q = a / step;
    const Rational below = Rational(q.floor()) * step;
    const Rational above = Rational(q.ceil()) * step;
    std::array<Rational, 2> out;
    if (below == above) {
        out = {below, below};
    } else {
        const Rational middle = (below + above) / Rational(2);
        const Rational off = a > middle ? a - middle : middle - a;
        // The margin is a matter of degree: compared in long double, which cannot overflow.
        if (off.approx() <= a.approx() * 1e-12L)
            out = {below, above};
        else if (a < middle)
            out = {below, below};
        else
            out = {above, above};
    }
    if (negative)
        out = {-out[1], -out[0]};
    return out;
}

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;

    // The pixel as a 32-bit image stores it: 0xffRRGGBB.
    constexpr std::uint32_t argb() const
    {
        return 0xff000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    }
    static constexpr Rgb fromArgb(std::uint32_t p)
    {
        return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    }
    friend constexpr bool operator==(const Rgb &, const Rgb &) = default;
};

inline std::string toString(const Rgb &c)
{
    return "RGB(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b)
        + ")";
}

// The colours one band may have: each channel a whole number, or either neighbour of an exact
// half.
struct ColourChoice
{
    std::array<std::uint8_t, 3> lo {};
    std::array<std::uint8_t, 3> hi {};

    static ColourChoice exactly(const Rgb &c)
    {
        ColourChoice k;
        k.lo = k.hi = {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)};
        return k;
    }
    bool contains(const Rgb &c) const
    {
        const int v[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            if (v[i] < lo[std::size_t(i)] || v[i] > hi[std::size_t(i)])
                return false;
        return true;
    }
    bool isSingle() const { return lo == hi; }
    Rgb first() const { return {lo[0], lo[1], lo[2]}; }
    friend bool operator==(const ColourChoice &, const ColourChoice &) = default;
};

// What one pixel (or one band) may show: one of a few colour choices, or, when `unpainted`, what
// was there before.
class Expected
{
public:
    static Expected unpaintedOnly()
    {
        Expected e;
        e.m_unpainted = true;
        return e;
    }
    static Expected only(const ColourChoice &c)
    {
        Expected e;
        e.add(c);
        return e;
    }
    static Expected only(const Rgb &c) { return only(ColourChoice::exactly(c)); }

    void add(const ColourChoice &c)
    {
        for (int i = 0; i < m_count; ++i)
            if (m_choices[std::size_t(i)] == c)
                return;
        if (m_count == int(m_choices.size()))
            Rational::fail("too many colours for one pixel");
        m_choices[std::size_t(m_count++)] = c;
    }
    void addUnpainted() { m_unpainted = true; }
    void merge(const Expected &other)
    {
        for (int i = 0; i < other.m_count; ++i)
            add(other.m_choices[std::size_t(i)]);
        m_unpainted = m_unpainted || other.m_unpainted;
    }

    bool unpainted() const { return m_unpainted; }
    int choiceCount() const { return m_count; }
    const ColourChoice &choice(int i) const { return m_choices[std::size_t(i)]; }
    // Exactly one colour and nothing else is acceptable.
    bool isSingle() const { return !m_unpainted && m_count == 1 && m_choices[0].isSingle(); }
    Rgb single() const { return m_choices[0].first(); }

    bool acceptsColour(const Rgb &c) const
    {
        for (int i = 0; i < m_count; ++i)
            if (m_choices[std::size_t(i)].contains(c))
                return true;
        return false;
    }
    // A pixel of a 32-bit image (alpha ignored); `before` is what an unpainted pixel shows.
    bool accepts(std::uint32_t pixel, std::uint32_t before) const
    {
        if (m_unpainted && (pixel & 0xffffff) == (before & 0xffffff))
            return true;
        return acceptsColour(Rgb::fromArgb(pixel));
    }

    std::string describe() const
    {
        std::string s;
        for (int i = 0; i < m_count; ++i) {
            const ColourChoice &c = m_choices[std::size_t(i)];
            if (!s.empty())
                s += " or ";
            s += "RGB(";
            for (int ch = 0; ch < 3; ++ch) {
                if (ch)
                    s += ", ";
                s += std::to_string(c.lo[std::size_t(ch)]);
                if (c.hi[std::size_t(ch)] != c.lo[std::size_t(ch)])
                    s += ".." + std::to_string(c.hi[std::size_t(ch)]);
            }
            s += ")";
        }
        if (m_unpainted)
            s += s.empty() ? "unpainted" : " or unpainted";
        return s;
    }

private:
    std::array<ColourChoice, 8> m_choices {};
    int m_count = 0;
    bool m_unpainted = false;
};

// Top red, green, blue, then bottom red, green, blue.
using Channels = std::array<Rational, 6>;

inline Channels channelsOf(const std::array<int, 6> &v)
{
    Channels c;
    for (std::size_t i = 0; i < 6; ++i)
        c[i] = Rational(v[i]);
    return c;
}

// Band k of n (1-based) for one channel: band 1 is e0, and each further band adds the step
// s = (e1 - e0) / n to the one before, a value below 0 becoming 0. From e0 >= 0, or where e0 + s
// is no longer below 0, that is e0 + (k - 1) s (below 0: 0, where it stays). From a start below 0
// whose second band is still below 0, band 2 is 0 and band k is (k - 2) s, or 0.
inline Rational bandValue(const Rational &e0, const Rational &e1, int n, int k)
{
    if (k == 1)
        return e0;
    const Rational step = (e1 - e0) / Rational(n);
    const Rational v = e0 < Rational(0) && e0 + step < Rational(0) ? Rational(k - 2) * step
                                                                   : e0 + Rational(k - 1) * step;
    return v < Rational(0) ? Rational(0) : v;
}

// The colour of band k of n: each channel to the nearest whole number, either neighbour at an exact
// half.
inline ColourChoice bandColour(const Channels &ch, int n, int k)
{
    ColourChoice c;
    for (std::size_t i = 0; i < 3; ++i) {
        const Rational v = bandValue(ch[i], ch[i + 3], n, k);
        Int lo = v.floor();
        Int hi = lo;
        const Rational frac = v - Rational(lo);
        if (frac > Rational(1, 2))
            lo = hi = lo + 1;
        else if (frac == Rational(1, 2))
            hi = lo + 1;
        lo = std::clamp<Int>(lo, 0, 255);
        hi = std::clamp<Int>(hi, 0, 255);
        c.lo[i] = std::uint8_t(lo);
        c.hi[i] = std::uint8_t(hi);
    }
    return c;
}

// A filled box in twips, corners (x0, y0) and (x1, y1), with the band whose colour it carries
// (0 where it is not a band).
struct Box
{
    Rational x0, y0, x1, y1;
    int band = 0;
    ColourChoice colour;
};

// The area a blend is drawn into and its band sizes, all in twips.
struct BlendArea
{
    Rational L, T, R, B;
    int C = 0; // columns of a horizontal blend
    int M = 0; // rows of a vertical blend
    Rational w; // column width
    Rational h; // row height
    int HC = 0;
    int HM = 0;
};

// The preview measured from its frame shape: 12 by 18 twip bands, at least one, the row height
// rounded to whole twips.
inline BlendArea previewArea(const Rational &left, const Rational &top, const Rational &width,
                             const Rational &height)
{
    BlendArea a;
    a.C = std::max(1, int((width / Rational(12)).floor()));
    a.M = std::max(1, int((height / Rational(18)).floor()));
    a.L = left;
    a.R = left + width;
    a.T = top;
    a.B = top + height;
    a.h = Rational(roundHalfEven((a.B - a.T) / Rational(a.M)));
    a.w = (a.R - a.L) / Rational(a.C);
    a.HC = a.C / 2;
    a.HM = a.M / 2;
    return a;
}

// The main window's frame shape Shape1: left 2895, top 1245, width 2790, height 1845 twips.
inline BlendArea mainPreviewArea()
{
    return previewArea(2895, 1245, 2790, 1845);
}

// Bands the form routine's table holds in each direction.
inline constexpr int FormBandLimit = 1501;

// A window's coordinate system as the form routine reads it: ScaleLeft, ScaleTop, ScaleWidth and
// ScaleHeight in the window's own units (the extents negative where a scale runs the other way),
// and the size of the same drawing area in twips.
struct FormScale
{
    Rational left, top, width, height;
    Rational twipsWidth, twipsHeight;
    // Twips in one unit across and down, where the unit is one of fixed size (an inch is 1440
    // twips); 0 for a scale of the window's own, whose unit is its twips size over its extent.
    Rational unitX = 0, unitY = 0;

    // A twips window: the scale is its size in twips, from (0, 0).
    static FormScale twips(const Rational &width, const Rational &height)
    {
        return {0, 0, width, height, width, height, 1, 1};
    }
};

// A window's whole drawing area: as many bands of about 10 twips as its size in twips holds, at
// least 2. More than 1501 bands are held to 1501. Sizes in the window's units: a column is
// ScaleWidth / C wide; a row is as many whole twips high as the twips height / M rounds to,
// converted to the window's units (ScaleHeight / twips height per twip), or ScaleHeight / 1501 not
// rounded when the rows are held to 1501.
inline BlendArea formArea(const FormScale &scale)
{
    BlendArea a;
    const auto count = [](const Rational &span, bool &capped) {
        const Int n = (span / Rational(10)).floor();
        capped = n > FormBandLimit;
        return capped ? FormBandLimit : int(std::max<Int>(n, 2));
    };
    bool columnsCapped = false;
    bool rowsCapped = false;
    a.C = count(scale.twipsWidth, columnsCapped);
    a.M = count(scale.twipsHeight, rowsCapped);
    a.L = scale.left;
    a.T = scale.top;
    a.R = scale.left + scale.width;
    a.B = scale.top + scale.height;
    if (rowsCapped)
        a.h = scale.height / Rational(a.M);
    else if (scale.twipsHeight == Rational(0))
        a.h = 0;
    else
        a.h = Rational(roundHalfEven(scale.twipsHeight / Rational(a.M))) * scale.height
            / scale.twipsHeight;
    a.w = scale.width / Rational(a.C);
    a.HC = a.C / 2;
    a.HM = a.M / 2;
    return a;
}

// The same for a twips window from (0, 0).
inline BlendArea formArea(const Rational &width, const Rational &height)
{
    return formArea(FormScale::twips(width, height));
}

// The rows or columns of one of the four cases, in painting order: mirrored vertical, mirrored
// horizontal, linear vertical, linear horizontal. Row k runs from T + k h to T + k h + h across
// the whole width, column k from L + k w to L + k w + w down the whole height; a mirrored blend
// paints bands 2, 4, ... up to the fold and back down, the fold twice. `firstBox` adds the form
// routine's box two columns wide at the left of a horizontal blend.
inline std::vector<Box> bandBoxes(const BlendArea &a, const Channels &ch, int orientation,
                                  int effect, bool firstBox)
{
    const bool horizontal = orientation == 1;
    const bool mirrored = effect == 1;
    const int n = horizontal ? a.C : a.M;
    std::vector<Box> boxes;
    const auto row = [&](int k, int band) {
        const Rational top = a.T + Rational(k) * a.h;
        boxes.push_back({a.L, top, a.R, top + a.h, band, bandColour(ch, n, band)});
    };
    const auto column = [&](int k, int band) {
        const Rational left = a.L + Rational(k) * a.w;
        boxes.push_back({left, a.T, left + a.w, a.B, band, bandColour(ch, n, band)});
    };
    if (horizontal && firstBox) {
        const int band = mirrored ? 2 : 1;
        boxes.push_back({a.L, a.T, a.L + Rational(2) * a.w, a.B, band, bandColour(ch, n, band)});
    }
    if (mirrored) {
        const int half = horizontal ? a.HC : a.HM;
        const auto place = [&](int k, int band) {
            horizontal ? column(k, band) : row(k, band);
        };
        for (int k = 1; k <= half; ++k)
            place(k, 2 * k);
        for (int k = half; k <= n - 2; ++k)
            place(k, n - 2 * (k - half));
    } else {
        for (int k = 1; k <= n; ++k)
            horizontal ? column(k, k) : row(k, k);
    }
    return boxes;
}

// Keeps each box inside the rectangle; a box with nothing left inside is dropped.
inline std::vector<Box> clipped(std::vector<Box> boxes, const Rational &L, const Rational &T,
                                const Rational &R, const Rational &B)
{
    std::vector<Box> out;
    for (Box b : boxes) {
        b.x0 = std::max(b.x0, L);
        b.x1 = std::min(b.x1, R);
        b.y0 = std::max(b.y0, T);
        b.y1 = std::min(b.y1, B);
        if (b.x0 < b.x1 && b.y0 < b.y1)
            out.push_back(b);
    }
    return out;
}

// Device pixels per twip: logicalDpi / 1440 times the device pixel ratio (5/4, 4/3, 3/2, 2 ...).
inline Rational deviceScale(const Rational &dpr, int logicalDpi = 96)
{
    return Rational(logicalDpi, 1440) * dpr;
}

// A device pixel ratio as the fraction it stands for: the nearest fraction with a denominator up
// to 12 (1.25 is 5/4, 1.3333 is 4/3). Stops where no such fraction is within a millionth.
inline Rational ratioOf(double dpr)
{
    for (int den = 1; den <= 12; ++den) {
        const long long num = (long long)(dpr * den + 0.5);
        const double diff = double(num) / den - dpr;
        if (diff < 1e-6 && diff > -1e-6)
            return Rational(num, den);
    }
    Rational::fail("a device pixel ratio that is no small fraction");
}

// Where a coordinate e (in device pixels) falls among the pixels of one axis: the pixels whose
// centres lie before e are 0 .. boundary - 1, and when `exact`, pixel `boundary` has its centre
// exactly on e.
struct EdgeCut
{
    Int boundary = 0; // first pixel whose centre is beyond e (or on it)
    bool exact = false; // pixel `boundary` has its centre exactly on e
};

inline EdgeCut cutAt(const Rational &e)
{
    const Rational t = e - Rational(1, 2);
    EdgeCut c;
    if (t.isInteger()) {
        c.boundary = t.floor();
        c.exact = true;
    } else {
        c.boundary = t.floor() + 1;
    }
    return c;
}

// The two readings of a pixel whose centre lies exactly on an edge: as if the centre lay a hair
// before the edge (the strict rule a < centre <= b) or a hair beyond it (a <= centre < b).
// Each reading gives one neighbour; a pixel between two boxes that meet there takes the one or
// the other, never neither.
struct SpanPixels
{
    Int from = 0; // first pixel inside
    Int to = 0; // one past the last
};

inline SpanPixels readSpan(const EdgeCut &a, const EdgeCut &b, bool hairBefore)
{
    if (hairBefore)
        return {a.boundary + (a.exact ? 1 : 0), b.boundary + (b.exact ? 1 : 0)};
    return {a.boundary, b.boundary};
}

// A box's extent along one axis in device pixels, its edges in order.
struct DeviceSpan
{
    EdgeCut from;
    EdgeCut to;
};

// One band of a raster: its extent along the bands and its colour.
struct DeviceBand
{
    DeviceSpan along;
    ColourChoice colour;
};

// The expectation for every device pixel of a surface painted with boxes that all share one span
// across the bands (full-height columns, or full-width rows): what the rules make of each pixel.
class BandRaster
{
public:
    BandRaster() = default;
    // Boxes in twips with exact corners, mapped to device pixels by `scale`.
    BandRaster(const std::vector<Box> &boxes, bool columns, const Rational &scale, int length)
        : m_columns(columns)
    {
        if (boxes.empty()) {
            build({}, {}, length);
            return;
        }
        const auto acrossOf = [columns](const Box &b) {
            return columns ? std::array {b.y0, b.y1} : std::array {b.x0, b.x1};
        };
        const auto across = acrossOf(boxes.front());
        std::vector<DeviceBand> bands;
        for (const Box &b : boxes) {
            if (acrossOf(b) != across)
                Rational::fail("boxes do not share one span across the bands");
            bands.push_back(
                {{cutAt((columns ? b.x0 : b.y0) * scale), cutAt((columns ? b.x1 : b.y1) * scale)},
                 b.colour});
        }
        build(bands, {cutAt(across[0] * scale), cutAt(across[1] * scale)}, length);
    }
    // Bands already in device pixels, all across `across`.
    BandRaster(const std::vector<DeviceBand> &bands, const DeviceSpan &across, bool columns,
               int length)
        : m_columns(columns)
    {
        build(bands, across, length);
    }

    Expected at(int x, int y) const
    {
        const int state = crossState(m_columns ? y : x);
        const int along = m_columns ? x : y;
        if (state == 0 || along < 0 || along >= int(m_along.size()))
            return Expected::unpaintedOnly();
        Expected e = m_along[std::size_t(along)];
        if (state == 1)
            e.addUnpainted();
        return e;
    }

    // The same as at(x, y).accepts(pixel, before), without building the expectation.
    bool accepts(int x, int y, std::uint32_t pixel, std::uint32_t before) const
    {
        const int along = m_columns ? x : y;
        const int cross = m_columns ? y : x;
        const int state
            = cross >= 0 && cross < int(m_cross.size()) ? m_cross[std::size_t(cross)] : 0;
        if (state == 0 || along < 0 || along >= int(m_along.size()))
            return ((pixel ^ before) & 0xffffff) == 0;
        if (state == 2 && m_single[std::size_t(along)] != 0)
            return (pixel | 0xff000000u) == m_single[std::size_t(along)];
        const Expected &e = m_along[std::size_t(along)];
        if (((pixel ^ before) & 0xffffff) == 0 && (state == 1 || e.unpainted()))
            return true;
        return e.acceptsColour(Rgb::fromArgb(pixel));
    }

private:
    void build(const std::vector<DeviceBand> &bands, const DeviceSpan &across, int length)
    {
        m_along.assign(std::size_t(std::max(length, 0)), Expected::unpaintedOnly());
        if (bands.empty())
            return;
        m_crossReadings
            = {readSpan(across.from, across.to, true), readSpan(across.from, across.to, false)};

        // For each reading, the last band that covers each pixel (-1: none).
        std::vector<int> last[2];
        for (int reading = 0; reading < 2; ++reading) {
            last[reading].assign(m_along.size(), -1);
            for (std::size_t j = 0; j < bands.size(); ++j) {
                const SpanPixels px
                    = readSpan(bands[j].along.from, bands[j].along.to, reading == 0);
                const Int from = std::max<Int>(0, px.from);
                const Int to = std::min<Int>(Int(m_along.size()), px.to);
                for (Int i = from; i < to; ++i)
                    last[reading][std::size_t(i)] = int(j);
            }
        }
        for (std::size_t i = 0; i < m_along.size(); ++i) {
            Expected e;
            for (const std::vector<int> &reading : last) {
                if (reading[i] < 0)
                    e.addUnpainted();
                else
                    e.add(bands[std::size_t(reading[i])].colour);
            }
            m_along[i] = e;
        }
        m_painted = true;
        m_single.assign(m_along.size(), 0);
        for (std::size_t i = 0; i < m_along.size(); ++i)
            if (m_along[i].isSingle())
                m_single[i] = m_along[i].single().argb();
        const Int crossEnd = std::max(m_crossReadings[0].to, m_crossReadings[1].to);
        m_cross.assign(std::size_t(std::max<Int>(crossEnd, 0)), 0);
        for (std::size_t i = 0; i < m_cross.size(); ++i)
            m_cross[i] = std::uint8_t(crossState(int(i)));
    }

    // 0: outside the span across the bands, 1: on its edge (either), 2: inside.
    int crossState(int cross) const
    {
        if (!m_painted)
            return 0;
        bool inside = false;
        bool outside = false;
        for (const SpanPixels &px : m_crossReadings)
            (cross >= px.from && cross < px.to ? inside : outside) = true;
        return inside ? (outside ? 1 : 2) : 0;
    }

    std::vector<Expected> m_along;
    // Where a pixel along the bands allows exactly one colour, that colour as 0xffRRGGBB.
    std::vector<std::uint32_t> m_single;
    // crossState for the pixels across the bands, up to the far edge.
    std::vector<std::uint8_t> m_cross;
    std::array<SpanPixels, 2> m_crossReadings {};
    bool m_columns = true;
    bool m_painted = false;
};

// The main window's preview: bands clipped to the preview rectangle, then a black frame 3 logical
// pixels (3 * dpr device pixels, rounded) wide lying just inside the rectangle. Pixels outside
// the rectangle are unpainted: the window's background.
class PreviewOracle
{
public:
    PreviewOracle(const Channels &channels, int orientation, int effect,
                  const Rational &dpr = Rational(1), int logicalDpi = 96,
                  const BlendArea &area = mainPreviewArea())
        : m_area(area), m_scale(deviceScale(dpr, logicalDpi))
    {
        m_boxes = clipped(bandBoxes(area, channels, orientation, effect, false), area.L, area.T,
                          area.R, area.B);
        const bool columns = orientation == 1;
        const Rational far = columns ? area.R : area.B;
        m_raster = BandRaster(m_boxes, columns, m_scale, int((far * m_scale).ceil()) + 2);

        // Each edge read both ways where it lies on a pixel centre, the frame drawn in every
        // combination.
        const auto edges = [](const Rational &e) {
            const EdgeCut c = cutAt(e);
            std::vector<int> out {int(c.boundary)};
            if (c.exact)
                out.push_back(int(c.boundary) + 1);
            return out;
        };
        const Rational pen = Rational(3) * dpr;
        std::vector<int> pens {
            int(std::max<Int>(1, pen.isHalf() ? pen.floor() : roundHalfEven(pen)))};
        if (pen.isHalf())
            pens.push_back(int(pen.floor()) + 1);
        for (int l : edges(area.L * m_scale))
            for (int r : edges(area.R * m_scale))
                for (int t : edges(area.T * m_scale))
                    for (int b : edges(area.B * m_scale))
                        for (int p : pens)
                            m_frames.push_back({l, t, r, b, p});
        m_outerL = left();
        m_outerT = top();
        m_outerR = right();
        m_outerB = bottom();
        m_innerL = m_innerT = std::numeric_limits<int>::min();
        m_innerR = m_innerB = std::numeric_limits<int>::max();
        for (const Frame &f : m_frames) {
            m_innerL = std::max(m_innerL, f.l + f.p);
            m_innerT = std::max(m_innerT, f.t + f.p);
            m_innerR = std::min(m_innerR, f.r - f.p);
            m_innerB = std::min(m_innerB, f.b - f.p);
        }
    }
    PreviewOracle(const std::array<int, 6> &channels, int orientation, int effect,
                  const Rational &dpr = Rational(1), int logicalDpi = 96)
        : PreviewOracle(channelsOf(channels), orientation, effect, dpr, logicalDpi)
    { }

    // Any device pixel of the main window's surface.
    Expected at(int x, int y) const
    {
        const int frame = frameState(x, y);
        if (frame == 2)
            return Expected::only(Rgb {0, 0, 0});
        Expected e = m_raster.at(x, y);
        if (frame == 1)
            e.add(ColourChoice::exactly(Rgb {0, 0, 0}));
        return e;
    }

    // The same as at(x, y).accepts(pixel, before), without building the expectation.
    bool accepts(int x, int y, std::uint32_t pixel, std::uint32_t before) const
    {
        const int frame = frameState(x, y);
        const bool black = (pixel & 0xffffff) == 0;
        if (frame == 2)
            return black;
        if (frame == 1 && black)
            return true;
        return m_raster.accepts(x, y, pixel, before);
    }

    // The device pixels of the preview rectangle, for each edge the widest reading: left and top
    // the first pixel inside, right and bottom one past the last (where an edge is exactly on a
    // pixel centre, the reading that includes that pixel).
    int left() const { return extreme(&Frame::l, false); }
    int top() const { return extreme(&Frame::t, false); }
    int right() const { return extreme(&Frame::r, true); }
    int bottom() const { return extreme(&Frame::b, true); }
    // The frame's width in device pixels (the larger where 3 * dpr is a half).
    int pen() const { return extreme(&Frame::p, true); }

    const BlendArea &area() const { return m_area; }
    const std::vector<Box> &boxes() const { return m_boxes; }
    const Rational &scale() const { return m_scale; }

private:
    BlendArea m_area;
    Rational m_scale;
    std::vector<Box> m_boxes;
    BandRaster m_raster;

    // One reading of the frame: the rectangle's device pixels [l, r) x [t, b), pen p wide.
    struct Frame
    {
        int l, t, r, b, p;
    };
    std::vector<Frame> m_frames;
    // The union of the readings' outer rectangles, and the intersection of their inner ones.
    int m_outerL = 0, m_outerT = 0, m_outerR = 0, m_outerB = 0;
    int m_innerL = 0, m_innerT = 0, m_innerR = 0, m_innerB = 0;

    int extreme(int Frame::*field, bool largest) const
    {
        int v = m_frames.front().*field;
        for (const Frame &f : m_frames)
            v = largest ? std::max(v, f.*field) : std::min(v, f.*field);
        return v;
    }

    // 0: no reading puts the pixel on the frame, 1: some do, 2: all do.
    int frameState(int x, int y) const
    {
        // Most pixels lie well outside the frame or well inside it.
        if (x < m_outerL || x >= m_outerR || y < m_outerT || y >= m_outerB)
            return 0;
        if (x >= m_innerL && x < m_innerR && y >= m_innerT && y < m_innerB)
            return 0;
        int on = 0;
        for (const Frame &f : m_frames) {
            const bool outer = x >= f.l && x < f.r && y >= f.t && y < f.b;
            const bool inner = x >= f.l + f.p && x < f.r - f.p && y >= f.t + f.p && y < f.b - f.p;
            on += outer && !inner;
        }
        return on == 0 ? 0 : on == int(m_frames.size()) ? 2 : 1;
    }
};

// A window painted whole by the form routine: the bands sized from its drawing area, their
// corners rounded to singles, no clip but the window's edge and no frame.
class FormOracle
{
public:
    // A twips window of W x H logical pixels (given as fractions where the caller's area is not
    // whole) at `logicalDpi` and device pixel ratio `dpr`.
    FormOracle(const Rational &logicalWidth, const Rational &logicalHeight,
               const Channels &channels, int orientation, int effect,
               const Rational &dpr = Rational(1), int logicalDpi = 96)
        : FormOracle(FormScale::twips(logicalWidth * Rational(1440, logicalDpi),
                                      logicalHeight * Rational(1440, logicalDpi)),
                     channels, orientation, effect, deviceScale(dpr, logicalDpi))
    { }

    // Any coordinate system: a coordinate u of the window lies at (u - ScaleLeft) times the twips
    // per unit (unitX, or twips size / Scale extent) times `devicePerTwip` device pixels from the
    // left or top edge.
    FormOracle(const FormScale &scale, const Channels &channels, int orientation, int effect,
               const Rational &devicePerTwip)
    {
        m_area = formArea(scale);
        m_boxes = bandBoxes(m_area, channels, orientation, effect, true);
        const bool columns = orientation == 1;
        const auto factor
            = [&](const Rational &unit, const Rational &twips, const Rational &extent) {
                  if (!(unit == Rational(0)))
                      return unit * devicePerTwip;
                  return extent == Rational(0) ? Rational(0) : twips / extent * devicePerTwip;
              };
        const Rational factorX = factor(scale.unitX, scale.twipsWidth, scale.width);
        const Rational factorY = factor(scale.unitY, scale.twipsHeight, scale.height);
        // The drawing area in device pixels; the last band may reach beyond the window: it is
        // cut at the window's edge.
        const Rational deviceW = scale.twipsWidth * devicePerTwip;
        const Rational deviceH = scale.twipsHeight * devicePerTwip;
        m_width = int(deviceW.ceil());
        m_height = int(deviceH.ceil());
        const auto span = [&](const Rational &u0, const Rational &u1, bool x) {
            const Rational &origin = x ? scale.left : scale.top;
            const Rational &f = x ? factorX : factorY;
            const Int inside = (x ? deviceW : deviceH).floor();
            Rational d0, d1;
            const EdgeCut c0 = singleCut(u0, origin, f, inside, d0);
            const EdgeCut c1 = singleCut(u1, origin, f, inside, d1);
            return d1 < d0 ? DeviceSpan {c1, c0} : DeviceSpan {c0, c1};
        };
        std::vector<DeviceBand> bands;
        for (const Box &b : m_boxes)
            bands.push_back({columns ? span(b.x0, b.x1, true) : span(b.y0, b.y1, false), b.colour});
        const DeviceSpan across
            = columns ? span(m_area.T, m_area.B, false) : span(m_area.L, m_area.R, true);
        m_raster = BandRaster(bands, across, columns, (columns ? m_width : m_height) + 2);
    }

    Expected at(int x, int y) const { return m_raster.at(x, y); }
    bool accepts(int x, int y, std::uint32_t pixel, std::uint32_t before) const
    {
        return m_raster.accepts(x, y, pixel, before);
    }

    const BlendArea &area() const { return m_area; }
    // The boxes with their exact corners, in the window's units.
    const std::vector<Box> &boxes() const { return m_boxes; }
    // The device pixels the drawing area reaches into, rounded up.
    int deviceWidth() const { return m_width; }
    int deviceHeight() const { return m_height; }

private:
    // A corner u as a Single, at (single - origin) * f device pixels (`where`, for ordering): where
    // it may be either of two singles, the boundary of each. A centre exactly on it belongs to the
    // box that ends there; but past the pixels that lie wholly inside the drawing area (`inside`),
    // where a window shows what its surface makes of the routine's last band, it may be read
    // either way, as for the preview.
    static EdgeCut singleCut(const Rational &u, const Rational &origin, const Rational &f,
                             Int inside, Rational &where)
    {
        const std::array<Rational, 2> singles = nearestSingles(u);
        Int lo = 0;
        Int hi = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const Rational d = (singles[i] - origin) * f;
            const EdgeCut c = cutAt(d);
            const Int strict = c.boundary + (c.exact ? 1 : 0);
            const Int low = c.exact && c.boundary >= inside ? c.boundary : strict;
            lo = i == 0 ? low : std::min(lo, low);
            hi = i == 0 ? strict : std::max(hi, strict);
            if (i == 0)
                where = d;
        }
        if (hi - lo > 1)
            Rational::fail("two neighbouring singles more than a pixel apart");
        return EdgeCut {lo, hi != lo};
    }

    BlendArea m_area;
    std::vector<Box> m_boxes;
    BandRaster m_raster;
    int m_width = 0;
    int m_height = 0;
};

// One pixel that does not meet its expectation.
struct Mismatch
{
    int x = 0;
    int y = 0;
    std::uint32_t actual = 0;
    Expected expected;
};

// Compares every pixel of `image` (anything with width(), height() and pixel(x, y) giving
// 0xAARRGGBB, such as a QImage) inside the device rectangle [x0, x1) x [y0, y1) with the oracle.
// `before` is what unpainted pixels show: one colour, or a function of (x, y) giving the colour
// the pixel had before the painting. Returns the number of pixels that differ and keeps the
// first in `first`.
template<typename Image, typename Oracle, typename Before>
int countMismatches(const Image &image, const Oracle &oracle, const Before &before, int x0, int y0,
                    int x1, int y1, Mismatch *first = nullptr)
{
    int bad = 0;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, int(image.width()));
    y1 = std::min(y1, int(image.height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = std::uint32_t(image.pixel(x, y));
            std::uint32_t was = 0;
            if constexpr (std::is_invocable_v<const Before &, int, int>)
                was = std::uint32_t(before(x, y));
            else
                was = std::uint32_t(before);
            if (!oracle.accepts(x, y, p, was)) {
                if (bad == 0 && first)
                    *first = {x, y, p, oracle.at(x, y)};
                ++bad;
            }
        }
    return bad;
}

inline std::string describe(const Mismatch &m)
{
    return "pixel (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ") is "
        + toString(Rgb::fromArgb(m.actual)) + ", expected " + m.expected.describe();
}

} // namespace tintwave::oracle
