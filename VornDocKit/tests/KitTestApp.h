#pragma once
// One QApplication for the document kit's widget tests: offscreen (or the platform a test program that
// needs a real display names), the Fusion style, test-mode paths and settings in the test folder, so
// nothing reads or writes the user's own.
#include "VornDocKit/Images/ThumbnailDecoder.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <unistd.h>

inline QApplication& kitTestApp(const char* platform = "offscreen")
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "vorndockit-tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", platform);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OxbaneTests"));
    QCoreApplication::setApplicationName(QStringLiteral("vorndockit-tests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStringLiteral(OXB_TEST_TMP "/settings/") + QString::number(::getpid()));
    static QApplication* app = new QApplication(argc, argv);
    // The test program's application is never destroyed, so its exit routines never run: a picture still
    // decoding is waited for when the last test has run, before the process tears Qt down under it.
    struct FinishDecodes : testing::Environment {
        void TearDown() override { VornDocKit::ThumbnailDecoder::waitForDecodes(); }
    };
    testing::AddGlobalTestEnvironment(new FinishDecodes);
    QApplication::setStyle(QStringLiteral("Fusion"));
    return *app;
}
