// The text box's change handling, run on a plain text box and scroll bar: what each typed entry
// leaves in the text and the scroll bar, in which order, and how deeply the handling nests.
#include "ChannelControls.h"
#include "ChannelModel.h"

#include <QtTest>

using namespace tintwave;
using tintwave::test::ChannelModel;

Q_DECLARE_METATYPE(TextChangeOutcome)

class tst_ChannelEditor : public QObject
{
    Q_OBJECT

private slots:
    void typedEntry_data();
    void typedEntry();
    void withRepaint_data();
    void withRepaint();
    void emptiedThenDigit();
    void sameTextRunsNothing_data();
    void sameTextRunsNothing();
};

namespace {

std::string toStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

// The log lists, in order, every text that the box took (the typed one first), every value the
// scroll bar changed to, the whole-text selection and the message.
void tst_ChannelEditor::typedEntry_data()
{
    QTest::addColumn<int>("channel"); // scroll bar value, and its digits in the text, beforehand
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<TextChangeOutcome>("outcome"); // of the outermost run
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("length"); // the box's maximum length

    const auto Emptied = TextChangeOutcome::Emptied;
    const auto Clamped = TextChangeOutcome::Clamped;
    const auto Accepted = TextChangeOutcome::Accepted;
    const auto Invalid = TextChangeOutcome::Invalid;

    QTest::newRow("emptied") << 130 << QByteArray("") << QByteArray("text= text=0 value=0 select")
                             << QByteArray("0") << 0 << Emptied << 2 << true << 3;
    QTest::newRow("emptied at 0") << 0 << QByteArray("") << QByteArray("text= text=0 select")
                                  << QByteArray("0") << 0 << Emptied << 2 << true << 3;

    QTest::newRow("7") << 130 << QByteArray("7") << QByteArray("text=7 value=7") << QByteArray("7")
                       << 7 << Accepted << 1 << false << 3;
    QTest::newRow("007") << 130 << QByteArray("007") << QByteArray("text=007 value=7")
                         << QByteArray("007") << 7 << Accepted << 1 << false << 3;
    QTest::newRow("leading blank") << 130 << QByteArray(" 7") << QByteArray("text= 7 value=7")
                                   << QByteArray(" 7") << 7 << Accepted << 1 << false << 3;
    QTest::newRow("trailing blank") << 130 << QByteArray("7 ") << QByteArray("text=7  value=7")
                                    << QByteArray("7 ") << 7 << Accepted << 1 << false << 3;
    QTest::newRow("255") << 130 << QByteArray("255") << QByteArray("text=255 value=255")
                         << QByteArray("255") << 255 << Accepted << 1 << false << 3;
    QTest::newRow("minus zero") << 130 << QByteArray("-0") << QByteArray("text=-0 value=0")
                                << QByteArray("-0") << 0 << Accepted << 1 << false << 3;
    // The box takes three characters at most; were it to take a fourth, the handling still ends
    // within the channel's range.
    QTest::newRow("four characters, in a box that takes them")
        << 130 << QByteArray("2554") << QByteArray("text=2554 text=255 value=255")
        << QByteArray("255") << 255 << Clamped << 2 << false << 4;
    QTest::newRow("four characters below 0, in a box that takes them")
        << 130 << QByteArray("-100") << QByteArray("text=-100 text=0 value=0") << QByteArray("0")
        << 0 << Clamped << 2 << false << 4;

    QTest::newRow("1.5") << 130 << QByteArray("1.5") << QByteArray("text=1.5 value=2")
                         << QByteArray("1.5") << 2 << Accepted << 1 << false << 3;
    QTest::newRow("2.5") << 130 << QByteArray("2.5") << QByteArray("text=2.5 value=2")
                         << QByteArray("2.5") << 2 << Accepted << 1 << false << 3;
    QTest::newRow("3.5") << 130 << QByteArray("3.5") << QByteArray("text=3.5 value=4")
                         << QByteArray("3.5") << 4 << Accepted << 1 << false << 3;
    QTest::newRow(".5") << 130 << QByteArray(".5") << QByteArray("text=.5 value=0")
                        << QByteArray(".5") << 0 << Accepted << 1 << false << 3;
    QTest::newRow("+.5") << 130 << QByteArray("+.5") << QByteArray("text=+.5 value=0")
                         << QByteArray("+.5") << 0 << Accepted << 1 << false << 3;
    QTest::newRow("7.6") << 130 << QByteArray("7.6") << QByteArray("text=7.6 value=8")
                         << QByteArray("7.6") << 8 << Accepted << 1 << false << 3;
    QTest::newRow("7.") << 130 << QByteArray("7.") << QByteArray("text=7. value=7")
                        << QByteArray("7.") << 7 << Accepted << 1 << false << 3;
    QTest::newRow("7.4 while the channel is 7")
        << 7 << QByteArray("7.4") << QByteArray("text=7.4") << QByteArray("7.4") << 7 << Accepted
        << 1 << false << 3;

    QTest::newRow("256") << 130 << QByteArray("256") << QByteArray("text=256 text=255 value=255")
                         << QByteArray("255") << 255 << Clamped << 2 << false << 3;
    QTest::newRow("300") << 130 << QByteArray("300") << QByteArray("text=300 text=255 value=255")
                         << QByteArray("255") << 255 << Clamped << 2 << false << 3;
    QTest::newRow("999") << 130 << QByteArray("999") << QByteArray("text=999 text=255 value=255")
                         << QByteArray("255") << 255 << Clamped << 2 << false << 3;
    QTest::newRow("300 while the channel is 255")
        << 255 << QByteArray("300") << QByteArray("text=300 text=255") << QByteArray("255") << 255
        << Clamped << 2 << false << 3;
    QTest::newRow("-5") << 130 << QByteArray("-5") << QByteArray("text=-5 text=0 value=0")
                        << QByteArray("0") << 0 << Clamped << 2 << false << 3;
    QTest::newRow("just below 0") << 130 << QByteArray("-.4")
                                  << QByteArray("text=-.4 text=0 value=0") << QByteArray("0") << 0
                                  << Clamped << 2 << false << 3;

    // The nested run has set the text and the scroll bar to 0 before the message comes.
    QTest::newRow("lone minus") << 130 << QByteArray("-")
                                << QByteArray("text=- text=0 value=0 message") << QByteArray("0")
                                << 0 << Invalid << 2 << false << 3;
    QTest::newRow("lone plus") << 130 << QByteArray("+")
                               << QByteArray("text=+ text=0 value=0 message") << QByteArray("0")
                               << 0 << Invalid << 2 << false << 3;
    QTest::newRow("letter") << 130 << QByteArray("a") << QByteArray("text=a text=0 value=0 message")
                            << QByteArray("0") << 0 << Invalid << 2 << false << 3;
    QTest::newRow("letter while the channel is 0")
        << 0 << QByteArray("a") << QByteArray("text=a text=0 message") << QByteArray("0") << 0
        << Invalid << 2 << false << 3;
    QTest::newRow("blanks only") << 130 << QByteArray("   ")
                                 << QByteArray("text=    text=0 value=0 message") << QByteArray("0")
                                 << 0 << Invalid << 2 << false << 3;
    QTest::newRow("blank inside") << 130 << QByteArray("7 7")
                                  << QByteArray("text=7 7 text=0 value=0 message")
                                  << QByteArray("0") << 0 << Invalid << 2 << false << 3;
    QTest::newRow("two points") << 130 << QByteArray("1..")
                                << QByteArray("text=1.. text=0 value=0 message") << QByteArray("0")
                                << 0 << Invalid << 2 << false << 3;
    QTest::newRow("1e2") << 130 << QByteArray("1e2")
                         << QByteArray("text=1e2 text=0 value=0 message") << QByteArray("0") << 0
                         << Invalid << 2 << false << 3;
    QTest::newRow("nan") << 130 << QByteArray("nan")
                         << QByteArray("text=nan text=0 value=0 message") << QByteArray("0") << 0
                         << Invalid << 2 << false << 3;
    QTest::newRow("inf") << 130 << QByteArray("inf")
                         << QByteArray("text=inf text=0 value=0 message") << QByteArray("0") << 0
                         << Invalid << 2 << false << 3;
    QTest::newRow("0x1") << 130 << QByteArray("0x1")
                         << QByteArray("text=0x1 text=0 value=0 message") << QByteArray("0") << 0
                         << Invalid << 2 << false << 3;
}

void tst_ChannelEditor::typedEntry()
{
    QFETCH(int, channel);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QFETCH(TextChangeOutcome, outcome);
    QFETCH(int, depth);
    QFETCH(bool, selected);
    QFETCH(int, length);

    ChannelModel model(channel, std::to_string(channel), std::size_t(length));
    model.type(toStd(typed));

    QCOMPARE(QByteArray::fromStdString(model.joinedLog()), log);
    QCOMPARE(QByteArray::fromStdString(model.text()), text);
    QCOMPARE(model.value(), value);
    QVERIFY(!model.outcomes.empty());
    QCOMPARE(model.outcomes.back(), outcome);
    QCOMPARE(model.maxDepth, depth);
    QCOMPARE(model.wholeTextSelected(), selected);
    QVERIFY(!model.outOfRange);
    QVERIFY(!model.runaway);
}

// As in the window: every value change repaints, and the repaint writes the value's digits back
// into the text. The chain still ends after one nested run.
void tst_ChannelEditor::withRepaint_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("valueChanges");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("depth");

    QTest::newRow("7") << 130 << QByteArray("7") << QByteArray("7") << 7 << 1 << 0 << 1;
    QTest::newRow("007 rewritten")
        << 130 << QByteArray("007") << QByteArray("7") << 7 << 1 << 0 << 2;
    QTest::newRow("7.4 rewritten") << 5 << QByteArray("7.4") << QByteArray("7") << 7 << 1 << 0 << 2;
    QTest::newRow("7.4 stays at 7")
        << 7 << QByteArray("7.4") << QByteArray("7.4") << 7 << 0 << 0 << 1;
    QTest::newRow("emptied") << 130 << QByteArray("") << QByteArray("0") << 0 << 1 << 0 << 2;
    QTest::newRow("300") << 130 << QByteArray("300") << QByteArray("255") << 255 << 1 << 0 << 2;
    QTest::newRow("-5") << 130 << QByteArray("-5") << QByteArray("0") << 0 << 1 << 0 << 2;
    QTest::newRow("-0 rewritten") << 130 << QByteArray("-0") << QByteArray("0") << 0 << 1 << 0 << 2;
    QTest::newRow("lone minus") << 130 << QByteArray("-") << QByteArray("0") << 0 << 1 << 1 << 2;
    QTest::newRow("lone minus at 0") << 0 << QByteArray("-") << QByteArray("0") << 0 << 0 << 1 << 2;
}

void tst_ChannelEditor::withRepaint()
{
    QFETCH(int, channel);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QFETCH(int, valueChanges);
    QFETCH(int, messages);
    QFETCH(int, depth);

    ChannelModel model(channel, std::to_string(channel));
    model.echoValue = true;
    model.type(toStd(typed));

    QCOMPARE(QByteArray::fromStdString(model.text()), text);
    QCOMPARE(model.value(), value);
    QCOMPARE(model.valueChanges, valueChanges);
    QCOMPARE(model.messages, messages);
    QCOMPARE(model.maxDepth, depth);
    QVERIFY(!model.runaway);
}

// Deleting the whole text leaves a selected 0, so the next digit replaces it.
void tst_ChannelEditor::emptiedThenDigit()
{
    ChannelModel model(130, "130");
    model.type("");
    QCOMPARE(model.text(), std::string("0"));
    QVERIFY(model.wholeTextSelected());
    model.type("7");
    QCOMPARE(model.text(), std::string("7"));
    QCOMPARE(model.value(), 7);
    QCOMPARE(model.valueChanges, 2);
    QCOMPARE(model.messages, 0);
}

// The platform raises no change for a text equal to the one shown; should the handling run on
// such a text all the same (the repaint's rewrite ends in it), it writes nothing: no text, no
// selection, no message, and only the value the scroll bar holds already.
void tst_ChannelEditor::sameTextRunsNothing_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("130") << 130 << QByteArray("130");
    QTest::newRow("0") << 0 << QByteArray("0");
    QTest::newRow("255") << 255 << QByteArray("255");
    QTest::newRow("7.4 at 7") << 7 << QByteArray("7.4");
    QTest::newRow("007 at 7") << 7 << QByteArray("007");
}

void tst_ChannelEditor::sameTextRunsNothing()
{
    QFETCH(int, channel);
    QFETCH(QByteArray, text);
    ChannelModel model(channel, toStd(text));
    QCOMPARE(runTextChange(model), TextChangeOutcome::Accepted);
    QCOMPARE(QByteArray::fromStdString(model.joinedLog()), QByteArray());
    QCOMPARE(QByteArray::fromStdString(model.text()), text);
    QCOMPARE(model.valueRequests, std::vector<int> {channel});
    QCOMPARE(model.value(), channel);
    QVERIFY(!model.wholeTextSelected());
}

QTEST_APPLESS_MAIN(tst_ChannelEditor)
#include "tst_channeleditor.moc"
