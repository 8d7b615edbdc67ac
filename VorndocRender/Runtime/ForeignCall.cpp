/*
 * Guards the calls into both libraries. Before a call, ensureContract runs or reuses the library's
 * one contract check; after it, checkCallStatus turns the status code into a plain return, an
 * exception or the end of the process. Error buffers go back through freeBuffer, which passes the
 * same contract check first. The check's outcome is kept per library for the life of the process.
 */
#include "VorndocRender/Runtime/ForeignCall.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace VorndocRender {

void stopProcess(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Abort runs no destructors and need not flush streams, hence the flush before it.
    std::abort();
}

namespace {

// Each Library type gets its own set of these statics, so a mismatch in one library leaves the
// other usable.
template <class Library>
struct UnitState {
    static inline std::once_flag once;
    static inline InitializationResult result = InitializationResult::ok;
    // Atomic because contractChecksRun reads it without going through the once flag; result is
    // read only after call_once has returned.
    static inline std::atomic<int> checks{0};
};

template <class Library>
InitializationResult checkContract()
{
    // A library of another contract may have other checksum functions too: none is asked then.
    if (Library::contractVersion() != kContractVersion) return InitializationResult::contractVersionMismatch;
    for (const Checksum& checksum : Library::checksums)
        if (checksum.query() != checksum.expected) return InitializationResult::apiChecksumMismatch;
    return InitializationResult::ok;
}

} // namespace

template <class Library>
InitializationResult ForeignUnit<Library>::initializationResult()
{
    using State = UnitState<Library>;
    // Threads that arrive during the first check wait here and then see its result. The check asks
    // the library's functions directly: going through makeForeignCall would enter this same flag
    // again and deadlock.
    std::call_once(State::once, [] {
        ++State::checks;
        State::result = checkContract<Library>();
    });
    return State::result;
}

template <class Library>
int ForeignUnit<Library>::contractChecksRun()
{
    return UnitState<Library>::checks.load();
}

template <class Library>
void ForeignUnit<Library>::ensureContract()
{
    switch (initializationResult()) {
    case InitializationResult::ok: return;
    case InitializationResult::contractVersionMismatch:
        stopProcess(QStringLiteral("VornDoc bindings: the contract version of %1 does not match the bindings; clean "
                                   "and rebuild the project")
                        .arg(QLatin1String(Library::name)));
    case InitializationResult::apiChecksumMismatch:
        stopProcess(QStringLiteral("VornDoc bindings: an API checksum of %1 does not match the bindings; clean and "
                                   "rebuild the project")
                        .arg(QLatin1String(Library::name)));
    }
}

template <class Library>
void ForeignUnit<Library>::checkCallStatus(ForeignCallStatus& status, const ErrorHandler& errorHandler)
{
    using C = BindingInternalError::Case;
    switch (status.code) {
    case 0: return;
    case 1:
        // A handler that returns instead of throwing must leave the buffer unreleased, since it is
        // freed next.
        if (errorHandler) errorHandler(status.errorBuf); // throws the lifted error, the buffer released
        freeBuffer(status.errorBuf);
        throw BindingInternalError(C::unexpectedForeignCallError);
    case 2: {
        QString message;
        // The library always sends UTF-8; anything else is read with replacement characters.
        if (status.errorBuf.len > 0 && status.errorBuf.data)
            message = QString::fromUtf8(reinterpret_cast<const char*>(status.errorBuf.data),
                                        qsizetype(status.errorBuf.len));
        // The text was copied out above, so the buffer can go before the throw. A message still
        // empty here makes the error use its own sentence for the case.
        freeBuffer(status.errorBuf);
        throw BindingInternalError(C::foreignPanic, message);
    }
    case 3: stopProcess(QStringLiteral("Cancellation not supported yet"));
    default: throw BindingInternalError(C::unexpectedForeignCallStatusCode);
    }
}

template <class Library>
void ForeignUnit<Library>::freeBuffer(ForeignBuffer buf) noexcept
{
    ensureContract();
    // This status is read here and not given to checkCallStatus, which would call freeBuffer again
    // for a failed release.
    ForeignCallStatus status{0, {0, 0, nullptr}};
    Library::bufferFree(buf, &status);
    if (status.code == 0) return;
    // The process ends here, so the refusal's own error buffer is not handed back: a library that
    // cannot release buffers would refuse that one too.
    QString why = QStringLiteral("call status %1").arg(int(status.code));
    // Code 1 is reported as "call status 1"; code 2 with a text is reported by that text instead.
    if (status.code == 2 && status.errorBuf.len > 0 && status.errorBuf.data)
        why = QString::fromUtf8(reinterpret_cast<const char*>(status.errorBuf.data), qsizetype(status.errorBuf.len));
    stopProcess(QStringLiteral("VornDoc bindings: %1 did not release a buffer: %2").arg(QLatin1String(Library::name), why));
}

// The member templates are defined only in this file, so another library needs its own
// instantiation here to link.
template class ForeignUnit<ParserLibrary>;
template class ForeignUnit<CompanionLibrary>;

} // namespace VorndocRender
