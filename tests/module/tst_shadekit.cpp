// The shipped Shadekit.bas, run by the interpreter through the line the program copies: the file
// is a plain Visual Basic module, it paints forms and picture boxes of every size and scale as the
// tests' own judge of the form routine says, and it leaves the pen and the current position as it
// found them.
#include "BlendOracle.h"
#include "ImageForm.h"
#include "ModuleInterpreter.h"
#include "RecordingForm.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace moduletest;
namespace oracle = tintwave::oracle;

namespace {

// The lambda runs once, on the first call, and each later call returns the same bytes. A file that
// cannot be opened gives an empty array instead of an error, which initTestCase() turns into a
// failure before any test uses the bytes.
const QByteArray &shippedFile()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(TINTWAVE_SHADEKIT_BAS));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// The line the program copies for these texts and settings, as its format is written down: the
// routine's name, the form's name and a comma, then each number after a comma, a blank before
// one that is not negative; here with `form` in place of FormName and without the closing
// carriage return, as the user pastes it. The texts are plain decimals, as a number is written.
std::string pastedLine(const QStringList &texts, int orientation, int effect,
                       const char *form = "Form1")
{
    QStringList numbers = texts;
    numbers << QString::number(orientation) << QString::number(effect);
    QString line = QStringLiteral("Tintwave %1").arg(QLatin1String(form));
    for (const QString &n : numbers)
        line += QLatin1Char(',') + (n.startsWith(QLatin1Char('-')) ? n : QLatin1Char(' ') + n);
    return line.toStdString();
}

// A double (a float here) as the exact fraction it holds.
oracle::Rational exactly(double v)
{
    if (v == 0)
        return oracle::Rational(0);
    int exponent = 0;
    const double mantissa = std::frexp(v, &exponent);
    const auto whole = oracle::Int((long long)std::ldexp(mantissa, 53));
    exponent -= 53;
    return exponent >= 0
        ? oracle::Rational(whole * (oracle::Int(1) << exponent), 1)
        : oracle::Rational(whole, 1) / oracle::Rational(oracle::Int(1) << -exponent, 1);
}

oracle::Channels channelsOf(const QStringList &texts)
{
    oracle::Channels c;
    for (std::size_t i = 0; i < 6; ++i)
        c[i] = oracle::Rational::fromDecimal(texts[int(i)].toStdString());
    return c;
}

// A background that differs from pixel to pixel, so that a box in the wrong place shows.
QRgb backgroundAt(int x, int y)
{
    return qRgb((x * 7 + y) & 255, (y * 13) & 255, (x + y * 3) & 255);
}

QImage background(QSize device, qreal dpr)
{
    QImage image(device, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = backgroundAt(x, y);
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

// The first pixel the judge does not allow, described with the number of such pixels; empty
// when there is none.
QString mismatchesOf(const QImage &image, const oracle::FormOracle &o)
{
    oracle::Mismatch first;
    const int bad = oracle::countMismatches(image, o, backgroundAt, 0, 0, image.width(),
                                            image.height(), &first);
    if (bad == 0)
        return {};
    return QStringLiteral("%1 pixels differ; the first: %2")
        .arg(bad)
        .arg(QString::fromStdString(oracle::describe(first)));
}

// Runs the line on the surfaces; a run-time error fails the test with the line.
bool runs(Module &module, const std::string &line,
          const std::map<std::string, FormSurface *> &forms, QString &error)
{
    try {
        module.run(line, forms);
        return true;
    } catch (const ModuleError &e) {
        error = QStringLiteral("%1 stopped: %2").arg(QString::fromStdString(line), e.what());
        return false;
    }
}

// The channels are kept as text because the pasted line needs them as typed; numberOf() makes the
// numbers for the program's side from the very same strings.
struct ColourSet
{
    const char *name;
    const char *texts[6]; // top red, green, blue, bottom red, green, blue, as typed
};

// Position and name both matter here: paintsAsTheProgram_data() takes entry 0 for the unusual
// settings and picks "gold bar" and "fractions" by name for large forms, and boxesAsTheProgram()
// uses entry 4. Reordering or renaming entries changes what is tested.
const ColourSet colourSets[] = {
    {"gold bar", {"130", "75", "0", "255", "255", "100"}},
    {"black to white", {"0", "0", "0", "255", "255", "255"}},
    {"white to black", {"255", "255", "255", "0", "0", "0"}},
    {"one colour", {"62", "0", "123", "62", "0", "123"}},
    {"fractions", {"7.4", "0.5", "254.5", "2.5", "128.25", "99.75"}},
    {"beyond 0 to 255", {"-20.5", "300", "128", "255", "-3", "0"}},
};

// Orientation -1 is vertical and 1 horizontal; effect 1 is mirrored and -1 linear. The name serves
// only in row titles and failure messages.
struct Setting
{
    int orientation;
    int effect;
    const char *name;
};

const Setting settings[] = {
    {-1, 1, "vertical mirrored"},
    {1, 1, "horizontal mirrored"},
    {-1, -1, "vertical linear"},
    {1, -1, "horizontal linear"},
};

QStringList textsOf(const ColourSet &set)
{
    QStringList texts;
    for (const char *t : set.texts)
        texts << QString::fromLatin1(t);
    return texts;
}

// A surface as a test row names it: a form or picture box, its scale, and its area in twips.
struct Surface
{
    SurfaceState state;
    oracle::FormScale scale;
};

// A twips form of w x h twips.
Surface twipsForm(double w, double h)
{
    return {SurfaceState::twips(float(w), float(h)),
            oracle::FormScale::twips(exactly(float(w)), exactly(float(h)))};
}

// After Scale (left, top)-(left + width, top + height) on an area of tw x th twips.
Surface userScale(float left, float top, float width, float height, double tw, double th)
{
    return {
        SurfaceState::user(left, top, width, height, tw, th),
        {exactly(left), exactly(top), exactly(width), exactly(height), exactly(tw), exactly(th)}};
}

// ScaleMode pixels: w x h pixels of `twipsPerPixel` twips.
Surface pixelScale(int w, int h, int twipsPerPixel)
{
    return {SurfaceState::pixels(float(w), float(h), twipsPerPixel),
            {0, 0, w, h, oracle::Rational(w) * twipsPerPixel, oracle::Rational(h) * twipsPerPixel,
             twipsPerPixel, twipsPerPixel}};
}

// A fixed unit of `twipsPerUnit` twips (ScaleMode `mode`) on an area of tw x th twips: the
// scale's extents are the Singles Visual Basic reports.
Surface fixedScale(int mode, int twipsPerUnit, int tw, int th)
{
    SurfaceState s
        = SurfaceState::twips(float(double(tw) / twipsPerUnit), float(double(th) / twipsPerUnit));
    s.scaleMode = mode;
    s.twipsWidth = tw;
    s.twipsHeight = th;
    return {
        s,
        {0, 0, exactly(s.scaleWidth), exactly(s.scaleHeight), tw, th, twipsPerUnit, twipsPerUnit}};
}

} // namespace

Q_DECLARE_METATYPE(Surface)

class TestShadekit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileIsAPlainModule();
    void oneRoutineTakesTheCopiedArguments();
    void spellingIsConsistent();
    void paintsAsTheJudgeSays_data();
    void paintsAsTheJudgeSays();
    void boxesAsTheJudgeSays_data();
    void boxesAsTheJudgeSays();
    void hugeScalesDoNotOverflow();
    void everyScaleAndSurface_data();
    void everyScaleAndSurface();
    void penAndPositionAsTheyWere_data();
    void penAndPositionAsTheyWere();
    void stripsAsTheCommentSays();

private:
    // Null until initTestCase() has parsed the file. The tests use it without a check, because Qt
    // Test runs none of them once initTestCase() has failed.
    std::unique_ptr<Module> m_module;
};

void TestShadekit::initTestCase()
{
    QVERIFY2(!shippedFile().isEmpty(), TINTWAVE_SHADEKIT_BAS " cannot be read");
    try {
        m_module = std::make_unique<Module>(shippedFile().toStdString());
    } catch (const ModuleError &e) {
        QFAIL(qPrintable(QStringLiteral("Shadekit.bas is refused: %1").arg(e.what())));
    }
}
void TestShadekit::fileIsAPlainModule()
{
    const QByteArray &bytes = shippedFile();
    QVERIFY(bytes.startsWith("Attribute VB_Name = \"Shadekit\"\r\n"));
    QVERIFY2(bytes.endsWith("\r\n"), "the last line must end with CR LF");
    QCOMPARE(QString::fromStdString(m_module->name()), QStringLiteral("Shadekit"));

    int lineNumber = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const QString where
            = QStringLiteral("line %1, column %2").arg(lineNumber).arg(i - lineStart + 1);
        if (c == '\r') {
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n',
                     qPrintable(where + QStringLiteral(": a CR without LF")));
            QVERIFY2(i == lineStart || (bytes[i - 1] != ' ' && bytes[i - 1] != '\t'),
                     qPrintable(where + QStringLiteral(": blanks at the end of the line")));
            QVERIFY2(i - lineStart <= 1023, qPrintable(where + QStringLiteral(": line too long")));
            ++i;
            ++lineNumber;
            lineStart = i + 1;
            continue;
        }
        QVERIFY2(c != '\n', qPrintable(where + QStringLiteral(": an LF without CR")));
        QVERIFY2(c >= 0x20 && c < 0x7f,
                 qPrintable(where + QStringLiteral(": byte %1 is not printable ASCII").arg(c)));
    }

    // Option Explicit stands on a line of its own, as Visual Basic writes it.
    QVERIFY(bytes.contains("\r\nOption Explicit\r\n"));
}
void TestShadekit::oneRoutineTakesTheCopiedArguments()
{
    // The form or picture box (an Object: Visual Basic's Form type refuses a picture box, and a
    // form is no Control), then the six channel values, which may carry a fraction, then the
    // orientation and the effect.
    const Type expected[] = {Type::Object, Type::Double, Type::Double,  Type::Double, Type::Double,
                             Type::Double, Type::Double, Type::Integer, Type::Integer};
    int publicCount = 0;
    for (const Procedure &p : m_module->procedures()) {
        if (!p.isPublic)
            continue;
        ++publicCount;
        QCOMPARE(QString::fromStdString(p.name), QStringLiteral("Tintwave"));
        QVERIFY(!p.isFunction);
        QCOMPARE(p.parameters.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            QCOMPARE(p.parameters[i].type, expected[i]);
            QCOMPARE(p.parameters[i].byVal, expected[i] != Type::Object);
        }
    }
    QCOMPARE(publicCount, 1);
}
void TestShadekit::spellingIsConsistent()
{
    // Visual Basic shows every keyword in its own case and every name as it was declared.
    const QStringList keywords = {
        "Attribute",  "VB_Name",     "Option",    "Explicit", "Private", "Public",    "Const",
        "As",         "Long",        "Integer",   "Single",   "Double",  "Sub",       "Function",
        "End",        "Dim",         "To",        "If",       "Then",    "ElseIf",    "Else",
        "For",        "Next",        "And",       "Call",     "ByVal",   "Form",      "Int",
        "CLng",       "RGB",         "Line",      "BF",       "Object",  "ScaleLeft", "ScaleTop",
        "ScaleWidth", "ScaleHeight", "ScaleMode", "ScaleX",   "ScaleY",  "DrawWidth", "DrawMode",
        "DrawStyle",  "CurrentX",    "CurrentY",
    };
    for (const auto &[lower, spellings] : m_module->spellings()) {
        QVERIFY2(spellings.size() == 1,
                 qPrintable(QStringLiteral("%1 is spelled %2 ways")
                                .arg(QString::fromStdString(lower))
                                .arg(spellings.size())));
        const QString spelling = QString::fromStdString(*spellings.begin());
        for (const QString &keyword : keywords)
            if (keyword.compare(spelling, Qt::CaseInsensitive) == 0)
                QCOMPARE(spelling, keyword);
    }
}

void TestShadekit::paintsAsTheJudgeSays_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSizeF>("twips"); // the form's area; empty: the image's, whole twips
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");

    struct Size
    {
        QSize logical;
        qreal dpr;
        int dpi;
    };
    // At 96 dpi a pixel is 15 twips: 1001 pixels are 15015 twips, the widest that keeps 1501
    // bands of 10 units; from 1002 pixels (15030 twips) the table is full.
    const Size sizes[] = {
        {{1, 1}, 1, 96},
        {{1, 2}, 1, 96},
        {{2, 1}, 1, 96},
        {{2, 2}, 1, 96},
        {{3, 5}, 1, 96},
        {{1, 40}, 1, 96},
        {{40, 1}, 1, 96},
        {{13, 11}, 1, 96},
        {{17, 31}, 1, 96},
        {{31, 17}, 1, 96},
        {{67, 101}, 1, 96},
        {{133, 2}, 1, 96},
        {{2, 133}, 1, 96},
        {{199, 257}, 1, 96},
        {{257, 199}, 1, 96},
        {{321, 239}, 1, 96},
        {{320, 240}, 1, 96},
        {{640, 480}, 1, 96},
        {{800, 600}, 1, 96},
        {{1024, 768}, 1, 96},
        {{1280, 720}, 1, 96},
        {{1001, 1001}, 1, 96},
        {{1002, 1002}, 1, 96},
        {{1001, 50}, 1, 96},
        {{50, 1002}, 1, 96},
        {{1003, 64}, 1, 96},
        {{64, 1003}, 1, 96},
        {{1500, 40}, 1, 96},
        {{40, 1500}, 1, 96},
        {{1200, 900}, 1, 96},
        {{1920, 1080}, 1, 96},
        // Other pixel sizes of a twip: 120 dpi (12 twips), 144 dpi (10 twips: 1502 pixels are
        // exactly 15020 twips), and device pixel ratios.
        {{333, 201}, 1, 120},
        {{1252, 30}, 1, 120},
        {{1501, 20}, 1, 144},
        {{1502, 20}, 1, 144},
        {{20, 1502}, 1, 144},
        {{320, 240}, 1.25, 96},
        {{202, 134}, 1.5, 96},
        {{501, 301}, 2, 96},
        {{1100, 30}, 2, 96},
        // The first widths at 144 dpi whose band edges move a pixel with Single corners.
        {{6717, 3}, 1, 144},
        {{3, 6717}, 1, 144},
    };

    // Every colour set on the small forms; the large ones with whole and fractional channels.
    for (const Size &size : sizes) {
        const bool small = size.logical.width() <= 400 && size.logical.height() <= 400;
        for (const ColourSet &colours : colourSets) {
            if (!small && std::strcmp(colours.name, "gold bar") != 0
                && std::strcmp(colours.name, "fractions") != 0)
                continue;
            for (const Setting &setting : settings)
                QTest::addRow("%dx%d at %d dpi x%g, %s, %s", size.logical.width(),
                              size.logical.height(), size.dpi, size.dpr, colours.name, setting.name)
                    << size.logical << size.dpr << size.dpi << QSizeF() << textsOf(colours)
                    << setting.orientation << setting.effect;
        }
    }
    // Forms of whole twips that are no whole number of pixels, where a band edge lies just under
    // a pixel's half as a Double and on it as a Single: 10253 twips wide at 96 dpi (column 853
    // ends at 8542.49951 or 8542.5), and more such widths at 96 and 144 dpi. Top 0, bottom 240
    // over 1025 columns gives columns 853 and 854 different greys.
    const QStringList grey = {"0", "0", "0", "240", "240", "240"};
    for (const int w : {10253, 10433, 10613, 12053}) {
        QTest::addRow("%d x 300 twips at 96 dpi", w)
            << QSize((w + 14) / 15, 20) << qreal(1) << 96 << QSizeF(w, 300) << grey << 1 << -1;
        QTest::addRow("300 x %d twips at 96 dpi, mirrored", w)
            << QSize(20, (w + 14) / 15) << qreal(1) << 96 << QSizeF(300, w) << grey << 1 << 1;
    }
    for (const int w : {16928, 17158, 17224})
        QTest::addRow("%d x 300 twips at 144 dpi", w)
            << QSize((w + 9) / 10, 30) << qreal(1) << 144 << QSizeF(w, 300) << grey << 1 << -1;
    // Settings the copied line never carries count as vertical and as linear.
    for (const auto &[o, e] :
         {std::pair {0, 1}, std::pair {2, -1}, std::pair {1, 0}, std::pair {-1, 7}})
        QTest::addRow("257x199 at 96 dpi, orientation %d, effect %d", o, e)
            << QSize(257, 199) << qreal(1) << 96 << QSizeF() << textsOf(colourSets[0]) << o << e;
}

void TestShadekit::paintsAsTheJudgeSays()
{
    QFETCH(QSize, logical);
    QFETCH(qreal, dpr);
    QFETCH(int, dpi);
    QFETCH(QSizeF, twips);
    QFETCH(QStringList, texts);
    QFETCH(int, orientation);
    QFETCH(int, effect);

    const QSize device(int(std::lround(logical.width() * dpr)),
                       int(std::lround(logical.height() * dpr)));
    QImage image = background(device, dpr);
    // The form's drawing area in twips: the image's, or the row's own. A form's ScaleWidth is a
    // Single; these sizes are whole numbers of twips, which it holds exactly.
    if (twips.isEmpty())
        twips = QSizeF(logical) * (1440.0 / dpi);
    const Surface surface = twipsForm(twips.width(), twips.height());
    ImageForm form(image, dpi / 1440.0, surface.state);
    QString error;
    QVERIFY2(runs(*m_module, pastedLine(texts, orientation, effect), {{"Form1", &form}}, error),
             qPrintable(error));
    QVERIFY(form.boxes > 0);

    const oracle::Rational ratio = oracle::ratioOf(dpr);
    const oracle::FormOracle o(surface.scale, channelsOf(texts), orientation, effect,
                               oracle::Rational(dpi, 1440) * ratio);
    const QString bad = mismatchesOf(image, o);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

void TestShadekit::boxesAsTheJudgeSays_data()
{
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<bool>("user"); // a scale of its own on an area of the same size in twips

    // Every whole width from 0 to 400 units, then every height; the other side is 45 bands.
    QList<double> sweep;
    for (int i = 0; i <= 400; ++i)
        sweep << i;
    QTest::newRow("widths 0 to 400") << sweep << QList<double> {450} << false;
    QTest::newRow("heights 0 to 400") << QList<double> {450} << sweep << false;

    // Around the last width and height that keep whole bands of 10 units in the table, and far
    // beyond it.
    const QList<double> edges
        = {15000, 15009, 15009.5, 15010, 15015, 15019,  15019.5, 15020, 15020.5,
           15021, 15029, 15030,   15035, 30000, 100000, 1234567, 1e7,   1e12};
    QTest::newRow("table limit, wide") << edges << QList<double> {300} << false;
    QTest::newRow("table limit, high") << QList<double> {300} << edges << false;
    QTest::newRow("table limit, both")
        << QList<double> {15019, 15020, 45000} << QList<double> {15019, 15020, 45000} << false;

    // The whole-twip widths where a corner as a Single differs from the Double in a way that
    // moves a pixel at 96 dpi (10253 ...) or 144 dpi (16928 ...).
    QTest::newRow("Single corners")
        << QList<double> {10253, 10433, 10613, 10793, 10973, 11153, 16928, 17158, 17224, 17542}
        << QList<double> {10253, 16928, 300} << false;

    // Fractions of a unit, and scales that run the other way (a negative ScaleWidth or
    // ScaleHeight, after Scale): on an area of as many twips.
    const QList<double> odd = {0.25, 0.5, 19.5, 20.5, 99.75, 1234.5};
    QTest::newRow("odd widths") << odd << QList<double> {123.5} << false;
    QTest::newRow("odd heights") << QList<double> {123.5} << odd << false;
    const QList<double> negative = {-1, -19.5, -300, -3005, -15030};
    QTest::newRow("negative widths") << negative << QList<double> {123.5, -123.5} << true;
    QTest::newRow("negative heights") << QList<double> {123.5, -300} << negative << true;
}

void TestShadekit::boxesAsTheJudgeSays()
{
    QFETCH(QList<double>, widths);
    QFETCH(QList<double>, heights);
    QFETCH(bool, user);

    const QStringList texts = textsOf(colourSets[4]);
    const oracle::Channels channels = channelsOf(texts);
    for (const double w : widths) {
        for (const double h : heights) {
            // A scale of its own lies on an area of whole twips (whole pixels).
            const Surface surface = user ? userScale(0, 0, float(w), float(h),
                                                     std::ceil(std::abs(w)), std::ceil(std::abs(h)))
                                         : twipsForm(w, h);
            const oracle::BlendArea area = oracle::formArea(surface.scale);
            for (const Setting &setting : settings) {
                const std::vector<oracle::Box> expected
                    = oracle::bandBoxes(area, channels, setting.orientation, setting.effect, true);
                RecordingForm form(surface.state);
                const std::string line = pastedLine(texts, setting.orientation, setting.effect);
                const QString where = QStringLiteral("%1 x %2 units, %3")
                                          .arg(w, 0, 'g', 10)
                                          .arg(h, 0, 'g', 10)
                                          .arg(QLatin1String(setting.name));
                QString error;
                QVERIFY2(runs(*m_module, line, {{"Form1", &form}}, error), qPrintable(error));
                QVERIFY2(form.boxes.size() == expected.size(),
                         qPrintable(where
                                    + QStringLiteral(": %1 boxes from the module, %2 expected")
                                          .arg(form.boxes.size())
                                          .arg(expected.size())));
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    const RecordedBox &got = form.boxes[i];
                    const oracle::Box &want = expected[i];
                    // Each corner one of the singles the exact corner may become.
                    const auto near = [](double v, const oracle::Rational &exact) {
                        const auto singles = oracle::nearestSingles(exact);
                        return exactly(v) == singles[0] || exactly(v) == singles[1];
                    };
                    const oracle::Rgb colour {int(got.colour & 0xff), int(got.colour >> 8 & 0xff),
                                              int(got.colour >> 16 & 0xff)};
                    if (!near(got.x1, want.x0) || !near(got.y1, want.y0) || !near(got.x2, want.x1)
                        || !near(got.y2, want.y1) || !want.colour.contains(colour))
                        QFAIL(qPrintable(
                            where
                            + QStringLiteral(": box %1 is (%2, %3)-(%4, %5) %6 from the module, "
                                             "(%7, %8)-(%9, %10) exactly, band %11")
                                  .arg(i)
                                  .arg(got.x1, 0, 'g', 17)
                                  .arg(got.y1, 0, 'g', 17)
                                  .arg(got.x2, 0, 'g', 17)
                                  .arg(got.y2, 0, 'g', 17)
                                  .arg(QString::fromStdString(oracle::toString(colour)))
                                  .arg(double(want.x0.approx()), 0, 'g', 17)
                                  .arg(double(want.y0.approx()), 0, 'g', 17)
                                  .arg(double(want.x1.approx()), 0, 'g', 17)
                                  .arg(double(want.y1.approx()), 0, 'g', 17)
                                  .arg(want.band)));
                }
            }
        }
    }
}

void TestShadekit::hugeScalesDoNotOverflow()
{
    // A twips form of 1e30 units, and a scale of 1e30 units down a form 3000 twips high that runs
    // upwards: no CLng of the height overflows, and the bands span the area as elsewhere.
    const SurfaceState surfaces[]
        = {SurfaceState::twips(1e30f, 300), SurfaceState::twips(300, 1e30f),
           SurfaceState::user(0, 0, 100, -1e30f, 4500, 3000),
           SurfaceState::user(-1e30f, 1e30f, 1e30f, -1e30f, 4500, 3000)};
    for (const SurfaceState &surface : surfaces) {
        for (const Setting &setting : settings) {
            RecordingForm form(surface);
            QString error;
            QVERIFY2(runs(*m_module,
                          pastedLine(textsOf(colourSets[0]), setting.orientation, setting.effect),
                          {{"Form1", &form}}, error),
                     qPrintable(error));
            const bool rows = setting.orientation == -1;
            const double twips = rows ? surface.twipsHeight : surface.twipsWidth;
            const int n = twips >= 15020 ? 1501 : int(twips / 10);
            const std::size_t count = std::size_t(setting.effect == 1 ? n - 1 : n) + (rows ? 0 : 1);
            QCOMPARE(form.boxes.size(), count);
            for (const RecordedBox &b : form.boxes)
                QVERIFY(std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2)
                        && std::isfinite(b.y2));
        }
    }
}

void TestShadekit::everyScaleAndSurface_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("device");

    // Scale (0, 100)-(100, 0): the y axis runs upwards; Scale (100, 0)-(0, 100) the x axis to
    // the left; an origin away from (0, 0); a scale of a few units on a large area.
    QTest::newRow("Scale (0, 100)-(100, 0)")
        << userScale(0, 100, 100, -100, 4800, 3600) << 96 << QSize(320, 240);
    QTest::newRow("Scale (100, 0)-(0, 100)")
        << userScale(100, 0, -100, 100, 4800, 3600) << 96 << QSize(320, 240);
    QTest::newRow("Scale (-50, 20)-(50, -20)")
        << userScale(-50, 20, 100, -40, 4815, 3105) << 96 << QSize(321, 207);
    QTest::newRow("Scale (1000, 500)-(4000, 2000)")
        << userScale(1000, 500, 3000, 1500, 4800, 3600) << 96 << QSize(320, 240);
    QTest::newRow("Scale (0, 0)-(3, 2)")
        << userScale(0, 0, 3, 2, 21000, 13500) << 96 << QSize(1400, 900);
    // ScaleMode pixels at 96 dpi (15 twips) and 144 dpi (10 twips), inches and centimetres.
    QTest::newRow("pixels at 96 dpi") << pixelScale(320, 240, 15) << 96 << QSize(320, 240);
    QTest::newRow("pixels at 96 dpi, odd") << pixelScale(333, 97, 15) << 96 << QSize(333, 97);
    QTest::newRow("pixels at 144 dpi") << pixelScale(480, 360, 10) << 144 << QSize(480, 360);
    QTest::newRow("pixels at 144 dpi, wide") << pixelScale(1700, 40, 10) << 144 << QSize(1700, 40);
    QTest::newRow("inches") << fixedScale(5, 1440, 4800, 3600) << 96 << QSize(320, 240);
    QTest::newRow("centimetres") << fixedScale(7, 567, 4815, 3600) << 96 << QSize(321, 240);
    // 1470 twips are 2.592593 cm as a Single, and back 1469.9999: the twips are rounded.
    QTest::newRow("centimetres, 98 x 62 px")
        << fixedScale(7, 567, 1470, 930) << 96 << QSize(98, 62);
    // A picture box, in twips and in pixels.
    Surface picture = twipsForm(3000, 1500);
    picture.state.kind = SurfaceState::Kind::PictureBox;
    QTest::newRow("picture box") << picture << 96 << QSize(200, 100);
    Surface picturePixels = pixelScale(150, 90, 10);
    picturePixels.state.kind = SurfaceState::Kind::PictureBox;
    QTest::newRow("picture box in pixels at 144 dpi") << picturePixels << 144 << QSize(150, 90);
}

void TestShadekit::everyScaleAndSurface()
{
    QFETCH(Surface, surface);
    QFETCH(int, dpi);
    QFETCH(QSize, device);

    // The bands are counted from the area in twips: as many as on a twips form of that size.
    const Surface same = twipsForm(surface.state.twipsWidth, surface.state.twipsHeight);
    for (const ColourSet &colours : {colourSets[1], colourSets[4]}) {
        const QStringList texts = textsOf(colours);
        for (const Setting &setting : settings) {
            QImage image = background(device, 1);
            ImageForm form(image, dpi / 1440.0, surface.state);
            const char *name
                = surface.state.kind == SurfaceState::Kind::PictureBox ? "Picture1" : "Form1";
            QString error;
            QVERIFY2(runs(*m_module, pastedLine(texts, setting.orientation, setting.effect, name),
                          {{name, &form}}, error),
                     qPrintable(error));
            const oracle::FormOracle o(surface.scale, channelsOf(texts), setting.orientation,
                                       setting.effect, oracle::Rational(dpi, 1440));
            const QString bad = mismatchesOf(image, o);
            QVERIFY2(bad.isEmpty(),
                     qPrintable(
                         QStringLiteral("%1, %2: %3")
                             .arg(QLatin1String(colours.name), QLatin1String(setting.name), bad)));

            RecordingForm inTwips(same.state);
            QVERIFY2(runs(*m_module, pastedLine(texts, setting.orientation, setting.effect),
                          {{"Form1", &inTwips}}, error),
                     qPrintable(error));
            QCOMPARE(form.boxes, int(inTwips.boxes.size()));
            const oracle::BlendArea a = o.area();
            const oracle::BlendArea b = oracle::formArea(same.scale);
            QCOMPARE(a.C, b.C);
            QCOMPARE(a.M, b.M);
        }
    }
}

void TestShadekit::penAndPositionAsTheyWere_data()
{
    QTest::addColumn<int>("drawWidth");
    QTest::addColumn<int>("drawMode");
    QTest::addColumn<int>("drawStyle");

    // A thick pen would spread the bands over their neighbours, an Xor pen recolour them, a
    // dashed style (which the test's form refuses to draw) dash their edges.
    QTest::newRow("DrawWidth 3") << 3 << 13 << 0;
    QTest::newRow("DrawWidth 2") << 2 << 13 << 0;
    QTest::newRow("DrawMode Xor pen") << 1 << 7 << 0;
    QTest::newRow("DrawStyle dash") << 1 << 13 << 2;
    QTest::newRow("all three") << 5 << 7 << 4;
}

void TestShadekit::penAndPositionAsTheyWere()
{
    QFETCH(int, drawWidth);
    QFETCH(int, drawMode);
    QFETCH(int, drawStyle);

    const Surface surfaces[] = {twipsForm(3000, 1500), userScale(0, 100, 100, -100, 3000, 1500)};
    for (const Surface &surface : surfaces) {
        for (const Setting &setting : settings) {
            QImage image = background(QSize(200, 100), 1);
            SurfaceState state = surface.state;
            state.drawWidth = drawWidth;
            state.drawMode = drawMode;
            state.drawStyle = drawStyle;
            state.currentX = 1234.5f;
            state.currentY = -7.25f;
            ImageForm form(image, 96 / 1440.0, state);
            const QStringList texts = textsOf(colourSets[0]);
            QString error;
            QVERIFY2(runs(*m_module, pastedLine(texts, setting.orientation, setting.effect),
                          {{"Form1", &form}}, error),
                     qPrintable(error));
            // The bands as with a fresh pen.
            const oracle::FormOracle o(surface.scale, channelsOf(texts), setting.orientation,
                                       setting.effect, oracle::Rational(1, 15));
            const QString bad = mismatchesOf(image, o);
            QVERIFY2(bad.isEmpty(), qPrintable(QLatin1String(setting.name) + ": " + bad));
            // And afterwards everything as it was.
            QCOMPARE(form.state.drawWidth, drawWidth);
            QCOMPARE(form.state.drawMode, drawMode);
            QCOMPARE(form.state.drawStyle, drawStyle);
            QCOMPARE(form.state.currentX, 1234.5f);
            QCOMPARE(form.state.currentY, -7.25f);
            QCOMPARE(form.state.scaleMode, surface.state.scaleMode);
            QCOMPARE(form.state.scaleLeft, surface.state.scaleLeft);
            QCOMPARE(form.state.scaleTop, surface.state.scaleTop);
            QCOMPARE(form.state.scaleWidth, surface.state.scaleWidth);
            QCOMPARE(form.state.scaleHeight, surface.state.scaleHeight);
        }
    }
}

void TestShadekit::stripsAsTheCommentSays()
{
    // The comment at the top of the module: a horizontal blend fills the left edge; a vertical
    // one leaves a strip one band high at the top; a mirrored blend of more than two bands leaves
    // one band at the right (horizontal) or a strip at the bottom (vertical), 10 to 20 twips high
    // on a form of 200 twips or more; a linear blend reaches the far edge. Measured on the boxes
    // the module draws, on twips forms of many sizes.
    for (int size = 20; size <= 16000; size += size < 400 ? 1 : 37) {
        for (const Setting &setting : settings) {
            const bool rows = setting.orientation == -1;
            RecordingForm form(rows ? 3000 : size, rows ? size : 3000);
            QString error;
            QVERIFY2(runs(*m_module,
                          pastedLine(textsOf(colourSets[0]), setting.orientation, setting.effect),
                          {{"Form1", &form}}, error),
                     qPrintable(error));
            double from = 1e300;
            double to = -1e300;
            for (const RecordedBox &b : form.boxes) {
                from = std::min(from, rows ? b.y1 : b.x1);
                to = std::max(to, rows ? b.y2 : b.x2);
            }
            const int n = std::clamp(size / 10, 2, 1501);
            const double band
                = size >= 15020 || !rows ? double(size) / n : std::nearbyint(double(size) / n);
            const QString where = QStringLiteral("%1 units, %2: the bands cover %3 to %4")
                                      .arg(size)
                                      .arg(QLatin1String(setting.name))
                                      .arg(from, 0, 'g', 10)
                                      .arg(to, 0, 'g', 10);
            const double slack = 0.01;
            if (rows)
                QVERIFY2(std::abs(from - band) < slack, qPrintable(where));
            else
                QVERIFY2(from == 0, qPrintable(where));
            if (setting.effect == -1) {
                QVERIFY2(to >= size, qPrintable(where));
            } else if (n == 2) {
                // With two bands the mirrored blend's fold is band 1, painted once, and it ends
                // at most the rounding of the row height short of the far edge.
                QVERIFY2(size - to < band, qPrintable(where));
            } else if (rows) {
                // Rows of 10 twips from 20 bands on: 10 to 20 twips; fewer, higher rows leave
                // something, less than two of them.
                if (n >= 20)
                    QVERIFY2(size - to >= 10 && size - to < 20, qPrintable(where));
                else
                    QVERIFY2(size - to > 0 && size - to < 2 * band, qPrintable(where));
            } else {
                QVERIFY2(std::abs(size - to - band) < slack, qPrintable(where));
            }
        }
    }
}

// Supplies main() and runs the class. The moc output is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestShadekit)
#include "tst_shadekit.moc"
