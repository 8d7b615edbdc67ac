#pragma once

#include "VornAPIKit/Core/VornError.h"

#include <QCoroTask>

#include <type_traits>

namespace VornAPIKit {

// The refusals of services and operations a backend does not offer. They are thrown before any
// other work, so a retry meets the same refusal.
inline VornError notFound() { return VornError::http(404); }
inline VornError unavailable(QString code) { return VornError::rejected(501, std::move(code)); }

template<typename T>
QCoro::Task<T> refuse(VornError error)
{
    throw error;
    if constexpr (std::is_void_v<T>)
        co_return;
    else
        co_return T{};
}

} // namespace VornAPIKit
