#pragma once
// One exported call with its call status: the contract is checked once per process before the
// first call, the status is read after it, and failures become exceptions.
#include "VorndocRender/Runtime/BindingInternalError.h"
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <functional>

namespace VorndocRender {

// Stops the program when the library was built for another contract or other prototypes.
void ensureContract();
// How many times the contract check has run in this process: 0 before the first call, 1 after.
int contractChecksRun();

// Throws for any status but 0: the operation's error lifted by `errorHandler` (which throws it)
// for code 1, BindingInternalError otherwise. The error buffer is freed on every path.
void checkCallStatus(ForeignCallStatus& status, const std::function<void(ForeignBuffer)>& errorHandler);

template <class Callback>
auto makeForeignCall(Callback&& callback, const std::function<void(ForeignBuffer)>& errorHandler = {})
{
    ensureContract();
    ForeignCallStatus status{0, {0, 0, nullptr}};
    auto result = callback(&status);
    checkCallStatus(status, errorHandler);
    return result;
}

} // namespace VorndocRender
