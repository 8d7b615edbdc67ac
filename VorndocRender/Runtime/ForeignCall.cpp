#include "VorndocRender/Runtime/ForeignCall.h"

#include "VorndocRender/Runtime/Converters.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace VorndocRender {

namespace {

enum class Contract { passed, versionMismatch, checksumMismatch };

Contract checkContract()
{
    if (vorn_parse_contract_version() != 26) return Contract::versionMismatch;
    const bool same = vorn_parse_checksum_parse_vorndoc() == VORN_PARSE_CHECKSUM_PARSE_VORNDOC &&
                      vorn_parse_checksum_parse_to_native() == VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE &&
                      vorn_parse_checksum_parse_to_native_styled() == VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE_STYLED &&
                      vorn_parse_checksum_resolve_size_class() == VORN_PARSE_CHECKSUM_RESOLVE_SIZE_CLASS &&
                      vorn_parse_checksum_size_class_tablet_min() == VORN_PARSE_CHECKSUM_SIZE_CLASS_TABLET_MIN &&
                      vorn_parse_checksum_size_class_desktop_min() == VORN_PARSE_CHECKSUM_SIZE_CLASS_DESKTOP_MIN &&
                      vorn_parse_checksum_vorndoc_apply_edit() == VORN_PARSE_CHECKSUM_VORNDOC_APPLY_EDIT &&
                      vorn_parse_checksum_vorndoc_diagnostics() == VORN_PARSE_CHECKSUM_VORNDOC_DIAGNOSTICS &&
                      vorn_parse_checksum_vorndoc_find_text() == VORN_PARSE_CHECKSUM_VORNDOC_FIND_TEXT &&
                      vorn_parse_checksum_vorndoc_list_blocks() == VORN_PARSE_CHECKSUM_VORNDOC_LIST_BLOCKS;
    return same ? Contract::passed : Contract::checksumMismatch;
}

[[noreturn]] void stop(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

std::atomic<int> contractChecks{0};

} // namespace

int contractChecksRun() { return contractChecks.load(); }

void ensureContract()
{
    static std::once_flag once;
    static Contract outcome = Contract::passed;
    std::call_once(once, [] {
        ++contractChecks;
        outcome = checkContract();
    });
    if (outcome == Contract::versionMismatch)
        stop("VornDoc bindings: contract version mismatch with libvorn-parse; clean and rebuild the project");
    if (outcome == Contract::checksumMismatch)
        stop("VornDoc bindings: API checksum mismatch with libvorn-parse; clean and rebuild the project");
}

void checkCallStatus(ForeignCallStatus& status, const std::function<void(ForeignBuffer)>& errorHandler)
{
    using C = BindingInternalError::Case;
    switch (status.code) {
    case 0: return;
    case 1:
        if (errorHandler) errorHandler(status.errorBuf); // throws the lifted error
        freeLibraryBuffer(status.errorBuf);
        throw BindingInternalError(C::unexpectedCallError);
    case 2: {
        QString message;
        if (status.errorBuf.len > 0 && status.errorBuf.data)
            message = QString::fromUtf8(reinterpret_cast<const char*>(status.errorBuf.data),
                                        qsizetype(status.errorBuf.len));
        freeLibraryBuffer(status.errorBuf);
        throw BindingInternalError(C::libraryPanic, message);
    }
    case 3: stop("Cancellation not supported yet");
    default: throw BindingInternalError(C::unexpectedCallStatusCode);
    }
}

} // namespace VorndocRender
