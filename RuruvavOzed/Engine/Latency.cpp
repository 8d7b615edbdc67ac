#include "RuruvavOzed/Engine/Latency.h"

#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace RuruvavOzed {

namespace {

// A whole-number JSON object of the file, or absent when it does not decode as one.
std::optional<nlohmann::json> decodeStore(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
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
    QByteArray env = qgetenv("OXBANE_STUDIO_SUPPORT");
    if (!env.isEmpty())
        return std::filesystem::path(env.toStdString()) / "latency.json";
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(data.toStdString()) / "Oxbane Studio" / "latency.json";
}

int64_t Latency::reported(const AudioDeviceInfo& device, int64_t ioOffset)
{
    int64_t o = ioOffset;
    if (o <= 0)
        o = device.bufferFrames + device.inputSafetyOffset + device.outputSafetyOffset;
    return o + device.inputLatency + device.outputLatency + device.inputStreamLatency + device.outputStreamLatency;
}

std::string Latency::key(const std::string& uid, double sampleRate, int64_t bufferFrames)
{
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

void Latency::saveMeasured(int64_t samples, const std::string& uid, double sampleRate, int64_t bufferFrames,
                           std::filesystem::path* movedAside)
{
    nlohmann::json store = readStore(movedAside).value_or(nlohmann::json::object());
    store[key(uid, sampleRate, bufferFrames)] = samples;
    SupportFile::writeAtomically(storeURL(), SupportFile::pretty(store));
}

std::filesystem::path Latency::recordingURL()
{
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return std::filesystem::path(QDir::tempPath().toStdString()) / ("oxbane-studio-loopback-" + uuid.toStdString() + ".wav");
}

Latency::Measurement Latency::analyzeRecording(const std::filesystem::path& url, double sampleRate)
{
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
    return analyze(first, Grid{4, 4, 120, sampleRate}, 16384);
}

int32_t Latency::clickLength(double sampleRate)
{
    return static_cast<int32_t>(std::floor(0.03 * sampleRate));
}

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

int64_t Latency::beatStart(int64_t beat, int32_t denominator, double sampleRate, double tempo)
{
    // This order of operations, exactly: screens and the click must agree to the sample.
    double t = double(beat) * 60.0;
    t = sampleRate * t;
    t = t * 4;
    double d = tempo * denominator;
    return static_cast<int64_t>(std::round(t / d));
}

Latency::Measurement Latency::analyze(const std::vector<float>& recorded, const Grid& grid, int64_t maxLag)
{
    Measurement m;
    const int64_t n = int64_t(recorded.size());
    if (n == 0)
        return m;
    for (float v : recorded)
        m.peak = std::max(m.peak, std::fabs(v));
    if (!(m.peak > 0.003f))
        return m;

    const int32_t length = clickLength(grid.sampleRate);
    std::vector<float> templ(size_t(std::max(length, 0)));
    for (int64_t beat = 1; beat <= 3; ++beat) {
        clickTable(templ.data(), length, grid.numerator != 0 && beat % grid.numerator == 0, grid.sampleRate);
        int64_t start = beatStart(beat, grid.denominator, grid.sampleRate, grid.bpm);
        if (n < start + maxLag + length)
            break;
        int64_t best = 0;
        double bestValue = 0;
        for (int64_t d = 0; d < maxLag; ++d) {
            const float* x = recorded.data() + start + d;
            float c = 0;
            for (int32_t k = 0; k < length; ++k)
                c += x[k] * templ[size_t(k)];
            double a = std::fabs(double(c));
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
    if (sorted.back() - sorted.front() <= 4)
        m.samples = median;
    return m;
}

} // namespace RuruvavOzed
