// The parser's C functions: each writes its debug line, takes its argument buffers over (checking
// their invariants and, for texts, their UTF-8), runs its operation and hands the result back. No
// exception crosses: a fault ends the call with status 2 and its message.
#include "vorn-parse/src/ffi/vorn_parse.h"
#include "vorn-parse/src/edit/EditOps.h"
#include "vorn-parse/src/lint/Lint.h"

#include "vorn-parse/src/log/Log.h"
#include "vorn-parse/src/render_native/EncodeDoc.h"
#include "vorn-parse/src/render_native/ErrorValue.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"
#include "vorn-parse/src/render_native/OptionalTextArg.h"
#include "vorn-parse/src/text/Utf8Check.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

// C linkage gives each function its plain, unmangled name, and default visibility keeps it
// exported when the build hides symbols.
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace vorn_parse::render_native;
namespace log = vorn_parse::log;

constexpr std::string_view kTarget = "vorn_parse::ffi";

// Logs the message and, when the caller gave a status, stores code 2 with a copy of the message
// that the caller then has to free. With a null status the log line is the only trace of the
// failure.
void fail(ForeignCallStatus* status, std::string_view message)
{
    log::emit(log::Level::error, kTarget, message);
    if (!status) return;
    status->code = 2;
    status->errorBuf = buffer_copy(message);
}

// A fault that ends the call with status 2 and exactly this message.
struct CallFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pairs a buffer with the name used for it in error messages. It holds only the raw descriptor and
// owns nothing; ownership sits in Args, which is built from the same TextArg.
struct TextArg {
    const char* name;
    ForeignBuffer buf;
};

// The argument buffers of one call: every valid one is released when the call ends, whatever
// happens. Texts are read in place.
class Args {
public:
    // Takes ownership before anything is checked, so a call that fails on its first argument still
    // releases the others. Each operation declares its Args before calling run, so the buffers
    // outlive the body and the views it reads. At most four arguments fit, the number the styled
    // parse passes; the index is not checked.
    explicit Args(std::initializer_list<TextArg> args)
    {
        for (const TextArg& a : args) owned_[count_++].emplace(a.buf);
    }

    // A whole text argument: its bytes, checked.
    std::string_view text(const TextArg& a) const
    {
        // The descriptor is checked before a view is made from it, because the UTF-8 check reads
        // through its pointer and length.
        check(a);
        const std::string_view bytes = buffer_view(a.buf);
        if (auto fault = vorn_parse::text::check_utf8(bytes))
            throw CallFailure("Failed to convert arg '" + std::string(a.name) + "': " + vorn_parse::text::describe(*fault));
        // The view points into the argument buffer and is valid only while Args lives, so a result
        // must not refer to it after the call.
        return bytes;
    }

    // Decodes a buffer holding one encoded optional, unlike text, which takes the bare bytes. An
    // absent value comes back as nullopt; a malformed encoding throws CallFailure with the
    // argument's name. The result is an own string, independent of the buffer.
    std::optional<std::string> optional_text(const TextArg& a) const
    {
        check(a);
        auto read = read_optional_text(buffer_view(a.buf));
        if (auto* failure = std::get_if<ArgFailure>(&read))
            throw CallFailure("Failed to convert arg '" + std::string(a.name) + "': " + failure->message);
        return std::move(std::get<std::optional<std::string>>(read));
    }

private:
    static void check(const TextArg& a)
    {
        // An empty string from buffer_fault means that the descriptor is sound.
        const std::string fault = buffer_fault(a.buf);
        if (!fault.empty()) throw CallFailure("argument '" + std::string(a.name) + "': " + fault);
    }

    std::array<std::optional<OwnedBuffer>, 4> owned_;
    std::size_t count_ = 0;
};

// Runs one operation's body and turns whatever it throws into status 2 and an empty buffer. The
// debug line is written inside the try, so a throwing logger is reported the same way. Being
// noexcept, it ends the process if fail itself throws while reporting. On success the status is
// left untouched.
template <class Body>
ForeignBuffer run(std::string_view name, ForeignCallStatus* status, Body&& body) noexcept
{
    try {
        if (log::enabled(log::Level::debug)) log::emit(log::Level::debug, kTarget, name);
        return body();
    } catch (const std::exception& e) {
        // Takes in CallFailure, whose text reaches the caller unchanged, as well as library
        // exceptions such as std::bad_alloc.
        fail(status, e.what());
    } catch (...) {
        fail(status, "Unknown panic!");
    }
    return empty_buffer();
}

// Copies the text into a new buffer that the caller will own. The copy is made inside the body,
// before Args releases the arguments.
ForeignBuffer text_result(std::string_view text) { return buffer_copy(text); }

} // namespace

// Has to change together with the number given in the header.
VORN_EXPORT uint32_t vorn_parse_contract_version(void) { return 26; }

VORN_EXPORT ForeignBuffer vorn_parse_buffer_from_bytes(ForeignByteSlice bytes, ForeignCallStatus* status)
{
    // Must come before the conversion to std::size_t below, which would turn -1 into a huge
    // length.
    if (bytes.len < 0) {
        fail(status, "byte slice has a negative length " + std::to_string(bytes.len));
        return empty_buffer();
    }
    // A null pointer is accepted with length 0 and gives a copy of an empty view.
    if (!bytes.data && bytes.len != 0) {
        fail(status, "byte slice has no data but a length of " + std::to_string(bytes.len));
        return empty_buffer();
    }
    try {
        return buffer_copy({reinterpret_cast<const char*>(bytes.data), std::size_t(bytes.len)});
    } catch (...) {
        fail(status, "out of memory copying " + std::to_string(bytes.len) + " bytes");
    }
    return empty_buffer();
}

VORN_EXPORT void vorn_parse_buffer_free(ForeignBuffer buf, ForeignCallStatus* status)
{
    // A buffer that breaks the invariants is reported with status 2 and not released, since its
    // pointer and capacity cannot be relied on.
    const std::string fault = buffer_fault(buf);
    if (!fault.empty()) return fail(status, fault);
    buffer_release(buf);
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_parse_vorndoc(ForeignBuffer source, ForeignCallStatus* status)
{
    const TextArg src{"source", source};
    Args args{src};
    return run("parse_vorndoc", status, [&] {
        const std::string_view text = args.text(src);
        return parse_and_encode_blocks(text);
    });
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_parse_to_native(ForeignBuffer source, ForeignCallStatus* status)
{
    const TextArg src{"source", source};
    Args args{src};
    return run("parse_to_native", status, [&] {
        const std::string_view text = args.text(src);
        // The same call as the styled variant makes when its three optionals are absent.
        return parse_and_encode_native(text, std::nullopt, std::nullopt, std::nullopt);
    });
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_parse_to_native_styled(ForeignBuffer source, ForeignBuffer style_pack,
                                                              ForeignBuffer accent, ForeignBuffer font,
                                                              ForeignCallStatus* status)
{
    const TextArg src{"source", source}, pack{"style_pack", style_pack}, acc{"accent", accent}, fnt{"font", font};
    Args args{src, pack, acc, fnt};
    return run("parse_to_native_styled", status, [&] {
        // Read one by one in parameter order, so when several arguments are malformed the message
        // names the first of them.
        const std::string_view text = args.text(src);
        std::optional<std::string> p = args.optional_text(pack);
        std::optional<std::string> a = args.optional_text(acc);
        std::optional<std::string> f = args.optional_text(fnt);
        return parse_and_encode_native(text, p, a, f);
    });
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_resolve_size_class(uint32_t width, ForeignCallStatus* status)
{
    return run("resolve_size_class", status, [&] {
        // The bounds must agree with the two minimum functions below: 767 gives mobile, 768 and
        // 1023 give tablet, 1024 gives desktop.
        return text_result(width > 1023 ? "desktop" : width > 767 ? "tablet" : "mobile");
    });
}

VORN_EXPORT uint32_t vorn_parse_fn_size_class_tablet_min(ForeignCallStatus* status)
{
    (void)status;
    if (log::enabled(log::Level::debug)) log::emit(log::Level::debug, kTarget, "size_class_tablet_min");
    // The smallest width that resolve_size_class calls tablet; change both together.
    return 768;
}

VORN_EXPORT uint32_t vorn_parse_fn_size_class_desktop_min(ForeignCallStatus* status)
{
    (void)status;
    if (log::enabled(log::Level::debug)) log::emit(log::Level::debug, kTarget, "size_class_desktop_min");
    // The smallest width that resolve_size_class calls desktop; change both together.
    return 1024;
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_vorndoc_apply_edit(ForeignBuffer source, ForeignBuffer op_json,
                                                          ForeignCallStatus* status)
{
    const TextArg src{"source", source}, op{"op_json", op_json};
    Args args{src, op};
    return run("vorndoc_apply_edit", status, [&]() -> ForeignBuffer {
        // Both texts are checked before apply_json runs, but C++ leaves the order of the two
        // checks open, so with two bad arguments either may be the one reported.
        auto outcome = vorn_parse::edit::apply_json(args.text(src), args.text(op));
        if (const auto* error = std::get_if<vorn_parse::edit::EditError>(&outcome)) {
            // An edit the service refuses is the operation's error, not a fault.
            if (status) {
                // Set here and not through fail, which would store code 2 and log an error. The
                // buffer holds an encoded error value, not a bare message, and the body returns
                // normally, so run adds nothing.
                status->code = 1;
                status->errorBuf = encode_error(VornDocError::Parse, error->message);
            }
            return empty_buffer();
        }
        return text_result(std::get<std::string>(outcome));
    });
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_vorndoc_diagnostics(ForeignBuffer source, ForeignCallStatus* status)
{
    const TextArg src{"source", source};
    Args args{src};
    return run("vorndoc_diagnostics", status, [&]() -> ForeignBuffer {
        return text_result(vorn_parse::lint::diagnostics_json(args.text(src)));
    });
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_vorndoc_find_text(ForeignBuffer source, ForeignBuffer query,
                                                         ForeignBuffer current_route, ForeignCallStatus* status)
{
    const TextArg src{"source", source}, q{"query", query}, route{"current_route", current_route};
    Args args{src, q, route};
    return run("vorndoc_find_text", status, [&]() -> ForeignBuffer {
        // Separate statements fix the order of the checks: source, then query, then current_route.
        const std::string_view text = args.text(src);
        const std::string_view phrase = args.text(q);
        return text_result(vorn_parse::edit::find_text_json(text, phrase, args.optional_text(route)));
    });
}

VORN_EXPORT ForeignBuffer vorn_parse_fn_vorndoc_list_blocks(ForeignBuffer source, ForeignCallStatus* status)
{
    const TextArg src{"source", source};
    Args args{src};
    return run("vorndoc_list_blocks", status, [&]() -> ForeignBuffer {
        return text_result(vorn_parse::edit::list_blocks_json(args.text(src)));
    });
}
