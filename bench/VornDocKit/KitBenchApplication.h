#pragma once
// The one application every document-kit benchmark draws on: offscreen unless the caller picked a
// platform, Fusion like the studio, and the kit's bundled faces, so text measures the same in every
// benchmark and in the kit's tests.
#include "bench/BenchApplication.h"
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>

namespace OxbaneBench {

inline QApplication& kitApplication()
{
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication& a = application<QApplication>();
        QApplication::setStyle(QStringLiteral("Fusion"));
        VornDocKit::VornDocFonts::registerBundledFonts();
        return &a;
    }();
    return *instance;
}

}  // namespace OxbaneBench
