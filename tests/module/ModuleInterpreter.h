// A small interpreter for the part of Visual Basic 6 that the shipped Shadekit.bas module is
// written in, so that the tests can run the module itself instead of trusting a translation.
//
// It accepts exactly this subset and refuses everything else with a ModuleError that names the
// line and the construct, so the module cannot use anything that the tests do not run:
//
// - The file: a first line `Attribute VB_Name = "Name"`, `Option Explicit` before any
//   declaration, `'` comments, lines continued with " _". Identifiers and keywords are matched
//   without regard to case, as Visual Basic does.
// - Module level: `Private Const Name As Type = number`, and `Public` or `Private` `Sub` and
//   `Function ... As Type` procedures. No module-level variables: the module keeps nothing between
//   calls.
// - Types: Integer (16 bits), Long (32 bits), Single, Double; Object or Form for a parameter
//   only, passed by reference. An Object takes a form or a picture box, a Form only a form (a
//   picture box stops the run: type mismatch). Numeric parameters are ByVal.
// - Statements: `Dim` of typed scalars and of arrays with both bounds, `Dim A(1 To 10) As Long`;
//   assignment to a variable, an array element, a parameter or the function's own name; block
//   `If ... Then` / `ElseIf ... Then` / `Else` / `End If`; `For v = a To b` ... `Next [v]` with an
//   Integer or Long counter and no Step; calls of the module's own Subs, `Name a, b` or
//   `Call Name(a, b)`; `form.Line (x1, y1)-(x2, y2), colour, BF` on a form parameter; and
//   `form.DrawWidth`, `form.DrawMode`, `form.DrawStyle`, `form.CurrentX` or `form.CurrentY = value`
//   (DrawWidth 1 to 32767, DrawMode 1 to 16, DrawStyle 0 to 6, else run-time error 380).
// - Expressions: whole and decimal number literals, variables, constants, array elements, the
//   form's ScaleWidth, ScaleHeight, ScaleLeft, ScaleTop, CurrentX and CurrentY (Single),
//   ScaleMode, DrawWidth, DrawMode and DrawStyle (Integer), `form.ScaleX(value, from, to)` and
//   `form.ScaleY(value, from, to)` with all three arguments (Single; units 0 to 8), calls of the
//   module's own Functions and of Int, CLng and RGB; unary minus, `*` `/` `\` `+` `-`, the
//   comparisons `=` `<>` `<` `>` `<=` `>=`, and `And` between two comparisons. Precedence from
//   high to low: unary minus, `*` and `/`, `\`, `+` and `-`, comparisons, `And`, each level left
//   to right.
//
// Values follow Visual Basic's rules, so that an overflow or a wrong rounding in the module shows
// up here as it would in the user's project:
// - Whole literals are Integer up to 32767, Long up to 2147483647, Double beyond; literals with a
//   point are Double. `+ - *` give the wider operand type, a Single with a Long giving Double;
//   `/` gives Single when both operands are Integer or Single, else Double; `\` rounds both
//   operands to whole numbers, a half to even, and truncates the quotient, giving Integer for two
//   Integers, else Long. An Integer result outside -32768..32767, a Long outside 32 bits, a Single
//   or Double overflow, and a division by zero stop the run with a ModuleError.
// - Assigning to, or passing as, an Integer or Long rounds to the nearest whole number with a half
//   going to the even neighbour (as CLng does), with the same overflow checks; Single rounds to
//   single precision.
// - Int rounds down and keeps its argument's type. CLng rounds as above and gives Long.
// - RGB(r, g, b) = r + 256 g + 65536 b, and it refuses any channel that is not a whole number
//   from 0 to 255 (Visual Basic would round a fraction and treat more than 255 as 255; a module
//   that relies on that is refused rather than guessed at).
// - `Line` passes its corners as Singles, as Visual Basic does, and the colour as a Long from
//   0 to &HFFFFFF, and leaves CurrentX and CurrentY at its second corner. Reading any other
//   property of the form, writing any other property (`form.ScaleMode = 3`) and calling any other
//   method are refused when the file is loaded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace moduletest {

// What a form or a picture box shows the module: its coordinate system, its pen and its current
// position, which the module may read, and of which it may set the pen and the position.
struct SurfaceState
{
    enum class Kind { Form, PictureBox };
    Kind kind = Kind::Form;

    // ScaleMode: 0 user, 1 twips, 2 points, 3 pixels, 4 characters, 5 inches, 6 millimetres,
    // 7 centimetres. ScaleLeft, ScaleTop, ScaleWidth and ScaleHeight in those units.
    int scaleMode = 1;
    float scaleLeft = 0;
    float scaleTop = 0;
    float scaleWidth = 0;
    float scaleHeight = 0;
    // The drawing area's real size in twips, and the twips in one screen pixel.
    double twipsWidth = 0;
    double twipsHeight = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    // The pen: DrawWidth in pixels, DrawMode (13 copy pen), DrawStyle (0 solid); and CurrentX
    // and CurrentY, where the last Line ended.
    int drawWidth = 1;
    int drawMode = 13;
    int drawStyle = 0;
    float currentX = 0;
    float currentY = 0;

    // A twips form of that size, from (0, 0).
    static SurfaceState twips(float width, float height);
    // ScaleMode pixels: width and height in pixels of `twipsPerPixel` twips.
    static SurfaceState pixels(float width, float height, double twipsPerPixel);
    // After Scale (left, top)-(left + width, top + height) on an area of that size in twips.
    static SurfaceState user(float left, float top, float width, float height, double twipsWidth,
                             double twipsHeight);

    // Twips in one unit of `mode` (0 to 8: 8 is HiMetric, 1/100 mm) along x or y; for the user
    // scale negative where the scale runs the other way.
    double twipsPerUnit(int mode, bool x) const;
    // ScaleX and ScaleY, as Visual Basic's methods, in single precision.
    float scaleX(double value, int from, int to) const;
    float scaleY(double value, int from, int to) const;
};

// What a form or picture box offers the module: its state and filled boxes.
class FormSurface
{
public:
    explicit FormSurface(const SurfaceState &s) : state(s) { }
    virtual ~FormSurface() = default;
    float scaleWidth() const { return state.scaleWidth; }
    float scaleHeight() const { return state.scaleHeight; }
    // `form.Line (x1, y1)-(x2, y2), colour, BF`, the corners already Singles, drawn with the pen
    // of `state`; colour is 0x00BBGGRR. A pen the surface does not model stops the run with a
    // ModuleError.
    virtual void filledBox(double x1, double y1, double x2, double y2, std::uint32_t colour) = 0;

    SurfaceState state;
};

enum class Type { Integer, Long, Single, Double, Boolean, Form, Object };

const char *typeName(Type type);

struct Value
{
    Type type = Type::Double;
    double number = 0; // numeric types; Boolean is -1 or 0
    FormSurface *form = nullptr;

    static Value of(double number, Type type = Type::Double) { return {type, number, nullptr}; }
    // A form or picture box passed to an Object or Form parameter.
    static Value of(FormSurface &form) { return {Type::Form, 0, &form}; }
};

// A refused construct (found when the file is loaded) or a run-time error such as an overflow.
// `line` is the 1-based physical line of the statement, 0 when there is none.
class ModuleError : public std::runtime_error
{
public:
    ModuleError(int line, const std::string &message);
    int line() const { return m_line; }
    // The message without the "line N: " prefix.
    const std::string &reason() const { return m_reason; }
    void setLine(int line);

private:
    int m_line;
    std::string m_reason;
};

struct Parameter
{
    std::string name;
    Type type = Type::Double;
    bool byVal = false;
};

struct Procedure
{
    std::string name;
    bool isPublic = false;
    bool isFunction = false;
    Type returnType = Type::Double; // functions only
    std::vector<Parameter> parameters;
};

struct ModuleState;

class Module
{
public:
    // Parses the whole file; throws ModuleError for anything outside the subset.
    explicit Module(std::string_view source);
    ~Module();
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    // The name given by `Attribute VB_Name`.
    const std::string &name() const;
    std::vector<Procedure> procedures() const;

    // Calls a procedure of the module; arguments are converted to the parameter types as
    // Visual Basic converts ByVal arguments. Returns the function's value (a Sub gives Double 0).
    Value call(std::string_view procedure, const std::vector<Value> &arguments);

    // Runs one statement as code in another module of the same project would, whose only names
    // are the given forms: for example the pasted line "Tintwave Form1, 130, 75, 0, 255, 255,
    // 100,-1, 1". Only the module's Public procedures can be reached.
    void run(std::string_view statement, const std::map<std::string, FormSurface *> &forms);

    // Every spelling of every identifier and keyword in the file, keyed by its lower-case form.
    const std::map<std::string, std::set<std::string>> &spellings() const;

private:
    std::unique_ptr<ModuleState> d;
};

} // namespace moduletest
