#pragma once
// A glTF 2.0 document under construction and its binary (.glb) file: the JSON members as lists of
// objects, and one byte buffer every buffer view points into.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace PedalKit {

using JSON = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// A document that cannot be written; its text says why.
class GLBWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GLBDocument {
public:
    enum class ComponentType : int { int8 = 5120, uint8 = 5121, int16 = 5122, uint16 = 5123, uint32 = 5125, float32 = 5126 };
    static std::optional<ComponentType> componentType(int raw);
    enum class Target : int { arrayBuffer = 34962, elementArrayBuffer = 34963 };

    JSON asset = {{"version", "2.0"}, {"generator", "Oxbane Studio pedal-render"}};
    std::vector<std::string> extensionsUsed;
    std::vector<JSON> scenes;
    std::vector<JSON> nodes;
    std::vector<JSON> meshes;
    std::vector<JSON> materials;
    std::vector<JSON> textures;
    std::vector<JSON> samplers;
    std::vector<std::string> extensionsRequired;

    const std::vector<JSON>& images() const { return images_; }
    const std::vector<JSON>& accessors() const { return accessors_; }
    const std::vector<JSON>& bufferViews() const { return bufferViews_; }
    const Bytes& bin() const { return bin_; }

    // Each gives the index of what it appended.
    int bufferView(std::span<const std::uint8_t> bytes, std::optional<Target> target = std::nullopt,
                   std::optional<int> byteStride = std::nullopt);
    // Quantised positions: signed 16-bit, each element padded to a multiple of 4 bytes.
    int accessorInt16(const std::vector<std::int16_t>& values, const std::string& type, bool bounds);
    // Normals: signed 8-bit normalised, each element padded to 4 bytes.
    int accessorInt8Normalized(const std::vector<std::int8_t>& values, const std::string& type);
    int accessorFloats(const std::vector<float>& values, const std::string& type, bool bounds,
                       std::optional<Target> target = std::nullopt);
    // 16-bit while every index is at most 65534 (glTF keeps 65535 for primitive restart), else 32-bit.
    int accessorIndices(const std::vector<std::uint32_t>& indices);
    int imageJPEG(std::span<const std::uint8_t> bytes, const std::string& name);
    int imagePNG(std::span<const std::uint8_t> bytes, const std::string& name);

    static int width(const std::string& type);

    JSON json() const;
    // The .glb file. Throws GLBWriteError when it would not fit the format's 32-bit lengths, and
    // passes on the JSON writer's errors (text that is not UTF-8).
    Bytes data() const;
    // The total file length for a JSON chunk and a BIN chunk of these padded lengths; throws
    // GLBWriteError past 4,294,967,295 bytes.
    static std::uint32_t fileLength(std::uint64_t jsonLength, std::uint64_t binLength);

private:
    int image(std::span<const std::uint8_t> bytes, const char* mimeType, const std::string& name);

    std::vector<JSON> images_;
    std::vector<JSON> accessors_;
    std::vector<JSON> bufferViews_;
    Bytes bin_;
};

namespace GLB {

constexpr std::uint32_t magic = 0x46546C67;     // "glTF"
constexpr std::uint32_t jsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t binChunk = 0x004E4942;  // "BIN\0"

struct File {
    JSON json;
    Bytes bin;
    std::int64_t jsonLength = 0;
};

class ReadError : public std::exception {
public:
    enum class Kind { version, length, chunk, notGLB, json };
    static ReadError version(std::uint32_t word);
    static ReadError length(std::uint32_t word, std::int64_t size);
    static ReadError chunk(std::string text);
    static ReadError notGLB();
    static ReadError json();

    Kind kind() const { return kind_; }
    std::uint32_t word() const { return word_; }
    std::int64_t size() const { return size_; }
    const std::string& text() const { return text_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    ReadError(Kind kind, std::uint32_t word, std::int64_t size, std::string text);
    Kind kind_;
    std::uint32_t word_;
    std::int64_t size_;
    std::string text_;
    std::string description_;
};

// Checks the header and chunks of a .glb file. Throws ReadError, or nlohmann::json::parse_error
// when the JSON chunk is not JSON.
File read(std::span<const std::uint8_t> bytes);

} // namespace GLB
} // namespace PedalKit
