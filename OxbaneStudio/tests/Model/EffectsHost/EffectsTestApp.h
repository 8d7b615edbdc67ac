#pragma once
// The one core application of the effects host's tests, with settings in a per-process folder, and
// fresh scratch folders under the test folder.

#include "Platform/Audio/VirtualDevice.h"
#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

inline QCoreApplication& effectsTestApp() {
    if (auto* existing = QCoreApplication::instance()) return *existing;
    static int argc = 1;
    static char name[] = "effects-host-tests";
    static char* argv[] = {name, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OxbaneTests"));
    QCoreApplication::setApplicationName(QStringLiteral("effects-host-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStringLiteral(OXB_TEST_TMP "/settings/") + QString::number(::getpid()));
    static QCoreApplication made(argc, argv); // ends with the program
    return made;
}

// The settings' writer has written what the tests changed when they end, before the program's exit
// takes down Qt's own settings cache beneath it (the application, made on first use, ends after it).
class SettingsWrittenAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override {
        if (QCoreApplication::instance()) Platform::Settings::SettingsStore::shared().flush();
    }
};
inline ::testing::Environment* const settingsWrittenAtTheEnd =
    ::testing::AddGlobalTestEnvironment(new SettingsWrittenAtTheEnd);

inline std::filesystem::path effectsScratch(const std::string& name) {
    effectsTestApp();
    const auto dir = std::filesystem::path(OXB_TEST_TMP) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The largest absolute sample of the device's first output channel, kept in `peak` as cycles run.
inline void measureOutputPeak(Platform::Audio::VirtualDevice& device, std::atomic<float>& peak) {
    device.setOutputSink([&peak](const oxb_audio_buffer_list& output, int64_t) {
        const auto& b = output.buffers[0];
        float largest = 0;
        for (uint32_t i = 0; i < b.bytes / sizeof(float); i += b.channels)
            largest = std::max(largest, b.data[i] < 0 ? -b.data[i] : b.data[i]);
        peak.store(std::max(peak.load(), largest));
    });
}

// A virtual interface of this process, plugged in (its clock runs only when a test runs cycles).
inline std::shared_ptr<Platform::Audio::VirtualDevice> plugDevice(const std::string& name) {
    Platform::Audio::VirtualDeviceConfig config;
    config.name = name;
    config.uid = name + "-" + std::to_string(::getpid());
    return Platform::Audio::VirtualDevice::plug(config);
}
