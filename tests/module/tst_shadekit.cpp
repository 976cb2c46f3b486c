// The shipped Shadekit.bas, run by the interpreter through the very line the program copies: the
// file is a plain Visual Basic module, and it paints forms of every kind of size exactly as the
// program's own Tintwave routine paints an image of the same size.
#include "CodeLine.h"
#include "FormBlend.h"
#include "ImageForm.h"
#include "ModuleInterpreter.h"
#include "RecordingForm.h"
#include "Tintwave.h"

#include <QFile>
#include <QTest>

#include <charconv>
#include <cstring>
#include <memory>

using namespace moduletest;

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

// Reads one channel text as the number handed to the program's own routine, while the same text
// goes into the pasted line. std::from_chars ignores the locale, so "7.4" always means seven and
// four tenths, and it accepts neither leading blanks nor a plus sign.
double numberOf(const QString &text)
{
    // The string has to stay alive as long as `result`, whose pointer leads into its characters.
    const std::string s = text.toStdString();
    double v = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both checks are needed: for "12abc" from_chars reports no error and stops at the "a", which
    // only the pointer comparison notices.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size())
        qFatal("the test's channel text %s is not a number", s.c_str());
    return v;
}

// The line the program copies for these texts and settings, with Form1 in place of FormName and
// without its closing carriage return, as the user pastes it.
std::string pastedLine(const QStringList &texts, int orientation, int effect)
{
    // codeLine() takes its six texts as a std::array of std::string, in the order top red, green,
    // blue, bottom red, green, blue; `texts` must hold at least six entries.
    std::array<std::string, 6> t;
    for (int i = 0; i < 6; ++i)
        t[std::size_t(i)] = texts[i].toStdString();
    std::string line = tintwave::codeLine(t, orientation, effect);
    // back() may not be called on an empty string, hence the test for emptiness first.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Only the first occurrence is replaced, and 8 is the length of "FormName". The new name has
    // to match the key "Form1" under which both painting tests hand their form to the interpreter.
    const std::size_t at = line.find("FormName");
    if (at != std::string::npos)
        line.replace(at, 8, "Form1");
    return line;
}

// A background that differs from pixel to pixel, so that a box in the wrong place shows. Rows
// of one size follow each other: the last image is kept.
QImage background(QSize logical, qreal dpr)
{
    // Holds the image of the latest size and ratio. Callers get a QImage that shares its pixels,
    // so repeated rows of one size cost no new pattern, and a caller that paints works on a
    // detached copy while this one stays as it was.
    static QImage last;
    // QSize times a ratio rounds each side to a whole pixel: 202 x 134 at 1.5 gives 303 x 201. The
    // ratio is compared as well, since two ratios can lead to the same device size.
    const QSize device = logical * dpr;
    if (last.size() != device || last.devicePixelRatio() != dpr) {
        last = QImage(device, QImage::Format_RGB32);
        const int width = last.width();
        const int height = last.height();
        // bits() is fetched once, outside the loop, because it checks for sharing on every call;
        // the lines are then found through bytesPerLine().
        uchar *const bits = last.bits();
        for (int y = 0; y < height; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(bits + y * last.bytesPerLine());
            // The masks wrap each channel into 0 to 255: at x = 37, y = 0 red is 259 & 255 = 3.
            // One step to the right moves red by 7 and one step down moves green by 13, so direct
            // neighbours never look alike.
            for (int x = 0; x < width; ++x)
                line[x] = qRgb((x * 7 + y) & 255, (y * 13) & 255, (x + y * 3) & 255);
        }
        // A new QImage starts with ratio 1. Without this line the comparison above would rebuild
        // the image on every call with another ratio, and the logical size would come out wrong.
        last.setDevicePixelRatio(dpr);
    }
    return last;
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

} // namespace

// Qt Test runs initTestCase() first, then the other slots in the order declared, calling each
// `_data` slot before the test of the same name. The module is parsed once and shared by all of
// them, and each painting run gets a form of its own.
class TestShadekit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileIsAPlainModule();
    void oneRoutineTakesTheCopiedArguments();
    void spellingIsConsistent();
    void paintsAsTheProgram_data();
    void paintsAsTheProgram();
    void boxesAsTheProgram_data();
    void boxesAsTheProgram();

private:
    // Null until initTestCase() has parsed the file. The tests use it without a check, because Qt
    // Test runs none of them once initTestCase() has failed.
    std::unique_ptr<Module> m_module;
};

void TestShadekit::initTestCase()
{
    // The macro must expand to a string literal: it is joined with the text beside it at compile
    // time, and shippedFile() wraps it in QStringLiteral.
    QVERIFY2(!shippedFile().isEmpty(), TINTWAVE_SHADEKIT_BAS " cannot be read");
    try {
        m_module = std::make_unique<Module>(shippedFile().toStdString());
    } catch (const ModuleError &e) {
        QFAIL(qPrintable(QStringLiteral("Shadekit.bas is refused: %1").arg(e.what())));
    }
}

// Checks the raw bytes, since line ends, trailing blanks and stray characters are to be judged as
// they stand in the file. One pass tracks the line number and the index where the line starts, so
// that a failure names its line and column, both counted from 1.
void TestShadekit::fileIsAPlainModule()
{
    const QByteArray &bytes = shippedFile();
    QVERIFY(bytes.startsWith("Attribute VB_Name = \"Shadekit\"\r\n"));
    QVERIFY2(bytes.endsWith("\r\n"), "the last line must end with CR LF");
    QCOMPARE(QString::fromStdString(m_module->name()), QStringLiteral("Shadekit"));

    int lineNumber = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed; the cast makes a byte such as 0xE9 count as 233 instead of a
        // negative number.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const QString where
            = QStringLiteral("line %1, column %2").arg(lineNumber).arg(i - lineStart + 1);
        if (c == '\r') {
            // The length is tested first, so a CR as the very last byte fails here and nothing is
            // read past the end.
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n',
                     qPrintable(where + QStringLiteral(": a CR without LF")));
            // An empty line has no character before its CR to look at; on an empty first line,
            // index i - 1 would be -1.
            QVERIFY2(i == lineStart || (bytes[i - 1] != ' ' && bytes[i - 1] != '\t'),
                     qPrintable(where + QStringLiteral(": blanks at the end of the line")));
            // At the CR, i - lineStart is the length of the line without its line end: 1023
            // characters pass, 1024 fail.
            QVERIFY2(i - lineStart <= 1023, qPrintable(where + QStringLiteral(": line too long")));
            // Steps onto the LF, and the loop's own increment then steps past it. With the CR at
            // index 10, i becomes 11, lineStart 12, and the next byte examined is number 12.
            ++i;
            ++lineNumber;
            lineStart = i + 1;
            continue;
        }
        // The LF of a proper pair has been skipped along with its CR, so one that arrives here
        // stands alone.
        QVERIFY2(c != '\n', qPrintable(where + QStringLiteral(": an LF without CR")));
        // The range also shuts out the tab (0x09), so indentation has to be made of spaces.
        QVERIFY2(c >= 0x20 && c < 0x7f,
                 qPrintable(where + QStringLiteral(": byte %1 is not printable ASCII").arg(c)));
    }

    // Option Explicit stands on a line of its own, as Visual Basic writes it.
    QVERIFY(bytes.contains("\r\nOption Explicit\r\n"));
}

void TestShadekit::oneRoutineTakesTheCopiedArguments()
{
    // The form, then the six channel values, which may carry a fraction, then the orientation
    // and the effect.
    const Type expected[] = {Type::Form,   Type::Double, Type::Double,  Type::Double, Type::Double,
                             Type::Double, Type::Double, Type::Integer, Type::Integer};
    // Counted because the loop checks public procedures only: a module without any would pass
    // every check inside it. Private helpers may have whatever name and parameters they need.
    int publicCount = 0;
    for (const Procedure &p : m_module->procedures()) {
        if (!p.isPublic)
            continue;
        ++publicCount;
        QCOMPARE(QString::fromStdString(p.name), QStringLiteral("Tintwave"));
        QVERIFY(!p.isFunction);
        // Must come before the loop below, which indexes the parameters by the length of
        // `expected`.
        QCOMPARE(p.parameters.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            QCOMPARE(p.parameters[i].type, expected[i]);
            // Only the form is passed by reference; the eight numbers must all be declared ByVal.
            QCOMPARE(p.parameters[i].byVal, expected[i] != Type::Form);
        }
    }
    QCOMPARE(publicCount, 1);
}

void TestShadekit::spellingIsConsistent()
{
    // Visual Basic shows every keyword in its own case and every name as it was declared.
    const QStringList keywords = {
        "Attribute", "VB_Name", "Option", "Explicit", "Private", "Public",   "Const", "As",
        "Long",      "Integer", "Single", "Double",   "Sub",     "Function", "End",   "Dim",
        "To",        "If",      "Then",   "ElseIf",   "Else",    "For",      "Next",  "And",
        "Call",      "ByVal",   "Form",   "Int",      "CLng",    "RGB",      "Line",  "BF",
    };
    // Each entry pairs a lower-case word with the set of spellings found for it. First the set
    // must have a single member, then that member must match the keyword's own case if it is one.
    // Other names are held only to being consistent, in whatever case they use.
    for (const auto &[lower, spellings] : m_module->spellings()) {
        QVERIFY2(spellings.size() == 1,
                 qPrintable(QStringLiteral("%1 is spelled %2 ways")
                                .arg(QString::fromStdString(lower))
                                .arg(spellings.size())));
        // begin() can be dereferenced because the check above has returned from the test unless
        // there is exactly one spelling.
        const QString spelling = QString::fromStdString(*spellings.begin());
        for (const QString &keyword : keywords)
            if (keyword.compare(spelling, Qt::CaseInsensitive) == 0)
                QCOMPARE(spelling, keyword);
    }
}

// Column names and types have to agree with the QFETCH lines of paintsAsTheProgram(), and each row
// streams its values in the order of the columns.
void TestShadekit::paintsAsTheProgram_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");

    struct Size
    {
        QSize logical;
        qreal dpr;
        // Sets the twips in a logical pixel, 1440 / dpi: 15 at 96, 12 at 120, 10 at 144. The
        // device pixel ratio is separate and only adds device pixels. A new entry must come to
        // whole twips that a Single holds exactly, or the test stops at its own check.
        double dpi;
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
    };

    // Every colour set on the small forms; the large ones with whole and fractional channels.
    for (const Size &size : sizes) {
        // Both sides must be at most 400, so 1252 x 30 counts as large. A small size yields 6
        // colour sets times 4 settings, 24 rows; a large one 2 times 4, 8 rows, which keeps the
        // run time down.
        const bool small = size.logical.width() <= 400 && size.logical.height() <= 400;
        for (const ColourSet &colours : colourSets) {
            if (!small && std::strcmp(colours.name, "gold bar") != 0
                && std::strcmp(colours.name, "fractions") != 0)
                continue;
            for (const Setting &setting : settings)
                QTest::addRow("%dx%d at %g dpi x%g, %s, %s", size.logical.width(),
                              size.logical.height(), size.dpi, size.dpr, colours.name, setting.name)
                    << size.logical << size.dpr << size.dpi << textsOf(colours)
                    << setting.orientation << setting.effect;
        }
    }
    // Settings the copied line never carries count as vertical and as linear in both.
    for (const auto &[o, e] :
         {std::pair {0, 1}, std::pair {2, -1}, std::pair {1, 0}, std::pair {-1, 7}})
        QTest::addRow("257x199 at 96 dpi, orientation %d, effect %d", o, e)
            << QSize(257, 199) << qreal(1) << 96.0 << textsOf(colourSets[0]) << o << e;
}

// Starts two images from the same background, lets the program's routine paint one and the
// interpreted module the other through an ImageForm, and demands that every pixel agree.
void TestShadekit::paintsAsTheProgram()
{
    QFETCH(QSize, logical);
    QFETCH(qreal, dpr);
    QFETCH(double, dpi);
    QFETCH(QStringList, texts);
    QFETCH(int, orientation);
    QFETCH(int, effect);
    // An inch has 1440 twips, so 96 dpi gives 96 / 1440 = 1/15 pixel per twip.
    const double pixelsPerTwip = dpi / 1440.0;

    QImage program = background(logical, dpr);
    QImage module = program;
    // Up to here both images share one buffer with the cached background. Detaching gives each its
    // own before either side paints.
    program.detach();
    module.detach();

    double v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = numberOf(texts[i]);
    tintwave::Tintwave(program, pixelsPerTwip, v[0], v[1], v[2], v[3], v[4], v[5], orientation,
                       effect);

    // The form's drawing area in twips, as the program measures its own windows. A form's
    // ScaleWidth is a Single; these sizes are whole numbers of twips, which it holds exactly.
    const QSizeF area = module.deviceIndependentSize() / pixelsPerTwip;
    // For 202 x 134 at ratio 1.5 the image has 303 x 201 device pixels, which is 202 x 134 logical
    // ones again, and at 96 dpi 3030 x 2010 twips.
    const float width = float(area.width());
    const float height = float(area.height());
    // Converting back shows whether the Single lost anything. If it had, the module would work
    // from another size than the program, and a difference in pixels would say nothing about the
    // routines.
    QVERIFY(double(width) == area.width() && double(height) == area.height());
    ImageForm form(module, pixelsPerTwip, width, height);

    const std::string line = pastedLine(texts, orientation, effect);
    try {
        m_module->run(line, {{"Form1", &form}});
    } catch (const ModuleError &e) {
        QFAIL(qPrintable(
            QStringLiteral("%1 stopped: %2").arg(QString::fromStdString(line), e.what())));
    }
    // Rules out an empty success, in which neither side paints and two untouched backgrounds
    // compare equal.
    QVERIFY(form.boxes > 0);

    int differing = 0;
    QPoint first;
    const int imageWidth = program.width();
    const std::size_t lineBytes = std::size_t(imageWidth) * sizeof(QRgb);
    for (int y = 0; y < program.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(program.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(module.constScanLine(y));
        // Comparing whole lines first keeps the usual case fast; only a line that differs
        // somewhere is walked pixel by pixel. Both steps compare all 32 bits of a pixel, so they
        // cannot disagree.
        if (std::memcmp(a, b, lineBytes) == 0)
            continue;
        for (int x = 0; x < imageWidth; ++x) {
            // The counter rises only for unequal pixels, and its old value is 0 just once, so
            // `first` keeps the topmost differing pixel, the leftmost on its line.
            if (a[x] != b[x] && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    if (differing > 0) {
        const QRgb a = program.pixel(first);
        const QRgb b = module.pixel(first);
        QFAIL(qPrintable(QStringLiteral("%1: %2 pixels differ; the first, at %3, %4, is %5 %6 %7 "
                                        "from the program and %8 %9 %10 from the module")
                             .arg(QString::fromStdString(line))
                             .arg(differing)
                             .arg(first.x())
                             .arg(first.y())
                             .arg(qRed(a))
                             .arg(qGreen(a))
                             .arg(qBlue(a))
                             .arg(qRed(b))
                             .arg(qGreen(b))
                             .arg(qBlue(b))));
    }
}

// Each row holds two lists, and the test runs every width with every height under all four
// settings: the sweep over widths alone makes 401 x 1 x 4 = 1604 runs.
void TestShadekit::boxesAsTheProgram_data()
{
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QList<double>>("heights");

    // Every whole width from 0 to 400 units, then every height; the other side is 45 bands.
    QList<double> sweep;
    for (int i = 0; i <= 400; ++i)
        sweep << i;
    QTest::newRow("widths 0 to 400") << sweep << QList<double> {450};
    QTest::newRow("heights 0 to 400") << QList<double> {450} << sweep;

    // Around the last width and height that keep whole bands of 10 units in the table, and far
    // beyond it: forms whose owners chose larger units, or huge ones.
    const QList<double> edges
        = {15000, 15009, 15009.5, 15010, 15015,  15019,   15019.5, 15020, 15020.5, 15021,
           15029, 15030, 15035,   30000, 100000, 1234567, 1e7,     1e12,  1e30};
    // The largest values do not survive the change to single precision, 1e12 becoming
    // 999999995904. That does no harm here, as the test rounds first and gives both sides the
    // rounded size.
    QTest::newRow("table limit, wide") << edges << QList<double> {300};
    QTest::newRow("table limit, high") << QList<double> {300} << edges;
    QTest::newRow("table limit, both")
        << QList<double> {15019, 15020, 45000} << QList<double> {15019, 15020, 45000};

    // Fractions of a unit and scales that run the other way (a negative ScaleWidth).
    const QList<double> odd = {0.25, 0.5, 19.5, 20.5, 99.75, 1234.5, -1, -300, -15030};
    QTest::newRow("odd widths") << odd << QList<double> {123.5};
    QTest::newRow("odd heights") << QList<double> {123.5} << odd;
}

// Compares the boxes themselves, in units of the form and before any mapping to pixels, so
// differences too small to change a pixel show too, as do sizes no image could have.
void TestShadekit::boxesAsTheProgram()
{
    QFETCH(QList<double>, widths);
    QFETCH(QList<double>, heights);

    for (const double w : widths) {
        for (const double h : heights) {
            // Sizes as a form holds them, in single precision.
            const float width = float(w);
            const float height = float(h);
            // A list of one: the fractional channels, which exercise the rounding of colours.
            // Further sets can be added between the braces at the cost of run time.
            for (const ColourSet &colours : {colourSets[4]}) {
                const QStringList texts = textsOf(colours);
                double channels[6];
                for (int i = 0; i < 6; ++i)
                    channels[i] = numberOf(texts[i]);
                for (const Setting &setting : settings) {
                    const tintwave::BoxList expected = tintwave::formBlendBoxes(
                        width, height, channels, setting.orientation, setting.effect);
                    // A new form for each run, so that its list holds the boxes of this run alone.
                    RecordingForm form(width, height);
                    const std::string line = pastedLine(texts, setting.orientation, setting.effect);
                    const QString where
                        = QStringLiteral("%1 x %2 units, %3, %4")
                              .arg(double(width), 0, 'g', 10)
                              .arg(double(height), 0, 'g', 10)
                              .arg(QLatin1String(colours.name), QLatin1String(setting.name));
                    try {
                        m_module->run(line, {{"Form1", &form}});
                    } catch (const ModuleError &e) {
                        QFAIL(
                            qPrintable(where + QStringLiteral(": ") + QString::fromUtf8(e.what())));
                    }
                    // Has to precede the loop, which indexes the module's boxes by the length of
                    // the program's list.
                    QVERIFY2(form.boxes.size() == expected.size(),
                             qPrintable(
                                 where
                                 + QStringLiteral(": %1 boxes from the module, %2 from the program")
                                       .arg(form.boxes.size())
                                       .arg(expected.size())));
                    for (std::size_t i = 0; i < expected.size(); ++i) {
                        const RecordedBox &got = form.boxes[i];
                        const tintwave::FilledBox &want = expected[i];
                        // The two types name their corners differently: x1, y1 of a recorded box
                        // answer to x0, y0 of a filled one, and x2, y2 to x1, y1. The comparison
                        // is exact and position by position, because a later box covers an earlier
                        // one. The message prints 17 significant digits, enough to tell any two
                        // unequal doubles apart.
                        if (got.x1 != want.x0 || got.y1 != want.y0 || got.x2 != want.x1
                            || got.y2 != want.y1 || got.colour != want.colour)
                            QFAIL(qPrintable(
                                where
                                + QStringLiteral(
                                      ": box %1 is (%2, %3)-(%4, %5) %6 from the module, "
                                      "(%7, %8)-(%9, %10) %11 from the program")
                                      .arg(i)
                                      .arg(got.x1, 0, 'g', 17)
                                      .arg(got.y1, 0, 'g', 17)
                                      .arg(got.x2, 0, 'g', 17)
                                      .arg(got.y2, 0, 'g', 17)
                                      .arg(got.colour, 6, 16, QLatin1Char('0'))
                                      .arg(want.x0, 0, 'g', 17)
                                      .arg(want.y0, 0, 'g', 17)
                                      .arg(want.x1, 0, 'g', 17)
                                      .arg(want.y1, 0, 'g', 17)
                                      .arg(want.colour, 6, 16, QLatin1Char('0'))));
                    }
                }
            }
        }
    }
}

// Supplies main() and runs the class. The moc output is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestShadekit)
#include "tst_shadekit.moc"
