#pragma once
// The parser's operation error: which case, and its message.
#include "VorndocRender/Runtime/ValueSemantics.h"
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace VorndocRender {

class Reader;
class Writer;

class VornDocError : public std::exception {
public:
    enum class Case : std::int32_t { Parse = 1, FrontmatterInvalid, Internal };

    VornDocError(Case c, QString msg);

    Case kind() const { return case_; }
    const QString& msg() const { return msg_; }
    // The whole value as a developer reads it: `VornDocError.Parse(msg: "...")`.
    QString errorDescription() const;
    const char* what() const noexcept override { return utf8_.c_str(); }

    friend bool operator==(const VornDocError& a, const VornDocError& b)
    {
        return a.case_ == b.case_ && textEquivalent(a.msg_, b.msg_);
    }

private:
    Case case_;
    QString msg_;
    std::string utf8_;
};

std::size_t qHash(const VornDocError& e, std::size_t seed = 0);

struct FfiConverterTypeVornDocError {
    static VornDocError read(Reader& in);
    static void write(const VornDocError& v, Writer& out);
};
// The error value of a failed call; the buffer is freed on every path.
VornDocError FfiConverterTypeVornDocError_lift(ForeignBuffer buf);
ForeignBuffer FfiConverterTypeVornDocError_lower(const VornDocError& v);

} // namespace VorndocRender
