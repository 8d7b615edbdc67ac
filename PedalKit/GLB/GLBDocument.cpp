/*
 * Builds a glTF 2.0 document piece by piece, writes it as .glb bytes, and takes such bytes apart
 * again. Accessor and image calls pack their values and hand them to bufferView, which appends
 * them to one shared byte buffer; they then record a JSON entry naming that view. Those lists only
 * grow, so an index once returned stays valid. At the end data() serialises json() and wraps the
 * text and the buffer in a header and two chunks. The reader checks the same layout front to back
 * and shares no state with the builder.
 */
#include "PedalKit/GLB/GLBDocument.h"

#include <algorithm>
#include <limits>

namespace PedalKit {

namespace {

template <typename T> void appendLittle(Bytes& out, T value) {
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form keeps the sign out of it and makes the byte order independent of
    // the machine: int16 -2 becomes 0xFFFE and is written FE FF.
    const U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(std::uint8_t(bits >> (8 * i)));
}

// Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000 and is written 00 00
// 80 3F.
void appendFloat(Bytes& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    appendLittle(out, bits);
}

void padTo4(Bytes& bytes, std::uint8_t fill) {
    while (bytes.size() % 4 != 0) bytes.push_back(fill);
}

// For n of zero or more: 6 gives 8, 3 gives 4, and 8 stays 8.
int roundUpTo4(int n) { return (n + 3) / 4 * 4; }

} // namespace

// Only listed numbers are cast, so a number outside the enum, such as 5124, gives nullopt instead
// of an unnamed enum value.
std::optional<GLBDocument::ComponentType> GLBDocument::componentType(int raw) {
    switch (raw) {
    case 5120: case 5121: case 5122: case 5123: case 5125: case 5126: return ComponentType(raw);
    default: return std::nullopt;
    }
}

// Components per element. Any other text, SCALAR included, counts as one, so the divisions by this
// width never divide by zero.
int GLBDocument::width(const std::string& type) {
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 1;
}

// The bytes must not point into bin_ itself, which may move in memory while it is padded and
// extended.
int GLBDocument::bufferView(std::span<const std::uint8_t> bytes, std::optional<Target> target,
                            std::optional<int> byteStride) {
    // Padding comes before byteOffset is read, so each view starts on a multiple of 4, as 4-byte
    // components need. After a 6-byte index view the next one starts at 8, and the first view's
    // byteLength stays 6.
    padTo4(bin_, 0);
    JSON view = {{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", bytes.size()}};
    if (target) view["target"] = int(*target);
    if (byteStride) view["byteStride"] = *byteStride;
    bin_.insert(bin_.end(), bytes.begin(), bytes.end());
    bufferViews_.push_back(std::move(view));
    return int(bufferViews_.size() - 1);
}

int GLBDocument::accessorInt16(const std::vector<std::int16_t>& values, const std::string& type, bool bounds) {
    const int w = width(type);
    // A VEC3 takes 6 bytes of data and 2 of padding, so the stride is 8. It must match the bytes
    // written per element below, because readers step through the view by it.
    const int stride = roundUpTo4(2 * w);
    // Whole elements only: 7 values as VEC3 give a count of 2, and the seventh is not written.
    const size_t count = values.size() / size_t(w);
    Bytes bytes;
    bytes.reserve(count * size_t(stride));
    for (size_t e = 0; e < count; ++e) {
        for (int c = 0; c < w; ++c) appendLittle(bytes, values[e * w + c]);
        for (int pad = 2 * w; pad < stride; ++pad) bytes.push_back(0);
    }
    const int view = bufferView(bytes, Target::arrayBuffer, stride);
    JSON accessor = {{"bufferView", view}, {"componentType", int(ComponentType::int16)}, {"count", count}, {"type", type}};
    if (bounds && !values.empty() && count > 0) {
        // Each bound starts at the opposite end of the int16 range, so the first element replaces
        // both. Bounds are kept per component, as ints, in the quantised units of the stored data.
        std::vector<int> low(size_t(w), 32767), high(size_t(w), -32768);
        for (size_t e = 0; e < count; ++e)
            for (int c = 0; c < w; ++c) {
                low[c] = std::min<int>(low[c], values[e * w + c]);
                high[c] = std::max<int>(high[c], values[e * w + c]);
            }
        accessor["min"] = low;
        accessor["max"] = high;
    }
    accessors_.push_back(std::move(accessor));
    return int(accessors_.size() - 1);
}

int GLBDocument::accessorInt8Normalized(const std::vector<std::int8_t>& values, const std::string& type) {
    const int w = width(type);
    const int stride = roundUpTo4(w);
    const size_t count = values.size() / size_t(w);
    Bytes bytes;
    bytes.reserve(count * size_t(stride));
    for (size_t e = 0; e < count; ++e) {
        // The cast keeps the two's complement bits: -127 is stored as 0x81. With "normalized" set,
        // a reader divides by 127, so 127 stands for 1.0 and -127 for -1.0.
        for (int c = 0; c < w; ++c) bytes.push_back(std::uint8_t(values[e * w + c]));
        for (int pad = w; pad < stride; ++pad) bytes.push_back(0);
    }
    const int view = bufferView(bytes, Target::arrayBuffer, stride);
    accessors_.push_back({{"bufferView", view},
                          {"componentType", int(ComponentType::int8)},
                          {"count", count},
                          {"type", type},
                          {"normalized", true}});
    return int(accessors_.size() - 1);
}

int GLBDocument::accessorFloats(const std::vector<float>& values, const std::string& type, bool bounds,
                                std::optional<Target> target) {
    const int w = width(type);
    Bytes bytes;
    bytes.reserve(values.size() * 4);
    for (float v : values) appendFloat(bytes, v);
    // Floats are packed without gaps, an element being a multiple of 4 bytes already, so no stride
    // is given.
    const int view = bufferView(bytes, target, std::nullopt);
    const size_t count = values.size() / size_t(w);
    JSON accessor = {{"bufferView", view}, {"componentType", int(ComponentType::float32)}, {"count", count}, {"type", type}};
    if (bounds && !values.empty() && count > 0) {
        constexpr float largest = std::numeric_limits<float>::max();
        // The high bound starts at -largest because numeric_limits<float>::min() is the smallest
        // positive normal value, which would hide a maximum below zero.
        std::vector<float> low(size_t(w), largest), high(size_t(w), -largest);
        for (size_t e = 0; e < count; ++e)
            for (int c = 0; c < w; ++c) {
                low[c] = std::min(low[c], values[e * w + c]);
                high[c] = std::max(high[c], values[e * w + c]);
            }
        accessor["min"] = low;
        accessor["max"] = high;
    }
    accessors_.push_back(std::move(accessor));
    return int(accessors_.size() - 1);
}

int GLBDocument::accessorIndices(const std::vector<std::uint32_t>& indices) {
    // max_element on an empty list returns the end, which must not be dereferenced. An empty list
    // counts as 0 and becomes a 16-bit accessor of count 0.
    const std::uint32_t largest = indices.empty() ? 0 : *std::max_element(indices.begin(), indices.end());
    const bool narrow = largest <= 65534;
    Bytes bytes;
    bytes.reserve(indices.size() * (narrow ? 2 : 4));
    // One width serves the whole list: a single index of 65535 or more turns all of them to 4
    // bytes. The componentType below rests on the same flag, so the two cannot disagree.
    for (std::uint32_t index : indices) narrow ? appendLittle(bytes, std::uint16_t(index)) : appendLittle(bytes, index);
    const int view = bufferView(bytes, Target::elementArrayBuffer, std::nullopt);
    accessors_.push_back({{"bufferView", view},
                          {"componentType", int(narrow ? ComponentType::uint16 : ComponentType::uint32)},
                          {"count", indices.size()},
                          {"type", "SCALAR"}});
    return int(accessors_.size() - 1);
}

int GLBDocument::image(std::span<const std::uint8_t> bytes, const char* mimeType, const std::string& name) {
    // An image view has no target or stride, since those describe vertex and index data.
    const int view = bufferView(bytes);
    images_.push_back({{"bufferView", view}, {"mimeType", mimeType}, {"name", name}});
    return int(images_.size() - 1);
}

int GLBDocument::imageJPEG(std::span<const std::uint8_t> bytes, const std::string& name) {
    return image(bytes, "image/jpeg", name);
}

int GLBDocument::imagePNG(std::span<const std::uint8_t> bytes, const std::string& name) {
    return image(bytes, "image/png", name);
}

JSON GLBDocument::json() const {
    JSON object = {{"asset", asset}, {"buffers", JSON::array({{{"byteLength", bin_.size()}}})}};
    // Empty lists are left out, because glTF does not allow empty arrays for these members.
    const auto add = [&](const char* key, const auto& list) {
        if (!list.empty()) object[key] = list;
    };
    add("extensionsUsed", extensionsUsed);
    add("extensionsRequired", extensionsRequired);
    if (!scenes.empty()) {
        object["scenes"] = scenes;
        // The first scene is the one shown by default, so the order of the scenes matters.
        object["scene"] = 0;
    }
    add("nodes", nodes);
    add("meshes", meshes);
    add("materials", materials);
    add("textures", textures);
    add("images", images_);
    add("samplers", samplers);
    add("accessors", accessors_);
    add("bufferViews", bufferViews_);
    return object;
}

std::uint32_t GLBDocument::fileLength(std::uint64_t jsonLength, std::uint64_t binLength) {
    // The 28 bytes are the 12-byte file header and two 8-byte chunk headers. The sum is taken in
    // 64 bits so that it can pass the 32-bit limit and be caught before the narrowing.
    const std::uint64_t total = jsonLength + binLength + 28;
    if (total > 0xFFFFFFFFull) throw GLBWriteError("the file would exceed 4 GiB");
    return std::uint32_t(total);
}

Bytes GLBDocument::data() const {
    // nlohmann's objects keep their keys sorted; dump() is compact without an indent.
    std::string text = json().dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    // The chunk length is padded, while the buffer's byteLength in the JSON stays exact; glTF
    // allows the chunk to be up to 3 bytes longer.
    const std::uint64_t padded = (bin_.size() + 3) / 4 * 4;
    const std::uint32_t total = fileLength(text.size(), padded);
    // Starting from zeros supplies the padding after the BIN data. With 100 bytes of text and 10
    // of data, padded to 12, the file has 140 bytes: text at 20, BIN header at 120, data at 128
    // and two zeros at the end.
    Bytes file(total, 0);
    const auto put = [&](size_t at, std::uint32_t word) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = std::uint8_t(word >> (8 * i));
    };
    put(0, GLB::magic);
    put(4, 2);
    put(8, total);
    put(12, std::uint32_t(text.size()));
    put(16, GLB::jsonChunk);
    std::copy(text.begin(), text.end(), file.begin() + 20);
    put(20 + text.size(), std::uint32_t(padded));
    put(24 + text.size(), GLB::binChunk);
    std::copy(bin_.begin(), bin_.end(), file.begin() + std::ptrdiff_t(28 + text.size()));
    return file;
}

namespace GLB {

// Only version and length errors carry a word, only length a size and only chunk a text; the
// others hold zero or empty. The description is built here so that what() can return a pointer
// without allocating.
ReadError::ReadError(Kind kind, std::uint32_t word, std::int64_t size, std::string text)
    : kind_(kind), word_(word), size_(size), text_(std::move(text)) {
    switch (kind) {
    case Kind::version: description_ = "glTF version " + std::to_string(word) + ", not 2"; break;
    case Kind::length:
        description_ = "the header says " + std::to_string(word) + " bytes; the file has " + std::to_string(size);
        break;
    case Kind::chunk: description_ = "a chunk is wrong: " + text_; break;
    case Kind::notGLB: description_ = "not a .glb: the magic is wrong"; break;
    case Kind::json: description_ = "the JSON chunk is not a JSON object"; break;
    }
}

ReadError ReadError::version(std::uint32_t word) { return {Kind::version, word, 0, {}}; }
ReadError ReadError::length(std::uint32_t word, std::int64_t size) { return {Kind::length, word, size, {}}; }
ReadError ReadError::chunk(std::string text) { return {Kind::chunk, 0, 0, std::move(text)}; }
ReadError ReadError::notGLB() { return {Kind::notGLB, 0, 0, {}}; }
ReadError ReadError::json() { return {Kind::json, 0, 0, {}}; }

File read(std::span<const std::uint8_t> bytes) {
    // Offsets and lengths in 64 bits: a declared length near 2^32 must not wrap round.
    const std::uint64_t n = bytes.size();
    const auto u32 = [&](std::uint64_t k) -> std::uint64_t {
        // Past the end this reads as 0, which matches neither chunk type, so a truncated chunk
        // header is refused by the ordinary checks.
        if (k + 4 > n) return 0;
        return std::uint64_t(bytes[k]) | std::uint64_t(bytes[k + 1]) << 8 | std::uint64_t(bytes[k + 2]) << 16 |
               std::uint64_t(bytes[k + 3]) << 24;
    };
    if (n < 20 || u32(0) != magic) throw ReadError::notGLB();
    if (u32(4) != 2) throw ReadError::version(std::uint32_t(u32(4)));
    if (u32(8) != n) throw ReadError::length(std::uint32_t(u32(8)), std::int64_t(n));
    const std::uint64_t f = u32(12);
    // The declared JSON length must fit the file before the parse below forms iterators from it.
    if (u32(16) != jsonChunk || f % 4 != 0 || n < f + 20)
        throw ReadError::chunk("the first chunk is not JSON, or not aligned");
    File file;
    file.json = JSON::parse(bytes.begin() + 20, bytes.begin() + std::ptrdiff_t(f + 20));
    if (!file.json.is_object()) throw ReadError::json();
    file.jsonLength = std::int64_t(f);
    // The earlier check ensures n is at least f + 20, so this means the file ends with the JSON;
    // bin stays empty.
    if (f + 20 >= n) return file;
    const std::uint64_t c = u32(f + 20);
    // The sum must be exact, so nothing may follow the BIN chunk: 100 + 12 + 28 = 140. The bin
    // returned includes its padding, 12 bytes where 10 were written.
    if (u32(f + 24) != binChunk || c % 4 != 0 || f + c + 28 != n)
        throw ReadError::chunk("the BIN chunk is not where the header says, or not aligned");
    file.bin.assign(bytes.begin() + std::ptrdiff_t(f + 28), bytes.begin() + std::ptrdiff_t(f + 28 + c));
    return file;
}

} // namespace GLB
} // namespace PedalKit
