// Every exported C function with hostile arguments: random bytes as texts and optional texts,
// buffers that break their invariants, slices with a negative length or no data. No call may
// crash, leak or report success with a broken result; each status is the documented one.
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

ForeignCallStatus fresh() { return ForeignCallStatus{0, {0, 0, nullptr}}; }

void release(ForeignBuffer buf)
{
    ForeignCallStatus st = fresh();
    vorn_parse_buffer_free(buf, &st);
    require(st.code == 0, "a library buffer frees");
}

ForeignBuffer copy(const std::vector<std::uint8_t>& bytes)
{
    ForeignCallStatus st = fresh();
    const ForeignBuffer b =
        vorn_parse_buffer_from_bytes(ForeignByteSlice{std::int32_t(bytes.size()), bytes.data()}, &st);
    require(st.code == 0, "bytes copy into a buffer");
    require(b.len == bytes.size() && b.capacity == bytes.size() && b.data, "a copy has the bytes' size");
    return b;
}

// One argument buffer as the caller hands it over. A broken one that still points at library
// storage is kept in `mine`, since the library leaves a buffer it cannot trust alone.
struct Arg {
    ForeignBuffer passed;
    ForeignBuffer mine{0, 0, nullptr};
    bool broken = false;
};

Arg argument(FuzzedDataProvider& in, bool optional)
{
    Arg a;
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: // no data, no length: the empty buffer
        a.passed = ForeignBuffer{0, 0, nullptr};
        break;
    case 1: // no data with a length
        a.passed = ForeignBuffer{0, in.ConsumeIntegralInRange<std::uint64_t>(1, UINT64_MAX), nullptr};
        a.broken = true;
        break;
    case 2: // no data with a capacity
        a.passed = ForeignBuffer{in.ConsumeIntegralInRange<std::uint64_t>(1, UINT64_MAX), 0, nullptr};
        a.broken = true;
        break;
    case 3: { // real storage with a length above its capacity
        std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<int>(1, 16));
        if (bytes.empty()) bytes.push_back(0);
        a.mine = copy(bytes);
        a.passed = a.mine;
        a.passed.len = a.mine.capacity + in.ConsumeIntegralInRange<std::uint64_t>(1, 1u << 20);
        a.broken = true;
        break;
    }
    case 4: { // a well-formed optional text, present or absent
        std::vector<std::uint8_t> bytes{std::uint8_t(in.ConsumeBool())};
        if (bytes[0]) {
            const std::vector<std::uint8_t> text = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<int>(0, 64));
            const std::uint32_t n = std::uint32_t(text.size());
            for (int s = 24; s >= 0; s -= 8) bytes.push_back(std::uint8_t(n >> s));
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
        a.passed = copy(bytes);
        break;
    }
    default: { // random bytes
        const std::size_t n = optional ? in.ConsumeIntegralInRange<std::size_t>(0, 64)
                                       : in.ConsumeIntegralInRange<std::size_t>(0, 4096);
        a.passed = copy(in.ConsumeBytes<std::uint8_t>(n));
        break;
    }
    }
    return a;
}

void settle(std::vector<Arg>& args)
{
    for (Arg& a : args)
        if (a.mine.data) release(a.mine);
}

// Checks a text or record result and its status, then frees whatever came back.
void result(ForeignBuffer r, ForeignCallStatus& st, const std::vector<Arg>& args)
{
    bool anyBroken = false;
    for (const Arg& a : args) anyBroken |= a.broken;
    require(st.code == 0 || st.code == 1 || st.code == 2, "a known status");
    if (anyBroken) require(st.code == 2, "a broken argument fails the call");
    if (st.code == 0) {
        require(r.len <= r.capacity && (r.data || r.capacity == 0), "a result keeps the invariants");
        require(st.errorBuf.data == nullptr && st.errorBuf.len == 0, "success leaves the error buffer alone");
        release(r);
        return;
    }
    require(r.data == nullptr && r.len == 0 && r.capacity == 0, "a failed call returns the empty buffer");
    require(st.errorBuf.len > 0 && st.errorBuf.data, "a failure says why");
    release(st.errorBuf);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ForeignCallStatus st = fresh();
    std::vector<Arg> args;
    switch (in.ConsumeIntegralInRange<int>(0, 11)) {
    case 0: {
        args = {argument(in, false)};
        result(vorn_parse_fn_parse_vorndoc(args[0].passed, &st), st, args);
        break;
    }
    case 1: {
        args = {argument(in, false)};
        result(vorn_parse_fn_parse_to_native(args[0].passed, &st), st, args);
        break;
    }
    case 2: {
        args = {argument(in, false), argument(in, true), argument(in, true), argument(in, true)};
        result(vorn_parse_fn_parse_to_native_styled(args[0].passed, args[1].passed, args[2].passed, args[3].passed, &st),
               st, args);
        break;
    }
    case 3:
        result(vorn_parse_fn_resolve_size_class(in.ConsumeIntegral<std::uint32_t>(), &st), st, args);
        break;
    case 4:
        require(vorn_parse_fn_size_class_tablet_min(&st) < vorn_parse_fn_size_class_desktop_min(&st) && st.code == 0,
                "size classes in order");
        break;
    case 5: {
        args = {argument(in, false), argument(in, false)};
        result(vorn_parse_fn_vorndoc_apply_edit(args[0].passed, args[1].passed, &st), st, args);
        break;
    }
    case 6: {
        args = {argument(in, false)};
        result(vorn_parse_fn_vorndoc_diagnostics(args[0].passed, &st), st, args);
        break;
    }
    case 7: {
        args = {argument(in, false), argument(in, false), argument(in, true)};
        result(vorn_parse_fn_vorndoc_find_text(args[0].passed, args[1].passed, args[2].passed, &st), st, args);
        break;
    }
    case 8: {
        args = {argument(in, false)};
        result(vorn_parse_fn_vorndoc_list_blocks(args[0].passed, &st), st, args);
        break;
    }
    case 9: { // a slice with a hostile length or no data
        const std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(16);
        const std::int32_t len = in.ConsumeIntegral<std::int32_t>();
        const bool noData = in.ConsumeBool();
        const bool fits = len >= 0 && std::size_t(len) <= bytes.size() && (!noData || len == 0);
        const ForeignBuffer b =
            vorn_parse_buffer_from_bytes(ForeignByteSlice{fits || len < 0 || noData ? len : 0,
                                                          noData ? nullptr : bytes.data()},
                                         &st);
        if (len < 0 || (noData && len != 0)) {
            require(st.code == 2 && !b.data, "a hostile slice fails");
            release(st.errorBuf);
        } else {
            require(st.code == 0, "a good slice copies");
            release(b);
        }
        break;
    }
    case 10: { // freeing a buffer that breaks the invariants
        Arg a = argument(in, false);
        vorn_parse_buffer_free(a.passed, &st);
        if (a.broken) {
            require(st.code == 2, "a broken buffer is refused");
            release(st.errorBuf);
        } else {
            require(st.code == 0, "a good buffer frees");
        }
        args = {a};
        break;
    }
    default:
        require(vorn_parse_contract_version() == 26, "contract version");
        break;
    }
    settle(args);
    return 0;
}
