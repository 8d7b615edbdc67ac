// The bindings' lift of random bytes: any buffer either lifts into a value or fails with the
// binding's own error, never crashes, overflows the stack or reserves memory on a declared count.
// A value that lifts writes back into a canonical form that reads and writes back unchanged.
#include "VorndocRender/Runtime/VornDocError.h"
#include "VorndocRender/generated/NativeConverters.h"

#include <cstdio>
#include <cstdlib>

using namespace VorndocRender;

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

template <class T>
std::vector<std::uint8_t> bytesOf(const T& v)
{
    Writer out;
    write(out, v);
    return out.bytes();
}

template <class T>
T readWhole(const std::vector<std::uint8_t>& bytes)
{
    Reader in(bytes.data(), bytes.size());
    T v{};
    read(in, v);
    require(in.remaining() == 0, "a written value reads back whole");
    return v;
}

template <class T>
void lift(const std::uint8_t* data, std::size_t size, T (*lifter)(ForeignBuffer))
{
    T value{};
    try {
        value = lifter(libraryBufferOf(data, size));
    } catch (const BindingInternalError&) {
        return;
    }
    (void)hashOf(value, 0);
    const auto canonical = bytesOf(value);
    require(bytesOf(readWhole<T>(canonical)) == canonical, "the written form is canonical");
}

std::vector<NativeBlock> liftBlocks(ForeignBuffer b) { return liftFromBuffer<std::vector<NativeBlock>>(b); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    ++data;
    --size;
    switch (pick % 5) {
    case 0: lift(data, size, FfiConverterTypeNativeDoc_lift); break;
    case 1: lift(data, size, liftBlocks); break;
    case 2: lift(data, size, FfiConverterTypeNativeBlock_lift); break;
    case 3: lift(data, size, FfiConverterTypeNativeDiagramScene_lift); break;
    default:
        try {
            const VornDocError e = FfiConverterTypeVornDocError_lift(libraryBufferOf(data, size));
            require(!e.errorDescription().isEmpty(), "an error describes itself");
        } catch (const BindingInternalError&) {
        }
        break;
    }
    return 0;
}
