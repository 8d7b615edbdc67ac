#pragma once
// The one Qt application of the model benchmarks, made on first use.
#include <QCoreApplication>

namespace OxbaneBench {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

}  // namespace OxbaneBench
