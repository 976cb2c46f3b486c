// The code line: the number format of each piece and whole lines, to the character.
#include "CodeLine.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace tintwave;

using Texts = std::array<std::string, 6>;
Q_DECLARE_METATYPE(Texts)

class tst_CodeLine : public QObject
{
    Q_OBJECT

private slots:
    void formatText_data();
    void formatText();
    void formatNumber_data();
    void formatNumber();
    void line_data();
    void line();
    void copiedCaption();
};

namespace {

QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

void tst_CodeLine::formatText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("number");

    QTest::newRow("0") << QByteArray("0") << QByteArray(" 0");
    QTest::newRow("7") << QByteArray("7") << QByteArray(" 7");
    QTest::newRow("255") << QByteArray("255") << QByteArray(" 255");
    QTest::newRow("007") << QByteArray("007") << QByteArray(" 7");
    QTest::newRow("000") << QByteArray("000") << QByteArray(" 0");
    QTest::newRow("7.4") << QByteArray("7.4") << QByteArray(" 7.4");
    QTest::newRow("blanks around") << QByteArray(" 7 ") << QByteArray(" 7");
    QTest::newRow("plus sign") << QByteArray("+5") << QByteArray(" 5");
    QTest::newRow("negative") << QByteArray("-5") << QByteArray("-5");
    QTest::newRow("-0") << QByteArray("-0") << QByteArray(" 0");
    QTest::newRow("-0.0") << QByteArray("-0.0") << QByteArray(" 0");
    QTest::newRow("-.") << QByteArray("-.") << QByteArray(" 0");
    QTest::newRow(".5") << QByteArray(".5") << QByteArray(" 0.5");
    QTest::newRow("-.5") << QByteArray("-.5") << QByteArray("-0.5");
    QTest::newRow("0.50") << QByteArray("0.50") << QByteArray(" 0.5");
    QTest::newRow("bare point") << QByteArray("7.") << QByteArray(" 7");
    QTest::newRow("zero fraction") << QByteArray("12.000") << QByteArray(" 12");
    QTest::newRow("trailing zeros of the whole part stay")
        << QByteArray("100.") << QByteArray(" 100");
    QTest::newRow("empty") << QByteArray("") << QByteArray(" 0");
    QTest::newRow("no number") << QByteArray("abc") << QByteArray(" 0");
    QTest::newRow("lone minus") << QByteArray("-") << QByteArray(" 0");
    QTest::newRow("leading number only") << QByteArray("12ab") << QByteArray(" 12");
    QTest::newRow("second point ends it") << QByteArray("1.2.3") << QByteArray(" 1.2");
    QTest::newRow("no exponent") << QByteArray("1e2") << QByteArray(" 1");
    // Digits a double could not carry come through unchanged.
    QTest::newRow("long digits") << QByteArray("-000123456789012345678901234567890.1000")
                                 << QByteArray("-123456789012345678901234567890.1");
    QTest::newRow("long fraction") << QByteArray("0.00000000000000000000000000001")
                                   << QByteArray(" 0.00000000000000000000000000001");
}

void tst_CodeLine::formatText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, number);
    QCOMPARE(bytes(formatCodeText(std::string_view(text.constData(), text.size()))), number);
}

void tst_CodeLine::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("number");

    QTest::newRow("0") << 0.0 << QByteArray(" 0");
    QTest::newRow("-0") << -0.0 << QByteArray(" 0");
    QTest::newRow("1") << 1.0 << QByteArray(" 1");
    QTest::newRow("-1") << -1.0 << QByteArray("-1");
    QTest::newRow("255") << 255.0 << QByteArray(" 255");
    QTest::newRow("7.4") << 7.4 << QByteArray(" 7.4");
    QTest::newRow("0.5") << 0.5 << QByteArray(" 0.5");
    QTest::newRow("-0.25") << -0.25 << QByteArray("-0.25");
    QTest::newRow("no exponent for large") << 1e20 << QByteArray(" 100000000000000000000");
    QTest::newRow("no exponent for small") << 1e-5 << QByteArray(" 0.00001");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QByteArray(" 0");
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << QByteArray(" 0");
}

void tst_CodeLine::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QByteArray, number);
    QCOMPARE(bytes(formatCodeNumber(value)), number);
}

void tst_CodeLine::line_data()
{
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("start blend, vertical mirrored")
        << Texts {"130", "75", "0", "255", "255", "100"} << -1 << 1
        << QByteArray("Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1\r");
    QTest::newRow("horizontal mirrored")
        << Texts {"62", "0", "123", "245", "15", "122"} << 1 << 1
        << QByteArray("Tintwave FormName, 62, 0, 123, 245, 15, 122, 1, 1\r");
    QTest::newRow("horizontal linear")
        << Texts {"0", "0", "0", "255", "255", "255"} << 1 << -1
        << QByteArray("Tintwave FormName, 0, 0, 0, 255, 255, 255, 1,-1\r");
    QTest::newRow("vertical linear") << Texts {"1", "2", "3", "4", "5", "6"} << -1 << -1
                                     << QByteArray("Tintwave FormName, 1, 2, 3, 4, 5, 6,-1,-1\r");
    QTest::newRow("texts as typed")
        << Texts {"007", "7.4", " 9", "-0", ".5", "12."} << -1 << 1
        << QByteArray("Tintwave FormName, 7, 7.4, 9, 0, 0.5, 12,-1, 1\r");
}

void tst_CodeLine::line()
{
    QFETCH(Texts, texts);
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(QByteArray, line);
    QCOMPARE(bytes(codeLine(texts, orientation, effect)), line);
}

void tst_CodeLine::copiedCaption()
{
    QCOMPARE(CodeLinePrefix.size(), std::size_t(18));
    const std::string first = codeLine({"130", "75", "0", "255", "255", "100"}, -1, 1);
    QCOMPARE(first.size(), std::size_t(51));
    QCOMPARE(codeLine({"62", "0", "123", "245", "15", "122"}, 1, 1).size(), std::size_t(50));
    // The three words, the colon, two blanks and the whole line: 70 characters.
    const QByteArray caption = bytes(tintwave::copiedCaption(first));
    QCOMPARE(caption,
             QByteArray("Last Code Copied:  Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1\r"));
    QCOMPARE(caption.size(), 70);
    QCOMPARE(bytes(tintwave::copiedCaption(codeLine({"62", "0", "123", "245", "15", "122"}, 1, 1))),
             QByteArray("Last Code Copied:  Tintwave FormName, 62, 0, 123, 245, 15, 122, 1, 1\r"));
}

QTEST_APPLESS_MAIN(tst_CodeLine)
#include "tst_codeline.moc"
