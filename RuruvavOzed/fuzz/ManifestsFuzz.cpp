// libFuzzer target for the capture folder's documents and the reference set's file, each read the
// way the checker, the capture screens and the assistant read them (the first byte picks which):
// the manifest beside a WAV, a run's run.json, the folder's capture.json, mix-reference.json. Any
// bytes give the document or its refusal; what reads is written and read back the same.

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "tools/fuzz/FuzzScratch.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

using namespace RuruvavOzed;

namespace {

const std::string folderName = "fuzz-pedal";

CaptureFolder captureFolder() { return CaptureFolder::in(OxbFuzz::scratch() / "library", folderName); }

void readFileManifest(const uint8_t* data, size_t size)
{
    const CaptureFolder folder = captureFolder();
    const std::filesystem::path relative = std::filesystem::path("library") / folderName / "di" / "take-1.json";
    OxbFuzz::freshFile(relative, data, size);
    const std::filesystem::path wav = folder.root / "di" / "take-1.wav";
    const CaptureManifestReading reading = folder.readManifest(wav);
    OxbFuzz::require(reading.present, "a manifest on disk is seen");
    OxbFuzz::require(reading.manifest.has_value() != !reading.problem.empty(), "a manifest reads or says why not");
    (void)folder.manifest(wav);
    if (reading.manifest) {
        const nlohmann::json written = *reading.manifest;
        OxbFuzz::require(written.get<CaptureFileManifest>() == *reading.manifest, "a manifest reads back as written");
    }
}

void readRunManifest(const uint8_t* data, size_t size)
{
    const CaptureFolder folder = captureFolder();
    const std::filesystem::path url = folder.runManifestURL("run-1");
    OxbFuzz::freshFile(std::filesystem::relative(url, OxbFuzz::scratch()), data, size);
    if (const std::optional<CaptureRunManifest> run = folder.runManifest("run-1")) {
        const nlohmann::json written = *run;
        OxbFuzz::require(written.get<CaptureRunManifest>() == *run, "run.json reads back as written");
    }
}

void readCaptureState(const uint8_t* data, size_t size)
{
    const CaptureFolder folder = captureFolder();
    OxbFuzz::freshFile(std::filesystem::relative(folder.stateURL(), OxbFuzz::scratch()), data, size);
    const std::optional<CaptureState> state = CaptureState::load(folder);
    (void)CaptureFolder::all(OxbFuzz::scratch() / "library");
    if (!state)
        return;
    (void)state->plan();
    state->save(folder);
    OxbFuzz::require(CaptureState::load(folder) == state, "capture.json reads back as written");
}

void readMixReference(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = OxbFuzz::freshFile(MixReferenceDocument::fileName, data, size);
    const std::optional<MixReferenceDocument> document = MixReferenceDocument::load(file);
    if (!document)
        return;
    document->write(file);
    OxbFuzz::require(MixReferenceDocument::load(file) == document, "mix-reference.json reads back as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0] % 4;
    ++data;
    --size;
    switch (pick) {
    case 0: readFileManifest(data, size); break;
    case 1: readRunManifest(data, size); break;
    case 2: readCaptureState(data, size); break;
    default: readMixReference(data, size); break;
    }
    return 0;
}
