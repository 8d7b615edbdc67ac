#pragma once
// How a files operation ended, as one comparable text: a file refusal is not a VornError, so a
// table of cases can hold either.
#include "TestSupport.h"

#include "VornAPIKit/Models/FileRefusal.h"

#include <QString>

namespace VornAPIKit::Test {

// "ok", "refusal <status> <code>", or "error <the VornError's description>".
template<typename T>
QString fileOutcome(QCoro::Task<T> &&task)
{
    try {
        run(std::move(task));
        return QStringLiteral("ok");
    } catch (const FileRefusal &refusal) {
        return QStringLiteral("refusal %1 %2").arg(refusal.status).arg(refusal.code);
    } catch (const VornError &error) {
        return QStringLiteral("error ") + error.errorDescription();
    }
}

} // namespace VornAPIKit::Test
