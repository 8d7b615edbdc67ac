/*
 * Runs expressions through AppCompute::evaluate and treats each outcome as an optional double: a
 * number when the expression was worked out, nothing when it was refused. Folding both outcomes
 * into one value lets a table row, a limit probe and a generated case share the same equality
 * check. Hand-written rows come first, then name replacement, limits and number text. Last, a
 * Python process prints one JSON case per line and its answers are compared with the kit's.
 */
#include "VornAPIKit/Models/AppCompute.h"

#include "VornAPIKit/Core/VornError.h"
#include "WireChecks.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The value, or nothing when the expression was refused with "compute_failed".
std::optional<double> computed(const QString &expr, const JSONValue &fields)
{
    try {
        return *AppCompute::evaluate(expr, fields).doubleValue();
    } catch (const VornError &error) {
        // A VornError other than this one marks the test as failed but still ends as nothing, so
        // the remaining rows of a table run.
        EXPECT_EQ(error, VornError::rejected(400, QStringLiteral("compute_failed"))) << expr.toStdString();
        return std::nullopt;
    }
}

JSONValue fieldsOf(const char *json)
{
    return JSONValue::parse(QByteArray(json));
}

} // namespace

TEST(AppCompute, ExamplesAndRefusals)
{
    struct Case {
        const char *expr;
        const char *fields;
        std::optional<double> value;
    };
    // Names are taken whole: were "a" replaced inside "ab", the third row would read "1 + 1b" and
    // be refused instead of giving 3. Division keeps its fraction, so 1 / 3 * 3 - 1 is exactly 0.
    // The fields may even be an array, as beside "1 + 2", when the expression uses no name.
    const Case cases[] = {
        {"height * 2", R"({"height": 4.5})", 9},
        {"(height + 1) / 2", R"({"height": 3})", 2},
        {"a + ab", R"({"a": 1, "ab": 2})", 3},
        {"1 + 2", "[1, 2]", 3},
        {"2x", R"({"x": 4.5})", 24.5}, // the name's number stands where the name stood
        {"7 / 2", "{}", 3.5},
        {"0.1 + 0.2", "{}", 0.3}, // exact decimals, not 0.30000000000000004
        {"0.1 + 0.2 - 0.3", "{}", 0},
        {"1 / 3 * 3 - 1", "{}", 0},
        {"-(2 - 5) * -2", "{}", -6},
        {"2 - -3", "{}", 5},
        {"+4", "{}", 4},
        {".5 + 5.", "{}", 5.5},
        {" 1\t+\n2 ", "{}", 3},
        {"lat", R"({"lat": -117.253})", -117.253},
        {"height * 2", R"({"height": "4.5"})", std::nullopt},
        {"height * 2", "{}", std::nullopt},
        {"height * 2", R"({"width": 1})", std::nullopt},
        {"height * 2", R"({"height": true})", std::nullopt},
        {"round(height)", R"({"height": 4.5})", std::nullopt},
        {"2 * * 3", "{}", std::nullopt},
        {"2**3", "{}", std::nullopt},
        {"2 3", "{}", std::nullopt},
        {"(1 + 2", "{}", std::nullopt},
        {"1 + 2)", "{}", std::nullopt},
        {"1.2.3", "{}", std::nullopt},
        {"1 / 0", "{}", std::nullopt},
        {"1 / (2 - 2)", "{}", std::nullopt},
        {"2 % 3", "{}", std::nullopt},
        {"1e3", "{}", std::nullopt}, // "e" is a name no field supplies
        {"", "{}", std::nullopt},
        {"   ", "{}", std::nullopt},
        {"()", "{}", std::nullopt},
        {"-", "{}", std::nullopt},
        {"\xd9\xa3", "{}", std::nullopt}, // a digit of another script
    };
    for (const Case &c : cases) {
        const std::optional<double> value = computed(QString::fromUtf8(c.expr), fieldsOf(c.fields));
        // There is no tolerance: adding 0.1 and 0.2 as doubles misses 0.3 in the last place and
        // would fail here.
        EXPECT_EQ(value, c.value) << c.expr << " with " << c.fields;
    }
}

// The names are replaced once, in one pass: a number already put in is never searched for names,
// so "e" cannot be replaced inside the text of another field's value.
TEST(AppCompute, InsertedNumbersAreNeverReadAsNames)
{
    // With e = 2, a second search of the inserted text would turn "1e16 + e" into "1216 + 2", or
    // 1218, and "1e-5 * e" into "12-5 * 2", or 2.
    EXPECT_EQ(computed(QStringLiteral("big + e"), fieldsOf(R"({"big": 1e16, "e": 2})")), 1e16 + 2);
    EXPECT_EQ(computed(QStringLiteral("tiny * e"), fieldsOf(R"({"tiny": 1e-5, "e": 2})")), 2e-5);
    EXPECT_EQ(computed(QStringLiteral("huge * 10"), fieldsOf(R"({"huge": 1.7e308})")), std::nullopt); // past the double range
    EXPECT_EQ(computed(QStringLiteral("huge / 10"), fieldsOf(R"({"huge": 1.7e308})")), 1.7e307);
}

TEST(AppCompute, LimitsOfLengthAndNesting)
{
    const auto nested = [](int depth) {
        return QString(depth, u'(') + QStringLiteral("1") + QString(depth, u')');
    };
    EXPECT_EQ(computed(nested(64), fieldsOf("{}")), 1);
    EXPECT_EQ(computed(nested(65), fieldsOf("{}")), std::nullopt);
    // Signs count towards nesting with the same limit of 64 as parentheses. An even number of
    // minus signs cancels out, so the result is 1.
    EXPECT_EQ(computed(QString(64, u'-') + QStringLiteral("1"), fieldsOf("{}")), 1);
    EXPECT_EQ(computed(QString(65, u'-') + QStringLiteral("1"), fieldsOf("{}")), std::nullopt);
    EXPECT_EQ(computed(QString(100000, u'('), fieldsOf("{}")), std::nullopt);

    QString sum = QStringLiteral("1");
    // The text starts at one character and grows by two, so it stops at the longest sum that fits
    // and one more "+1" passes the limit. It holds size / 2 + 1 ones: "1+1+1+1" has 7 characters,
    // and 7 / 2 + 1 = 4.
    while (sum.size() + 2 <= AppCompute::maxExpressionBytes)
        sum += QStringLiteral("+1");
    EXPECT_EQ(computed(sum, fieldsOf("{}")), double(sum.size() / 2 + 1));
    EXPECT_EQ(computed(sum + QStringLiteral("+1"), fieldsOf("{}")), std::nullopt);
    // A literal of 4,000 digits is read exactly, and a product of many such is refused, not slow.
    EXPECT_EQ(computed(QStringLiteral("0.") + QString(3999, u'0') + QStringLiteral("1 * 0"), fieldsOf("{}")), 0);
    QString wide = QStringLiteral("9") + QString(300, u'0');
    QString product = wide;
    for (int i = 0; i < 12; ++i)
        product += QStringLiteral(" * ") + wide;
    // Evaluated left to right, just the first factor after the slash divides and the other twelve
    // multiply. The true value is therefore 9e300 to the 24th power, far past the double range,
    // and not 1.
    EXPECT_EQ(computed(product + QStringLiteral(" / ") + product, fieldsOf("{}")), std::nullopt);
}

TEST(AppCompute, NumbersAreWrittenInFull)
{
    const std::pair<double, const char *> cases[] = {
        {4.5, "4.5"}, {9, "9.0"}, {-117.253, "-117.253"}, {1e16, "10000000000000000.0"}, {1e-5, "0.00001"},
        {0.1, "0.1"}, {-0.0, "-0.0"}, {123456789012345680.0, "123456789012345680.0"}, {5e-324, nullptr},
    };
    // The row with a null text is skipped here, because its full text is too long for the table;
    // it is checked below by reading it back.
    for (const auto &[value, text] : cases)
        if (text)
            EXPECT_EQ(AppCompute::numberText(value), text) << value;
    // The smallest subnormal is written with every zero and reads back as itself.
    const QString smallest = AppCompute::numberText(5e-324);
    EXPECT_EQ(smallest.toDouble(), 5e-324);
    // An exponent's "e" would count as a name inside an expression, as the refused "1e3" row
    // shows.
    EXPECT_FALSE(smallest.contains(u'e'));
}

// A second evaluator in Python, exact on fractions, makes 100,000 random cases; both must fail
// together or agree to the last bit.
TEST(AppCompute, AgreesWithAnExactSecondEvaluator)
{
    QFile script(QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/readers/app_compute.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString program = QString::fromUtf8(script.readAll()) + QStringLiteral("\n");
    QProcess python;
    // Python's error output goes straight to the test's own, so a traceback is visible and never
    // mixes with the JSON lines.
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(OXB_TEST_PYTHON), {QStringLiteral("-c"), program, QStringLiteral("100000"), QStringLiteral("7")});
    ASSERT_TRUE(python.waitForStarted(-1));
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(-1));
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    int cases = 0, agreed = 0, refusedBoth = 0;
    for (const QByteArray &line : lines) {
        // The newline after the last case leaves an empty piece at the end of the split.
        if (line.isEmpty())
            continue;
        ++cases;
        const JSONValue one = JSONValue::parse(line);
        const QString expr = *(*one[QStringLiteral("expr")]).stringValue();
        const JSONValue expected = *one[QStringLiteral("result")];
        const std::optional<double> value = computed(expr, *one[QStringLiteral("fields")]);
        // A null result stands for a refusal by Python. Leaving the loop body on a mismatch keeps
        // the dereferences further down valid.
        if (expected.isNull() != !value) {
            ADD_FAILURE() << expr.toStdString() << " with " << (*one[QStringLiteral("fields")]).data().toStdString()
                          << ": Python " << expected.data().toStdString() << ", kit " << (value ? *value : NAN);
            continue;
        }
        if (!value) {
            ++refusedBoth;
            continue;
        }
        EXPECT_EQ(*value, *expected.doubleValue()) << expr.toStdString();
        // This counts cases where both sides gave a number; a differing number has already been
        // reported by the check before it.
        ++agreed;
    }
    // A script that stopped early shows up as a short count. The two floors after it keep the run
    // meaningful: a generator that made nearly nothing but refusals, or nearly none, would fail
    // them.
    EXPECT_EQ(cases, 100000);
    EXPECT_GT(agreed, 50000);
    EXPECT_GT(refusedBoth, 10000);
}
