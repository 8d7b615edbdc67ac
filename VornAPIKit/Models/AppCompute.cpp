/*
 * Computes an arithmetic expression over an object's number fields and returns the double nearest
 * to the exact result. evaluate runs the steps in a fixed order: limit the size, replace names by
 * number texts, check every character, then parse. The parser works on fractions of big integers,
 * so rounding happens once, in nearestDouble, and not after each operation. Each refusal goes
 * through fail and looks the same to the caller. Limits on size, nesting and bits bound the work a
 * single expression can cause.
 */
#include "VornAPIKit/Models/AppCompute.h"

#include "VornAPIKit/Core/VornError.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <string>

namespace VornAPIKit {

namespace {

[[noreturn]] void fail()
{
    throw VornError::rejected(400, QStringLiteral("compute_failed"));
}

bool isNameStart(QChar c)
{
    // Only ASCII letters count. Any other letter is treated as a stray character and ends in a
    // refusal.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

bool isArithmeticBlank(char c)
{
    // The character check and the parser share this set, so a blank that passes the check can also
    // be skipped.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Replaces each name by its field's number text, left to right, in one pass.
std::string substituted(const QString &expr, const JSONValue &fields)
{
    std::string text;
    const JSONValue::Object *members = nullptr;
    std::optional<JSONValue::Object> object;
    for (qsizetype at = 0; at < expr.size();) {
        if (!isNameStart(expr[at])) {
            // Anything not a name passes through; the character check below refuses what is no arithmetic.
            const QChar c = expr[at++];
            text += c.unicode() < 0x80 ? char(c.unicode()) : '\x7f';
            continue;
        }
        qsizetype end = at + 1;
        while (end < expr.size() && isNamePart(expr[end]))
            ++end;
        // The fields are read at the first name only, so an expression such as "1+2" works
        // whatever they hold.
        if (!members) {
            object = fields.objectValue();
            if (!object || object->empty())
                fail();
            members = &*object;
        }
        const auto member = members->find(expr.mid(at, end - at));
        if (member == members->end() || member->second.kind() != JSONValue::Kind::number)
            fail();
        // A negative value brings its sign along: "2-x" with x = -3 becomes "2--3.0", which the
        // parser reads as 2 minus -3, giving 5. The inserted text is not scanned again for names.
        text += AppCompute::numberText(*member->second.doubleValue()).toStdString();
        at = end;
    }
    return text;
}

// A magnitude in 32-bit limbs, lowest first, with no leading zero limbs: the exact arithmetic
// below needs no more than add, subtract, multiply, shift and compare.
using Limbs = std::vector<uint32_t>;

// Numerators and denominators past this many bits refuse the expression, so a 4 KiB text cannot
// make the arithmetic slow.
constexpr size_t maxBits = 16384;

void trim(Limbs &a)
{
    // Zero is therefore the empty vector. bitLength and compare both depend on this form, so each
    // operation trims its result.
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

size_t bitLength(const Limbs &a)
{
    // __builtin_clz is undefined for 0, which the trimmed form rules out for the top limb. The
    // limbs {0, 1} give 32 + 1 = 33 bits.
    return a.empty() ? 0 : 32 * (a.size() - 1) + (32 - size_t(__builtin_clz(a.back())));
}

int compare(const Limbs &a, const Limbs &b)
{
    // With no leading zero limbs, more limbs means a larger value; equal sizes are decided by the
    // highest limb that differs.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

Limbs add(const Limbs &a, const Limbs &b)
{
    // The extra limb takes the last carry, and trim drops it when unused.
    Limbs sum(std::max(a.size(), b.size()) + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < sum.size(); ++i) {
        carry += uint64_t(i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        sum[i] = uint32_t(carry);
        carry >>= 32;
    }
    trim(sum);
    return sum;
}

// a - b for a >= b.
Limbs subtract(const Limbs &a, const Limbs &b)
{
    Limbs difference(a.size(), 0);
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t d = int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        // Adding 2^32 back after a borrow brings the digit into range. For {0, 1} minus {1}, the
        // low limb gives -1, stored as 4294967295, and the borrow clears the high limb.
        difference[i] = uint32_t(d + (borrow << 32));
    }
    trim(difference);
    return difference;
}

Limbs multiply(const Limbs &a, const Limbs &b)
{
    if (a.empty() || b.empty())
        return {};
    // A product has as many bits as its factors together, or one fewer, so an oversized one is
    // refused before any work is done on it.
    if (bitLength(a) + bitLength(b) > maxBits + 1)
        fail();
    Limbs product(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // The largest case, (2^32-1)^2 plus two terms of 2^32-1, is exactly 2^64-1, so the sum
            // cannot overflow.
            carry += uint64_t(a[i]) * b[j] + product[i + j];
            product[i + j] = uint32_t(carry);
            carry >>= 32;
        }
        product[i + b.size()] = uint32_t(carry);
    }
    trim(product);
    return product;
}

Limbs shiftedLeft(const Limbs &a, size_t bits)
{
    if (a.empty())
        return {};
    Limbs shifted(a.size() + bits / 32 + 1, 0);
    const unsigned within = bits % 32;
    for (size_t i = 0; i < a.size(); ++i) {
        // Widening to 64 bits keeps the bits pushed out of the limb, which go into the next one.
        // It also makes a shift within the limb of 0 work without a special case.
        const uint64_t moved = uint64_t(a[i]) << within;
        shifted[i + bits / 32] |= uint32_t(moved);
        shifted[i + bits / 32 + 1] |= uint32_t(moved >> 32);
    }
    trim(shifted);
    return shifted;
}

Limbs small(uint32_t value)
{
    return value ? Limbs{value} : Limbs{};
}

// An exact value: a sign and a fraction whose denominator is never zero.
struct Exact {
    // Zero may carry either sign; isZero looks at the numerator only, and nearestDouble returns
    // plain 0 for both. Fractions are not reduced: "3.0" stays 30/10.
    bool negative = false;
    Limbs numerator;
    Limbs denominator{1};

    bool isZero() const { return numerator.empty(); }
};

Exact negated(Exact value)
{
    value.negative = !value.negative;
    return value;
}

Exact plus(const Exact &a, const Exact &b)
{
    // Sums of decimals share their denominator often: keep it rather than multiply it.
    const bool same = compare(a.denominator, b.denominator) == 0;
    // Both numerators are brought to a common denominator: 1/2 + 1/3 becomes 3/6 + 2/6 = 5/6. With
    // opposite signs the smaller magnitude is taken from the larger, as subtract requires, and the
    // larger one gives the sign.
    const Limbs left = same ? a.numerator : multiply(a.numerator, b.denominator);
    const Limbs right = same ? b.numerator : multiply(b.numerator, a.denominator);
    Exact sum;
    sum.denominator = same ? a.denominator : multiply(a.denominator, b.denominator);
    if (a.negative == b.negative) {
        sum.negative = a.negative;
        sum.numerator = add(left, right);
    } else if (compare(left, right) >= 0) {
        sum.negative = a.negative;
        sum.numerator = subtract(left, right);
    } else {
        sum.negative = b.negative;
        sum.numerator = subtract(right, left);
    }
    // Addition can grow past the limit without passing through multiply, above all when the
    // denominators are the same.
    if (bitLength(sum.numerator) > maxBits)
        fail();
    return sum;
}

Exact times(const Exact &a, const Exact &b)
{
    return {a.negative != b.negative, multiply(a.numerator, b.numerator), multiply(a.denominator, b.denominator)};
}

Exact dividedBy(const Exact &a, const Exact &b)
{
    // The divisor's numerator becomes the new denominator, so this test is what keeps denominators
    // from being zero.
    if (b.isZero())
        fail();
    return {a.negative != b.negative, multiply(a.numerator, b.denominator), multiply(a.denominator, b.numerator)};
}

// The nearest double (ties to even), or a refusal past the double range.
double nearestDouble(const Exact &value)
{
    if (value.isZero())
        return 0;
    // Scale so the quotient holds 65 or 66 bits, then round it to 53 with the remainder as sticky.
    const long shift = 65 - (long(bitLength(value.numerator)) - long(bitLength(value.denominator)));
    Limbs remainder = shift > 0 ? shiftedLeft(value.numerator, size_t(shift)) : value.numerator;
    const Limbs divisor = shift < 0 ? shiftedLeft(value.denominator, size_t(-shift)) : value.denominator;
    unsigned __int128 quotient = 0;
    const long top = long(bitLength(remainder)) - long(bitLength(divisor));
    // Binary long division from the highest bit down. Whatever is left in the remainder means that
    // the true value lies a little above the quotient.
    for (long bit = top; bit >= 0; --bit) {
        quotient <<= 1;
        const Limbs part = shiftedLeft(divisor, size_t(bit));
        if (compare(remainder, part) >= 0) {
            remainder = subtract(remainder, part);
            quotient |= 1;
        }
    }
    int length = 0;
    for (unsigned __int128 q = quotient; q; q >>= 1)
        ++length;
    const int dropped = length - 53;
    // For 1/2 the shift is 66 and the quotient 2^65, 66 bits long. Thirteen bits are dropped, the
    // mantissa is 2^52, and ldexp by 13 - 66 = -53 gives 0.5. The length is 65 or 66, so dropped
    // is 12 or 13 and the shifts stay in range.
    uint64_t mantissa = uint64_t(quotient >> dropped);
    const unsigned __int128 rest = quotient & (((unsigned __int128)(1) << dropped) - 1);
    const unsigned __int128 half = (unsigned __int128)(1) << (dropped - 1);
    // An exact half rounds to the even mantissa unless a remainder shows the value is above half.
    // Rounding up to 2^53 needs no special care, as a double holds it exactly.
    if (rest > half || (rest == half && (!remainder.empty() || (mantissa & 1))))
        ++mantissa;
    const double magnitude = std::ldexp(double(mantissa), int(dropped - shift));
    if (!std::isfinite(magnitude))
        fail();
    return value.negative ? -magnitude : magnitude;
}

// Ordinary arithmetic over the checked text, exactly: sums of products of signed factors.
class Evaluator {
public:
    // Only a reference is kept, so the text must outlive the evaluator.
    explicit Evaluator(const std::string &text) : text_(text) {}

    Exact whole()
    {
        Exact value = sum();
        skipBlanks();
        // Leftover text is refused, as in "1 2" or "2)".
        if (at_ != text_.size())
            fail();
        return value;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && isArithmeticBlank(text_[at_]))
            ++at_;
    }

    bool take(char c)
    {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    Exact sum()
    {
        Exact value = product();
        for (;;) {
            // Each term joins the running value at once, which groups from the left: 8-4-2 is 2.
            // product does the same, so 8/4/2 is 1.
            if (take('+'))
                value = plus(value, product());
            else if (take('-'))
                value = plus(value, negated(product()));
            else
                return value;
        }
    }

    Exact product()
    {
        Exact value = factor();
        for (;;) {
            if (take('*'))
                value = times(value, factor());
            else if (take('/'))
                value = dividedBy(value, factor());
            else
                return value;
        }
    }

    // A sign or an opening parenthesis goes one level deeper.
    struct Deeper {
        explicit Deeper(int &depth) : depth_(depth)
        {
            // factor recurses only through a sign or a parenthesis, so counting these bounds the
            // stack. When the constructor throws, its destructor doesn't run and the depth stays
            // raised, which doesn't matter because the exception ends the whole evaluation.
            if (++depth_ > AppCompute::maxDepth)
                fail();
        }
        ~Deeper() { --depth_; }
        int &depth_;
    };

    Exact factor()
    {
        if (take('-')) {
            const Deeper deeper(depth_);
            return negated(factor());
        }
        if (take('+')) {
            const Deeper deeper(depth_);
            return factor();
        }
        if (take('(')) {
            const Deeper deeper(depth_);
            Exact value = sum();
            if (!take(')'))
                fail();
            return value;
        }
        return number();
    }

    // Digits with at most one point, read exactly as digits over a power of ten.
    Exact number()
    {
        skipBlanks();
        Exact value;
        value.denominator = small(1);
        int points = 0, digits = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '.') {
                if (++points > 1)
                    fail();
                continue;
            }
            if (c < '0' || c > '9')
                break;
            ++digits;
            // "1.25" ends as 125/100, ".5" as 5/10 and "5." as 5/1; a lone "." has no digit and is
            // refused. Very long digit runs are stopped by the bit limit in multiply.
            value.numerator = add(multiply(value.numerator, small(10)), small(uint32_t(c - '0')));
            if (points)
                value.denominator = multiply(value.denominator, small(10));
        }
        if (digits == 0)
            fail();
        return value;
    }

    const std::string &text_;
    size_t at_ = 0;
    int depth_ = 0;
};

} // namespace

QString AppCompute::numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value); // "inf" or "nan": refused by the character check
    // The shortest digits that read back as the same double, then placed without an exponent.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);
    const size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    std::string digits = scientific.substr(0, e);
    const bool negative = digits.front() == '-';
    if (negative)
        digits.erase(0, 1);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    std::string text;
    // The parser knows no exponents, so the point is placed by hand. 1234.5 arrives as
    // "1.2345e+03" and four digits go before the point; 0.05 arrives as "5e-02" and gets one zero
    // after "0."; 100 is padded to "100.0".
    if (exponent < 0) {
        text = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        const size_t whole = size_t(exponent) + 1;
        if (digits.size() <= whole)
            text = digits + std::string(whole - digits.size(), '0') + ".0";
        else
            text = digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return QString::fromStdString((negative ? "-" : "") + text);
}

JSONValue AppCompute::evaluate(const QString &expr, const JSONValue &fields)
{
    // The limit counts UTF-8 bytes of the expression as given, before field values can lengthen
    // it.
    if (expr.toUtf8().size() > maxExpressionBytes)
        fail();
    const std::string text = substituted(expr, fields);
    if (text.empty())
        fail();
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || isArithmeticBlank(c) || c == '+' || c == '-' || c == '*' || c == '/'
              || c == '(' || c == ')' || c == '.'))
            fail();
    // With price = 3, "price * 1.1" becomes 30/10 times 11/10 = 330/100 and returns 3.3, where
    // multiplying doubles would give 3.3000000000000003.
    return JSONValue(nearestDouble(Evaluator(text).whole()));
}

} // namespace VornAPIKit
