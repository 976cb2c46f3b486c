// The interpreter that runs the shipped module: Visual Basic's rules for the part of the language
// it accepts, and clear refusals of everything else. Expected values are Visual Basic's, worked
// out by hand from the language's rules.
#include "ModuleInterpreter.h"
#include "RecordingForm.h"

#include <QTest>

#include <cstring>
#include <memory>

using namespace moduletest;

namespace {

// A module named Probe made of the given lines (joined with CR LF) after Option Explicit.
std::string probeModule(const QString &lines)
{
    QString text = QStringLiteral("Attribute VB_Name = \"Probe\"\nOption Explicit\n") + lines;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

// A function Probe() As Double whose body is `body`.
std::string probeFunction(const QString &body)
{
    return probeModule(QStringLiteral("Public Function Probe() As Double\n") + body
                       + QStringLiteral("\nEnd Function"));
}

// A Sub Probe(TheForm As Form) whose body is `body`.
std::string probeSub(const QString &body)
{
    return probeModule(QStringLiteral("Public Sub Probe(TheForm As Form)\n") + body
                       + QStringLiteral("\nEnd Sub"));
}

double runProbe(const std::string &text)
{
    Module module(text);
    return module.call("Probe", {}).number;
}

// Exact comparison: QCOMPARE would compare doubles fuzzily.
#define COMPARE_EXACTLY(actual, expected) \
    do { \
        const double a_ = (actual); \
        const double e_ = (expected); \
        if (std::memcmp(&a_, &e_, sizeof a_) != 0 && !(a_ == 0 && e_ == 0)) \
            QFAIL(qPrintable( \
                QStringLiteral("got %1, expected %2").arg(a_, 0, 'g', 17).arg(e_, 0, 'g', 17))); \
    } while (false)

} // namespace

class TestModuleInterpreter : public QObject
{
    Q_OBJECT

private slots:
    void expressions_data();
    void expressions();
    void conditions_data();
    void conditions();
    void statements_data();
    void statements();
    void runTimeErrors_data();
    void runTimeErrors();
    void refusals_data();
    void refusals();
    void refusedFiles_data();
    void refusedFiles();
    void proceduresAndArguments();
    void localsStartAtZeroOnEveryCall();
    void lineDrawsOnTheForm();
    void penAndPosition();
    void scaleConversions_data();
    void scaleConversions();
    void pictureBoxes();
    void runReachesOnlyPublicProcedures();
    void continuedLinesAndCase();
};

void TestModuleInterpreter::expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("expected");

    // Precedence: unary minus, then * and /, then \, then + and -, each left to right.
    QTest::newRow("\\ below *") << "7 \\ 2 * 3" << 1.0;
    QTest::newRow("\\ below * on the left") << "9 * 2 \\ 4" << 4.0;
    QTest::newRow("\\ above +") << "7 + 5 \\ 2" << 9.0;
    QTest::newRow("* and / left to right") << "7 / 2 * 3" << 10.5;
    QTest::newRow("- left to right") << "10 - 4 - 3" << 3.0;
    QTest::newRow("\\ left to right") << "100 \\ 7 \\ 2" << 7.0;
    QTest::newRow("parentheses") << "(2 + 3) * 4" << 20.0;
    QTest::newRow("minus after an operator") << "2 * -3" << -6.0;
    QTest::newRow("minus minus") << "-2 - -3" << 1.0;
    QTest::newRow("minus of a product") << "-(2 + 1) * 2" << -6.0;

    // Integer division rounds its operands (a half to even) and truncates towards zero.
    QTest::newRow("\\ truncates towards zero") << "-7 \\ 2" << -3.0;
    QTest::newRow("\\ rounds 7.5 up to 8") << "7.5 \\ 2" << 4.0;
    QTest::newRow("\\ rounds 6.5 down to 6") << "6.5 \\ 2" << 3.0;
    QTest::newRow("\\ rounds the divisor") << "9 \\ 2.5" << 4.0;

    // CLng: nearest, a half to the even neighbour.
    QTest::newRow("CLng 0.5") << "CLng(0.5)" << 0.0;
    QTest::newRow("CLng 1.5") << "CLng(1.5)" << 2.0;
    QTest::newRow("CLng 2.5") << "CLng(2.5)" << 2.0;
    QTest::newRow("CLng 3.5") << "CLng(3.5)" << 4.0;
    QTest::newRow("CLng 252.5") << "CLng(252.5)" << 252.0;
    QTest::newRow("CLng 2.4999") << "CLng(2.4999)" << 2.0;
    QTest::newRow("CLng 2.5001") << "CLng(2.5001)" << 3.0;
    QTest::newRow("CLng -1.5") << "CLng(-1.5)" << -2.0;
    QTest::newRow("CLng -2.5") << "CLng(-2.5)" << -2.0;
    QTest::newRow("CLng -0.5") << "CLng(-0.5)" << 0.0;

    // Int rounds down.
    QTest::newRow("Int 2.7") << "Int(2.7)" << 2.0;
    QTest::newRow("Int -2.5") << "Int(-2.5)" << -3.0;
    QTest::newRow("Int -0.5") << "Int(-0.5)" << -1.0;
    QTest::newRow("Int of a whole number") << "Int(3)" << 3.0;
    QTest::newRow("Int of a quotient") << "Int(15019 / 10)" << 1501.0;

    // RGB: red + 256 green + 65536 blue.
    QTest::newRow("RGB 1 2 3") << "RGB(1, 2, 3)" << 197121.0;
    QTest::newRow("RGB gold") << "RGB(130, 75, 0)" << 19330.0;
    QTest::newRow("RGB white") << "RGB(255, 255, 255)" << 16777215.0;
    QTest::newRow("RGB of rounded values") << "RGB(CLng(2.5), CLng(3.5), 0)" << 1026.0;

    // Types: / of two Integers is a Single; with a Long it is a Double.
    QTest::newRow("Integer / Integer is Single") << "1 / 3" << 0.3333333432674408;
    QTest::newRow("Long / Integer is Double") << "CLng(1) / 3" << 0.3333333333333333;
    QTest::newRow("Double / Integer is Double") << "1.5 / 3" << 0.5;
    QTest::newRow("literal above 32767 is Long") << "32768 * 2" << 65536.0;
    QTest::newRow("Long product") << "CLng(200) * 200" << 40000.0;
    QTest::newRow("Double sum") << "0.1 + 0.2" << 0.30000000000000004;
    QTest::newRow("large literal is Double") << "3000000000 * 2" << 6000000000.0;
}

void TestModuleInterpreter::expressions()
{
    QFETCH(QString, expression);
    QFETCH(double, expected);
    try {
        COMPARE_EXACTLY(runProbe(probeFunction(QStringLiteral("    Probe = ") + expression)),
                        expected);
    } catch (const ModuleError &e) {
        QFAIL(e.what());
    }
}

void TestModuleInterpreter::conditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("expected");

    QTest::newRow("And of two true") << "1 + 1 = 2 And 3 > 2" << true;
    QTest::newRow("And with one false") << "1 + 1 = 2 And 3 < 2" << false;
    QTest::newRow("arithmetic before comparison") << "2 < 1 + 0.5" << false;
    QTest::newRow("comparison before And") << "1 = 1 And 2 = 2 And 3 <> 3" << false;
    QTest::newRow("not equal") << "-1 <> 1" << true;
    QTest::newRow("less or equal, greater or equal") << "5 >= 5 And 5 <= 5" << true;
    QTest::newRow("Integer against Double") << "1 / 2 = 0.5" << true;
    QTest::newRow("Single against Double") << "1 / 3 = 1 / CLng(3)" << false;
    QTest::newRow("CLng rounds to even") << "CLng(2.5) = 2" << true;
}

void TestModuleInterpreter::conditions()
{
    QFETCH(QString, condition);
    QFETCH(bool, expected);
    try {
        const double result = runProbe(probeFunction(
            QStringLiteral(
                "    If %1 Then\n        Probe = 1\n    Else\n        Probe = 2\n    End If")
                .arg(condition)));
        QCOMPARE(result, expected ? 1.0 : 2.0);
    } catch (const ModuleError &e) {
        QFAIL(e.what());
    }
}

void TestModuleInterpreter::statements_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<double>("expected");

    QTest::newRow("Long keeps a product of 40000")
        << "Dim n As Long\nn = CLng(200) * 200\nProbe = n" << 40000.0;
    QTest::newRow("assignment to Long rounds 2.5 to 2")
        << "Dim n As Long\nn = 2.5\nProbe = n" << 2.0;
    QTest::newRow("assignment to Long rounds 3.5 to 4")
        << "Dim n As Long\nn = 3.5\nProbe = n" << 4.0;
    QTest::newRow("assignment to Integer rounds -2.5 to -2")
        << "Dim i As Integer\ni = -2.5\nProbe = i" << -2.0;
    QTest::newRow("Single keeps single precision")
        << "Dim s As Single\ns = 0.1\nProbe = s" << 0.10000000149011612;
    QTest::newRow("Single times Integer stays Single")
        << "Dim s As Single\ns = 0.1\nProbe = s * 3" << 0.30000001192092896;
    QTest::newRow("Single times Long is Double")
        << "Dim s As Single\ns = 0.1\nProbe = s * CLng(3)" << 0.30000000447034836;
    QTest::newRow("Single times Double is Double")
        << "Dim s As Single\ns = 0.1\nProbe = s * 3.0" << 0.30000000447034836;
    QTest::newRow("several names in one Dim") << "Dim a As Long, b As Double, c(1 To 2) As Long\na "
                                                 "= 2\nb = 0.5\nc(2) = 3\nProbe = a + b + c(2)"
                                              << 5.5;
    QTest::newRow("constant") << "Probe = Limit * 2" << 3002.0;
    QTest::newRow("array elements start at zero") << "Dim a(1 To 3) As Double\nProbe = a(2)" << 0.0;
    QTest::newRow("array bounds from a constant")
        << "Dim a(1 To Limit) As Double\na(Limit) = 7\nProbe = a(1501)" << 7.0;
    QTest::newRow("array index rounds a half to even")
        << "Dim a(1 To 3) As Long\na(2) = 5\nProbe = a(2.5)" << 5.0;
    QTest::newRow("array of Long rounds what it stores")
        << "Dim a(0 To 1) As Long\na(0) = 6.5\nProbe = a(0)" << 6.0;
    QTest::newRow("For counts up to and including the end")
        << "Dim k As Long\nFor k = 1 To 4\nProbe = Probe + k\nNext k" << 10.0;
    QTest::newRow("For whose end is below its start runs zero times")
        << "Dim k As Long\nProbe = 7\nFor k = 3 To 1\nProbe = 0\nNext k" << 7.0;
    QTest::newRow("For evaluates its end once")
        << "Dim k As Long, n As Long\nn = 3\nFor k = 1 To n\nn = 10\nProbe = Probe + 1\nNext k"
        << 3.0;
    QTest::newRow("For leaves its counter one past the end")
        << "Dim k As Long\nFor k = 1 To 4\nNext\nProbe = k" << 5.0;
    QTest::newRow("nested For") << "Dim i As Long, j As Long\nFor i = 1 To 3\nFor j = i To "
                                   "3\nProbe = Probe + 1\nNext j\nNext i"
                                << 6.0;
    QTest::newRow("If takes the first true branch")
        << "If 1 > 2 Then\nProbe = 1\nElseIf 2 > 1 Then\nProbe = 2\nElseIf 3 > 1 Then\nProbe = "
           "3\nElse\nProbe = "
           "4\nEnd If"
        << 2.0;
    QTest::newRow("If falls to Else")
        << "If 1 > 2 Then\nProbe = 1\nElseIf 1 > 3 Then\nProbe = 2\nElse\nProbe = 4\nEnd If" << 4.0;
    QTest::newRow("If with nothing true and no Else")
        << "Probe = 9\nIf 1 > 2 Then\nProbe = 1\nEnd If" << 9.0;
    QTest::newRow("ByVal parameter may be changed") << "Probe = Twice(4) + Twice(2.5)" << 12.0;
    QTest::newRow("function calling a function") << "Probe = Quadruple(3)" << 12.0;
}

void TestModuleInterpreter::statements()
{
    QFETCH(QString, body);
    QFETCH(double, expected);
    const QString helpers = QStringLiteral("Private Const Limit As Long = 1501\n"
                                           "Private Function Twice(ByVal x As Long) As Long\n"
                                           "    x = x * 2\n"
                                           "    Twice = x\n"
                                           "End Function\n"
                                           "Private Function Quadruple(ByVal x As Long) As Long\n"
                                           "    Quadruple = Twice(Twice(x))\n"
                                           "End Function\n");
    try {
        COMPARE_EXACTLY(runProbe(probeModule(helpers + "Public Function Probe() As Double\n" + body
                                             + "\nEnd Function")),
                        expected);
    } catch (const ModuleError &e) {
        QFAIL(e.what());
    }
}

void TestModuleInterpreter::runTimeErrors_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line"); // of the file; the function's body starts on line 4

    QTest::newRow("Integer past 32767") << "Dim i As Integer\ni = 32767\ni = i + 1"
                                        << "Overflow" << 6;
    QTest::newRow("Integer literals multiplied") << "Dim n As Long\nn = 200 * 200"
                                                 << "Overflow" << 5;
    QTest::newRow("Integer assigned 40000") << "Dim i As Integer\ni = 40000"
                                            << "Overflow" << 5;
    QTest::newRow("Integer assigned 32767.5") << "Dim i As Integer\ni = 32767.5"
                                              << "Overflow" << 5;
    QTest::newRow("Long past 2147483647") << "Dim n As Long\nn = 2147483647\nn = n + 1"
                                          << "Overflow" << 6;
    QTest::newRow("CLng beyond Long") << "Probe = CLng(3000000000)"
                                      << "Overflow" << 4;
    QTest::newRow("minus -32768 as Integer") << "Dim i As Integer\ni = -32767\ni = i - 1\ni = -i"
                                             << "Overflow" << 7;
    QTest::newRow("Integer For counter passing 32767")
        << "Dim i As Integer\nFor i = 32760 To 32767\nNext i"
        << "Overflow" << 5;
    QTest::newRow("Single overflow")
        << "Dim s As Single\ns = 3000000000 * 3000000000 * 3000000000 * 3000000000 * 1000000"
        << "Overflow" << 5;
    QTest::newRow("division by zero") << "Probe = 1 / 0"
                                      << "Division by zero" << 4;
    QTest::newRow("0 / 0") << "Probe = 0 / 0"
                           << "Overflow" << 4;
    QTest::newRow("integer division by zero") << "Probe = 1 \\ 0.4"
                                              << "Division by zero" << 4;
    QTest::newRow("subscript above") << "Dim a(1 To 3) As Double\na(4) = 1"
                                     << "Subscript out of range" << 5;
    QTest::newRow("subscript below") << "Dim a(1 To 3) As Double\nProbe = a(0)"
                                     << "Subscript out of range" << 5;
    QTest::newRow("subscript in a loop")
        << "Dim a(1 To 3) As Double, k As Long\nFor k = 1 To 4\na(k) = k\nNext k"
        << "Subscript out of range" << 6;
    QTest::newRow("And evaluates both sides")
        << "Dim a(1 To 2) As Long\nIf 1 > 2 And a(3) = 0 Then\nEnd If"
        << "Subscript out of range" << 5;
    QTest::newRow("ElseIf condition")
        << "Dim a(1 To 2) As Long\nIf 1 > 2 Then\nElseIf a(3) = 0 Then\nEnd If"
        << "Subscript out of range" << 6;
    QTest::newRow("RGB given a fraction") << "Probe = RGB(1.5, 0, 0)"
                                          << "RGB is given" << 4;
    QTest::newRow("RGB given 256") << "Probe = RGB(0, 256, 0)"
                                   << "RGB is given" << 4;
    QTest::newRow("RGB given -1") << "Probe = RGB(0, 0, -1)"
                                  << "RGB is given" << 4;
    QTest::newRow("error inside a called function") << "Probe = Broken(1)"
                                                    << "Overflow" << 4;
}

void TestModuleInterpreter::runTimeErrors()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(int, line);
    const QString helper = QStringLiteral("Private Function Broken(ByVal x As Integer) As Integer\n"
                                          "    Broken = x * 32767 * 2\n"
                                          "End Function\n");
    // Broken sits on lines 3 to 5, where only the call of it uses it.
    const std::string text = body.contains(QLatin1String("Broken"))
        ? probeModule(helper + "Public Function Probe() As Double\n" + body + "\nEnd Function")
        : probeFunction(body);
    std::unique_ptr<Module> module;
    try {
        module = std::make_unique<Module>(text);
    } catch (const ModuleError &e) {
        QFAIL(e.what());
    }
    try {
        module->call("Probe", {});
        QFAIL("the call should have stopped with an error");
    } catch (const ModuleError &e) {
        QVERIFY2(QString::fromStdString(e.reason()).contains(message), e.what());
        QCOMPARE(e.line(), line);
    }
}

void TestModuleInterpreter::refusals_data()
{
    QTest::addColumn<QString>("body"); // of Sub Probe(TheForm As Form), which begins on line 4
    QTest::addColumn<QString>("message");

    QTest::newRow("Exit Sub") << "Exit Sub"
                              << "'Exit' is outside the subset";
    QTest::newRow("GoTo") << "GoTo Done"
                          << "'GoTo' is outside the subset";
    QTest::newRow("Select Case") << "Dim k As Long\nSelect Case k"
                                 << "'Select' is outside the subset";
    QTest::newRow("Do loop") << "Do While 1 = 1\nLoop"
                             << "'Do' is outside the subset";
    QTest::newRow("Debug.Print") << "Debug.Print 1"
                                 << "'Debug' is outside the subset";
    QTest::newRow("bare End") << "End"
                              << "outside the subset";
    QTest::newRow("unknown statement") << "Beep"
                                       << "unknown statement 'Beep'";
    QTest::newRow("undeclared variable") << "Total = 1"
                                         << "'Total' is not declared (Option Explicit)";
    QTest::newRow("undeclared in an expression") << "Dim n As Long\nn = Total + 1"
                                                 << "'Total' is not declared";
    QTest::newRow("use before Dim") << "n = 1\nDim n As Long"
                                    << "'n' is not declared";
    QTest::newRow("undeclared array") << "Table(1) = 2"
                                      << "'Table' is not declared";
    QTest::newRow("unknown function") << "Dim n As Long\nn = Round(2.5)"
                                      << "'Round' is not declared";
    QTest::newRow("declared twice") << "Dim n As Long\nDim N As Double"
                                    << "declared twice";
    QTest::newRow("ForeColor written") << "TheForm.ForeColor = 2"
                                       << "writing TheForm.ForeColor is refused";
    QTest::newRow("ScaleLeft written") << "TheForm.ScaleLeft = 2"
                                       << "writing TheForm.ScaleLeft is refused";
    QTest::newRow("FillStyle written") << "TheForm.FillStyle = 0"
                                       << "writing TheForm.FillStyle is refused";
    QTest::newRow("Scale") << "TheForm.Scale (0, 0)-(1, 1)"
                           << "TheForm.Scale is outside the subset";
    QTest::newRow("ScaleX with one argument") << "Dim w As Double\nw = TheForm.ScaleX(1)"
                                              << "all three arguments";
    QTest::newRow("ScaleX with two arguments") << "Dim w As Double\nw = TheForm.ScaleX(1, 1)"
                                               << "all three arguments";
    QTest::newRow("property called") << "Dim w As Double\nw = TheForm.ScaleMode(1)"
                                     << "is a property, not a method";
    QTest::newRow("Control parameter") << "End Sub\nPrivate Sub Other(Box As Control)"
                                       << "outside the subset";
    QTest::newRow("ScaleMode written") << "TheForm.ScaleMode = 3"
                                       << "writing TheForm.ScaleMode is refused";
    QTest::newRow("AutoRedraw written") << "TheForm.AutoRedraw = True"
                                        << "writing TheForm.AutoRedraw is refused";
    QTest::newRow("ScaleWidth written") << "TheForm.ScaleWidth = 100"
                                        << "writing TheForm.ScaleWidth is refused";
    QTest::newRow("Cls") << "TheForm.Cls"
                         << "TheForm.Cls is outside the subset";
    QTest::newRow("PSet") << "TheForm.PSet (1, 1), 0"
                          << "TheForm.PSet is outside the subset";
    QTest::newRow("other property read") << "Dim w As Double\nw = TheForm.Width"
                                         << "reading TheForm.Width is outside the subset";
    QTest::newRow("Line without BF") << "TheForm.Line (0, 0)-(10, 10), 0"
                                     << "only filled boxes (BF)";
    QTest::newRow("Line with B") << "TheForm.Line (0, 0)-(10, 10), 0, B"
                                 << "instead of BF";
    QTest::newRow("Line without colour") << "TheForm.Line (0, 0)-(10, 10)"
                                         << "without a colour";
    QTest::newRow("Line with an empty colour") << "TheForm.Line (0, 0)-(10, 10), , BF"
                                               << "without a colour";
    QTest::newRow("Line Step") << "TheForm.Line Step(0, 0)-(10, 10), 0, BF"
                               << "Step";
    QTest::newRow("single-line If") << "Dim n As Long\nIf n = 0 Then n = 1"
                                    << "single-line If is outside the subset";
    QTest::newRow("condition that is a number") << "Dim n As Long\nIf n Then\nEnd If"
                                                << "a condition must be a comparison";
    QTest::newRow("Dim without a type") << "Dim n"
                                        << "Variant is outside the subset";
    QTest::newRow("Boolean variable") << "Dim b As Boolean"
                                      << "outside the subset";
    QTest::newRow("String variable") << "Dim s As String"
                                     << "outside the subset";
    QTest::newRow("array with one bound") << "Dim a(10) As Long"
                                          << "both bounds";
    QTest::newRow("array of two dimensions") << "Dim a(1 To 2, 1 To 2) As Long"
                                             << "expected ')'";
    QTest::newRow("array bound from a variable") << "Dim n As Long\nDim a(1 To n) As Long"
                                                 << "must be a constant";
    QTest::newRow("two statements on one line") << "Dim n As Long\nn = 1: n = 2"
                                                << "several statements on one line";
    QTest::newRow("Mod") << "Dim n As Long\nn = 7 Mod 2"
                         << "the operator Mod is outside the subset";
    QTest::newRow("Or") << "Dim n As Long\nIf n = 1 Or n = 2 Then\nEnd If"
                        << "the operator Or";
    QTest::newRow("Not") << "Dim n As Long\nIf Not n = 1 Then\nEnd If"
                         << "'Not' is outside the subset";
    QTest::newRow("And on numbers") << "Dim n As Long\nn = 6 And 3"
                                    << "And on numbers";
    QTest::newRow("exponent") << "Dim n As Double\nn = 2 ^ 3"
                              << "'^' is outside the subset";
    QTest::newRow("concatenation") << "Dim n As Double\nn = 1 & 2"
                                   << "'&' is outside the subset";
    QTest::newRow("type suffix") << "Dim n As Double\nn = 1#"
                                 << "type suffix";
    QTest::newRow("suffix on a name") << "Dim n& "
                                      << "type suffix";
    QTest::newRow("exponent literal") << "Dim n As Double\nn = 1E3"
                                      << "exponent";
    QTest::newRow("hexadecimal literal") << "Dim n As Long\nn = &HFF"
                                         << "'&' is outside the subset";
    QTest::newRow("string literal") << "Dim n As Double\nn = \"1\""
                                    << "strings are outside the subset";
    QTest::newRow("comparison assigned") << "Dim n As Double\nn = 1 < 2"
                                         << "must be a number, not a Boolean";
    QTest::newRow("unary plus") << "Dim n As Double\nn = +1"
                                << "unary plus";
    QTest::newRow("For Step") << "Dim k As Long\nFor k = 1 To 9 Step 2\nNext k"
                              << "For ... Step is outside the subset";
    QTest::newRow("For over a Double") << "Dim x As Double\nFor x = 1 To 2\nNext x"
                                       << "must be an Integer or Long variable";
    QTest::newRow("Next of another counter") << "Dim i As Long, j As Long\nFor i = 1 To 2\nNext j"
                                             << "Next j closes the loop over i";
    QTest::newRow("For without Next") << "Dim k As Long\nFor k = 1 To 2"
                                      << "For without Next";
    QTest::newRow("If without End If") << "If 1 = 1 Then"
                                       << "If without End If";
    QTest::newRow("End If without If") << "End If"
                                       << "'End If' without the statement it closes";
    QTest::newRow("Next without For") << "Next"
                                      << "'Next' without the statement it closes";
    QTest::newRow("End If closing a For") << "Dim k As Long\nFor k = 1 To 2\nEnd If"
                                          << "'End If' where Next belongs";
    QTest::newRow("constant assigned") << "Limit = 2"
                                       << "the constant Limit cannot be assigned";
    QTest::newRow("Sub used as a value") << "Dim n As Long\nn = Helper"
                                         << "Sub Helper has no value";
    QTest::newRow("function value dropped") << "Twice 2"
                                            << "would be dropped";
    QTest::newRow("wrong number of arguments") << "Dim n As Long\nn = Twice(1, 2)"
                                               << "takes 1 arguments";
    QTest::newRow("form passed as a number") << "Dim n As Long\nn = Twice(TheForm)"
                                             << "must be a number";
    QTest::newRow("number passed as a form") << "Helper 1"
                                             << "must be a form";
    QTest::newRow("form in arithmetic") << "Dim n As Long\nn = TheForm + 1"
                                        << "must be a number";
    QTest::newRow("Call of a function") << "Call Twice(1)"
                                        << "Call needs a Sub";
    QTest::newRow("True") << "Dim n As Long\nIf True Then\nEnd If"
                          << "'True' is outside the subset";
    QTest::newRow("Me") << "Me.Line (0, 0)-(1, 1), 0, BF"
                        << "'Me' is outside the subset";
    QTest::newRow("ReDim") << "Dim a(1 To 2) As Long\nReDim a(1 To 3)"
                           << "'ReDim' is outside the subset";
    QTest::newRow("Static") << "Static n As Long"
                            << "'Static' is outside the subset";
    QTest::newRow("reserved word as a name") << "Dim Next As Long"
                                             << "reserved word";
}

void TestModuleInterpreter::refusals()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    const QString helpers = QStringLiteral("Private Const Limit As Long = 1501\n"
                                           "Private Function Twice(ByVal x As Long) As Long\n"
                                           "    Twice = x * 2\n"
                                           "End Function\n"
                                           "Private Sub Helper(TheForm As Form)\n"
                                           "End Sub\n");
    try {
        Module module(
            probeModule(helpers + "Public Sub Probe(TheForm As Form)\n" + body + "\nEnd Sub"));
        QFAIL("the module was accepted");
    } catch (const ModuleError &e) {
        QVERIFY2(QString::fromStdString(e.reason()).contains(message), e.what());
        QVERIFY2(e.line() >= 10, e.what()); // a line of the probe's body
    }
}

void TestModuleInterpreter::refusedFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");

    const QString probe = QStringLiteral("Public Sub Probe(TheForm As Form)\nEnd Sub\n");
    QTest::newRow("no Attribute line")
        << "Option Explicit\n" + probe << "must begin with the line Attribute VB_Name" << 1;
    QTest::newRow("Attribute line not first")
        << "\nAttribute VB_Name = \"Probe\"\nOption Explicit\n" + probe << "must begin with" << 1;
    QTest::newRow("no Option Explicit")
        << "Attribute VB_Name = \"Probe\"\n" + probe << "Option Explicit must come before" << 2;
    QTest::newRow("empty module without Option Explicit")
        << "Attribute VB_Name = \"Probe\"\n' nothing\n"
        << "no Option Explicit" << 1;
    QTest::newRow("Option Base")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nOption Base 1\n"
        << "outside the subset" << 3;
    QTest::newRow("second Attribute")
        << "Attribute VB_Name = \"Probe\"\nAttribute VB_Exposed = False\nOption Explicit\n"
        << "outside the subset" << 2;
    QTest::newRow("module-level Private variable")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPrivate Total As Long\n"
        << "module-level variables are outside the subset" << 3;
    QTest::newRow("module-level Dim")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nDim Total As Long\n"
        << "module-level variables" << 3;
    QTest::newRow("Public constant")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Const Limit As Long = 1\n"
        << "only Private Const" << 3;
    QTest::newRow("constant without a type")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPrivate Const Limit = 1\n"
        << "needs a type" << 3;
    QTest::newRow("Declare") << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPrivate Declare "
                                "Function GetDC Lib \"user32\" ()\n"
                             << "'Declare' is outside the subset" << 3;
    QTest::newRow("Sub without Public or Private")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nSub Probe()\nEnd Sub\n"
        << "say Public or Private" << 3;
    QTest::newRow("Function without a type")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Function Probe()\nEnd Function\n"
        << "needs a type" << 3;
    QTest::newRow("numeric parameter by reference")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub Probe(x As Long)\nEnd Sub\n"
        << "must be passed ByVal" << 3;
    QTest::newRow("ByRef") << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub "
                              "Probe(ByRef x As Long)\nEnd Sub\n"
                           << "'ByRef' is outside the subset" << 3;
    QTest::newRow("Optional parameter") << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic "
                                           "Sub Probe(Optional ByVal x As Long)\nEnd Sub\n"
                                        << "'Optional' is outside the subset" << 3;
    QTest::newRow("Variant parameter") << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic "
                                          "Sub Probe(ByVal x As Variant)\nEnd Sub\n"
                                       << "outside the subset" << 3;
    QTest::newRow("Sub without End Sub")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub Probe()\n"
        << "has no End" << 3;
    QTest::newRow("End Function closing a Sub")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub Probe()\nEnd Function\n"
        << "closes a Sub" << 4;
    QTest::newRow("procedure inside a procedure")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub Probe()\nPrivate Sub "
           "Inner()\nEnd Sub\n"
        << "begins before Probe has ended" << 4;
    QTest::newRow("two procedures of one name")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub Probe()\nEnd Sub\nPrivate "
           "Sub PROBE()\nEnd "
           "Sub\n"
        << "declared twice" << 5;
    QTest::newRow("last line continued")
        << "Attribute VB_Name = \"Probe\"\nOption Explicit\nPublic Sub Probe() _\n"
        << "line continuation" << 3;
    QTest::newRow("unclosed string") << "Attribute VB_Name = \"Probe\n"
                                     << "not closed" << 1;
}

void TestModuleInterpreter::refusedFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, line);
    try {
        Module module(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
        QFAIL("the file was accepted");
    } catch (const ModuleError &e) {
        QVERIFY2(QString::fromStdString(e.reason()).contains(message), e.what());
        QCOMPARE(e.line(), line);
    }
}

void TestModuleInterpreter::proceduresAndArguments()
{
    Module module(probeModule(QStringLiteral(
        "Public Sub Paint(TheForm As Form, ByVal Level As Double, ByVal Count As Integer)\n"
        "End Sub\n"
        "Private Function Half(ByVal x As Long) As Long\n"
        "    Half = x \\ 2\n"
        "End Function\n")));
    QCOMPARE(QString::fromStdString(module.name()), QStringLiteral("Probe"));
    const std::vector<Procedure> procs = module.procedures();
    QCOMPARE(procs.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(procs[0].name), QStringLiteral("Paint"));
    QVERIFY(procs[0].isPublic);
    QVERIFY(!procs[0].isFunction);
    QCOMPARE(procs[0].parameters.size(), std::size_t(3));
    QCOMPARE(procs[0].parameters[0].type, Type::Form);
    QVERIFY(!procs[0].parameters[0].byVal);
    QCOMPARE(procs[0].parameters[1].type, Type::Double);
    QVERIFY(procs[0].parameters[1].byVal);
    QCOMPARE(procs[0].parameters[2].type, Type::Integer);
    QVERIFY(!procs[1].isPublic);
    QVERIFY(procs[1].isFunction);
    QCOMPARE(procs[1].returnType, Type::Long);

    // Arguments are converted as ByVal arguments are: 7.5 to the Long 8.
    QCOMPARE(module.call("half", {Value::of(7.5)}).number, 4.0);
    QCOMPARE(module.call("Half", {Value::of(7.5)}).type, Type::Long);
    QVERIFY_THROWS_EXCEPTION(ModuleError, module.call("Half", {Value::of(3e9)}));
    QVERIFY_THROWS_EXCEPTION(ModuleError, module.call("Half", {}));
    QVERIFY_THROWS_EXCEPTION(ModuleError, module.call("Missing", {}));
}

void TestModuleInterpreter::localsStartAtZeroOnEveryCall()
{
    Module module(probeFunction(QStringLiteral("    Dim n As Long, a(1 To 2) As Double\n"
                                               "    n = n + 1\n"
                                               "    a(1) = a(1) + 1\n"
                                               "    Probe = n + a(1)")));
    QCOMPARE(module.call("Probe", {}).number, 2.0);
    QCOMPARE(module.call("Probe", {}).number, 2.0);
}

void TestModuleInterpreter::lineDrawsOnTheForm()
{
    Module module(probeSub(QStringLiteral(
        "    Dim k As Long\n"
        "    For k = 1 To 2\n"
        "        TheForm.Line (k * 10, 0.5)-(TheForm.ScaleWidth, TheForm.ScaleHeight / 2), _\n"
        "                     RGB(k, 2, 3), BF\n"
        "    Next k")));
    RecordingForm form(300, 7);
    module.call("Probe", {Value::of(form)});
    QCOMPARE(form.boxes.size(), std::size_t(2));
    QCOMPARE(form.boxes[1].x1, 20.0);
    QCOMPARE(form.boxes[1].y1, 0.5);
    QCOMPARE(form.boxes[1].x2, 300.0);
    QCOMPARE(form.boxes[1].y2, 3.5); // Single 7 / Integer 2 is the Single 3.5
    QCOMPARE(form.boxes[0].colour, std::uint32_t(1 + 2 * 256 + 3 * 65536));
    QCOMPARE(form.boxes[1].colour, std::uint32_t(2 + 2 * 256 + 3 * 65536));

    // The corners reach the form as Singles: 854 * 10253 / 1025 is 8542.499512... as a Double
    // and 8542.5 as a Single; a corner beyond the largest Single overflows.
    Module single(probeSub(QStringLiteral("    Dim Width As Double, Edge As Double\n"
                                          "    Width = 10253\n"
                                          "    Edge = 854 * (Width / 1025)\n"
                                          "    TheForm.Line (Edge, 0)-(Edge + 1 / 3, 1), 0, BF")));
    RecordingForm wide(10253, 300);
    single.call("Probe", {Value::of(wide)});
    QCOMPARE(wide.boxes.size(), std::size_t(1));
    QVERIFY(wide.boxes[0].x1 == 8542.5);
    QVERIFY(wide.boxes[0].x2 == double(float(854 * (10253 / 1025.0) + 1 / 3.0)));
    Module huge(probeSub(QStringLiteral(
        "    TheForm.Line (0, 0)-(100000000000000000000 * 100000000000000000000, 1), 0, BF")));
    try {
        huge.call("Probe", {Value::of(wide)});
        QFAIL("a corner of 1E+40 was drawn");
    } catch (const ModuleError &e) {
        QVERIFY2(QString::fromStdString(e.reason()).contains("Single"), e.what());
    }

    // The colour must be an RGB colour.
    Module negative(probeSub(QStringLiteral("    TheForm.Line (0, 0)-(1, 1), -1, BF")));
    try {
        negative.call("Probe", {Value::of(form)});
        QFAIL("a negative colour was drawn");
    } catch (const ModuleError &e) {
        QVERIFY2(QString::fromStdString(e.reason()).contains("not an RGB colour"), e.what());
        QCOMPARE(e.line(), 4);
    }
}

void TestModuleInterpreter::penAndPosition()
{
    // The pen and the position are read and written; Line leaves the position at its second
    // corner, as a Single; a DrawWidth below 1 is an invalid property value.
    Module module(probeSub(QStringLiteral(
        "    Dim Width As Integer, Mode As Integer, Style As Integer, X As Single, Y As Single\n"
        "    Width = TheForm.DrawWidth\n"
        "    Mode = TheForm.DrawMode\n"
        "    Style = TheForm.DrawStyle\n"
        "    X = TheForm.CurrentX\n"
        "    Y = TheForm.CurrentY\n"
        "    TheForm.DrawWidth = 1\n"
        "    TheForm.DrawMode = 13\n"
        "    TheForm.DrawStyle = 0\n"
        "    TheForm.Line (1, 2)-(3.25, 1 / 3), 0, BF\n"
        "    TheForm.Line (5, 6)-(7, 8), 0, BF\n"
        "    TheForm.DrawWidth = Width + 1\n"
        "    TheForm.DrawMode = Mode\n"
        "    TheForm.DrawStyle = Style\n"
        "    TheForm.CurrentX = X * 2\n"
        "    TheForm.CurrentY = Y")));
    RecordingForm form(300, 200);
    form.state.drawWidth = 3;
    form.state.drawMode = 7;
    form.state.drawStyle = 2;
    form.state.currentX = 12.5;
    form.state.currentY = -4;
    module.call("Probe", {Value::of(form)});
    QCOMPARE(form.boxes.size(), std::size_t(2));
    QCOMPARE(form.boxes[0].drawWidth, 1);
    QCOMPARE(form.boxes[0].drawMode, 13);
    QCOMPARE(form.boxes[0].drawStyle, 0);
    QCOMPARE(form.state.drawWidth, 4);
    QCOMPARE(form.state.drawMode, 7);
    QCOMPARE(form.state.drawStyle, 2);
    QCOMPARE(form.state.currentX, 25.0f);
    QCOMPARE(form.state.currentY, -4.0f);

    Module position(probeSub(QStringLiteral("    TheForm.Line (1, 2)-(3.25, 1 / 3), 0, BF")));
    position.call("Probe", {Value::of(form)});
    QCOMPARE(form.state.currentX, 3.25f);
    QCOMPARE(form.state.currentY, 1.0f / 3.0f);

    for (const char *body :
         {"    TheForm.DrawWidth = 0", "    TheForm.DrawMode = 17", "    TheForm.DrawStyle = -1"}) {
        Module bad(probeSub(QString::fromLatin1(body)));
        try {
            bad.call("Probe", {Value::of(form)});
            QFAIL(body);
        } catch (const ModuleError &e) {
            QVERIFY2(QString::fromStdString(e.reason()).contains("380"), e.what());
        }
    }
}

void TestModuleInterpreter::scaleConversions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("form"); // 0 twips 3000 x 1500, 1 pixels of 15 twips, 2 user scale
    QTest::addColumn<double>("expected");

    // Twips per unit: twips 1, points 20, pixels 15 (96 dpi) or 10 (144 dpi), characters 120
    // across and 240 down, inches 1440, millimetres 56.7, centimetres 567, HiMetric 0.567.
    QTest::newRow("twips to twips") << "TheForm.ScaleX(2999.5, 1, 1)" << 0 << 2999.5;
    QTest::newRow("pixels to twips") << "TheForm.ScaleX(200, 3, 1)" << 1 << 3000.0;
    QTest::newRow("twips to pixels") << "TheForm.ScaleY(1500, 1, 3)" << 1 << 100.0;
    QTest::newRow("inches to twips") << "TheForm.ScaleX(2, 5, 1)" << 0 << 2880.0;
    QTest::newRow("points to inches") << "TheForm.ScaleY(36, 2, 5)" << 0 << 0.5;
    QTest::newRow("centimetres to twips") << "TheForm.ScaleX(2, 7, 1)" << 0 << 1134.0;
    QTest::newRow("characters down") << "TheForm.ScaleY(2, 4, 1)" << 0 << 480.0;
    QTest::newRow("characters across") << "TheForm.ScaleX(2, 4, 1)" << 0 << 240.0;
    QTest::newRow("HiMetric to twips") << "TheForm.ScaleX(1000, 8, 1)" << 0 << 567.0;
    // Scale (0, 100)-(100, 0) on 3000 x 1500 twips: 30 twips a unit across, -15 down.
    QTest::newRow("user across") << "TheForm.ScaleX(100, 0, 1)" << 2 << 3000.0;
    QTest::newRow("user down") << "TheForm.ScaleY(-100, 0, 1)" << 2 << 1500.0;
    QTest::newRow("user down, a positive height") << "TheForm.ScaleY(10, 0, 1)" << 2 << -150.0;
    QTest::newRow("twips to user") << "TheForm.ScaleX(300, 1, 0)" << 2 << 10.0;
    QTest::newRow("a Single") << "TheForm.ScaleX(1, 1, 3)" << 1 << double(1.0f / 15.0f);
    // The properties of each scale.
    QTest::newRow("ScaleMode of the user scale") << "TheForm.ScaleMode" << 2 << 0.0;
    QTest::newRow("ScaleMode pixels") << "TheForm.ScaleMode" << 1 << 3.0;
    QTest::newRow("ScaleTop") << "TheForm.ScaleTop" << 2 << 100.0;
    QTest::newRow("ScaleHeight") << "TheForm.ScaleHeight" << 2 << -100.0;
    QTest::newRow("ScaleLeft of a twips form") << "TheForm.ScaleLeft" << 0 << 0.0;
}

void TestModuleInterpreter::scaleConversions()
{
    QFETCH(QString, expression);
    QFETCH(int, form);
    QFETCH(double, expected);
    const SurfaceState states[]
        = {SurfaceState::twips(3000, 1500), SurfaceState::pixels(200, 100, 15),
           SurfaceState::user(0, 100, 100, -100, 3000, 1500)};
    Module module(probeModule(
        QStringLiteral("Public Function Probe(TheForm As Object) As Double\n    Probe = %1\n"
                       "End Function")
            .arg(expression)));
    RecordingForm surface(states[form]);
    COMPARE_EXACTLY(module.call("Probe", {Value::of(surface)}).number, expected);
}

void TestModuleInterpreter::pictureBoxes()
{
    // An Object takes a form or a picture box; a Form parameter refuses a picture box, as Visual
    // Basic does (type mismatch).
    Module module(
        probeModule(QStringLiteral("Public Sub Paint(Target As Object)\n"
                                   "    Target.Line (0, 0)-(Target.ScaleWidth, 1), 0, BF\n"
                                   "End Sub\n"
                                   "Public Sub FormOnly(TheForm As Form)\n"
                                   "    TheForm.Line (0, 0)-(1, 1), 0, BF\n"
                                   "End Sub\n")));
    SurfaceState pictureState = SurfaceState::twips(450, 300);
    pictureState.kind = SurfaceState::Kind::PictureBox;
    RecordingForm picture(pictureState);
    RecordingForm form(600, 300);
    module.run("Paint Picture1", {{"Picture1", &picture}});
    module.run("Paint Form1", {{"Form1", &form}});
    QCOMPARE(picture.boxes.size(), std::size_t(1));
    QCOMPARE(picture.boxes[0].x2, 450.0);
    QCOMPARE(form.boxes[0].x2, 600.0);
    module.run("FormOnly Form1", {{"Form1", &form}});
    try {
        module.run("FormOnly Picture1", {{"Picture1", &picture}});
        QFAIL("a picture box was passed As Form");
    } catch (const ModuleError &e) {
        QVERIFY2(QString::fromStdString(e.reason()).contains("Type mismatch"), e.what());
    }
    QCOMPARE(picture.boxes.size(), std::size_t(1));
}

void TestModuleInterpreter::runReachesOnlyPublicProcedures()
{
    Module module(probeModule(QStringLiteral(
        "Public Sub Paint(TheForm As Form, ByVal Level As Double, ByVal Count As Integer)\n"
        "    TheForm.Line (0, 0)-(Level, Count), 0, BF\n"
        "End Sub\n"
        "Private Sub Hidden(TheForm As Form)\n"
        "End Sub\n")));
    RecordingForm form(100, 100);
    module.run("Paint Form1, 7.4,-3", {{"Form1", &form}});
    module.run("Call Paint(Form1, 1, 2)", {{"Form1", &form}});
    QCOMPARE(form.boxes.size(), std::size_t(2));
    QCOMPARE(form.boxes[0].x2, double(7.4f)); // Line takes a Single
    QCOMPARE(form.boxes[0].y2, -3.0);

    const struct
    {
        const char *statement;
        const char *message;
    } refused[] = {
        {"Hidden Form1", "'Hidden' is Private to the module"},
        {"Paint Form2, 1, 2", "'Form2' is not declared"},
        {"Paint Form1, 1", "takes 3 arguments, not 2"},
        {"Paint Form1, 1, 40000", "Overflow"},
        {"Form1.Line (0, 0)-(1, 1), 0, BF", "only a call"},
    };
    for (const auto &r : refused) {
        try {
            module.run(r.statement, {{"Form1", &form}});
            QFAIL(r.statement);
        } catch (const ModuleError &e) {
            QVERIFY2(QString::fromStdString(e.reason()).contains(r.message), e.what());
        }
    }
}

void TestModuleInterpreter::continuedLinesAndCase()
{
    // Keywords and names match whatever their case; a line ending in " _" goes on.
    Module module(probeModule(QStringLiteral("PRIVATE FUNCTION Sum3(BYVAL a AS LONG, _\n"
                                             "                      byval B as long, _\n"
                                             "                      ByVal c As Long) As Long\n"
                                             "    sum3 = A + b _\n"
                                             "           + C ' a comment _\n"
                                             "    ' which goes on here\n"
                                             "END FUNCTION\n"
                                             "Public Function Probe() As Double\n"
                                             "    probe = SUM3(1, 2, 3)\n"
                                             "End Function\n")));
    QCOMPARE(module.call("PROBE", {}).number, 6.0);
    const auto &spellings = module.spellings();
    QCOMPARE(spellings.at("sum3"), (std::set<std::string> {"SUM3", "Sum3", "sum3"}));
    QVERIFY(!spellings.count("which")); // comments are not read
}

QTEST_APPLESS_MAIN(TestModuleInterpreter)
#include "tst_moduleinterpreter.moc"
