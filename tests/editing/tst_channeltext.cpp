// Reading channel texts: what counts as a number, and the leading number of an unchecked text.
#include "ChannelText.h"

#include <QtTest>

#include <limits>
#include <string>

using namespace tintwave;

// Lets addColumn and QFETCH carry the enum through QVariant. It has to stand at global scope and
// ahead of the first column that uses the type.
Q_DECLARE_METATYPE(ChannelNumber::Kind)

class tst_ChannelText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each test with the slot of the same name plus _data and runs the test once for
    // every row, so renaming one of a pair means renaming the other.
    void parse_data();
    void parse();
    void leading_data();
    void leading();
    void scanKeepsDigits_data();
    void scanKeepsDigits();
};

namespace {

// Expected for a text beyond the range of a double: it still counts as a number, and its value is
// infinite.
const double Inf = std::numeric_limits<double>::infinity();

// Puts a run of '0' characters between head and tail: longNumber("1", 400, "") is a one followed
// by 400 zeros. The count must not be negative, since it is cast to an unsigned size.
std::string longNumber(const char *head, int zeros, const char *tail)
{
    return head + std::string(std::size_t(zeros), '0') + tail;
}

} // namespace

// The value column matters for rows of kind Number alone; parse() skips it for the others, so
// their 0.0 is filler.
void tst_ChannelText::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ChannelNumber::Kind>("kind");
    QTest::addColumn<double>("value");

    const auto E = ChannelNumber::Empty;
    const auto N = ChannelNumber::Number;
    const auto I = ChannelNumber::Invalid;

    // An empty text is a kind of its own, while a text of blanks further down is Invalid.
    QTest::newRow("empty") << QByteArray("") << E << 0.0;
    QTest::newRow("0") << QByteArray("0") << N << 0.0;
    QTest::newRow("7") << QByteArray("7") << N << 7.0;
    QTest::newRow("007") << QByteArray("007") << N << 7.0;
    QTest::newRow("leading blank") << QByteArray(" 7") << N << 7.0;
    QTest::newRow("trailing blank") << QByteArray("7 ") << N << 7.0;
    QTest::newRow("tabs") << QByteArray("\t7\t") << N << 7.0;
    QTest::newRow("255") << QByteArray("255") << N << 255.0;
    // 256, 300, 999 and -5 come back as typed: reading a text does not limit it to the channel
    // range.
    QTest::newRow("256") << QByteArray("256") << N << 256.0;
    QTest::newRow("300") << QByteArray("300") << N << 300.0;
    QTest::newRow("999") << QByteArray("999") << N << 999.0;
    QTest::newRow("-5") << QByteArray("-5") << N << -5.0;
    QTest::newRow("+7") << QByteArray("+7") << N << 7.0;
    // Negative and positive zero compare equal, so this row does not fix the sign of the result.
    QTest::newRow("-0") << QByteArray("-0") << N << 0.0;
    QTest::newRow("1.5") << QByteArray("1.5") << N << 1.5;
    QTest::newRow("2.5") << QByteArray("2.5") << N << 2.5;
    QTest::newRow(".5") << QByteArray(".5") << N << 0.5;
    QTest::newRow("7.6") << QByteArray("7.6") << N << 7.6;
    QTest::newRow("7.") << QByteArray("7.") << N << 7.0;
    QTest::newRow("+.5") << QByteArray("+.5") << N << 0.5;
    QTest::newRow("-.5") << QByteArray("-.5") << N << -0.5;
    QTest::newRow("blanks around a sign") << QByteArray(" -5 ") << N << -5.0;

    QTest::newRow("blanks only") << QByteArray("   ") << I << 0.0;
    QTest::newRow("lone minus") << QByteArray("-") << I << 0.0;
    QTest::newRow("lone plus") << QByteArray("+") << I << 0.0;
    QTest::newRow("lone point") << QByteArray(".") << I << 0.0;
    QTest::newRow("sign and point") << QByteArray("-.") << I << 0.0;
    QTest::newRow("two signs") << QByteArray("+-5") << I << 0.0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << I << 0.0;
    QTest::newRow("blank inside") << QByteArray("7 7") << I << 0.0;
    QTest::newRow("a") << QByteArray("a") << I << 0.0;
    QTest::newRow("digit then letter") << QByteArray("7a") << I << 0.0;
    QTest::newRow("letter then digit") << QByteArray("a7") << I << 0.0;
    QTest::newRow("1.2.3") << QByteArray("1.2.3") << I << 0.0;
    QTest::newRow("1..") << QByteArray("1..") << I << 0.0;
    QTest::newRow("exponent") << QByteArray("1e2") << I << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << I << 0.0;
    QTest::newRow("inf") << QByteArray("inf") << I << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x1") << I << 0.0;
    QTest::newRow("decimal comma") << QByteArray("1,5") << I << 0.0;
    QTest::newRow("line feed is no blank") << QByteArray("\n7") << I << 0.0;
    // The explicit length keeps the nul in the text. Without it the array would end before the nul
    // and the row would test a plain "7".
    QTest::newRow("nul is no blank") << QByteArray("7\0", 2) << I << 0.0;
    QTest::newRow("full-width digit") << QByteArray("\xef\xbc\x97") << I << 0.0;

    // 303 whole digits and ten fraction digits spell exactly 123.25, so neither length nor padding
    // zeros may spoil the value.
    QTest::newRow("many digits") << QByteArray::fromStdString(longNumber("", 300, "123.2500000000"))
                                 << N << 123.25;
    QTest::newRow("beyond a double")
        << QByteArray::fromStdString(longNumber("1", 400, "")) << N << Inf;
    // Minus 10 to the power -401 lies under the smallest double, so it reads as zero but is still
    // a Number.
    QTest::newRow("below a double")
        << QByteArray::fromStdString(longNumber("-0.", 400, "1")) << N << 0.0;
}

void tst_ChannelText::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(ChannelNumber::Kind, kind);
    QFETCH(double, value);

    // Built from pointer and size rather than from a C string, so a nul inside the text reaches
    // the reader.
    const ChannelNumber number = parseChannelText(std::string_view(text.constData(), text.size()));
    QCOMPARE(number.kind, kind);
    if (kind == ChannelNumber::Number)
        QCOMPARE(number.value, value);
}

// There is no kind column because leadingNumber() reports no failure: "ab" gives 0, just as "0x1"
// does, where the 0 really was read.
void tst_ChannelText::leading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("no number") << QByteArray("ab") << 0.0;
    QTest::newRow("lone minus") << QByteArray("-") << 0.0;
    QTest::newRow("point then letter") << QByteArray(".x") << 0.0;
    QTest::newRow("12ab") << QByteArray("12ab") << 12.0;
    QTest::newRow("blank first") << QByteArray(" 7x") << 7.0;
    QTest::newRow("tab and fraction") << QByteArray("\t-0.25 ") << -0.25;
    QTest::newRow("second sign ends it") << QByteArray("-5-") << -5.0;
    // The same text is Invalid for parseChannelText(); here the reading stops at the second point
    // and keeps 1.2.
    QTest::newRow("second point ends it") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("no exponent") << QByteArray("1e2") << 1.0;
    QTest::newRow("no hexadecimal") << QByteArray("0x1") << 0.0;
    QTest::newRow("+.5x") << QByteArray("+.5x") << 0.5;
    QTest::newRow("7.") << QByteArray("7.") << 7.0;
    QTest::newRow("7.4") << QByteArray("7.4") << 7.4;
}

void tst_ChannelText::leading()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QCOMPARE(leadingNumber(std::string_view(text.constData(), text.size())), value);
}

// The end column is the offset just past the number, counted from the start of the text with
// blanks and sign included; 0 means that no number was found.
void tst_ChannelText::scanKeepsDigits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QByteArray>("fraction");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<int>("end");

    // A sign without a digit leaves no trace: negative stays false and end goes back to 0.
    QTest::newRow("none") << QByteArray(" -x") << false << QByteArray() << QByteArray()
                          << QByteArray() << 0;
    // The blank and the sign take offsets 0 and 1 and "007.50" takes 2 to 7, so end is 8. The
    // digits leave out the blank and the sign but keep both zeros and the point.
    QTest::newRow("zeros kept") << QByteArray(" -007.50x") << true << QByteArray("007")
                                << QByteArray("50") << QByteArray("007.50") << 8;
    QTest::newRow("bare point") << QByteArray("+7.") << false << QByteArray("7") << QByteArray()
                                << QByteArray("7.") << 3;
    // The trailing blank is not part of the number, so end is 2 although the text has three
    // characters.
    QTest::newRow("fraction only")
        << QByteArray(".5 ") << false << QByteArray() << QByteArray("5") << QByteArray(".5") << 2;
    QTest::newRow("second point stays out")
        << QByteArray("7..") << false << QByteArray("7") << QByteArray() << QByteArray("7.") << 2;
}

void tst_ChannelText::scanKeepsDigits()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, negative);
    QFETCH(QByteArray, whole);
    QFETCH(QByteArray, fraction);
    QFETCH(QByteArray, digits);
    QFETCH(int, end);

    const NumberText number = scanLeadingNumber(std::string_view(text.constData(), text.size()));
    // found() and a non-zero end must agree, which ties the two ways of asking together.
    QCOMPARE(number.found(), end != 0);
    QCOMPARE(number.negative, negative);
    // The pieces are copied into byte arrays so that QCOMPARE can compare them with the columns
    // and print them on a mismatch.
    QCOMPARE(QByteArray::fromStdString(std::string(number.whole)), whole);
    QCOMPARE(QByteArray::fromStdString(std::string(number.fraction)), fraction);
    QCOMPARE(QByteArray::fromStdString(std::string(number.digits)), digits);
    QCOMPARE(int(number.end), end);
}

QTEST_APPLESS_MAIN(tst_ChannelText)
#include "tst_channeltext.moc"
