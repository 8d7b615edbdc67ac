/*
 * Turns an operation error into text, a hash and bytes, and back from bytes. The text is built
 * once, in the constructor, and what() hands out a pointer into it. In a buffer the error is its
 * case number followed by its message, an order that read and write must share; lift and lower
 * wrap those two for a whole buffer.
 */
#include "VorndocRender/Runtime/VornDocError.h"

#include "VorndocRender/Runtime/Converters.h"

namespace VorndocRender {

namespace {

const char* caseName(VornDocError::Case c)
{
    switch (c) {
    case VornDocError::Case::Parse: return "Parse";
    case VornDocError::Case::FrontmatterInvalid: return "FrontmatterInvalid";
    case VornDocError::Case::Internal: return "Internal";
    }
    return "?";
}

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // Backslashes are escaped too, so a typed \n (shown as \\n) stays distinct from a line
        // break (shown as \n).
        if (c == u'"' || c == u'\\') out += u'\\';
        if (c == u'\n') out += QStringLiteral("\\n");
        else out += c;
    }
    return out + u'"';
}

} // namespace

// utf8_ must stay declared last: errorDescription() reads case_ and msg_.
VornDocError::VornDocError(Case c, QString msg)
    : case_(c), msg_(std::move(msg)), utf8_(errorDescription().toStdString())
{
}

QString VornDocError::errorDescription() const
{
    // One arg() call fills both places in a single pass, so a %1 inside the message stays as it
    // is.
    return QStringLiteral("VorndocRender.VornDocError.%1(msg: %2)").arg(QLatin1StringView(caseName(case_)), quoted(msg_));
}

std::size_t qHash(const VornDocError& e, std::size_t seed)
{
    Hasher h(seed);
    // Must agree with operator==, which compares messages by canonical equivalence.
    h.add(std::uint64_t(std::int32_t(e.kind())));
    hashInto(h, e.msg());
    return h.value();
}

VornDocError FfiConverterTypeVornDocError::read(Reader& in)
{
    // A fourth case would need this 3 raised and a name in caseName.
    const auto kind = static_cast<VornDocError::Case>(readCase(in, 3));
    QString msg;
    VorndocRender::read(in, msg);
    return VornDocError(kind, std::move(msg));
}

void FfiConverterTypeVornDocError::write(const VornDocError& v, Writer& out)
{
    out.writeInt32(std::int32_t(v.kind()));
    VorndocRender::write(out, v.msg());
}

VornDocError FfiConverterTypeVornDocError_lift(ForeignBuffer buf)
{
    const OwnedBuffer owned(buf);
    Reader in = owned.reader();
    VornDocError e = FfiConverterTypeVornDocError::read(in);
    expectEnd(in);
    return e;
}

ForeignBuffer FfiConverterTypeVornDocError_lower(const VornDocError& v)
{
    Writer out;
    FfiConverterTypeVornDocError::write(v, out);
    return libraryBufferOf(out.bytes().data(), out.bytes().size());
}

} // namespace VorndocRender
