/*
 * Tests the writing of binary glTF by GLBDocument and its reading by GLB::read, mostly at the
 * level of single bytes. Accessors and images append to one binary buffer and describe their place
 * in it as JSON, and data() packs both into a file. The small helpers read and write words on
 * their own, so the reader can be given files the writer would not produce. The error cases start
 * from a good file and damage one spot each, which ties each message to one check.
 */
#include "PedalKit/GLB/GLBDocument.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace PedalKit;

namespace {

// Reads a little-endian word, as glTF stores them. Each byte is widened before the shift, since a
// byte of 128 or more shifted by 24 would overflow an int. The caller must make sure that four
// bytes exist from this position.
std::uint32_t wordAt(const Bytes& bytes, size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// The reverse of wordAt. It overwrites bytes in place and does not grow the vector, so the room
// must be there first.
void putWord(Bytes& bytes, size_t at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(word >> (8 * i));
}

// A hand-made file: header, a JSON chunk of the text (padded with spaces) and optionally a BIN chunk.
Bytes made(const std::string& json, std::optional<Bytes> bin = std::nullopt) {
    // Padding goes into a copy, and the padded length is what the chunk header states: the 9
    // characters of {"k":[1]} become 12.
    std::string text = json;
    while (text.size() % 4) text.push_back(' ');
    // 12 bytes of file header and 8 of chunk header; the total length at offset 8 stays 0 until
    // the end.
    Bytes file(20);
    putWord(file, 0, GLB::magic);
    putWord(file, 4, 2);
    putWord(file, 12, std::uint32_t(text.size()));
    putWord(file, 16, GLB::jsonChunk);
    file.resize(20 + text.size());
    std::copy(text.begin(), text.end(), file.begin() + 20);
    if (bin) {
        // Kept before the resize, because the chunk's length and type go where the file ended
        // until now. The BIN bytes are not padded, so callers pass a multiple of 4.
        const size_t at = file.size();
        file.resize(at + 8);
        putWord(file, at, std::uint32_t(bin->size()));
        putWord(file, at + 4, GLB::binChunk);
        file.insert(file.end(), bin->begin(), bin->end());
    }
    // Written last, when the size is final.
    putWord(file, 8, std::uint32_t(file.size()));
    return file;
}

TEST(GLBDocument, EmptyDocumentFile) {
    const GLBDocument document;
    const Bytes file = document.data();
    EXPECT_EQ(wordAt(file, 0), GLB::magic);
    EXPECT_EQ(wordAt(file, 4), 2u);
    EXPECT_EQ(wordAt(file, 8), file.size());
    const std::uint32_t j = wordAt(file, 12);
    EXPECT_EQ(j % 4, 0u);
    EXPECT_EQ(wordAt(file, 16), GLB::jsonChunk);
    const std::string text(file.begin() + 20, file.begin() + 20 + j);
    // Cuts off the padding spaces before comparing. The text can be compared as a whole because
    // the keys come out in sorted order.
    EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1),
              R"({"asset":{"generator":"Oxbane Studio pedal-render","version":"2.0"},"buffers":[{"byteLength":0}]})");
    // Even with no data a BIN chunk header is written, with length 0: 20 + j bytes up to it and 8
    // for it give 28 + j.
    EXPECT_EQ(wordAt(file, 20 + j), 0u);
    EXPECT_EQ(wordAt(file, 24 + j), GLB::binChunk);
    EXPECT_EQ(file.size(), 28 + j);
    const GLB::File back = GLB::read(file);
    EXPECT_EQ(back.json, document.json());
    EXPECT_TRUE(back.bin.empty());
}

TEST(GLBDocument, ComponentTypes) {
    for (int raw : {5120, 5121, 5122, 5123, 5125, 5126}) EXPECT_EQ(int(*GLBDocument::componentType(raw)), raw);
    // 5124 sits between valid codes, but glTF has no such component type, so a plain range check
    // would not do.
    for (int raw : {5124, 0, 5127}) EXPECT_FALSE(GLBDocument::componentType(raw));
    EXPECT_EQ(GLBDocument::width("VEC3"), 3);
    EXPECT_EQ(GLBDocument::width("MAT4"), 1);
}

TEST(GLBDocument, AccessorLayouts) {
    GLBDocument document;
    // Six bytes put the end of the buffer off a multiple of 4, which forces the next view to be
    // aligned.
    document.bufferView(Bytes{1, 2, 3, 4, 5, 6});
    // A view after 6 bytes starts at 8, the gap zero.
    const int positions = document.accessorInt16({1, 2, 3, -4, 5, 6, 7, 8, -9}, "VEC3", true);
    // References into the document's lists are used up before the next accessor is added, since a
    // growing list can move its elements.
    const JSON& view = document.bufferViews()[1];
    EXPECT_EQ(view["byteOffset"], 8);
    // Three 16-bit numbers take 6 bytes and are padded to 8, as glTF wants vertex elements on
    // 4-byte boundaries; three elements make 24.
    EXPECT_EQ(view["byteLength"], 24);
    EXPECT_EQ(view["byteStride"], 8);
    EXPECT_EQ(view["target"], 34962);
    EXPECT_EQ(document.bin()[6], 0);
    EXPECT_EQ(document.bin()[7], 0);
    EXPECT_EQ(document.bin()[8 + 6], 0); // each element's last two bytes are padding
    const JSON& accessor = document.accessors()[size_t(positions)];
    EXPECT_EQ(accessor["componentType"], 5122);
    EXPECT_EQ(accessor["count"], 3);
    EXPECT_FALSE(accessor.contains("normalized"));
    // Bounds are taken per component, not per element: x is 1, -4, 7, y is 2, 5, 8 and z is 3, 6,
    // -9.
    EXPECT_EQ(accessor["min"], JSON({-4, 2, -9}));
    EXPECT_EQ(accessor["max"], JSON({7, 8, 6}));

    // Three bytes plus one of padding give a stride of 4. Normalized means that 127 is read as 1.0
    // and -127 as -1.0.
    const int normals = document.accessorInt8Normalized({127, 0, -127, 0, 127, 0, 1, 2, 3}, "VEC3");
    EXPECT_EQ(document.bufferViews()[2]["byteLength"], 12);
    EXPECT_EQ(document.bufferViews()[2]["byteStride"], 4);
    EXPECT_EQ(document.accessors()[size_t(normals)]["normalized"], true);
    EXPECT_FALSE(document.accessors()[size_t(normals)].contains("min"));

    const int unbounded = document.accessorInt16({1, 2, 3}, "VEC3", false);
    EXPECT_FALSE(document.accessors()[size_t(unbounded)].contains("min"));
    // Bounds are asked for, but an empty list has no least or greatest value, so both are left
    // out.
    const int empty = document.accessorInt16({}, "VEC3", true);
    EXPECT_FALSE(document.accessors()[size_t(empty)].contains("max"));

    const int uvs = document.accessorFloats({0.5f, 1, 0.25f, 0}, "VEC2", true, GLBDocument::Target::arrayBuffer);
    const JSON& floats = document.accessors()[size_t(uvs)];
    EXPECT_EQ(floats["count"], 2);
    EXPECT_EQ(floats["min"], JSON({0.25, 0.0}));
    // Pairs of floats are already aligned and tightly packed, so no stride is stated.
    EXPECT_FALSE(document.bufferViews()[size_t(floats["bufferView"])].contains("byteStride"));
    // With no target given, the view must not claim to hold vertex data.
    const int plain = document.accessorFloats({1, 2}, "SCALAR", false);
    EXPECT_FALSE(document.bufferViews()[size_t(document.accessors()[size_t(plain)]["bufferView"])].contains("target"));
}

TEST(GLBDocument, IndexWidth) {
    // 65535 is the primitive-restart value glTF forbids as an index of a 16-bit list: such a list
    // is written with 32-bit indices.
    struct Case { std::vector<std::uint32_t> indices; int componentType; size_t bytes; };
    const Case cases[] = {
        {{}, 5123, 0},
        {{0, 1, 2}, 5123, 6},
        {{0, 65534, 2}, 5123, 6},
        {{0, 65535, 2}, 5125, 12},
        {{0, 65536, 2}, 5125, 12},
    };
    for (const Case& c : cases) {
        // A new document each time, so the indices are always in buffer view 0.
        GLBDocument document;
        const int index = document.accessorIndices(c.indices);
        const JSON& accessor = document.accessors()[size_t(index)];
        EXPECT_EQ(accessor["componentType"], c.componentType) << c.indices.size();
        EXPECT_EQ(accessor["count"], c.indices.size());
        EXPECT_EQ(accessor["type"], "SCALAR");
        EXPECT_EQ(document.bufferViews()[0]["byteLength"], c.bytes);
        // The target for index data, unlike the 34962 of vertex data above.
        EXPECT_EQ(document.bufferViews()[0]["target"], 34963);
    }
}

TEST(GLBDocument, ImagesAndMembers) {
    GLBDocument document;
    EXPECT_EQ(document.imageJPEG(Bytes{0xFF, 0xD8}, "base"), 0);
    EXPECT_EQ(document.imagePNG(Bytes{0x89}, "glow"), 1);
    EXPECT_EQ(document.images()[1], JSON({{"bufferView", 1}, {"mimeType", "image/png"}, {"name", "glow"}}));
    // Image bytes are not vertex or index data, so their view has no target.
    EXPECT_FALSE(document.bufferViews()[0].contains("target"));
    document.scenes.push_back({{"nodes", {0}}});
    document.nodes.push_back({{"name", "a"}});
    document.extensionsRequired = {"KHR_mesh_quantization"};
    const JSON json = document.json();
    EXPECT_EQ(json["scene"], 0);
    // The first image takes 2 bytes, 2 more align the second, and its single byte ends the buffer
    // at 5.
    EXPECT_EQ(json["buffers"][0]["byteLength"], 5); // unpadded
    // Lists that are empty are left out of the JSON. contains() is needed here, as [] on a const
    // object requires the key to exist.
    EXPECT_FALSE(json.contains("meshes"));
    EXPECT_FALSE(json.contains("extensionsUsed"));
    const Bytes file = document.data();
    const GLB::File back = GLB::read(file);
    EXPECT_EQ(back.json, json);
    // The chunk is padded in the file while the JSON keeps the true length of 5.
    EXPECT_EQ(back.bin.size(), 8u); // padded to 4
    EXPECT_EQ(back.bin[4], 0x89);
}

TEST(GLBDocument, FilesPast4GiBAreRefused) {
    // Header and two chunk headers add 28 bytes: 28 + 100 + (0xFFFFFFFF - 128) is exactly the
    // largest length a 32-bit word holds. One byte more must throw.
    EXPECT_EQ(GLBDocument::fileLength(100, 0xFFFFFFFFull - 128), 0xFFFFFFFFu);
    try {
        GLBDocument::fileLength(100, 0xFFFFFFFFull - 127);
        // Reached if nothing was thrown; without it a missing refusal would pass unnoticed.
        FAIL();
    } catch (const GLBWriteError& error) {
        EXPECT_STREQ(error.what(), "the file would exceed 4 GiB");
    }
}

// Turns the outcome into text so that a table can compare it. "read" stands for success, and an
// exception of another type passes through and fails the test.
std::string readFailure(const Bytes& bytes) {
    try {
        GLB::read(bytes);
    } catch (const GLB::ReadError& error) {
        return error.what();
    } catch (const nlohmann::json::parse_error&) {
        return "parse error";
    }
    return "read";
}

TEST(GLB, ReadErrors) {
    const Bytes good = made(R"({"asset":{}})", Bytes{1, 2, 3, 4});
    EXPECT_EQ(readFailure(good), "read");
    // The JSON is 12 bytes long, so the BIN length is at 20 + j = 32, its type at 36 and its data
    // at 40.
    const size_t j = wordAt(good, 12);

    Bytes version = good, length = made(R"({})"), jsonType = good, misaligned = good, binType = good, trailing = good,
          oddBin = made(R"({"a":1})", Bytes{1, 2, 3, 4}), list = made("[1,2]"), broken = made("{\"a\":");
    putWord(version, 4, 1);
    // The file is really 96 bytes long while its header claims 100.
    length.resize(96);
    putWord(length, 8, 100);
    putWord(jsonType, 16, 0x12345678);
    putWord(misaligned, 12, std::uint32_t(j - 1));
    putWord(binType, 24 + j, 0);
    trailing.insert(trailing.end(), {0, 0, 0, 0});
    // The header must count the extra bytes too, or the length check would reject the file before
    // the BIN check is reached.
    putWord(trailing, 8, std::uint32_t(trailing.size()));
    // The four data bytes stay; the stated length of 3 is what is wrong.
    putWord(oddBin, 20 + wordAt(oddBin, 12), 3);
    Bytes magic = good;
    magic[0] = 'x';
    Bytes huge = good; // a JSON length near 2^32 must not wrap round
    // A multiple of 4, so the alignment check alone does not catch it. In 32 bits, 20 + 0xFFFFFFFC
    // would wrap to 16 and seem to fit the file.
    putWord(huge, 12, 0xFFFFFFFC);
    Bytes hugeBin = good;
    putWord(hugeBin, 20 + j, 0xFFFFFFFC);

    const std::string jsonChunkText = "a chunk is wrong: the first chunk is not JSON, or not aligned";
    const std::string binChunkText = "a chunk is wrong: the BIN chunk is not where the header says, or not aligned";
    struct Case { const char* what; Bytes bytes; std::string failure; };
    // The 19-byte file has the right magic but is shorter than the 20 fixed bytes, and gets the
    // same message as a wrong magic.
    const Case cases[] = {
        {"19 bytes", Bytes(good.begin(), good.begin() + 19), "not a .glb: the magic is wrong"},
        {"magic", magic, "not a .glb: the magic is wrong"},
        {"version 1", version, "glTF version 1, not 2"},
        {"length", length, "the header says 100 bytes; the file has 96"},
        {"JSON chunk type", jsonType, jsonChunkText},
        {"JSON length not aligned", misaligned, jsonChunkText},
        {"JSON length near 2^32", huge, jsonChunkText},
        {"BIN chunk type", binType, binChunkText},
        {"bytes after BIN", trailing, binChunkText},
        {"BIN length not aligned", oddBin, binChunkText},
        {"BIN length near 2^32", hugeBin, binChunkText},
        {"a list", list, "the JSON chunk is not a JSON object"},
        {"broken JSON", broken, "parse error"},
    };
    for (const Case& c : cases) EXPECT_EQ(readFailure(c.bytes), c.failure) << c.what;

    const GLB::File jsonOnly = GLB::read(made(R"({"k":[1]})"));
    EXPECT_TRUE(jsonOnly.bin.empty());
    EXPECT_EQ(jsonOnly.jsonLength, 12);
    EXPECT_EQ(jsonOnly.json["k"][0], 1);
    // The table has already shown that this file is refused; here the error's kind and the version
    // it found, 1, are checked.
    try {
        GLB::read(version);
    } catch (const GLB::ReadError& error) {
        EXPECT_EQ(error.kind(), GLB::ReadError::Kind::version);
        EXPECT_EQ(error.word(), 1u);
    }
}

} // namespace
