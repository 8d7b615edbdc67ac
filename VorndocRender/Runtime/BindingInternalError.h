#pragma once
// The binding's own errors: a buffer that cannot be read as the value it should hold, or a call
// status the binding cannot accept. Callers see one error whose description names the fault.
#include <QString>

#include <exception>
#include <string>

namespace VorndocRender {

class BindingInternalError : public std::exception {
public:
    enum class Case {
        bufferOverflow,
        incompleteData,
        unexpectedOptionalTag,
        unexpectedEnumCase,
        unexpectedNullPointer,
        unexpectedForeignCallStatusCode,
        unexpectedForeignCallError,
        unexpectedStaleHandle,
        foreignPanic,
        // Faults of hostile buffers that the library never writes.
        negativeCount,
        invalidUtf8,
        nestingTooDeep,
    };

    explicit BindingInternalError(Case c, QString message = {});

    Case kind() const { return case_; }
    QString errorDescription() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    Case case_;
    QString description_;
    std::string utf8_;
};

} // namespace VorndocRender
