// The pedal export read back by readers that are not ours: the Khronos glTF validator, glTF
// Transform (which dequantises the positions) and assimp.
#include "PedalKit/Export/PedalExport.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Scene/PedalModel.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

using namespace PedalKit;
namespace fs = std::filesystem;

namespace {

// create_directories accepts a folder that already exists, so each caller can ask for it without
// checking.
fs::path glbFolder() {
    const fs::path folder = fs::path(OXB_TEST_TMP) / "glb";
    fs::create_directories(folder);
    return folder;
}

// QFile closes and flushes when it goes out of scope, so the file is complete before the caller
// hands its path to another process. The name matters beyond the disk: results are later looked up
// as name + ".glb", and saving the same name again replaces the earlier file.
fs::path save(const Bytes& bytes, const std::string& name) {
    const fs::path file = glbFolder() / (name + ".glb");
    QFile out(QString::fromStdString(file.string()));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return file;
}

// One JSON line per file from the Node script.
std::map<std::string, JSON> readBack(const std::vector<fs::path>& files) {
    // The script takes the npm folder as its first argument and the files after it.
    QStringList arguments{QStringLiteral(OXB_SOURCE_DIR "/PedalKit/tests/tools/check-glb.mjs"), QStringLiteral(OXB_NPM_DIR)};
    for (const fs::path& file : files) arguments << QString::fromStdString(file.string());
    QProcess node;
    node.start(QStringLiteral(OXB_NODE), arguments);
    // -1 waits without a time limit, since one run reads a whole batch of files. QProcess collects
    // the output meanwhile, and it is read after the end.
    EXPECT_TRUE(node.waitForFinished(-1));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    std::map<std::string, JSON> results;
    for (const QByteArray& line : node.readAllStandardOutput().split('\n')) {
        // The output ends in a newline, so split leaves an empty last piece that is not JSON.
        if (line.trimmed().isEmpty()) continue;
        JSON result = JSON::parse(line.toStdString());
        // Keyed by the file name the script reports, such as "tag.glb". Two lines for one name
        // would leave one entry, which a caller notices by comparing the number of results with
        // the number of files.
        results[result["file"]] = result;
    }
    return results;
}

// Every geometry position of a tree, in its own frame (what a mesh holds before its node's transform).
std::vector<std::array<float, 3>> modelPositions(const Node& node) {
    // Walks the tree depth first and copies the positions out, so the result does not depend on
    // the nodes afterwards. A node without geometry, or without a vertex source, adds nothing
    // itself but its children are still visited.
    std::vector<std::array<float, 3>> out;
    if (node.geometry)
        if (const GeometrySource* source = node.geometry->source(Semantic::vertex))
            for (int v = 0; v < source->vectorCount; ++v) {
                // Sources may be interleaved, so vertex v starts at dataOffset + v * dataStride.
                // The three components are read as 32-bit little-endian floats, 4 bytes apart.
                const char* at = source->data.constData() + source->dataOffset + v * source->dataStride;
                out.push_back({qFromLittleEndian<float>(at), qFromLittleEndian<float>(at + 4), qFromLittleEndian<float>(at + 8)});
            }
    for (const NodeRef& child : node.children()) {
        const auto more = modelPositions(*child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// Each dequantised position lies within half a step of some position of the model.
void expectDequantisedNearModel(const JSON& result, const std::vector<std::array<float, 3>>& model) {
    double largestStep = 0;
    for (const JSON& mesh : result["meshes"]) largestStep = std::max(largestStep, double(mesh["step"]));
    // The lower limit keeps the divisions below away from zero when the steps are tiny.
    const double cell = std::max(largestStep, 1e-6);
    std::map<std::array<long, 3>, std::vector<std::array<float, 3>>> grid;
    for (const auto& p : model) grid[{long(std::floor(p[0] / cell)), long(std::floor(p[1] / cell)), long(std::floor(p[2] / cell))}].push_back(p);
    size_t checked = 0;
    for (const JSON& mesh : result["meshes"]) {
        // Rounding to a grid moves a coordinate by half a step at most. The factor and the 1e-7
        // leave room for float rounding on top of that.
        const double half = double(mesh["step"]) / 2 * 1.0001 + 1e-7;
        const std::vector<double> positions = mesh["positions"];
        for (size_t i = 0; i + 2 < positions.size(); i += 3) {
            const long cx = long(std::floor(positions[i] / cell)), cy = long(std::floor(positions[i + 1] / cell)),
                       cz = long(std::floor(positions[i + 2] / cell));
            bool found = false;
            // The tolerance is smaller than a cell, so a matching point is in the same cell or a
            // direct neighbour, and 27 cells are enough. Each loop also tests found, so the first
            // match ends all three.
            for (long dx = -1; dx <= 1 && !found; ++dx)
                for (long dy = -1; dy <= 1 && !found; ++dy)
                    for (long dz = -1; dz <= 1 && !found; ++dz) {
                        const auto bucket = grid.find({cx + dx, cy + dy, cz + dz});
                        if (bucket == grid.end()) continue;
                        for (const auto& p : bucket->second)
                            if (std::abs(p[0] - positions[i]) <= half && std::abs(p[1] - positions[i + 1]) <= half &&
                                std::abs(p[2] - positions[i + 2]) <= half) {
                                found = true;
                                break;
                            }
                    }
            EXPECT_TRUE(found) << result["file"] << " " << mesh["node"] << " vertex " << i / 3;
            // One miss is enough to fail the test; going on could print thousands of lines for one
            // bad mesh.
            if (!found) return;
            ++checked;
        }
    }
    // With no meshes or no positions the loops above would pass without comparing anything.
    EXPECT_GT(checked, 0u);
}

// Only errors fail the test. The validator marks warnings with severity 1, and their codes go into
// a set shared by the files, so each code is printed once at the end.
void expectValid(const JSON& result, std::set<std::string>& warnings) {
    EXPECT_EQ(result["errors"], 0) << result["file"] << ": " << result["messages"].dump();
    for (const JSON& message : result["messages"])
        if (message["severity"] == 1) warnings.insert(std::string(message["code"]));
}

// assimp, without its post-processing, makes one mesh of every glTF primitive, adds a default
// material of its own after the file's, and counts the embedded pictures as textures.
void expectAssimpSees(const fs::path& file, const PedalExport::Report& report) {
    QFile in(QString::fromStdString(file.string()));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray raw = in.readAll();
    const JSON json = GLB::read(std::span(reinterpret_cast<const std::uint8_t*>(raw.constData()), size_t(raw.size()))).json;
    int primitives = 0;
    // The expected number comes from the file itself, summed over its meshes, because one glTF
    // mesh may hold several primitives.
    for (const JSON& mesh : json["meshes"]) primitives += int(mesh["primitives"].size());
    // A file without pictures may have no images array, so the key is tested before it is read.
    const int images = json.contains("images") ? int(json["images"].size()) : 0;

    QProcess assimp;
    // -r asks for the raw import; the usual post-processing could join or split meshes and upset
    // the count.
    assimp.start(QStringLiteral(OXB_ASSIMP), {QStringLiteral("info"), QString::fromStdString(file.string()), QStringLiteral("-r")});
    EXPECT_TRUE(assimp.waitForFinished(-1));
    const std::string info = assimp.readAllStandardOutput().toStdString();
    const auto countOf = [&](const std::string& label) {
        // The leading newline ties the label to the start of a line, so the same word further
        // along a line does not match.
        const size_t at = info.find("\n" + label);
        // -1 can equal none of the expected counts, so a missing label fails the comparison.
        if (at == std::string::npos) return -1;
        // Skips the padding after the label, and atoi then stops at the first character that is
        // not a digit.
        return std::atoi(info.c_str() + info.find_first_not_of(" ", at + 1 + label.size()));
    };
    EXPECT_EQ(countOf("Meshes:"), primitives) << file;
    EXPECT_EQ(countOf("Materials:"), report.materials + 1) << file;
    EXPECT_EQ(countOf("Textures (embed.):"), images) << file;
    EXPECT_GE(images, report.textures > 0 ? 1 : 0);
    // The node tree: the root on a line of its own, every other node after a branch mark.
    for (const QString& name : report.names) {
        const std::string n = name.toStdString();
        // The newline after the name makes the match end there: "knob-1" is not found in the line
        // of "knob-10".
        EXPECT_TRUE(info.find("\u2574" + n + "\n") != std::string::npos || info.find("\n" + n + "\n") != std::string::npos) << n;
    }
}

TEST(PedalExportReaders, EveryBoxAndFinishReadsBack) {
    std::vector<fs::path> files;
    std::map<std::string, std::pair<PedalExport::Report, std::vector<std::array<float, 3>>>> expected;
    for (PedalBox box : allOf<PedalBox>())
        for (PedalFinish finish : allOf<PedalFinish>()) {
            PedalLook look = PedalLooks::look("Tape Echo", PedalFamily::delay);
            look.box = box;
            look.finish = finish;
            if (box == PedalBox::large) look.knobs = {"A", "B", "C", "D", "E", "F"};
            // Box and finish together make the name unique, so no file overwrites another and
            // expected has one entry per file.
            const std::string name = "pedal-" + word(box).toStdString() + "-" + word(finish).toStdString();
            const PedalExport::Result result = PedalExport::model(look, {}, std::nullopt, QString::fromStdString(name));
            EXPECT_LE(result.report.bytes, PedalExport::budgetBytes) << name;
            files.push_back(save(result.bytes, name));
            // The temporary PedalModel lives until the end of this statement, which is long enough
            // because modelPositions returns copies.
            expected[name + ".glb"] = {result.report, modelPositions(*PedalModel(look, {}).node())};
        }
    QImage card(300, 120, QImage::Format_ARGB32);
    card.fill(QColor(250, 240, 220, 255));
    // A single clear pixel makes this a picture with transparency, unlike an evenly opaque card.
    card.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    const PedalExport::Result tag = PedalExport::tag(card, 6, 2.4);
    files.push_back(save(tag.bytes, "tag"));
    // The tag is a flat rectangle centred on the origin: 6 by 2.4 gives corners at ±3 and ±1.2,
    // with z at 0.
    expected["tag.glb"] = {tag.report, {{-3, -1.2f, 0}, {3, -1.2f, 0}, {3, 1.2f, 0}, {-3, 1.2f, 0}}};

    const PedalExport::Result plank = PedalExport::plank(RoomTheme::light, 60, 20, 2);
    files.push_back(save(plank.bytes, "plank"));
    NodeRef plankModel = Node::make();
    // The same solid built without the exporter, from half the length and half the depth: 60 / 2 =
    // 30 and 20 / 2 = 10. Where the plank sits on its shelf does not matter, as positions are
    // compared in the mesh's own frame.
    plankModel->geometry = enclosure(30, 10, 0.18, 2, 0.18, 0, 0, true).mesh.geometry({});
    expected["plank.glb"] = {plank.report, modelPositions(*plankModel)};

    const auto results = readBack(files);
    // An assertion, because the loop below runs over the results and would silently pass over a
    // file that gave none.
    ASSERT_EQ(results.size(), files.size());
    std::set<std::string> warnings;
    for (const auto& [file, result] : results) {
        expectValid(result, warnings);
        expectDequantisedNearModel(result, expected[file].second);
        expectAssimpSees(glbFolder() / file, expected[file].first);
    }
    std::string seen;
    for (const auto& code : warnings) seen += code + " ";
    std::printf("validator warnings: %s\n", seen.empty() ? "none" : seen.c_str());
}

// Writes a file again with its JSON and BIN changed.
Bytes glbOf(const JSON& json, const Bytes& bin) {
    std::string text = json.dump();
    while (text.size() % 4) text.push_back(' ');
    Bytes padded = bin;
    while (padded.size() % 4) padded.push_back(0);
    // 28 is the 12-byte header plus the two 8-byte chunk heads.
    Bytes out(28 + text.size() + padded.size());
    const auto put = [&](size_t at, std::uint32_t word) { qToLittleEndian(word, out.data() + at); };
    put(0, GLB::magic);
    put(4, 2);
    // The total length includes the header, while each chunk's length counts its padded content
    // but not its own 8 bytes.
    put(8, std::uint32_t(out.size()));
    put(12, std::uint32_t(text.size()));
    put(16, GLB::jsonChunk);
    std::copy(text.begin(), text.end(), out.begin() + 20);
    put(20 + text.size(), std::uint32_t(padded.size()));
    put(24 + text.size(), GLB::binChunk);
    std::copy(padded.begin(), padded.end(), out.begin() + std::ptrdiff_t(28 + text.size()));
    return out;
}

TEST(PedalExportReaders, A65536VertexPrimitiveNeeds32BitIndices) {
    // 65,536 distinct vertices in 21,846 triangles (the last one reuses two earlier corners).
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t v = 0; v < 65536; ++v) {
        // The column v % 256 and the row v / 256 differ for each v, so no two vertices can be
        // welded and the count stays at 65,536.
        positions.insert(positions.end(), {float(v % 256), float(v / 256), float((v * 7) % 13)});
        indices.push_back(v);
    }
    // 65,536 is one more than a multiple of 3. Two further indices make 65,538 = 3 * 21,846, and
    // the last triangle is (65535, 0, 1).
    indices.insert(indices.end(), {0, 1});
    auto geometry = std::make_shared<Geometry>();
    geometry->sources.push_back(GeometrySource::floats(Semantic::vertex, positions, 3));
    geometry->elements.push_back(GeometryElement::triangles(indices));
    NodeRef node = Node::make("many");
    node->geometry = geometry;
    const PedalExport::Result result = PedalExport::glb(node, 1024);
    EXPECT_EQ(result.report.vertices, 65536);

    // The same file with its indices narrowed to 16 bits: 65535 is the restart value.
    GLB::File file = GLB::read(result.bytes);
    const int accessorIndex = file.json["meshes"][0]["primitives"][0]["indices"];
    JSON& accessor = file.json["accessors"][size_t(accessorIndex)];
    // 5125 is glTF's unsigned int, and 5123 further down its unsigned short.
    EXPECT_EQ(accessor["componentType"], 5125);
    JSON& view = file.json["bufferViews"][size_t(accessor["bufferView"])];
    const size_t offset = view["byteOffset"], length = view["byteLength"];
    Bytes bin = file.bin;
    while (bin.size() % 4) bin.push_back(0);
    // The narrow indices go behind the existing data, at a multiple of 4, so the offsets of the
    // other buffer views still hold.
    const size_t narrowAt = bin.size();
    for (size_t i = 0; i < length / 4; ++i) {
        // Nothing is lost in the cast, since the highest index is 65535.
        const std::uint16_t index = std::uint16_t(qFromLittleEndian<std::uint32_t>(file.bin.data() + offset + 4 * i));
        // Low byte first, as glTF stores its numbers little-endian.
        bin.push_back(std::uint8_t(index));
        bin.push_back(std::uint8_t(index >> 8));
    }
    view["byteOffset"] = narrowAt;
    view["byteLength"] = length / 2;
    accessor["componentType"] = 5123;
    // The buffer has grown and must cover the appended indices, or the validator would report the
    // view's range and not just the restart value.
    file.json["buffers"][0]["byteLength"] = bin.size();

    const fs::path wide = save(result.bytes, "many-32"), narrow = save(glbOf(file.json, bin), "many-16");
    const auto results = readBack({wide, narrow});
    EXPECT_EQ(results.at("many-32.glb")["errors"], 0) << results.at("many-32.glb")["messages"].dump();
    EXPECT_GT(results.at("many-16.glb")["errors"], 0);
    // Looks for the particular code, so that a mistake in the rewritten file cannot pass for the
    // expected error.
    EXPECT_NE(results.at("many-16.glb")["messages"].dump().find("ACCESSOR_INDEX_PRIMITIVE_RESTART"), std::string::npos)
        << results.at("many-16.glb")["messages"].dump();
}

} // namespace
