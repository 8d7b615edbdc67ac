#pragma once
// The one Qt application of a benchmark program, made on first use. Every file of a program asks
// for it here rather than making its own: a second application object in one process is an error
// Qt does not forgive, and which benchmark runs first depends on the filter.
#include <QCoreApplication>

#include <string>

namespace OxbaneBench {

// `program` names the process to Qt (argv[0]); the first call's name and type win. Qt keeps the
// argument count and vector for the application's whole life, so they are kept here too.
template <class App = QCoreApplication>
App& application(const char* program = OXB_BENCH_PROGRAM)
{
    static std::string name = program;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static App* app = new App(argc, argv);
    return *app;
}

}  // namespace OxbaneBench
