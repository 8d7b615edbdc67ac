/*
 * Hands out one QCoreApplication, made on first request, and scratch folders that are emptied each
 * time they are asked for. Asking for a folder sets up the application first; an application that
 * already exists is returned as it stands, without the test-mode paths or the settings folder
 * being applied.
 */
#pragma once
// The one core application of the effects host's tests, with settings in a per-process folder, and
// fresh scratch folders under the test folder.

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <string>
#include <unistd.h>

inline QCoreApplication& effectsTestApp() {
    if (auto* existing = QCoreApplication::instance()) return *existing;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must outlast this call.
    static int argc = 1;
    static char name[] = "effects-host-tests";
    static char* argv[] = {name, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OxbaneTests"));
    QCoreApplication::setApplicationName(QStringLiteral("effects-host-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStringLiteral(OXB_TEST_TMP "/settings/") + QString::number(::getpid()));
    static auto* made = new QCoreApplication(argc, argv);
    return *made;
}

inline std::filesystem::path effectsScratch(const std::string& name) {
    effectsTestApp();
    const auto dir = std::filesystem::path(OXB_TEST_TMP) / (name + "-" + std::to_string(::getpid()));
    // The same name in one process gives the same path, so a second call wipes what the first one
    // left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
