#pragma once
// What the benchmarks of a song played through the studio share: a folder of their own, a virtual
// interface that runs in real time, as a card does, and a song of one track of a tone open on it.
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace OxbaneBench {

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the event loop until `done` holds, as the studio's own loop would.
template <class Done> void runUntil(const Done& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// `name`, a folder of the temporary one emptied for the benchmark, holding the studio's support and
// cache folders; no audio system is looked for but the virtual interfaces.
inline std::filesystem::path studioFolder(const std::string& name)
{
    const std::filesystem::path root = std::filesystem::path(QDir::tempPath().toStdString()) / name;
    std::filesystem::remove_all(root);
    qputenv("OXBANE_STUDIO_SUPPORT", QByteArray::fromStdString((root / "support").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cache").string()));
    qputenv("OXB_AUDIO_BACKENDS", "none");
    return root;
}

inline std::shared_ptr<Platform::Audio::VirtualDevice> realTimeInterface(const std::string& name, const std::string& uid,
                                                                         int rate)
{
    Platform::Audio::VirtualDeviceConfig config;
    config.name = name;
    config.uid = uid;
    config.clock = Platform::Audio::VirtualDeviceConfig::Clock::realTime;
    config.sampleRate = rate;
    config.sampleRates = {double(rate)};
    return Platform::Audio::VirtualDevice::plug(config);
}

// The song `name` in `root`, saved: track 1 plays a take of `frames` of a 110-Hz tone.
inline RuruvavOzed::SongDocument toneSong(const std::filesystem::path& root, const std::string& name,
                                          std::int64_t frames, int rate)
{
    using namespace RuruvavOzed;
    SongDocument document = SongDocument::create(root / (name + ".talvek"), name);
    std::filesystem::create_directories(document.audioURL());
    {
        WAVWriter writer(document.audioURL() / "take.wav", rate, 1, 0, std::nullopt, "");
        std::vector<float> block(static_cast<std::size_t>(rate));
        for (std::int64_t at = 0; at < frames; at += rate) {
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = 0.4f * float(std::sin(double(at + std::int64_t(i)) * 2 * M_PI * 110 / rate));
            writer.append(block);
        }
        writer.finish();
    }
    document.song.takes.push_back(Take(1, "take.wav", 0, frames));
    document.save();
    return document;
}

// `document` open in `model` with its tracks rendered, the engine on `device` at `rate`.
inline void openOn(OxbaneStudio::AppModel& model, const RuruvavOzed::SongDocument& document,
                   const Platform::Audio::VirtualDevice& device, int rate)
{
    model.openSong(document.url);
    runUntil([&] { return model.rendering.empty(); });
    model.engine.open(device.id(), rate, 256);
    model.device = model.engine.device();
}

} // namespace OxbaneBench
