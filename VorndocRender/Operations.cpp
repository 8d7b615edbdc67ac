/*
 * Wraps a foreign library's parsing, editing, searching and size-class calls as plain functions on
 * Qt and standard types. Each call that takes text lowers its arguments into foreign buffers held
 * by an Arguments object, runs the library function through makeForeignCall, and lifts the
 * returned value. Calls that parse or edit pass throwVornDocError, so a reported error reaches the
 * caller as an exception; the others pass no such handler and run inside orStop. The version query
 * goes through CompanionUnit instead, with its own call and release functions.
 */
#include "VorndocRender/Operations.h"

#include "VorndocRender/Runtime/ForeignCall.h"
#include "VorndocRender/Runtime/VornDocError.h"
#include "VorndocRender/generated/NativeConverters.h"

#include <array>

namespace VorndocRender {

namespace {

[[noreturn]] void throwVornDocError(ForeignBuffer buf)
{
    // Lifting turns the error buffer into the value that is thrown; makeForeignCall is handed this
    // function as its error handler.
    throw FfiConverterTypeVornDocError_lift(buf);
}

// The argument buffers of one call. Until the call takes them they are ours: a later argument
// that cannot be made frees the ones made before it.
class Arguments {
public:
    ~Arguments()
    {
        // Frees only the filled slots. If lowering the accent throws in parseToNativeStyled,
        // count_ is 2, so the source and style pack buffers are freed; after handOver() it is 0
        // and nothing is.
        for (std::size_t i = 0; i < count_; ++i) freeLibraryBuffer(made_[i]);
    }
    ForeignBuffer text(const QString& v) { return keep(FfiConverterString::lower(v)); }
    // An absent value is lowered too, so it still yields a buffer and takes a slot.
    ForeignBuffer optionalText(const std::optional<QString>& v) { return keep(lowerIntoBuffer(v)); }
    // The call owns them from here on.
    void handOver() { count_ = 0; }

private:
    ForeignBuffer keep(ForeignBuffer b)
    {
        made_[count_++] = b;
        return b;
    }
    // Four slots, as many as parseToNativeStyled fills; a call with a fifth argument needs this
    // raised.
    std::array<ForeignBuffer, 4> made_{};
    std::size_t count_ = 0;
};

} // namespace

std::vector<NativeBlock> parseVorndoc(const QString& source)
{
    Arguments args;
    const ForeignBuffer src = args.text(source);
    return liftFromBuffer<std::vector<NativeBlock>>(makeForeignCall(
        [&](ForeignCallStatus* st) {
            // Ownership passes inside the callback, right before the library call: if anything
            // throws before this point, the destructor still frees the buffers, and afterwards it
            // must not, since the library has them.
            args.handOver();
            return vorn_parse_fn_parse_vorndoc(src, st);
        },
        throwVornDocError));
}

NativeDoc parseToNative(const QString& source)
{
    Arguments args;
    const ForeignBuffer src = args.text(source);
    return FfiConverterTypeNativeDoc_lift(makeForeignCall(
        [&](ForeignCallStatus* st) {
            args.handOver();
            return vorn_parse_fn_parse_to_native(src, st);
        },
        throwVornDocError));
}

NativeDoc parseToNativeStyled(const QString& source, const std::optional<QString>& stylePack,
                              const std::optional<QString>& accent, const std::optional<QString>& font)
{
    Arguments args;
    const ForeignBuffer src = args.text(source), pack = args.optionalText(stylePack),
                        acc = args.optionalText(accent), fnt = args.optionalText(font);
    return FfiConverterTypeNativeDoc_lift(makeForeignCall(
        [&](ForeignCallStatus* st) {
            args.handOver();
            return vorn_parse_fn_parse_to_native_styled(src, pack, acc, fnt, st);
        },
        throwVornDocError));
}

QString resolveSizeClass(std::uint32_t width)
{
    // The width is a plain integer with no buffer to own, so no Arguments object is needed.
    return orStop([&] {
        return FfiConverterString::lift(makeForeignCall([&](ForeignCallStatus* st) {
            return vorn_parse_fn_resolve_size_class(FfiConverterPrimitive<std::uint32_t>::lower(width), st);
        }));
    });
}

std::uint32_t sizeClassTabletMin()
{
    return orStop([] {
        return FfiConverterPrimitive<std::uint32_t>::lift(
            makeForeignCall([](ForeignCallStatus* st) { return vorn_parse_fn_size_class_tablet_min(st); }));
    });
}

std::uint32_t sizeClassDesktopMin()
{
    return orStop([] {
        return FfiConverterPrimitive<std::uint32_t>::lift(
            makeForeignCall([](ForeignCallStatus* st) { return vorn_parse_fn_size_class_desktop_min(st); }));
    });
}

QString vorndocApplyEdit(const QString& source, const QString& opJson)
{
    Arguments args;
    const ForeignBuffer src = args.text(source), op = args.text(opJson);
    return FfiConverterString::lift(makeForeignCall(
        [&](ForeignCallStatus* st) {
            args.handOver();
            return vorn_parse_fn_vorndoc_apply_edit(src, op, st);
        },
        throwVornDocError));
}

QString vorndocDiagnostics(const QString& source)
{
    Arguments args;
    const ForeignBuffer src = args.text(source);
    // The source was lowered before orStop is entered, so an exception from that step goes
    // straight to the caller; only the call and the lifting of its result are covered.
    return orStop([&] {
        return FfiConverterString::lift(makeForeignCall([&](ForeignCallStatus* st) {
            args.handOver();
            return vorn_parse_fn_vorndoc_diagnostics(src, st);
        }));
    });
}

QString vorndocFindText(const QString& source, const QString& query, const std::optional<QString>& currentRoute)
{
    Arguments args;
    const ForeignBuffer src = args.text(source), q = args.text(query), route = args.optionalText(currentRoute);
    return orStop([&] {
        return FfiConverterString::lift(makeForeignCall([&](ForeignCallStatus* st) {
            args.handOver();
            return vorn_parse_fn_vorndoc_find_text(src, q, route, st);
        }));
    });
}

QString vorndocListBlocks(const QString& source)
{
    Arguments args;
    const ForeignBuffer src = args.text(source);
    return orStop([&] {
        return FfiConverterString::lift(makeForeignCall([&](ForeignCallStatus* st) {
            args.handOver();
            return vorn_parse_fn_vorndoc_list_blocks(src, st);
        }));
    });
}

QString vorndocRenderVersion()
{
    return orStop([] {
        const ForeignBuffer buf = CompanionUnit::makeForeignCall(
            [](ForeignCallStatus* st) { return vorndoc_render_fn_vorndoc_render_version(st); });
        // Releases the buffer on every way out, including a throw while decoding, and through
        // CompanionUnit, whose call returned it, not through freeLibraryBuffer.
        struct Release {
            ForeignBuffer buf;
            ~Release() { CompanionUnit::freeBuffer(buf); }
        } release{buf};
        // The string is built before release is destroyed, so the bytes are still valid while they
        // are decoded. A null data pointer gives a null QString.
        return buf.data ? decodeUtf8({reinterpret_cast<const char*>(buf.data), std::size_t(buf.len)}) : QString();
    });
}

} // namespace VorndocRender
