#pragma once
// One exported call with its call status, for each of the two libraries the binding calls (the
// parser and its companion): a library's contract is checked once per process before its first
// call, the status is read after each call, and failures become exceptions or stop the process.
// One template over a library's C functions serves both; each library keeps its own check result.
#include "VorndocRender/Runtime/BindingInternalError.h"
#include "vorn-parse/src/ffi/vorn_parse.h"
#include "vorndoc-render/vorndoc_render.h"

#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>

namespace VorndocRender {

enum class InitializationResult { ok, contractVersionMismatch, apiChecksumMismatch };
using ErrorHandler = std::function<void(ForeignBuffer)>;

// Writes the message to standard error and ends the process: what a failure of an operation that
// declares no error, a contract mismatch or a failed buffer release comes to.
[[noreturn]] void stopProcess(const QString& message);

// The binding's constant for one operation beside the library's function that reports its own.
struct Checksum {
    std::uint16_t (*query)();
    std::uint16_t expected;
};

// The contract version both libraries must report.
inline constexpr std::uint32_t kContractVersion = 26;

struct ParserLibrary {
    static constexpr const char* name = "libvorn-parse";
    static std::uint32_t contractVersion() { return vorn_parse_contract_version(); }
    // In the order they are asked: the first that differs ends the check.
    static constexpr std::array<Checksum, 10> checksums{{
        {vorn_parse_checksum_parse_vorndoc, VORN_PARSE_CHECKSUM_PARSE_VORNDOC},
        {vorn_parse_checksum_parse_to_native, VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE},
        {vorn_parse_checksum_parse_to_native_styled, VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE_STYLED},
        {vorn_parse_checksum_resolve_size_class, VORN_PARSE_CHECKSUM_RESOLVE_SIZE_CLASS},
        {vorn_parse_checksum_size_class_desktop_min, VORN_PARSE_CHECKSUM_SIZE_CLASS_DESKTOP_MIN},
        {vorn_parse_checksum_size_class_tablet_min, VORN_PARSE_CHECKSUM_SIZE_CLASS_TABLET_MIN},
        {vorn_parse_checksum_vorndoc_apply_edit, VORN_PARSE_CHECKSUM_VORNDOC_APPLY_EDIT},
        {vorn_parse_checksum_vorndoc_diagnostics, VORN_PARSE_CHECKSUM_VORNDOC_DIAGNOSTICS},
        {vorn_parse_checksum_vorndoc_find_text, VORN_PARSE_CHECKSUM_VORNDOC_FIND_TEXT},
        {vorn_parse_checksum_vorndoc_list_blocks, VORN_PARSE_CHECKSUM_VORNDOC_LIST_BLOCKS},
    }};
    static void bufferFree(ForeignBuffer buf, ForeignCallStatus* status) { vorn_parse_buffer_free(buf, status); }
};

struct CompanionLibrary {
    static constexpr const char* name = "libvorndoc-render";
    static std::uint32_t contractVersion() { return vorndoc_render_contract_version(); }
    static constexpr std::array<Checksum, 1> checksums{{
        {vorndoc_render_checksum_vorndoc_render_version, VORNDOC_RENDER_CHECKSUM_VORNDOC_RENDER_VERSION},
    }};
    static void bufferFree(ForeignBuffer buf, ForeignCallStatus* status) { vorndoc_render_buffer_free(buf, status); }
};

template <class Library>
class ForeignUnit {
public:
    // The library's contract check, run on the first call of any kind and kept for the process.
    static InitializationResult initializationResult();
    // How many times the check has run in this process: 0 before the first call, 1 after.
    static int contractChecksRun();

    // Throws for any status but 0: the operation's error lifted by `errorHandler` (which throws it)
    // for code 1, BindingInternalError otherwise; stops the process for code 3. The error buffer is
    // released on every path.
    static void checkCallStatus(ForeignCallStatus& status, const ErrorHandler& errorHandler);

    // Runs one exported call; a contract mismatch stops the process before anything is called.
    template <class Callback>
    static auto makeForeignCall(Callback&& callback, const ErrorHandler& errorHandler = {})
    {
        ensureContract();
        ForeignCallStatus status{0, {0, 0, nullptr}};
        auto result = callback(&status);
        checkCallStatus(status, errorHandler);
        return result;
    }

    // Hands a returned buffer back to the library; a refusal stops the process.
    static void freeBuffer(ForeignBuffer buf) noexcept;

private:
    static void ensureContract();
};

extern template class ForeignUnit<ParserLibrary>;
extern template class ForeignUnit<CompanionLibrary>;
using ParserUnit = ForeignUnit<ParserLibrary>;
using CompanionUnit = ForeignUnit<CompanionLibrary>;

// The parser unit, which almost every call goes through.
inline int contractChecksRun() { return ParserUnit::contractChecksRun(); }
inline void checkCallStatus(ForeignCallStatus& status, const ErrorHandler& errorHandler)
{
    ParserUnit::checkCallStatus(status, errorHandler);
}
template <class Callback>
auto makeForeignCall(Callback&& callback, const ErrorHandler& errorHandler = {})
{
    return ParserUnit::makeForeignCall(std::forward<Callback>(callback), errorHandler);
}

// The result of `f`, or the process stops with the failure's description: for the operations that
// declare no error, whose every failure means the library and the binding disagree.
template <class F>
auto orStop(F&& f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        stopProcess(QString::fromUtf8(e.what()));
    }
}

} // namespace VorndocRender
