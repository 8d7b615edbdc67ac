// libFuzzer target for app-site compute expressions: any text, with a few named fields, gives a
// finite number or the one refusal "compute_failed", never a crash, another error or a hang.

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/AppCompute.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace VornAPIKit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const JSONValue fields = JSONValue::object(
        {{"a", 1.5}, {"ab", -2}, {"e", 2}, {"big", 1e16}, {"huge", 1.7e308}, {"tiny", 5e-324}, {"t", "text"}});
    const QString expr = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const JSONValue value = AppCompute::evaluate(expr, fields);
        if (!value.doubleValue() || !std::isfinite(*value.doubleValue()))
            std::abort();
    } catch (const VornError &error) {
        if (!(error == VornError::rejected(400, QStringLiteral("compute_failed"))))
            std::abort();
    }
    return 0;
}
