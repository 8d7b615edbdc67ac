/*
 * Works out the delay between playing a sound and recording it, either by adding up the figures a
 * device reports or by measuring a click. A measurement records into a temporary file while the
 * engine clicks, waits, stops the engine and searches the recording for the click after each
 * expected beat. The tempo set in startMeasuring() and the grid in analyzeRecording() have to
 * agree, or the search windows miss the clicks. Results are kept in one JSON object under a key of
 * device, rate and buffer size, which each save reads and rewrites whole.
 */
#include "RuruvavOzed/Engine/Latency.h"

#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Engine/EngineError.h"
#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "Platform/DSP/Vector.h"
#include "TrackerEngine/engine/te_engine.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>

namespace RuruvavOzed {

namespace {

// A whole-number JSON object of the file, or absent when it does not decode as one.
std::optional<nlohmann::json> decodeStore(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    // One fraction or string rejects the whole store; even 384.0 does, because the parser holds it
    // as a float.
    for (const auto& [key, value] : json.items())
        if (!value.is_number_integer())
            return std::nullopt;
    return json;
}

std::optional<nlohmann::json> readStore(std::filesystem::path* movedAside)
{
    if (movedAside)
        movedAside->clear();
    auto url = Latency::storeURL();
    auto read = SupportFile::readJSON(url);
    std::optional<nlohmann::json> store;
    if (read.json)
        store = decodeStore(*read.json);
    if ((read.undecodable || (read.json && !store))) {
        // Never lose a file we could not read: keep it beside the new one.
        auto moved = SupportFile::moveAside(url);
        if (movedAside)
            *movedAside = moved;
    }
    return store;
}

} // namespace

std::filesystem::path Latency::storeURL()
{
    // The variable names the folder itself, so no "Oxbane Studio" level is added under it.
    QByteArray env = qgetenv("OXBANE_STUDIO_SUPPORT");
    if (!env.isEmpty())
        return std::filesystem::path(env.toStdString()) / "latency.json";
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(data.toStdString()) / "Oxbane Studio" / "latency.json";
}

int64_t Latency::reported(const AudioDeviceInfo& device, int64_t ioOffset)
{
    int64_t o = ioOffset;
    // Without a positive offset one is built from the device's figures: buffer 256 with safety
    // offsets 32 and 48 gives 336. The device and stream latencies are added in both cases.
    if (o <= 0)
        o = device.bufferFrames + device.inputSafetyOffset + device.outputSafetyOffset;
    return o + device.inputLatency + device.outputLatency + device.inputStreamLatency + device.outputStreamLatency;
}

std::string Latency::key(const std::string& uid, double sampleRate, int64_t bufferFrames)
{
    // The rate is cut to a whole number, so 44100 and 44100.5 share one key, such as
    // "uid|44100|256".
    return uid + "|" + std::to_string(static_cast<int64_t>(std::trunc(sampleRate))) + "|"
           + std::to_string(bufferFrames);
}

std::optional<int64_t> Latency::loadMeasured(const std::string& uid, double sampleRate, int64_t bufferFrames,
                                             std::filesystem::path* movedAside)
{
    auto store = readStore(movedAside);
    if (!store)
        return std::nullopt;
    auto it = store->find(key(uid, sampleRate, bufferFrames));
    if (it == store->end())
        return std::nullopt;
    return it->get<int64_t>();
}

std::map<std::string, int64_t> Latency::loadAllMeasured(std::filesystem::path* movedAside)
{
    std::map<std::string, int64_t> all;
    if (const auto store = readStore(movedAside))
        for (const auto& [key, value] : store->items())
            all[key] = value.get<int64_t>();
    return all;
}

void Latency::saveMeasured(int64_t samples, const std::string& uid, double sampleRate, int64_t bufferFrames,
                           std::filesystem::path* movedAside)
{
    // Starts from the stored object so that measurements of other devices and settings survive the
    // rewrite.
    nlohmann::json store = readStore(movedAside).value_or(nlohmann::json::object());
    store[key(uid, sampleRate, bufferFrames)] = samples;
    SupportFile::writeAtomically(storeURL(), SupportFile::pretty(store));
}

// Expects keys in the form key() builds. A measured entry replaces a stored one with the same key,
// and the result is that of the write.
bool Latency::saveMeasured(const std::map<std::string, int64_t>& measured)
{
    nlohmann::json store = readStore(nullptr).value_or(nlohmann::json::object());
    for (const auto& [key, samples] : measured)
        store[key] = samples;
    return SupportFile::writeAtomically(storeURL(), SupportFile::pretty(store));
}

std::filesystem::path Latency::recordingURL()
{
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return std::filesystem::path(QDir::tempPath().toStdString()) / ("oxbane-studio-loopback-" + uuid.toStdString() + ".wav");
}

Latency::Prepared Latency::prepareMeasuring(double sampleRate, int32_t input)
{
    Prepared prepared{{recordingURL(), sampleRate}, {}};
    RecordTarget target;
    target.input = input;
    target.url = prepared.recording.url;
    try {
        prepared.takes = AudioEngine::createTakes(sampleRate, {target});
    } catch (...) {
        // The error_code form keeps the removal from throwing in place of the first error, also
        // when no file was made.
        std::error_code ignored;
        std::filesystem::remove(prepared.recording.url, ignored);
        throw;
    }
    return prepared;
}

Latency::Recording Latency::startMeasuring(AudioEngine& engine, int32_t output, int32_t input)
{
    if (!engine.isOpen())
        throw EngineError::notOpen();
    Prepared prepared = prepareMeasuring(te_sample_rate(engine.kernel()), input);
    try {
        // std::move only casts here: the takes stay in prepared until recordInto() is handed them,
        // so an earlier failure can still discard them.
        return startMeasuring(engine, output, std::move(prepared));
    } catch (...) {
        prepared.takes.discard();
        throw;
    }
}

Latency::Recording Latency::startMeasuring(AudioEngine& engine, int32_t output, Prepared&& prepared)
{
    te_engine* e = engine.kernel();
    te_set_tempo(e, 4, 4, 120);
    te_set_click(e, 1, output, 0.9f);
    te_set_click_sound(e, 0);
    engine.recordInto(0, 0, std::move(prepared.takes));
    return prepared.recording;
}

Latency::Measurement Latency::measure(AudioEngine& engine, int32_t output, int32_t input, const Wait& wait)
{
    const Recording recording = startMeasuring(engine, output, input);
    try {
        if (wait)
            wait(measureLength);
        else
            std::this_thread::sleep_for(measureLength);
    } catch (...) {
        // The engine stops first, so the recording has ended before its file is removed.
        engine.stop();
        std::error_code ignored;
        std::filesystem::remove(recording.url, ignored);
        throw;
    }
    engine.stop();
    return analyzeRecording(recording.url, recording.sampleRate);
}

Latency::Measurement Latency::analyzeRecording(const std::filesystem::path& url, double sampleRate)
{
    // Deletes the recording on every way out, a throwing read included, so a recording can be
    // analysed only once.
    struct Remove {
        const std::filesystem::path& url;
        ~Remove()
        {
            std::error_code ignored;
            std::filesystem::remove(url, ignored);
        }
    } remove{url};
    WAVFile::Contents contents = WAVFile::read(url);
    std::vector<float> first = contents.channels.empty() ? std::vector<float>() : std::move(contents.channels[0]);
    TempoGrid grid;
    grid.bpm = 120;
    grid.numerator = 4;
    grid.denominator = 4;
    grid.sampleRate = sampleRate;
    return analyze(first, grid, 16384);
}

int32_t Latency::clickLength(double sampleRate)
{
    return static_cast<int32_t>(std::floor(0.03 * sampleRate));
}

// Computes a decaying cosine, the template analyze() searches for. Just under the last fifth fades
// out: with count 1440, q is 288 and the factor runs from 287/288 at j = 1153 to 1/288 at the last
// sample. Counts below 5 skip the fade, as q would be 0.
void Latency::clickTable(float* destination, int32_t count, bool accent, double sampleRate)
{
    if (count <= 0)
        return;
    const double f = accent ? 1760.0 : 1100.0;
    const int32_t q = count / 5;
    for (int32_t j = 0; j < count; ++j) {
        double t = j / sampleRate;
        double v = std::cos(2 * std::numbers::pi * f * t) * std::exp(-t / 0.006);
        int32_t r = count - j;
        if (count >= 5 && r < q)
            v = (double(r) / q) * v;
        destination[j] = static_cast<float>(v * (accent ? 1.0 : 0.7));
    }
}

Latency::Measurement Latency::analyze(const std::vector<float>& recorded, const TempoGrid& grid, int64_t maxLag)
{
    Measurement m;
    const int64_t n = int64_t(recorded.size());
    if (n == 0)
        return m;
    for (float v : recorded)
        m.peak = std::max(m.peak, std::fabs(v));
    // Too quiet to hold a click: the result carries the peak but no beats, which tells silence
    // apart from beats that disagree.
    if (!(m.peak > 0.003f))
        return m;

    const int32_t length = clickLength(grid.sampleRate);
    if (maxLag < 1 || length < 1)
        return m;
    std::vector<float> templ(static_cast<size_t>(length));
    std::vector<float> correlation(static_cast<size_t>(maxLag));
    for (int64_t beat = 1; beat <= 3; ++beat) {
        clickTable(templ.data(), length, grid.numerator != 0 && beat % grid.numerator == 0, grid.sampleRate);
        int64_t start = grid.beatStart(beat);
        // The correlation reads as far as recorded[start + maxLag + length - 2], so the whole
        // window must exist. At 48000 Hz length is 1440, and with maxLag 16384 a beat starting at
        // 24000 needs 41824 samples.
        if (n < start + maxLag + length)
            break;
        // c(d) = sum over k of recorded[start + d + k] * template[k], for every delay d at once.
        Platform::DSP::conv(recorded.data() + start, templ.data(), correlation.data(), size_t(maxLag), size_t(length));
        int64_t best = 0;
        float bestValue = 0;
        for (int64_t d = 0; d < maxLag; ++d) {
            // The absolute value also finds a click whose polarity was inverted on the way, and
            // the strict comparison keeps the earliest of equal peaks.
            float a = std::fabs(correlation[size_t(d)]);
            if (a > bestValue) {
                bestValue = a;
                best = d;
            }
        }
        m.perBeat.push_back(best);
    }
    if (m.perBeat.empty())
        return m;
    std::vector<int64_t> sorted = m.perBeat;
    std::sort(sorted.begin(), sorted.end());
    int64_t median = sorted[sorted.size() / 2];
    // The beats must agree within 4 samples: 512, 514, 513 give 513, while 512, 513, 600 spread
    // over 88 and fill perBeat without setting samples. With two beats the median is the larger.
    if (sorted.back() - sorted.front() <= 4)
        m.samples = median;
    return m;
}

} // namespace RuruvavOzed
