#pragma once
// The one Qt application of the screen benchmarks, made on first use: offscreen, Fusion style and
// the bundled fonts, with nothing of the user's (settings and support files go to a scratch folder).
#include "OxbaneStudio/Theme/Fonts.h"

#include <QApplication>
#include <QDir>

#include <unistd.h>

namespace OxbaneBench {

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const QString scratch = QDir::tempPath() + "/oxbane-bench-views-" + QString::number(::getpid());
        QDir().mkpath(scratch);
        qputenv("XDG_CONFIG_HOME", scratch.toUtf8());
        qputenv("OXBANE_STUDIO_SUPPORT", scratch.toUtf8());
        qputenv("OXB_AUDIO_BACKENDS", "none");
        auto* a = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        OxbaneStudio::Fonts::registerBundled();
        return a;
    }();
    return *instance;
}

}  // namespace OxbaneBench
