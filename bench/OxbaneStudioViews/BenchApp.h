#pragma once
// The screen benchmarks' application: the program's one application (bench/BenchApplication.h) as
// a QApplication, offscreen, in the Fusion style with the bundled fonts, and with nothing of the
// user's (settings and support files go to a scratch folder).
#include "bench/BenchApplication.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QApplication>
#include <QDir>

#include <unistd.h>

namespace OxbaneBench {

inline QApplication& app()
{
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const QString scratch = QDir::tempPath() + "/oxbane-bench-views-" + QString::number(::getpid());
        QDir().mkpath(scratch);
        qputenv("XDG_CONFIG_HOME", scratch.toUtf8());
        qputenv("OXBANE_STUDIO_SUPPORT", scratch.toUtf8());
        qputenv("OXB_AUDIO_BACKENDS", "none");
        QApplication& a = application<QApplication>();
        QApplication::setStyle(QStringLiteral("Fusion"));
        OxbaneStudio::Fonts::registerBundled();
        return &a;
    }();
    return *instance;
}

}  // namespace OxbaneBench
