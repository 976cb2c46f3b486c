#include "ModuleInterpreter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace moduletest {

// The names go into refusal messages. The switch has no default, so a compiler can warn when an
// enumerator is added without a name; the "?" covers a value outside the enumeration.
const char *typeName(Type type)
{
    switch (type) {
    case Type::Integer:
        return "Integer";
    case Type::Long:
        return "Long";
    case Type::Single:
        return "Single";
    case Type::Double:
        return "Double";
    case Type::Boolean:
        return "Boolean";
    case Type::Form:
        return "Form";
    case Type::Object:
        return "Object";
    }
    return "?";
}

ModuleError::ModuleError(int line, const std::string &message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      m_line(line),
      m_reason(message)
{ }

void ModuleError::setLine(int line)
{
    *this = ModuleError(line, m_reason);
}

// One unit of the scale is one twip here, so the scale extents and the physical extents are the
// same two numbers. The other fields keep their defaults.
SurfaceState SurfaceState::twips(float width, float height)
{
    SurfaceState s;
    s.scaleWidth = width;
    s.scaleHeight = height;
    s.twipsWidth = width;
    s.twipsHeight = height;
    return s;
}

// The extents are given in pixels, and the physical size follows from the density: 100 pixels at
// 15 twips per pixel make a twipsWidth of 1500. The same density serves both axes.
SurfaceState SurfaceState::pixels(float width, float height, double twipsPerPixel)
{
    SurfaceState s;
    s.scaleMode = 3;
    s.scaleWidth = width;
    s.scaleHeight = height;
    s.twipsWidth = double(width) * twipsPerPixel;
    s.twipsHeight = double(height) * twipsPerPixel;
    s.twipsPerPixelX = s.twipsPerPixelY = twipsPerPixel;
    return s;
}

// A scale chosen by the program has no fixed unit, so the physical size has to be given as well;
// twipsPerUnit divides it by the scale's extent to find how large a unit is. A negative extent is
// accepted and gives a negative unit.
SurfaceState SurfaceState::user(float left, float top, float width, float height, double twipsWidth,
                                double twipsHeight)
{
    SurfaceState s;
    s.scaleMode = 0;
    s.scaleLeft = left;
    s.scaleTop = top;
    s.scaleWidth = width;
    s.scaleHeight = height;
    s.twipsWidth = twipsWidth;
    s.twipsHeight = twipsHeight;
    return s;
}

// Twips are the common measure through which two scales are converted. The axis matters for modes
// 0, 3 and 4, whose units may differ between x and y; the remaining modes have one size for both.
double SurfaceState::twipsPerUnit(int mode, bool x) const
{
    switch (mode) {
    case 0: {
        // With a user scale 100 units wide on 1500 twips, a unit is 15 twips. An extent of zero
        // would make this a division by zero, so it is refused first.
        const double extent = x ? scaleWidth : scaleHeight;
        if (extent == 0)
            throw ModuleError(0, "Invalid procedure call: a user scale of no extent");
        return (x ? twipsWidth : twipsHeight) / extent;
    }
    case 1:
        return 1;
    case 2:
        return 20;
    case 3:
        return x ? twipsPerPixelX : twipsPerPixelY;
    case 4:
        return x ? 120 : 240;
    case 5:
        return 1440;
    case 6:
        return 56.7;
    case 7:
        return 567;
    case 8:
        return 0.567;
    default:
        throw ModuleError(0,
                          "Invalid procedure call: the scale " + std::to_string(mode)
                              + " is outside the subset (0 to 8)");
    }
}

namespace {

// Narrows a conversion result to single precision and turns one beyond its range into an overflow
// error, so that no infinity or NaN reaches the program.
float toSingle(double v)
{
    const float f = float(v);
    if (!std::isfinite(f))
        throw ModuleError(0, "Overflow: " + std::to_string(v) + " does not fit a Single");
    return f;
}

} // namespace

// Converts a length, not a position: ScaleLeft plays no part. The value goes to twips and then to
// the target unit, so 10 pixels (mode 3) at 15 twips per pixel become 150 twips (mode 1). Either
// mode outside 0 to 8 raises an error.
float SurfaceState::scaleX(double value, int from, int to) const
{
    return toSingle(value * twipsPerUnit(from, true) / twipsPerUnit(to, true));
}

// The vertical counterpart takes the y units. In mode 4 a unit is 240 twips here and 120 in
// scaleX, so swapping the two methods changes the result.
float SurfaceState::scaleY(double value, int from, int to) const
{
    return toSingle(value * twipsPerUnit(from, false) / twipsPerUnit(to, false));
}

namespace {

// Used for errors found while reading the source, where the line is known at the point of refusal.
// It does not return, so callers rely on nothing after it being executed.
[[noreturn]] void refuse(int line, const std::string &message)
{
    throw ModuleError(line, message);
}

// A run-time error; the statement that raised it adds its line.
[[noreturn]] void fault(const std::string &message)
{
    throw ModuleError(0, message);
}

// Names are compared without regard to case, so each lookup key passes through here. The cast to
// unsigned char is required because std::tolower is undefined for negative char values other than
// EOF.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Numbers as Visual Basic keeps them.

bool isNumeric(Type t)
{
    // Boolean, Form and Object are excluded, which is what lets the parser refuse a comparison or
    // a form where a number belongs.
    return t == Type::Integer || t == Type::Long || t == Type::Single || t == Type::Double;
}

// Orders the numeric types by width for additiveType. Double takes the default, and so would a
// type that is not numeric; the parser rejects those operands before an Arithmetic node is built.
int rank(Type t)
{
    switch (t) {
    case Type::Integer:
        return 1;
    case Type::Long:
        return 2;
    case Type::Single:
        return 3;
    default:
        return 4;
    }
}

// + - *: the wider type; a Single with a Long gives a Double.
Type additiveType(Type a, Type b)
{
    // A Single has 24 bits of precision and a Long up to 31, so neither type can hold the other
    // without loss. Without this case the ranking below would pick Single.
    if ((a == Type::Single && b == Type::Long) || (a == Type::Long && b == Type::Single))
        return Type::Double;
    // Two Integers stay an Integer, which means 200 * 200 overflows at 40000 even when the result
    // is to be stored in a Long.
    return rank(a) >= rank(b) ? a : b;
}

// /: Single when both are Integer or Single, Double otherwise.
Type divisionType(Type a, Type b)
{
    // A Long operand is enough to give a Double: Integer / Integer is a Single, Integer / Long is
    // a Double.
    const auto small = [](Type t) {
        return t == Type::Integer || t == Type::Single;
    };
    return small(a) && small(b) ? Type::Single : Type::Double;
}

// \: Integer for two Integers, Long otherwise.
Type integerDivisionType(Type a, Type b)
{
    // The result type is also the type both operands are rounded to before dividing, so a Single
    // or Double operand is divided as a Long.
    return a == Type::Integer && b == Type::Integer ? Type::Integer : Type::Long;
}

// Nearest whole number, a half to the even neighbour.
double roundHalfToEven(double v)
{
    // Working from the floor treats negative values alike: -2.5 has the floor -3 and the fraction
    // 0.5.
    const double below = std::floor(v);
    const double fraction = v - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    // Only an exact half gets here, apart from NaN, which stays NaN. 2.5 has the even floor 2 and
    // gives 2; 3.5 has the odd floor 3 and gives 4; -2.5 has the odd floor -3 and gives -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// A result of type t: whole types must fit, floating ones must stay finite.
double checked(double v, Type t)
{
    // Does not round whole types: the caller must pass a value that is already whole, or go
    // through converted.
    switch (t) {
    case Type::Integer:
        // The range test is written as a negated "inside" so that NaN, for which each comparison
        // is false, fails it too.
        if (!(v >= -32768 && v <= 32767))
            fault("Overflow: " + std::to_string(v) + " does not fit an Integer");
        return v;
    case Type::Long:
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            fault("Overflow: " + std::to_string(v) + " does not fit a Long");
        return v;
    case Type::Single: {
        // Tested before the cast so that the message can show the value that is too large. An
        // infinity or NaN skips this test and is caught after the cast.
        if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max()))
            fault("Overflow: " + std::to_string(v) + " does not fit a Single");
        const float f = float(v);
        if (!std::isfinite(f))
            fault("Overflow in Single arithmetic");
        // The rounding to float is kept inside the double: 0.1 comes back as about 0.10000000149.
        // Single arithmetic therefore loses precision at each step, as it would in a real Single.
        return double(f);
    }
    case Type::Double:
        if (!std::isfinite(v))
            fault("Overflow in Double arithmetic");
        return v;
    // Booleans and forms have no numeric range here and pass through unchanged.
    default:
        return v;
    }
}

// A value stored into, or passed as, type t.
double converted(double v, Type t)
{
    // A value that is already whole skips the rounding. 32767.5 rounds to the even neighbour 32768
    // and then overflows an Integer, because the range is checked after rounding.
    if (t == Type::Integer || t == Type::Long)
        return checked(std::floor(v) == v ? v : roundHalfToEven(v), t);
    return checked(v, t);
}

// ---------------------------------------------------------------------------------------------
// Lines and tokens.

enum class Tok { Ident, Number, String, Op, End };

// The fields number and literalType have meaning for a Number token alone; lower is filled for an
// Ident alone. A default Token has kind End and serves as the mark past the last token of a line.
struct Token
{
    Tok kind = Tok::End;
    std::string text;
    std::string lower;
    double number = 0;
    Type literalType = Type::Integer;
};

// One statement's worth of source, after continuation lines are joined. The constructor keeps
// these for each procedure body and parses them later, so the tokens must outlive the heading
// pass.
struct LogicalLine
{
    int number = 0; // first physical line
    std::vector<Token> tokens;
};

using Spellings = std::map<std::string, std::set<std::string>>;

// Splits one logical line and refuses characters and number forms outside the subset here, so the
// parser needn't know them. Each identifier, keywords included, is recorded in spellings under its
// lower-case form with the case it was written in.
std::vector<Token> tokenize(const std::string &text, int line, Spellings &spellings)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    // Reading past the end yields a null character, which is neither digit, letter nor suffix, so
    // the scanning loops below stop there without a length test of their own.
    const auto at = [&](std::size_t k) {
        return k < text.size() ? text[k] : '\0';
    };
    const auto isSuffix = [](char c) {
        return c == '&' || c == '!' || c == '#' || c == '@' || c == '%' || c == '$';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '\'') {
            // A quote mark inside a string does not get here, because the string branch consumes
            // the text up to its closing mark in one step.
            break; // a comment runs to the end of the line
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                refuse(line, "a string is not closed");
            Token t;
            t.kind = Tok::String;
            t.text = text.substr(i + 1, close - i - 1);
            tokens.push_back(t);
            i = close + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))
                   || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
            const std::size_t start = i;
            bool point = false;
            // One decimal point is taken into the number and a second one stops the scan, so 1.2.3
            // leaves a '.' behind and is refused below. ".5" and "5." are both accepted.
            while (std::isdigit(static_cast<unsigned char>(at(i))) || (at(i) == '.' && !point)) {
                point = point || at(i) == '.';
                ++i;
            }
            const std::string literal = text.substr(start, i - start);
            // A character glued to the digits would change the number's meaning or type, as in
            // 1E5, 10& or 3x. Refusing it here prevents 1E5 from being read as the number 1
            // followed by a name E5.
            if (std::isalnum(static_cast<unsigned char>(at(i))) || isSuffix(at(i)) || at(i) == '.')
                refuse(line,
                       "the number " + literal + std::string(1, at(i))
                           + "... (a type suffix, an exponent or a second point) is outside the "
                             "subset");
            Token t;
            t.kind = Tok::Number;
            t.text = literal;
            const auto result
                = std::from_chars(literal.data(), literal.data() + literal.size(), t.number);
            if (result.ec != std::errc())
                refuse(line, "the number " + literal + " cannot be read");
            // The literal's type steers the arithmetic around it: 2 is an Integer, 40000 a Long,
            // 3000000000 and 2.0 are Doubles. So 2 * 20000 overflows as Integer arithmetic, while
            // 2 * 40000 is computed as a Long.
            if (point)
                t.literalType = Type::Double;
            else if (t.number <= 32767)
                t.literalType = Type::Integer;
            else if (t.number <= 2147483647.0)
                t.literalType = Type::Long;
            else
                t.literalType = Type::Double;
            tokens.push_back(t);
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            const std::size_t start = i;
            while (std::isalnum(static_cast<unsigned char>(at(i))) || at(i) == '_')
                ++i;
            Token t;
            t.kind = Tok::Ident;
            t.text = text.substr(start, i - start);
            t.lower = lowered(t.text);
            // The suffix would give the name a type of its own, which the declarations here do not
            // model. A name directly followed by '&' is refused for the same reason, whatever was
            // meant by it.
            if (isSuffix(at(i)))
                refuse(line, "the type suffix in " + t.text + at(i) + " is outside the subset");
            spellings[t.lower].insert(t.text);
            tokens.push_back(t);
        } else {
            Token t;
            t.kind = Tok::Op;
            // Two-character operators are tried first; otherwise "<=" would be split into "<" and
            // "=" and the comparison parser would find no operand between them. At the end of the
            // text substr simply returns one character.
            const std::string two = text.substr(i, 2);
            if (two == "<=" || two == ">=" || two == "<>") {
                t.text = two;
                i += 2;
            } else if (std::string_view("()+-*/\\=<>,.").find(c) != std::string_view::npos) {
                t.text = std::string(1, c);
                ++i;
            } else if (c == ':') {
                refuse(line, "':' (several statements on one line) is outside the subset");
            } else {
                refuse(line, std::string("the character '") + c + "' is outside the subset");
            }
            tokens.push_back(t);
        }
    }
    return tokens;
}

// Physical lines joined where a line ends in " _"; lines end in CR LF or LF.
std::vector<LogicalLine> logicalLines(std::string_view source, Spellings &spellings)
{
    std::vector<std::pair<int, std::string>> physical;
    int number = 0;
    std::size_t from = 0;
    while (from < source.size()) {
        std::size_t to = source.find('\n', from);
        if (to == std::string_view::npos)
            to = source.size();
        std::string text(source.substr(from, to - from));
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        physical.emplace_back(++number, text);
        // A final line end does not produce an extra empty line, because from then equals the size
        // and the loop stops.
        from = to + 1;
    }

    std::vector<LogicalLine> lines;
    std::string pending;
    int first = 0;
    for (const auto &[n, text] : physical) {
        if (pending.empty() && first == 0)
            first = n;
        std::string t = text;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
            t.pop_back();
        // The underscore needs a blank before it, so a name ending in "_" does not continue the
        // line. Trailing blanks were trimmed first and do not hide the mark.
        const bool continued = t.size() >= 2 && t.back() == '_'
            && (t[t.size() - 2] == ' ' || t[t.size() - 2] == '\t');
        if (continued) {
            t.pop_back();
            // The blank keeps the last word of this line apart from the first word of the next
            // one.
            pending += t + " ";
            continue;
        }
        pending += t;
        LogicalLine line;
        line.number = first;
        // Tokenizing waits until the pieces are joined, so a comment that ends in a continuation
        // mark swallows the following line as well.
        line.tokens = tokenize(pending, first, spellings);
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
        pending.clear();
        first = 0;
    }
    // A nonzero first at this point means the loop ended on a continued line, with nothing left to
    // join to it.
    if (first != 0)
        refuse(first, "the last line ends in a line continuation");
    return lines;
}

// Words of the language that the subset does not run; used for clear refusals.
const std::set<std::string> &otherKeywords()
{
    static const std::set<std::string> words = {
        "exit",     "goto",       "gosub",      "return",     "on",       "select",   "case",
        "do",       "loop",       "while",      "wend",       "until",    "with",     "set",
        "let",      "print",      "debug",      "redim",      "static",   "stop",     "resume",
        "error",    "erase",      "open",       "close",      "mod",      "not",      "or",
        "xor",      "eqv",        "imp",        "like",       "is",       "step",     "each",
        "in",       "new",        "nothing",    "me",         "true",     "false",    "rem",
        "declare",  "type",       "enum",       "event",      "property", "friend",   "global",
        "optional", "paramarray", "string",     "boolean",    "byte",     "currency", "date",
        "variant",  "control",    "implements", "raiseevent", "load",     "unload",   "doevents",
        "byref",
    };
    return words;
}

// Words the parser or the heading reader gives a meaning to. Together with otherKeywords they are
// barred as names, so a test such as isWord("to") cannot be met by a variable.
const std::set<std::string> &subsetKeywords()
{
    static const std::set<std::string> words = {
        "attribute", "option", "explicit", "private", "public",   "const", "as",  "integer",
        "long",      "single", "double",   "sub",     "function", "end",   "dim", "to",
        "if",        "then",   "else",     "elseif",  "for",      "next",  "and", "call",
        "byval",     "form",   "int",      "clng",    "rgb",      "line",  "bf",  "object",
    };
    return words;
}

// Expects a name already in lower case, since both sets hold lower-case words.
bool isReserved(const std::string &lower)
{
    return otherKeywords().count(lower) || subsetKeywords().count(lower);
}

// Boolean is missing on purpose of the subset: comparisons have that type, but no variable,
// constant, parameter or result can be declared with it. An empty or unknown word gives nullopt
// and the caller words the refusal.
std::optional<Type> scalarTypeOf(const std::string &lower)
{
    if (lower == "integer")
        return Type::Integer;
    if (lower == "long")
        return Type::Long;
    if (lower == "single")
        return Type::Single;
    if (lower == "double")
        return Type::Double;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Run-time state.

struct Frame
{
    std::vector<double> scalars;
    std::vector<std::vector<double>> arrays;
    std::vector<FormSurface *> forms;
};

// Both bounds are inclusive, and an element lives at index minus lo. (1 To 10) has ten elements,
// at offsets 0 to 9. The type is that of the elements and is applied on each store.
struct ArrayBounds
{
    long lo = 0;
    long hi = 0;
    Type type = Type::Double;
};

// What a name stands for, as found by the parser. The kind decides which of the other fields count
// and which numbering the slot belongs to.
struct Symbol
{
    enum Kind { Scalar, Array, FormVar, Constant, Proc };
    Kind kind = Scalar;
    Type type = Type::Double;
    int slot = 0; // scalar, array or form slot; procedure index for Proc
    double value = 0; // constants
    // Set for the variable that carries a function's result. It shares its name with the function,
    // so this flag lets the parser tell a read of the variable from a recursive call.
    bool isReturn = false; // the function's own name
};

struct ProcImpl;

// ---------------------------------------------------------------------------------------------
// Expressions, typed when they are parsed.

struct Expr
{
    Type type = Type::Double;
    virtual ~Expr() = default;
    virtual double eval(Frame &f) const = 0;
    // Form references answer here instead of through eval. The other nodes return null, and the
    // parser makes sure that a form parameter receives an expression of type Form.
    virtual FormSurface *form(Frame &) const { return nullptr; }
    // True promises that eval touches no slot of the Frame, which is what allows array bounds to
    // be evaluated with an empty one.
    virtual bool isConstant() const { return false; }
};
using ExprPtr = std::unique_ptr<Expr>;

struct Literal : Expr
{
    double value;
    // The type belongs to the base class, so it is assigned in the body: a constructor's
    // initializer list cannot name an inherited member.
    Literal(double v, Type t) : value(v) { type = t; }
    double eval(Frame &) const override { return value; }
    bool isConstant() const override { return true; }
};

struct ScalarRef : Expr
{
    int slot;
    ScalarRef(int s, Type t) : slot(s) { type = t; }
    double eval(Frame &f) const override { return f.scalars[std::size_t(slot)]; }
};

// Turns an index into an offset from the first element, for reads and writes alike. With bounds 1
// To 10, the index 2.5 rounds to 2 and gives the offset 1; 10.6 rounds to 11 and is out of range.
long subscript(const Expr &index, Frame &f, const ArrayBounds &bounds)
{
    const double i = converted(index.eval(f), Type::Long);
    if (i < bounds.lo || i > bounds.hi)
        fault("Subscript out of range: " + std::to_string(long(i)) + " is outside "
              + std::to_string(bounds.lo) + " To " + std::to_string(bounds.hi));
    return long(i) - bounds.lo;
}

// Carries its own copy of the bounds, so the range check needs nothing from the procedure's
// description while running. The slot must match the array those bounds were taken from, since the
// frame sizes its storage by them.
struct ArrayRef : Expr
{
    int slot;
    ArrayBounds bounds;
    ExprPtr index;
    ArrayRef(int s, ArrayBounds a, ExprPtr i) : slot(s), bounds(a), index(std::move(i))
    {
        type = a.type;
    }
    double eval(Frame &f) const override
    {
        return f.arrays[std::size_t(slot)][std::size_t(subscript(*index, f, bounds))];
    }
};

// A bare form name, usable as an argument. Its numeric value is a placeholder: invoke asks for
// form() when the parameter is a form, and numeric() refuses the type Form elsewhere.
struct FormRef : Expr
{
    int slot;
    explicit FormRef(int s) : slot(s) { type = Type::Form; }
    double eval(Frame &) const override { return 0; }
    FormSurface *form(Frame &f) const override { return f.forms[std::size_t(slot)]; }
};

// The properties the module may read and write, and the two conversion methods.
enum class Member {
    ScaleWidth,
    ScaleHeight,
    ScaleLeft,
    ScaleTop,
    ScaleMode,
    DrawWidth,
    DrawMode,
    DrawStyle,
    CurrentX,
    CurrentY,
    ScaleX,
    ScaleY,
};

// The key must be in lower case. An unknown name, including the empty one of an end token, gives
// nullopt, so the caller can refuse it with the text the program used.
std::optional<Member> memberOf(const std::string &lower)
{
    static const std::map<std::string, Member> members = {
        {"scalewidth", Member::ScaleWidth}, {"scaleheight", Member::ScaleHeight},
        {"scaleleft", Member::ScaleLeft},   {"scaletop", Member::ScaleTop},
        {"scalemode", Member::ScaleMode},   {"drawwidth", Member::DrawWidth},
        {"drawmode", Member::DrawMode},     {"drawstyle", Member::DrawStyle},
        {"currentx", Member::CurrentX},     {"currenty", Member::CurrentY},
        {"scalex", Member::ScaleX},         {"scaley", Member::ScaleY},
    };
    const auto it = members.find(lower);
    return it == members.end() ? std::nullopt : std::optional<Member>(it->second);
}

// The scale is left out, so the module cannot change the coordinate system its caller has set up.
// SetProperty has a case for each member listed here, and the two must be kept in step.
bool isWritable(Member m)
{
    return m == Member::DrawWidth || m == Member::DrawMode || m == Member::DrawStyle
        || m == Member::CurrentX || m == Member::CurrentY;
}

bool isMethod(Member m)
{
    return m == Member::ScaleX || m == Member::ScaleY;
}

// The result becomes the type of the expression and so decides the arithmetic around it: DrawWidth
// + 1 is Integer arithmetic, while ScaleWidth / 2 is computed as a Single.
Type memberType(Member m)
{
    switch (m) {
    case Member::ScaleMode:
    case Member::DrawWidth:
    case Member::DrawMode:
    case Member::DrawStyle:
        return Type::Integer;
    default:
        return Type::Single;
    }
}

// Reads the surface's state at the moment of evaluation, so a pen set or a box drawn earlier in
// the same run is visible. The form slot must hold a surface by then.
struct FormProperty : Expr
{
    int slot;
    Member member;
    FormProperty(int s, Member m) : slot(s), member(m) { type = memberType(m); }
    double eval(Frame &f) const override
    {
        const SurfaceState &s = f.forms[std::size_t(slot)]->state;
        switch (member) {
        case Member::ScaleWidth:
            return s.scaleWidth;
        case Member::ScaleHeight:
            return s.scaleHeight;
        case Member::ScaleLeft:
            return s.scaleLeft;
        case Member::ScaleTop:
            return s.scaleTop;
        case Member::ScaleMode:
            return s.scaleMode;
        case Member::DrawWidth:
            return s.drawWidth;
        case Member::DrawMode:
            return s.drawMode;
        case Member::DrawStyle:
            return s.drawStyle;
        case Member::CurrentX:
            return s.currentX;
        case Member::CurrentY:
            return s.currentY;
        // Not reached through the parser, which builds a ScaleCall for the two conversion methods.
        default:
            return 0;
        }
    }
};

// form.ScaleX(value, from, to) or form.ScaleY(value, from, to); the units are passed as Integers.
struct ScaleCall : Expr
{
    int slot;
    bool x;
    ExprPtr value, from, to;
    ScaleCall(int s, bool isX, ExprPtr v, ExprPtr f, ExprPtr t)
        : slot(s), x(isX), value(std::move(v)), from(std::move(f)), to(std::move(t))
    {
        type = Type::Single;
    }
    double eval(Frame &f) const override
    {
        const SurfaceState &s = f.forms[std::size_t(slot)]->state;
        const double v = value->eval(f);
        // The units are rounded before use, so a scale given as 2.5 means 2. They are evaluated
        // after the value, which fixes which error is reported when several operands fail.
        const int a = int(converted(from->eval(f), Type::Integer));
        const int b = int(converted(to->eval(f), Type::Integer));
        return x ? s.scaleX(v, a, b) : s.scaleY(v, a, b);
    }
};

// Keeps the operand's type, so negating an Integer variable that holds -32768 overflows: 32768
// does not fit. A literal 32768 is a Long already, and so is -32768 written out.
struct Negate : Expr
{
    ExprPtr operand;
    explicit Negate(ExprPtr e) : operand(std::move(e)) { type = operand->type; }
    double eval(Frame &f) const override { return checked(-operand->eval(f), type); }
    bool isConstant() const override { return operand->isConstant(); }
};

struct Arithmetic : Expr
{
    char op; // + - * / \ (backslash)
    ExprPtr left;
    ExprPtr right;
    Arithmetic(char o, ExprPtr l, ExprPtr r) : op(o), left(std::move(l)), right(std::move(r))
    {
        // Read from the members left and right, because the parameters were moved from in the
        // initializer list. The result type is thus known before the enclosing node is built.
        if (op == '/')
            type = divisionType(left->type, right->type);
        else if (op == '\\')
            type = integerDivisionType(left->type, right->type);
        else
            type = additiveType(left->type, right->type);
    }
    double eval(Frame &f) const override
    {
        // Both operands are evaluated before the operator is looked at, left first. The operation
        // itself runs in double, and checked then narrows the result to the node's type.
        const double a = left->eval(f);
        const double b = right->eval(f);
        switch (op) {
        case '+':
            return checked(a + b, type);
        case '-':
            return checked(a - b, type);
        case '*':
            return checked(a * b, type);
        case '/':
            // Dividing by zero is caught before it happens, and the two cases carry different
            // messages: 0 / 0 counts as an overflow, 5 / 0 as a division by zero.
            if (b == 0)
                fault(a == 0 ? "Overflow: 0 / 0" : "Division by zero");
            return checked(a / b, type);
        default: {
            const long long x = (long long)converted(a, type);
            const long long y = (long long)converted(b, type);
            // Tested after the rounding, because a divisor of 0.4 turns into 0 there.
            if (y == 0)
                fault("Division by zero");
            return checked(double(x / y), type);
        }
        }
    }
    bool isConstant() const override { return left->isConstant() && right->isConstant(); }
};

// Compares the operands as doubles, with no narrowing to a common type. A Single variable holding
// 0.1 therefore differs from the Double literal 0.1, since the rounding to single precision shows.
struct Comparison : Expr
{
    enum Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual } op;
    ExprPtr left;
    ExprPtr right;
    Comparison(Op o, ExprPtr l, ExprPtr r) : op(o), left(std::move(l)), right(std::move(r))
    {
        type = Type::Boolean;
    }
    double eval(Frame &f) const override
    {
        const double a = left->eval(f);
        const double b = right->eval(f);
        bool r = false;
        switch (op) {
        case Equal:
            r = a == b;
            break;
        case NotEqual:
            r = a != b;
            break;
        case Less:
            r = a < b;
            break;
        case Greater:
            r = a > b;
            break;
        case LessOrEqual:
            r = a <= b;
            break;
        case GreaterOrEqual:
            r = a >= b;
            break;
        }
        // True is -1, the value Visual Basic gives it; the statements that test a condition ask
        // merely whether it is nonzero.
        return r ? -1 : 0;
    }
};

// Both sides are always evaluated, as Visual Basic does.
struct AndExpr : Expr
{
    ExprPtr left;
    ExprPtr right;
    AndExpr(ExprPtr l, ExprPtr r) : left(std::move(l)), right(std::move(r))
    {
        type = Type::Boolean;
    }
    double eval(Frame &f) const override
    {
        // As there is no short circuit, a test such as "n <> 0 And 10 / n > 1" still raises the
        // division error when n is 0.
        const double a = left->eval(f);
        const double b = right->eval(f);
        return a != 0 && b != 0 ? -1 : 0;
    }
};

struct Builtin : Expr
{
    enum Which { CLng, Int, RGB } which;
    std::vector<ExprPtr> args;
    Builtin(Which w, std::vector<ExprPtr> a) : which(w), args(std::move(a))
    {
        // Int keeps the type of its argument, so Int of a Double is still a Double, while CLng and
        // RGB give a Long. It reads the first argument here, so the list must not be empty.
        type = w == Int ? args[0]->type : Type::Long;
    }
    double eval(Frame &f) const override
    {
        switch (which) {
        case CLng:
            // CLng rounds to the nearest and Int goes down: CLng(-2.5) is -2, Int(-2.5) is -3.
            return converted(args[0]->eval(f), Type::Long);
        case Int:
            return checked(std::floor(args[0]->eval(f)), type);
        default: {
            double channels[3];
            for (int i = 0; i < 3; ++i) {
                channels[i] = args[std::size_t(i)]->eval(f);
                if (!(channels[i] >= 0 && channels[i] <= 255)
                    || std::floor(channels[i]) != channels[i])
                    fault("RGB is given " + std::to_string(channels[i])
                          + ": a channel must be a whole number from 0 to 255");
            }
            // Red takes the low byte, then green, then blue: RGB(255, 128, 0) is 255 + 256 * 128 =
            // 33023. ImageForm::filledBox takes the colour apart in the same order.
            return channels[0] + 256 * channels[1] + 65536 * channels[2];
        }
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Statements and procedures.

namespace {

// The line is filled in by the parser. It is what runBlock adds to an error that was thrown
// without one.
struct Stmt
{
    int line = 0;
    virtual ~Stmt() = default;
    virtual void exec(Frame &f) const = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// Runs the statements in order and stops at the first error. The catch is by reference and the
// rethrow keeps the same object, so the line set here travels on outward.
void runBlock(const Block &block, Frame &f)
{
    for (const StmtPtr &s : block) {
        try {
            s->exec(f);
        } catch (ModuleError &e) {
            // The innermost statement wins. An error that already has a line, say from within a
            // called procedure, passes through the caller's blocks with that line unchanged.
            if (e.line() == 0)
                e.setLine(s->line);
            throw;
        }
    }
}

// Everything known about one procedure: its heading, its tokens until they are parsed, and the
// slot counts from which frameFor sizes a Frame. The counts grow while the body is parsed, so a
// frame may be built only afterwards.
struct ProcImpl
{
    Procedure info;
    int line = 0;
    std::vector<LogicalLine> bodyLines;
    std::map<std::string, Symbol> locals;
    int scalarCount = 0;
    int formCount = 0;
    std::vector<ArrayBounds> arrays;
    // Parallel to info.parameters: entry i says which slot argument i is copied into.
    std::vector<Symbol> parameterSymbols;
    // Stays -1 for a Sub, which makes invokeWith return 0.
    int returnSlot = -1;
    Block body;
};

} // namespace

// The module behind the public class. It owns the procedures and their trees, and call nodes point
// back at it, so it must stay at its address for as long as those trees may run.
struct ModuleState
{
    std::string name;
    Spellings spellings;
    std::map<std::string, Symbol> constants;
    // A procedure is known by its index here. Entries are appended in source order and none is
    // removed, so the indices held in procIndex and in call nodes remain valid.
    std::vector<std::unique_ptr<ProcImpl>> procs;
    std::map<std::string, int> procIndex;
    // How many procedure bodies are active right now. It is shared by all calls into this module,
    // so it has to return to its earlier value when a call fails.
    int depth = 0;

    double invoke(int index, const std::vector<std::unique_ptr<Expr>> &args, Frame &caller);
    double invokeWith(const ProcImpl &p, Frame &callee);
    Frame frameFor(const ProcImpl &p) const;
};

namespace {

// A function used as a value. The type is handed in from the function's heading, so that the
// surrounding arithmetic can be typed before that function's own body has been parsed.
struct CallExpr : Expr
{
    ModuleState *module;
    int proc;
    std::vector<ExprPtr> args;
    CallExpr(ModuleState *m, int p, std::vector<ExprPtr> a, Type t)
        : module(m), proc(p), args(std::move(a))
    {
        type = t;
    }
    double eval(Frame &f) const override { return module->invoke(proc, args, f); }
};

struct AssignScalar : Stmt
{
    int slot;
    Type type;
    ExprPtr value;
    AssignScalar(int s, Type t, ExprPtr v) : slot(s), type(t), value(std::move(v)) { }
    void exec(Frame &f) const override
    {
        // The value is computed in its own type and then narrowed on the store: 2.5 put into an
        // Integer becomes 2, and 40000 raises an overflow and leaves the old value in place.
        f.scalars[std::size_t(slot)] = converted(value->eval(f), type);
    }
};

struct AssignElement : Stmt
{
    int slot;
    ArrayBounds bounds;
    ExprPtr index;
    ExprPtr value;
    AssignElement(int s, ArrayBounds a, ExprPtr i, ExprPtr v)
        : slot(s), bounds(a), index(std::move(i)), value(std::move(v))
    { }
    void exec(Frame &f) const override
    {
        // The index is evaluated and checked before the value, so a bad subscript is reported
        // first and a function called in the value expression does not run at all in that case.
        const long i = subscript(*index, f, bounds);
        f.arrays[std::size_t(slot)][std::size_t(i)] = converted(value->eval(f), bounds.type);
    }
};

// Branches hold the If and its ElseIf parts in source order, each with its own condition. The Else
// part has no condition and stays an empty block when there is none.
struct IfStmt : Stmt
{
    struct Branch
    {
        int line = 0; // of its If or ElseIf
        ExprPtr condition;
        Block block;
    };
    std::vector<Branch> branches;
    Block otherwise;
    void exec(Frame &f) const override
    {
        for (const Branch &branch : branches) {
            // The condition is guarded separately because runBlock knows just the line of the If.
            // Without this, an error in an ElseIf further down would be reported at the top of the
            // statement.
            double c = 0;
            try {
                c = branch.condition->eval(f);
            } catch (ModuleError &e) {
                if (e.line() == 0)
                    e.setLine(branch.line);
                throw;
            }
            // The first true condition ends the search, so later conditions are not evaluated and
            // cannot raise an error.
            if (c != 0) {
                runBlock(branch.block, f);
                return;
            }
        }
        runBlock(otherwise, f);
    }
};

// Counts upward by one; the parser refuses a Step. The limit is computed once, before the loop, so
// changes the body makes to variables in it have no effect on the number of turns.
struct ForStmt : Stmt
{
    int slot;
    Type type;
    ExprPtr from;
    ExprPtr to;
    Block body;
    void exec(Frame &f) const override
    {
        const double start = converted(from->eval(f), type);
        const double end = to->eval(f);
        // The counter is written after both bounds are evaluated, so a limit that mentions the
        // counter sees its previous value. The reference stays valid because a frame's scalars are
        // not resized once it is built.
        double &counter = f.scalars[std::size_t(slot)];
        counter = start;
        // Tested before the first turn: For i = 5 To 3 leaves i at 5 and skips the body. After For
        // i = 1 To 3 the counter is 4.
        while (counter <= end) {
            runBlock(body, f);
            try {
                // The step goes through the counter's type, so an Integer loop up to 32767 raises
                // an overflow when it tries to reach 32768. The body may also assign the counter,
                // and the loop carries on from there.
                counter = converted(counter + 1, type);
            } catch (ModuleError &e) {
                if (e.line() == 0)
                    e.setLine(line);
                throw;
            }
        }
    }
};

// Calls a Sub and drops the 0 that invoke returns for it. The parser has checked the arguments
// against the parameters, and invoke relies on that.
struct CallStmt : Stmt
{
    ModuleState *module;
    int proc;
    std::vector<ExprPtr> args;
    void exec(Frame &f) const override { module->invoke(proc, args, f); }
};

struct LineStmt : Stmt
{
    int formSlot;
    ExprPtr x1, y1, x2, y2, colour;
    void exec(Frame &f) const override
    {
        // Line takes its corners as Singles: each is rounded to single precision, and one that
        // does not fit a Single overflows.
        const double a = converted(x1->eval(f), Type::Single);
        const double b = converted(y1->eval(f), Type::Single);
        const double c = converted(x2->eval(f), Type::Single);
        const double d = converted(y2->eval(f), Type::Single);
        const double value = converted(colour->eval(f), Type::Long);
        // The colour is rounded to a Long first and must then fit in three bytes. The check also
        // makes the conversion to an unsigned integer below well defined.
        if (value < 0 || value > 0xFFFFFF)
            fault("Line is given the colour " + std::to_string(value)
                  + ", not an RGB colour from 0 to &HFFFFFF");
        FormSurface *form = f.forms[std::size_t(formSlot)];
        // The corners are in the form's own scale and in the order written; mapping to pixels and
        // swapping reversed corners is left to the surface.
        form->filledBox(a, b, c, d, std::uint32_t(value));
        // The current position moves to the second corner after the box is drawn. If filledBox
        // throws, it stays where it was. The casts lose nothing, since the corners were rounded to
        // Single above.
        form->state.currentX = float(c);
        form->state.currentY = float(d);
    }
};

// form.DrawWidth = value, and the other properties the module may set.
struct SetProperty : Stmt
{
    int formSlot;
    Member member;
    ExprPtr value;
    void exec(Frame &f) const override
    {
        SurfaceState &s = f.forms[std::size_t(formSlot)]->state;
        const double v = value->eval(f);
        // Rounds to an Integer before checking the range, so a DrawWidth of 0.5 becomes 0 and is
        // refused, while 1.5 becomes 2. The property is untouched when the value is refused.
        const auto whole = [&](int lo, int hi, const char *name) {
            const double n = converted(v, Type::Integer);
            if (n < lo || n > hi)
                fault(std::string("Invalid property value: ") + name + " " + std::to_string(n)
                      + " (run-time error 380)");
            return int(n);
        };
        switch (member) {
        case Member::DrawWidth:
            s.drawWidth = whole(1, 32767, "DrawWidth");
            break;
        case Member::DrawMode:
            // The full range is accepted here. Whether a surface can paint in that mode is its own
            // affair: ImageForm takes 7 and 13 and raises an error for the others when a box is
            // drawn.
            s.drawMode = whole(1, 16, "DrawMode");
            break;
        case Member::DrawStyle:
            s.drawStyle = whole(0, 6, "DrawStyle");
            break;
        case Member::CurrentX:
            s.currentX = float(converted(v, Type::Single));
            break;
        case Member::CurrentY:
            s.currentY = float(converted(v, Type::Single));
            break;
        // The parser admits just the members isWritable lists, and those have their cases above.
        default:
            break;
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The parser of one procedure body (or of one statement run from outside the module).

class Parser
{
public:
    Parser(ModuleState &module, ProcImpl &proc, bool outside) : m(module), p(proc), outside(outside)
    { }

    // Parses p.bodyLines into p.body.
    void parseBody()
    {
        // A closing word that gets this far has no open If or For to belong to, since those
        // consume their own closing lines.
        std::size_t index = 0;
        const Stop stop = parseBlock(index, p.body);
        if (stop.kind != Stop::EndOfBody)
            refuse(stop.line, "'" + stop.word + "' without the statement it closes");
    }

    // These three are refused up front because they need what a lone line lacks: a body to take
    // further lines from, or a procedure to declare a variable in.
    StmtPtr parseSingle(const LogicalLine &line)
    {
        bind(line);
        const std::string first = peek().lower;
        if (first == "if" || first == "for" || first == "dim")
            refuse(lineNo, "only a single call can be run from outside the module");
        return parseStatement();
    }

private:
    // Why parseBlock stopped. EndOfBody doubles as "this line closes nothing" when stopAt returns
    // it; the line and word serve error messages.
    struct Stop
    {
        enum Kind { EndOfBody, EndIf, ElseIf, Else, Next } kind = EndOfBody;
        int line = 0;
        std::string word;
    };

    ModuleState &m;
    ProcImpl &p;
    // True for a statement handed to Module::run. Names are then limited to the supplied surfaces
    // and the Public procedures.
    bool outside;
    // Points into the line being parsed, which is owned elsewhere. The body lines must therefore
    // not be changed while a Parser works on them.
    const std::vector<Token> *toks = nullptr;
    std::size_t pos = 0;
    int lineNo = 0;
    Token endToken;

    // Moves the parser to the start of another line. Parsing a nested block rebinds it too, so a
    // statement that needs its own line number later has to save it first.
    void bind(const LogicalLine &line)
    {
        toks = &line.tokens;
        pos = 0;
        lineNo = line.number;
    }

    // Past the last token this returns a token of kind End, so callers may look ahead freely and
    // compare kind or text without a bounds check.
    const Token &peek(std::size_t ahead = 0) const
    {
        return pos + ahead < toks->size() ? (*toks)[pos + ahead] : endToken;
    }
    // Does not move beyond the end: asking again there returns the End token again. The reference
    // goes to the line's own token and stays good while that line exists.
    const Token &next()
    {
        const Token &t = peek();
        if (pos < toks->size())
            ++pos;
        return t;
    }
    bool atEnd() const { return pos >= toks->size(); }
    bool isOp(const char *op, std::size_t ahead = 0) const
    {
        return peek(ahead).kind == Tok::Op && peek(ahead).text == op;
    }
    bool isWord(const char *word, std::size_t ahead = 0) const
    {
        return peek(ahead).kind == Tok::Ident && peek(ahead).lower == word;
    }
    std::string shown(const Token &t) const
    {
        return t.kind == Tok::End ? "the end of the line" : "'" + t.text + "'";
    }
    void expectOp(const char *op)
    {
        if (!isOp(op))
            refuse(lineNo, std::string("expected '") + op + "' but found " + shown(peek()));
        next();
    }
    void expectWord(const char *word, const char *shownWord)
    {
        if (!isWord(word))
            refuse(lineNo, std::string("expected '") + shownWord + "' but found " + shown(peek()));
        next();
    }
    void expectEnd()
    {
        if (!atEnd())
            refuse(lineNo, "unexpected " + shown(peek()) + " after the statement");
    }
    void refuseKeyword(const Token &t)
    {
        refuse(lineNo, "'" + t.text + "' is outside the subset this interpreter runs");
    }

    // Looks a name up: locals, then the module's constants and procedures.
    std::optional<Symbol> lookup(const std::string &lower) const
    {
        // Locals come first, so a parameter that shares its name with a constant or another
        // procedure hides it in this body. A function's own name is a local as well and resolves
        // to its result variable.
        if (auto it = p.locals.find(lower); it != p.locals.end())
            return it->second;
        if (!outside) {
            if (auto it = m.constants.find(lower); it != m.constants.end())
                return it->second;
        }
        if (auto it = m.procIndex.find(lower); it != m.procIndex.end()) {
            // A Private procedure looks like an unknown name from outside; undeclared then finds
            // it in procIndex and gives the more exact message.
            if (outside && !m.procs[std::size_t(it->second)]->info.isPublic)
                return std::nullopt;
            Symbol proc;
            proc.kind = Symbol::Proc;
            proc.slot = it->second;
            return proc;
        }
        return std::nullopt;
    }

    // Picks the most telling reason for a name that lookup did not find: a language word outside
    // the subset, a Private procedure, or a missing declaration.
    [[noreturn]] void undeclared(const Token &t)
    {
        if (isReserved(t.lower))
            refuseKeyword(t);
        if (outside && m.procIndex.count(t.lower))
            refuse(lineNo, "'" + t.text + "' is Private to the module");
        refuse(lineNo, "'" + t.text + "' is not declared (Option Explicit)");
    }

    // -- blocks -------------------------------------------------------------------------------

    Stop stopAt(const LogicalLine &line)
    {
        const std::vector<Token> &t = line.tokens;
        // Gives an empty string for a missing token or one that is no identifier, so the
        // comparisons below need no length checks. A lone "End" is not taken as a stop and goes to
        // parseStatement, which refuses it.
        const auto word = [&](std::size_t i) {
            return i < t.size() && t[i].kind == Tok::Ident ? t[i].lower : std::string();
        };
        Stop s;
        s.line = line.number;
        if (word(0) == "end" && word(1) == "if") {
            s.kind = Stop::EndIf;
            s.word = "End If";
        } else if (word(0) == "elseif") {
            s.kind = Stop::ElseIf;
            s.word = "ElseIf";
        } else if (word(0) == "else") {
            s.kind = Stop::Else;
            s.word = "Else";
        } else if (word(0) == "next") {
            s.kind = Stop::Next;
            s.word = "Next";
        }
        return s;
    }

    // Parses statements until a line that closes or continues an enclosing block, which is
    // returned with `index` left on it.
    Stop parseBlock(std::size_t &index, Block &block)
    {
        while (index < p.bodyLines.size()) {
            const LogicalLine &line = p.bodyLines[index];
            const Stop s = stopAt(line);
            // The closing line is left for the caller, which alone knows whether it fits: an If
            // expects something else than a For does.
            if (s.kind != Stop::EndOfBody)
                return s;
            bind(line);
            // Advanced before the statement is parsed, so a nested If or For starts reading at the
            // line after its own heading.
            ++index;
            if (isWord("if"))
                block.push_back(parseIf(index));
            else if (isWord("for"))
                block.push_back(parseFor(index));
            else if (StmtPtr stmt = parseStatement())
                block.push_back(std::move(stmt));
        }
        return {};
    }

    // Builds the chain of branches. At the top of each turn, condition and conditionLine belong to
    // the block about to be read; an ElseIf refills them, and End If or the block after Else ends
    // the loop.
    StmtPtr parseIf(std::size_t &index)
    {
        auto stmt = std::make_unique<IfStmt>();
        // Saved now, because lineNo follows the lines of the nested blocks. It is also the line
        // blamed when End If is missing.
        stmt->line = lineNo;
        next(); // If
        ExprPtr condition = condition_();
        int conditionLine = lineNo;
        expectWord("then", "Then");
        if (!atEnd())
            refuse(lineNo, "a single-line If is outside the subset: end the line after Then");
        for (;;) {
            Block block;
            const Stop s = parseBlock(index, block);
            // The branch is stored before the closing line is judged, so the last branch gets in
            // whether ElseIf, Else or End If follows. This leaves condition empty until an ElseIf
            // fills it.
            stmt->branches.push_back({conditionLine, std::move(condition), std::move(block)});
            if (s.kind == Stop::EndIf) {
                bind(p.bodyLines[index]);
                // Steps over the two words of End If, which stopAt has already recognised.
                next();
                next();
                expectEnd();
                ++index;
                return stmt;
            }
            if (s.kind == Stop::ElseIf) {
                bind(p.bodyLines[index]);
                ++index;
                next();
                condition = condition_();
                conditionLine = lineNo;
                expectWord("then", "Then");
                expectEnd();
                continue;
            }
            if (s.kind == Stop::Else) {
                bind(p.bodyLines[index]);
                ++index;
                next();
                // Else must stand alone on its line, so "Else If" written as two words is refused
                // here instead of opening a nested If.
                expectEnd();
                const Stop e = parseBlock(index, stmt->otherwise);
                // After Else the single valid continuation is End If; a further ElseIf or a second
                // Else is refused at its own line.
                if (e.kind != Stop::EndIf)
                    refuse(e.kind == Stop::EndOfBody ? stmt->line : e.line,
                           e.kind == Stop::EndOfBody ? "If without End If"
                                                     : "'" + e.word + "' where End If belongs");
                bind(p.bodyLines[index]);
                next();
                next();
                expectEnd();
                ++index;
                return stmt;
            }
            refuse(s.kind == Stop::EndOfBody ? stmt->line : s.line,
                   s.kind == Stop::EndOfBody ? "If without End If"
                                             : "'" + s.word + "' where End If belongs");
        }
    }

    StmtPtr parseFor(std::size_t &index)
    {
        auto stmt = std::make_unique<ForStmt>();
        stmt->line = lineNo;
        next(); // For
        // Copied rather than referenced, since the name is needed again when the loop's Next line
        // is checked.
        const Token counter = next();
        if (counter.kind != Tok::Ident)
            refuse(lineNo, "For needs a counter variable");
        const std::optional<Symbol> s = lookup(counter.lower);
        if (!s)
            undeclared(counter);
        // Whole counters keep the repeated "+ 1" exact, and the slot refers to the frame's
        // scalars, so an array element or a constant would not do.
        if (s->kind != Symbol::Scalar || (s->type != Type::Integer && s->type != Type::Long))
            refuse(lineNo,
                   "the For counter '" + counter.text + "' must be an Integer or Long variable");
        stmt->slot = s->slot;
        stmt->type = s->type;
        expectOp("=");
        stmt->from = numeric(expression(), "the start of a For loop");
        expectWord("to", "To");
        stmt->to = numeric(expression(), "the end of a For loop");
        if (isWord("step"))
            refuse(lineNo, "For ... Step is outside the subset");
        expectEnd();
        const Stop e = parseBlock(index, stmt->body);
        if (e.kind != Stop::Next)
            refuse(e.kind == Stop::EndOfBody ? stmt->line : e.line,
                   e.kind == Stop::EndOfBody ? "For without Next"
                                             : "'" + e.word + "' where Next belongs");
        bind(p.bodyLines[index]);
        ++index;
        next();
        // The name after Next is optional. When given it must be this loop's counter, compared
        // without case, which catches crossed loops; "Next j, i" is refused by expectEnd.
        if (!atEnd()) {
            const Token name = next();
            if (name.lower != counter.lower)
                refuse(lineNo, "Next " + name.text + " closes the loop over " + counter.text);
            expectEnd();
        }
        return stmt;
    }

    // -- simple statements --------------------------------------------------------------------

    StmtPtr parseStatement()
    {
        // Refers to the line's own token, so it still names the statement after next() has moved
        // on.
        const Token &first = peek();
        if (first.kind != Tok::Ident)
            refuse(lineNo, "a statement cannot begin with " + shown(first));
        if (first.lower == "dim") {
            parseDim();
            return nullptr;
        }
        if (first.lower == "call") {
            next();
            const Token name = next();
            const std::optional<Symbol> s
                = name.kind == Tok::Ident ? lookup(name.lower) : std::nullopt;
            if (!s)
                undeclared(name);
            if (s->kind != Symbol::Proc || m.procs[std::size_t(s->slot)]->info.isFunction)
                refuse(lineNo, "Call needs a Sub of the module");
            // With the word Call the parentheses are required, even for a Sub without parameters:
            // Call Foo().
            expectOp("(");
            auto stmt = callStatement(s->slot, true);
            expectOp(")");
            expectEnd();
            return stmt;
        }
        if (first.lower == "end")
            refuse(lineNo,
                   "'" + first.text + (peek(1).kind == Tok::Ident ? " " + peek(1).text : "")
                       + "' is outside the subset here");
        const std::optional<Symbol> s = lookup(first.lower);
        if (!s) {
            // A guess at what was meant: a name followed by "=", "(" or "." looks like a use of a
            // missing variable or form, and anything else like a statement this interpreter does
            // not know.
            if (isReserved(first.lower) || (outside && m.procIndex.count(first.lower))
                || isOp("=", 1) || isOp("(", 1) || isOp(".", 1))
                undeclared(first);
            refuse(lineNo, "unknown statement '" + first.text + "'");
        }
        next();
        switch (s->kind) {
        case Symbol::Proc: {
            if (m.procs[std::size_t(s->slot)]->info.isFunction)
                refuse(lineNo, "the value of Function " + first.text + " would be dropped");
            // Without Call the arguments stand bare: "Foo a, b". "Foo (a)" also works, as a
            // bracketed expression, but "Foo (a, b)" fails at the comma because the bracket then
            // has to hold one value.
            auto stmt = callStatement(s->slot, false);
            expectEnd();
            return stmt;
        }
        case Symbol::FormVar:
            return formStatement(*s, first);
        case Symbol::Constant:
            refuse(lineNo, "the constant " + first.text + " cannot be assigned");
        case Symbol::Array: {
            const Symbol &sym = *s;
            expectOp("(");
            ExprPtr index = numeric(expression(), "an array index");
            expectOp(")");
            expectOp("=");
            ExprPtr value = numeric(expression(), "the value assigned");
            expectEnd();
            // The node receives a copy of the bounds, including the element type that the stored
            // value is converted to.
            auto stmt = std::make_unique<AssignElement>(sym.slot, p.arrays[std::size_t(sym.slot)],
                                                        std::move(index), std::move(value));
            stmt->line = lineNo;
            return stmt;
        }
        // Assigning to a function's own name arrives here too and sets the slot its result is read
        // from.
        case Symbol::Scalar: {
            const Symbol &sym = *s;
            expectOp("=");
            ExprPtr value = numeric(expression(), "the value assigned");
            expectEnd();
            auto stmt = std::make_unique<AssignScalar>(sym.slot, sym.type, std::move(value));
            stmt->line = lineNo;
            return stmt;
        }
        }
        return nullptr;
    }

    StmtPtr callStatement(int proc, bool inParentheses)
    {
        auto stmt = std::make_unique<CallStmt>();
        stmt->line = lineNo;
        stmt->module = &m;
        stmt->proc = proc;
        stmt->args = arguments(proc, inParentheses);
        return stmt;
    }

    // Arguments up to ')' or the end of the line, checked against the procedure's parameters.
    std::vector<ExprPtr> arguments(int proc, bool inParentheses)
    {
        const Procedure &info = m.procs[std::size_t(proc)]->info;
        std::vector<ExprPtr> args;
        const bool none = inParentheses ? isOp(")") : atEnd();
        if (!none) {
            for (;;) {
                args.push_back(expression());
                if (!isOp(","))
                    break;
                next();
            }
        }
        if (args.size() != info.parameters.size())
            refuse(lineNo,
                   info.name + " takes " + std::to_string(info.parameters.size())
                       + " arguments, not " + std::to_string(args.size()));
        for (std::size_t i = 0; i < args.size(); ++i) {
            // At this stage Form and Object both want some surface; whether it is a picture box is
            // known when the call is made and is checked by surfaceFor.
            const bool wantsForm
                = info.parameters[i].type == Type::Form || info.parameters[i].type == Type::Object;
            if (wantsForm != (args[i]->type == Type::Form))
                refuse(lineNo,
                       "argument " + std::to_string(i + 1) + " of " + info.name
                           + (wantsForm ? " must be a form" : " must be a number"));
            // Catches a comparison passed as an argument: it is not a form and so passes the test
            // above, but it is no number either.
            if (!wantsForm)
                args[i] = numeric(std::move(args[i]), "an argument");
        }
        return args;
    }

    StmtPtr formStatement(const Symbol &form, const Token &name)
    {
        expectOp(".");
        const Token member = next();
        if (member.kind != Tok::Ident)
            refuse(lineNo, "expected a member of " + name.text);
        // Tested before the method name, so an attempt to assign anything but the pen or the
        // position gets the message about writing.
        if (isOp("=")) {
            const std::optional<Member> m = memberOf(member.lower);
            if (!m || !isWritable(*m))
                refuse(lineNo,
                       "writing " + name.text + "." + member.text
                           + " is refused: the module may set only the pen (DrawWidth, "
                             "DrawMode, DrawStyle) and the current position");
            next();
            auto stmt = std::make_unique<SetProperty>();
            stmt->line = lineNo;
            stmt->formSlot = form.slot;
            stmt->member = *m;
            stmt->value = numeric(expression(), "the value assigned");
            expectEnd();
            return stmt;
        }
        // Line is a reserved word, but a name after the dot is not looked up as a variable, so
        // that does no harm here.
        if (member.lower != "line")
            refuse(lineNo,
                   "the method " + name.text + "." + member.text
                       + " is outside the subset: only Line ... BF draws");
        auto stmt = std::make_unique<LineStmt>();
        stmt->line = lineNo;
        stmt->formSlot = form.slot;
        // Each unsupported form of Line is refused with its own message in place of a bare
        // "expected '('". The check is repeated after the minus sign because Step may precede
        // either corner.
        if (isWord("step"))
            refuse(lineNo, "Line Step is outside the subset");
        expectOp("(");
        stmt->x1 = numeric(expression(), "a corner");
        expectOp(",");
        stmt->y1 = numeric(expression(), "a corner");
        expectOp(")");
        expectOp("-");
        if (isWord("step"))
            refuse(lineNo, "Line Step is outside the subset");
        expectOp("(");
        stmt->x2 = numeric(expression(), "a corner");
        expectOp(",");
        stmt->y2 = numeric(expression(), "a corner");
        expectOp(")");
        if (!isOp(","))
            refuse(lineNo, "Line without a colour and BF is outside the subset");
        next();
        if (isOp(","))
            refuse(lineNo, "Line without a colour (the form's ForeColor) is outside the subset");
        stmt->colour = numeric(expression(), "the colour");
        if (!isOp(","))
            refuse(lineNo,
                   "Line without BF draws a line or an outline: only filled boxes (BF) "
                   "are in the subset");
        next();
        if (!isWord("bf"))
            refuse(lineNo, "Line with " + shown(peek()) + " instead of BF is outside the subset");
        next();
        expectEnd();
        return stmt;
    }

    // Declares variables while parsing and generates no code. Slots are zeroed when the frame is
    // built, so a Dim inside a loop does not reset its variable on each turn, and a name can be
    // used just from its Dim onward.
    void parseDim()
    {
        next(); // Dim
        for (;;) {
            const Token name = next();
            if (name.kind != Tok::Ident)
                refuse(lineNo, "Dim needs a name");
            if (isReserved(name.lower))
                refuse(lineNo, "'" + name.text + "' is a reserved word");
            // Stricter than lookup: constants and procedures count too, so a Dim cannot hide them.
            // The parameters and a function's own name are already among the locals.
            if (lookupAnywhere(name.lower))
                refuse(lineNo, "'" + name.text + "' is declared twice");
            std::optional<ArrayBounds> array;
            if (isOp("(")) {
                next();
                ArrayBounds bounds;
                bounds.lo = long(constant("a lower bound", Type::Long));
                if (!isWord("to"))
                    refuse(lineNo, "an array needs both bounds, as in (1 To 10)");
                next();
                bounds.hi = long(constant("an upper bound", Type::Long));
                expectOp(")");
                if (bounds.hi < bounds.lo)
                    refuse(lineNo,
                           "the array " + name.text + " has its bounds the wrong way round");
                // Arrays are allocated in full at each call, so their size is capped. The
                // difference may be 1000000 at most, which allows 1000001 elements.
                if (bounds.hi - bounds.lo > 1000000)
                    refuse(lineNo, "the array " + name.text + " is too large for this interpreter");
                array = bounds;
            }
            if (!isWord("as"))
                refuse(lineNo,
                       "'" + name.text
                           + "' has no type: Variant is outside the subset, say As Long");
            next();
            const Token typeWord = next();
            const std::optional<Type> type = scalarTypeOf(typeWord.lower);
            if (!type)
                refuse(lineNo,
                       "the type " + typeWord.text + " is outside the subset for a variable");
            Symbol s;
            s.type = *type;
            if (array) {
                // The type comes after the bounds in the source, so it is filled in here before
                // the bounds are stored.
                array->type = *type;
                s.kind = Symbol::Array;
                // The slot is the position in p.arrays, and frameFor creates storage in that same
                // order. In "Dim a(1 To 3) As Long, n As Integer", a takes an array slot and n a
                // scalar slot, independent of each other.
                s.slot = int(p.arrays.size());
                p.arrays.push_back(*array);
            } else {
                s.kind = Symbol::Scalar;
                s.slot = p.scalarCount++;
            }
            p.locals[name.lower] = s;
            if (!isOp(","))
                break;
            next();
        }
        expectEnd();
    }

    bool lookupAnywhere(const std::string &lower) const
    {
        return p.locals.count(lower) || m.constants.count(lower) || m.procIndex.count(lower);
    }

    // Evaluates an expression at parse time. Literals, module constants and arithmetic on them
    // qualify; built-in functions and calls do not, because they don't report themselves as
    // constant.
    double constant(const char *what, Type type)
    {
        ExprPtr e = numeric(expression(), what);
        if (!e->isConstant())
            refuse(lineNo, std::string(what) + " must be a constant");
        // An empty frame will do, since a constant expression reads no slot. An error in it, such
        // as a division by zero, is raised again with the current line.
        Frame none;
        try {
            return converted(e->eval(none), type);
        } catch (ModuleError &error) {
            refuse(lineNo, error.reason());
        }
    }

    // -- expressions --------------------------------------------------------------------------

    ExprPtr numeric(ExprPtr e, const std::string &what)
    {
        if (!isNumeric(e->type))
            refuse(lineNo, what + " must be a number, not a " + typeName(e->type));
        return e;
    }

    ExprPtr condition_()
    {
        ExprPtr e = expression();
        // Visual Basic's habit of testing a number for nonzero is refused: "If n Then" has to be
        // written "If n <> 0 Then".
        if (e->type != Type::Boolean)
            refuse(lineNo,
                   "a condition must be a comparison, not a " + std::string(typeName(e->type)));
        return e;
    }

    // These words arrive as ordinary identifiers where an operator could stand. Without this check
    // they would end the expression and be reported as stray text.
    void refuseOperatorWord()
    {
        static const std::set<std::string> words
            = {"mod", "or", "xor", "eqv", "imp", "like", "is", "not"};
        if (peek().kind == Tok::Ident && words.count(peek().lower))
            refuse(lineNo, "the operator " + peek().text + " is outside the subset");
    }

    // The entry to the grammar and its weakest level. From weak to strong the levels are And,
    // comparison, + and -, \, * and /, then the minus sign; each method calls the next stronger
    // one for its operands.
    ExprPtr expression()
    {
        ExprPtr left = comparison();
        for (;;) {
            refuseOperatorWord();
            if (!isWord("and"))
                return left;
            next();
            ExprPtr right = comparison();
            if (left->type != Type::Boolean || right->type != Type::Boolean)
                refuse(lineNo,
                       "And joins two comparisons here; And on numbers is outside the subset");
            left = std::make_unique<AndExpr>(std::move(left), std::move(right));
        }
    }

    // In "x = a = b" the statement has taken the first "=", so the second is read here as a
    // comparison, and the assignment then refuses its Boolean result.
    ExprPtr comparison()
    {
        ExprPtr left = additive();
        for (;;) {
            if (peek().kind != Tok::Op)
                return left;
            const std::string &text = peek().text;
            Comparison::Op op;
            if (text == "=")
                op = Comparison::Equal;
            else if (text == "<>")
                op = Comparison::NotEqual;
            else if (text == "<")
                op = Comparison::Less;
            else if (text == ">")
                op = Comparison::Greater;
            else if (text == "<=")
                op = Comparison::LessOrEqual;
            else if (text == ">=")
                op = Comparison::GreaterOrEqual;
            else
                return left;
            next();
            ExprPtr right = additive();
            // Checked on each turn, so a chain such as 1 < n < 5 is refused: after the first
            // comparison the left side is a Boolean, not a number.
            left = numeric(std::move(left), "a compared value");
            right = numeric(std::move(right), "a compared value");
            left = std::make_unique<Comparison>(op, std::move(left), std::move(right));
        }
    }

    ExprPtr additive()
    {
        ExprPtr left = integerDivision();
        for (;;) {
            refuseOperatorWord();
            if (!isOp("+") && !isOp("-"))
                return left;
            const char op = next().text[0];
            ExprPtr right = integerDivision();
            // The result becomes the left operand of the next turn, which groups from the left: 10
            // - 4 - 3 is (10 - 4) - 3 = 3.
            left = arithmetic(op, std::move(left), std::move(right));
        }
    }

    ExprPtr integerDivision()
    {
        ExprPtr left = multiplicative();
        for (;;) {
            if (!isOp("\\"))
                return left;
            next();
            ExprPtr right = multiplicative();
            left = arithmetic('\\', std::move(left), std::move(right));
        }
    }

    ExprPtr multiplicative()
    {
        ExprPtr left = unary();
        for (;;) {
            if (!isOp("*") && !isOp("/"))
                return left;
            const char op = next().text[0];
            ExprPtr right = unary();
            left = arithmetic(op, std::move(left), std::move(right));
        }
    }

    // The one place where Arithmetic nodes are made, so their constructor can count on numeric
    // operands when it works out the type.
    ExprPtr arithmetic(char op, ExprPtr left, ExprPtr right)
    {
        const std::string what = std::string("an operand of ") + op;
        left = numeric(std::move(left), what);
        right = numeric(std::move(right), what);
        return std::make_unique<Arithmetic>(op, std::move(left), std::move(right));
    }

    ExprPtr unary()
    {
        if (isOp("-")) {
            next();
            // Calls itself, so repeated signs nest. The minus binds tighter than the operators
            // handled above: -a * b is (-a) * b.
            return std::make_unique<Negate>(numeric(unary(), "the operand of a minus sign"));
        }
        if (isOp("+"))
            refuse(lineNo, "a unary plus is outside the subset");
        return primary();
    }

    ExprPtr primary()
    {
        // A copy, because the name is still needed for messages and lookups after further tokens
        // are consumed.
        const Token t = next();
        if (t.kind == Tok::Number)
            return std::make_unique<Literal>(t.number, t.literalType);
        if (t.kind == Tok::String)
            refuse(lineNo, "strings are outside the subset");
        if (t.kind == Tok::Op && t.text == "(") {
            // Starts again at the weakest level inside the brackets. The type passes through, so a
            // bracketed comparison can still be joined by And and a bracketed form can still be an
            // argument.
            ExprPtr inner = expression();
            expectOp(")");
            return inner;
        }
        if (t.kind != Tok::Ident)
            refuse(lineNo, "expected a value but found " + shown(t));

        // These names are reserved, so no declaration can compete with them and they are
        // recognised before the lookup.
        if (t.lower == "clng" || t.lower == "int" || t.lower == "rgb") {
            const auto which = t.lower == "clng" ? Builtin::CLng
                : t.lower == "int"               ? Builtin::Int
                                                 : Builtin::RGB;
            const std::size_t count = which == Builtin::RGB ? 3 : 1;
            expectOp("(");
            std::vector<ExprPtr> args;
            for (std::size_t i = 0; i < count; ++i) {
                if (i > 0)
                    expectOp(",");
                args.push_back(numeric(expression(), "an argument of " + t.text));
            }
            if (isOp(","))
                refuse(lineNo, t.text + " takes " + std::to_string(count) + " argument(s)");
            expectOp(")");
            return std::make_unique<Builtin>(which, std::move(args));
        }

        const std::optional<Symbol> s = lookup(t.lower);
        if (!s)
            undeclared(t);
        switch (s->kind) {
        case Symbol::Constant:
            // A module constant is replaced by its value here, with its declared type, and can
            // therefore appear in array bounds.
            return std::make_unique<Literal>(s->value, s->type);
        case Symbol::Scalar:
            if (isOp("(")) {
                // Inside a function, its own name with a bracket is a call and without one is the
                // result assigned so far. Leaving the switch leads to the call code.
                if (s->isReturn)
                    break; // a recursive call, handled below
                refuse(lineNo, "'" + t.text + "' is not an array");
            }
            return std::make_unique<ScalarRef>(s->slot, s->type);
        case Symbol::Array: {
            const Symbol &sym = *s;
            if (!isOp("("))
                refuse(lineNo, "the array " + t.text + " needs an index");
            next();
            ExprPtr index = numeric(expression(), "an array index");
            if (isOp(","))
                refuse(lineNo, "arrays of more than one dimension are outside the subset");
            expectOp(")");
            return std::make_unique<ArrayRef>(sym.slot, p.arrays[std::size_t(sym.slot)],
                                              std::move(index));
        }
        case Symbol::FormVar: {
            const int slot = s->slot;
            // A form without a member is meaningful as an argument; the other places that take an
            // expression reject its type.
            if (!isOp("."))
                return std::make_unique<FormRef>(slot);
            next();
            const Token member = next();
            const std::optional<Member> m = memberOf(member.lower);
            if (!m)
                refuse(lineNo,
                       "reading " + t.text + "." + member.text
                           + " is outside the subset: only the scale, the pen and the current "
                             "position");
            if (!isMethod(*m)) {
                if (isOp("("))
                    refuse(lineNo, t.text + "." + member.text + " is a property, not a method");
                return std::make_unique<FormProperty>(slot, *m);
            }
            expectOp("(");
            ExprPtr value = numeric(expression(), "the value " + member.text + " converts");
            if (!isOp(","))
                refuse(lineNo, member.text + " needs all three arguments: value, from, to");
            next();
            ExprPtr from = numeric(expression(), "the scale converted from");
            if (!isOp(","))
                refuse(lineNo, member.text + " needs all three arguments: value, from, to");
            next();
            ExprPtr to = numeric(expression(), "the scale converted to");
            expectOp(")");
            return std::make_unique<ScaleCall>(slot, *m == Member::ScaleX, std::move(value),
                                               std::move(from), std::move(to));
        }
        case Symbol::Proc:
            break;
        }

        // A call of one of the module's functions.
        int proc = 0;
        if (s->kind == Symbol::Proc) {
            proc = s->slot;
        } else {
            // Reached for a recursive call, where the local symbol holds the result's slot instead
            // of the procedure's index. The function is registered under this same name, so the
            // entry exists.
            proc = m.procIndex.at(t.lower);
        }
        const ProcImpl &callee = *m.procs[std::size_t(proc)];
        if (!callee.info.isFunction)
            refuse(lineNo, "Sub " + callee.info.name + " has no value");
        std::vector<ExprPtr> args;
        if (isOp("(")) {
            next();
            args = arguments(proc, true);
            expectOp(")");
        } else {
            args = arguments(proc, false);
        }
        return std::make_unique<CallExpr>(&m, proc, std::move(args), callee.info.returnType);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Calls.

// A surface passed to a Form or Object parameter: a Form parameter takes only a form.
static FormSurface *surfaceFor(const Symbol &param, FormSurface *surface)
{
    // The null test guards the read of the kind, and a null surface is returned as it is. For an
    // Object parameter no kind is checked, so picture boxes are accepted there.
    if (param.type == Type::Form && surface && surface->state.kind != SurfaceState::Kind::Form)
        throw ModuleError(0, "Type mismatch: a picture box passed As Form (run-time error 13)");
    return surface;
}

// Storage for one activation, with numbers at 0 and forms at null until the arguments are filled
// in. It is built anew for each call, so nothing survives from one call to the next and a
// recursive call cannot disturb its caller's variables.
Frame ModuleState::frameFor(const ProcImpl &p) const
{
    Frame f;
    f.scalars.assign(std::size_t(p.scalarCount), 0.0);
    f.forms.assign(std::size_t(p.formCount), nullptr);
    for (const ArrayBounds &a : p.arrays)
        f.arrays.emplace_back(std::size_t(a.hi - a.lo + 1), 0.0);
    return f;
}

// Runs a body on a frame whose parameters are already in place. Calls from the module and from
// outside both pass through here, so the nesting limit holds for either.
double ModuleState::invokeWith(const ProcImpl &p, Frame &callee)
{
    // Stops runaway recursion with an ordinary error before it can exhaust the native stack: 64
    // bodies may be active, and the next call fails at the line of the statement that makes it.
    if (depth >= 64)
        fault("procedure calls nest more than 64 deep");
    ++depth;
    try {
        runBlock(p.body, callee);
    } catch (...) {
        // The count must drop on an error as well; otherwise each failed call would use up part of
        // the limit for later calls on this module.
        --depth;
        throw;
    }
    --depth;
    // A function that did not assign its name returns the 0 its slot began with.
    return p.returnSlot >= 0 ? callee.scalars[std::size_t(p.returnSlot)] : 0.0;
}

// The arguments are evaluated in the caller's frame and stored in the callee's, from left to
// right, each number converted to the parameter's type. An error there belongs to the calling
// statement, as the callee's body has not begun.
double ModuleState::invoke(int index, const std::vector<ExprPtr> &args, Frame &caller)
{
    const ProcImpl &p = *procs[std::size_t(index)];
    Frame callee = frameFor(p);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Symbol &param = p.parameterSymbols[i];
        if (param.kind == Symbol::FormVar)
            callee.forms[std::size_t(param.slot)] = surfaceFor(param, args[i]->form(caller));
        else
            callee.scalars[std::size_t(param.slot)] = converted(args[i]->eval(caller), param.type);
    }
    return invokeWith(p, callee);
}

// ---------------------------------------------------------------------------------------------
// The file.

namespace {

// A cursor over one module-level line, for constants and headings. Unlike Parser it needs no
// symbols. It refers to the line, which has to outlive it.
struct HeaderParser
{
    const LogicalLine &line;
    std::size_t pos = 0;

    // Returns null at the end of the line. The tests word and op include that case, so they can be
    // used without asking first.
    const Token *peek() const { return pos < line.tokens.size() ? &line.tokens[pos] : nullptr; }
    bool word(const char *w) const
    {
        return peek() && peek()->kind == Tok::Ident && peek()->lower == w;
    }
    bool op(const char *o) const { return peek() && peek()->kind == Tok::Op && peek()->text == o; }
    std::string shown() const { return peek() ? "'" + peek()->text + "'" : "the end of the line"; }
    // Refuses the line when it is used up, so a truncated heading ends in an error and the
    // parameter loop cannot run past the tokens.
    const Token &take()
    {
        if (!peek())
            refuse(line.number, "the line ends too early");
        return line.tokens[pos++];
    }
    void expectOp(const char *o)
    {
        if (!op(o))
            refuse(line.number, std::string("expected '") + o + "' but found " + shown());
        ++pos;
    }
};

// The words must be given in lower case and match from the first token on. Further tokens may
// follow, so callers that need an exact line check the count themselves.
bool startsWith(const LogicalLine &line, std::initializer_list<const char *> words)
{
    std::size_t i = 0;
    for (const char *w : words) {
        if (i >= line.tokens.size() || line.tokens[i].kind != Tok::Ident
            || line.tokens[i].lower != w)
            return false;
        ++i;
    }
    return true;
}

} // namespace

// The first pass reads constants and headings and sets the body lines aside; the second parses the
// bodies. The split is needed because a procedure may call one that is declared further down.
Module::Module(std::string_view source) : d(std::make_unique<ModuleState>())
{
    const std::vector<LogicalLine> lines = logicalLines(source, d->spellings);
    // The number test makes this the physical first line: with a blank line or a comment before
    // it, the first line that has tokens carries a higher number. The four tokens are Attribute,
    // VB_Name, = and the string.
    if (lines.empty() || lines.front().number != 1
        || !startsWith(lines.front(), {"attribute", "vb_name"}) || lines.front().tokens.size() != 4
        || lines.front().tokens[2].text != "=" || lines.front().tokens[3].kind != Tok::String)
        refuse(1, "the file must begin with the line Attribute VB_Name = \"Name\"");
    d->name = lines.front().tokens[3].text;

    bool optionExplicit = false;
    const auto requireOption = [&](const LogicalLine &line) {
        if (!optionExplicit)
            refuse(line.number, "Option Explicit must come before every declaration");
    };

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const LogicalLine &line = lines[i];
        HeaderParser h {line};
        if (startsWith(line, {"option", "explicit"})) {
            if (line.tokens.size() != 2)
                refuse(line.number, "unexpected text after Option Explicit");
            if (optionExplicit)
                refuse(line.number, "Option Explicit is given twice");
            if (!d->procs.empty() || !d->constants.empty())
                refuse(line.number, "Option Explicit must come before every declaration");
            optionExplicit = true;
            continue;
        }
        if (startsWith(line, {"option"}) || startsWith(line, {"attribute"}))
            refuse(line.number,
                   "'" + line.tokens[0].text + " "
                       + (line.tokens.size() > 1 ? line.tokens[1].text : "")
                       + "' is outside the subset");

        bool isPublic = false;
        if (h.word("public") || h.word("private")) {
            // Steps over the visibility word, so the code below sees the declaration itself. The
            // first token stays available as line.tokens[0].
            isPublic = h.word("public");
            ++h.pos;
        } else if (h.word("sub") || h.word("function")) {
            refuse(line.number, "say Public or Private before " + line.tokens[0].text);
        }

        // Names language words such as Type or Declare in the refusal. The six exceptions have
        // their own handling below.
        if (h.peek() && h.peek()->kind == Tok::Ident && isReserved(h.peek()->lower)
            && !h.word("const") && !h.word("sub") && !h.word("function") && !h.word("dim")
            && !h.word("static") && !h.word("global"))
            refuse(line.number, "'" + h.peek()->text + "' is outside the subset at module level");

        if (h.word("const")) {
            requireOption(line);
            // A bare Const fails here as well as a Public one, since its first token is not
            // Private.
            if (isPublic || line.tokens[0].lower != "private")
                refuse(line.number, "only Private Const is in the subset");
            ++h.pos;
            const Token &name = h.take();
            if (name.kind != Tok::Ident || isReserved(name.lower))
                refuse(line.number, "a constant needs a name that is not a reserved word");
            if (d->constants.count(name.lower) || d->procIndex.count(name.lower))
                refuse(line.number, "'" + name.text + "' is declared twice");
            if (!h.word("as"))
                refuse(line.number, "the constant " + name.text + " needs a type: As Long");
            ++h.pos;
            const std::optional<Type> type = scalarTypeOf(h.take().lower);
            if (!type)
                refuse(line.number, "the constant " + name.text + " has a type outside the subset");
            h.expectOp("=");
            bool negative = false;
            // The value is a lone number with an optional sign, not an expression, so the minus is
            // handled by hand.
            if (h.op("-")) {
                negative = true;
                ++h.pos;
            }
            const Token &value = h.take();
            if (value.kind != Tok::Number || h.peek())
                refuse(line.number, "a constant's value must be a number");
            Symbol s;
            s.kind = Symbol::Constant;
            s.type = *type;
            try {
                // Converted at once, so a value that does not fit is refused at its declaration:
                // As Integer = 40000 fails even if the constant is not used.
                s.value = converted(negative ? -value.number : value.number, *type);
            } catch (ModuleError &e) {
                refuse(line.number, e.reason());
            }
            d->constants[name.lower] = s;
            continue;
        }

        if (h.word("sub") || h.word("function")) {
            requireOption(line);
            auto proc = std::make_unique<ProcImpl>();
            proc->line = line.number;
            proc->info.isPublic = isPublic;
            proc->info.isFunction = h.word("function");
            ++h.pos;
            const Token &name = h.take();
            if (name.kind != Tok::Ident || isReserved(name.lower))
                refuse(line.number, "a procedure needs a name that is not a reserved word");
            if (d->procIndex.count(name.lower) || d->constants.count(name.lower))
                refuse(line.number, "'" + name.text + "' is declared twice");
            proc->info.name = name.text;
            h.expectOp("(");
            // Runs until the closing bracket; a line that ends sooner is refused by take. From the
            // second parameter on, a comma must come first.
            while (!h.op(")")) {
                if (!proc->info.parameters.empty())
                    h.expectOp(",");
                Parameter param;
                if (h.word("byval")) {
                    param.byVal = true;
                    ++h.pos;
                } else if (h.word("byref") || h.word("optional") || h.word("paramarray")) {
                    refuse(line.number, "'" + h.peek()->text + "' is outside the subset");
                }
                const Token &pname = h.take();
                if (pname.kind != Tok::Ident || isReserved(pname.lower))
                    refuse(line.number, "a parameter needs a name that is not a reserved word");
                param.name = pname.text;
                if (h.op("("))
                    refuse(line.number, "array parameters are outside the subset");
                if (!h.word("as"))
                    refuse(line.number, "the parameter " + pname.text + " needs a type");
                ++h.pos;
                const Token &tword = h.take();
                if (tword.lower == "form" || tword.lower == "object") {
                    param.type = tword.lower == "form" ? Type::Form : Type::Object;
                } else if (const auto t = scalarTypeOf(tword.lower)) {
                    param.type = *t;
                    // An argument is copied into the callee's frame and nothing is copied back, so
                    // a number passed by reference would silently lose its changes. Demanding
                    // ByVal keeps the module's text true to what happens.
                    if (!param.byVal)
                        refuse(line.number,
                               "the number " + pname.text + " must be passed ByVal in this subset");
                } else {
                    refuse(line.number,
                           "the parameter type " + tword.text + " is outside the subset");
                }
                for (const Parameter &other : proc->info.parameters)
                    if (lowered(other.name) == pname.lower)
                        refuse(line.number, "'" + pname.text + "' is declared twice");
                // A function's name becomes a local variable for its result, and a parameter of
                // the same name would be overwritten in that table.
                if (pname.lower == name.lower)
                    refuse(line.number, "a parameter cannot share the procedure's name");
                proc->info.parameters.push_back(param);
            }
            h.expectOp(")");
            if (proc->info.isFunction) {
                if (!h.word("as"))
                    refuse(line.number, "the function " + name.text + " needs a type: As Double");
                ++h.pos;
                const std::optional<Type> type = scalarTypeOf(h.take().lower);
                if (!type)
                    refuse(line.number,
                           "the function " + name.text + " has a type outside the subset");
                proc->info.returnType = *type;
            }
            if (h.peek())
                refuse(line.number, "unexpected " + h.shown() + " after the procedure's heading");

            // The body, up to the matching End.
            const char *kind = proc->info.isFunction ? "function" : "sub";
            bool closed = false;
            // Continues with the outer loop's index. It stops on the End line, and the outer loop
            // then steps past it.
            for (++i; i < lines.size(); ++i) {
                const LogicalLine &b = lines[i];
                if (startsWith(b, {"end", "sub"}) || startsWith(b, {"end", "function"})) {
                    if (b.tokens[1].lower != kind)
                        refuse(b.number,
                               "End " + b.tokens[1].text + " closes a "
                                   + (proc->info.isFunction ? "Function" : "Sub"));
                    if (b.tokens.size() != 2)
                        refuse(b.number, "unexpected text after End " + b.tokens[1].text);
                    closed = true;
                    break;
                }
                // A heading inside a body means the End of the previous procedure is missing. It
                // is detected here, at the nearest line, before the next procedure is swallowed as
                // part of this one.
                const std::size_t at
                    = startsWith(b, {"public"}) || startsWith(b, {"private"}) ? 1 : 0;
                if (at < b.tokens.size() && b.tokens[at].kind == Tok::Ident
                    && (b.tokens[at].lower == "sub" || b.tokens[at].lower == "function"))
                    refuse(b.number, "a procedure begins before " + proc->info.name + " has ended");
                proc->bodyLines.push_back(b);
            }
            if (!closed)
                refuse(proc->line, proc->info.name + " has no End");
            // The index is taken before the append, so it is the position the procedure is about
            // to receive.
            d->procIndex[name.lower] = int(d->procs.size());
            d->procs.push_back(std::move(proc));
            continue;
        }

        if (h.word("dim") || h.word("static") || h.word("global")
            || line.tokens[0].lower == "private" || line.tokens[0].lower == "public")
            refuse(line.number,
                   "module-level variables are outside the subset: the module keeps "
                   "nothing between calls");
        // What remains is a line that begins with neither a declaration nor a visibility word,
        // such as a statement outside a procedure.
        refuse(line.number, "'" + line.tokens[0].text + "' is outside the subset at module level");
    }
    // Needed for a module that declares nothing, where requireOption was not called.
    if (!optionExplicit)
        refuse(1, "the module has no Option Explicit");

    // Bodies, now that every procedure's heading is known.
    for (const std::unique_ptr<ProcImpl> &proc : d->procs) {
        // Slots are handed out in a fixed order: parameters, then a function's result, then the
        // Dim variables as parseBody meets them. The names are entered before the body is parsed,
        // so a Dim that repeats one is refused.
        for (const Parameter &param : proc->info.parameters) {
            Symbol s;
            s.type = param.type;
            if (param.type == Type::Form || param.type == Type::Object) {
                s.kind = Symbol::FormVar;
                s.slot = proc->formCount++;
            } else {
                s.kind = Symbol::Scalar;
                s.slot = proc->scalarCount++;
            }
            proc->parameterSymbols.push_back(s);
            proc->locals[lowered(param.name)] = s;
        }
        if (proc->info.isFunction) {
            Symbol s;
            s.kind = Symbol::Scalar;
            s.type = proc->info.returnType;
            s.slot = proc->scalarCount++;
            // The result is an ordinary scalar slot under the function's own name, so the body
            // sets it by assignment and reads it like a variable.
            s.isReturn = true;
            proc->returnSlot = s.slot;
            proc->locals[lowered(proc->info.name)] = s;
        }
        Parser(*d, *proc, false).parseBody();
    }
}

// Defined here because std::unique_ptr needs the complete ModuleState to delete it, and that type
// is defined in this source file.
Module::~Module() = default;

const std::string &Module::name() const
{
    return d->name;
}

// Copies of the headings, in source order, with the Private procedures included; isPublic tells
// them apart.
std::vector<Procedure> Module::procedures() const
{
    std::vector<Procedure> out;
    for (const auto &p : d->procs)
        out.push_back(p->info);
    return out;
}

// Calls a procedure by name, without regard to case and without looking at Public or Private.
// Errors in the arguments have no line, since no statement made the call; those from the body
// carry the module's line.
Value Module::call(std::string_view procedure, const std::vector<Value> &arguments)
{
    const auto it = d->procIndex.find(lowered(procedure));
    if (it == d->procIndex.end())
        throw ModuleError(0, "the module has no procedure " + std::string(procedure));
    const ProcImpl &p = *d->procs[std::size_t(it->second)];
    if (arguments.size() != p.info.parameters.size())
        throw ModuleError(
            0, p.info.name + " takes " + std::to_string(p.info.parameters.size()) + " arguments");
    Frame callee = d->frameFor(p);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Symbol &param = p.parameterSymbols[i];
        // A surface must come as a value of type Form for Form and Object parameters alike; the
        // surface's own kind then decides in surfaceFor.
        if ((param.kind == Symbol::FormVar) != (arguments[i].type == Type::Form))
            throw ModuleError(0,
                              "argument " + std::to_string(i + 1) + " of " + p.info.name
                                  + " has the wrong kind");
        if (param.kind == Symbol::FormVar)
            callee.forms[std::size_t(param.slot)] = surfaceFor(param, arguments[i].form);
        else
            callee.scalars[std::size_t(param.slot)] = converted(arguments[i].number, param.type);
    }
    const double result = d->invokeWith(p, callee);
    // A Sub yields 0 as a Double, while a function's result carries its declared type.
    return Value::of(result, p.info.isFunction ? p.info.returnType : Type::Double);
}

// Parses the statement as if it stood in a procedure whose sole variables are the given surfaces,
// then runs it. Module constants and Private procedures are out of its reach.
void Module::run(std::string_view statement, const std::map<std::string, FormSurface *> &forms)
{
    // The names written by the caller are kept out of the module's own record of spellings.
    Spellings ignored;
    std::vector<LogicalLine> lines = logicalLines(statement, ignored);
    // Blank lines and comments yield no logical line, so they may surround the statement.
    if (lines.size() != 1)
        throw ModuleError(0, "run takes exactly one statement");
    ProcImpl caller;
    caller.info.name = "(caller)";
    std::vector<FormSurface *> surfaces;
    for (const auto &[name, surface] : forms) {
        Symbol s;
        s.kind = Symbol::FormVar;
        s.type = Type::Form;
        // The slot numbers follow the order of the map, and surfaces is filled in that order too.
        // The frame's form list is later replaced by it as a whole, so the two must stay aligned.
        s.slot = caller.formCount++;
        caller.locals[lowered(name)] = s;
        surfaces.push_back(surface);
    }
    StmtPtr stmt = Parser(*d, caller, true).parseSingle(lines.front());
    // A box or a pen setting on a supplied surface parses without complaint, so the kind of
    // statement is checked here, before anything runs.
    if (!dynamic_cast<CallStmt *>(stmt.get()))
        throw ModuleError(lines.front().number, "only a call can be run from outside the module");
    Frame frame = d->frameFor(caller);
    frame.forms = surfaces;
    Block block;
    // Wrapped in a block so that runBlock gives an error in the arguments the line of this
    // statement. An error inside the called procedure keeps its line in the module.
    block.push_back(std::move(stmt));
    runBlock(block, frame);
}

// Keyed by the lower-case name; a set with more than one entry shows that the module writes that
// name in different cases.
const std::map<std::string, std::set<std::string>> &Module::spellings() const
{
    return d->spellings;
}

} // namespace moduletest
