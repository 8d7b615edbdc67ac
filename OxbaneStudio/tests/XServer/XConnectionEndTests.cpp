// The quit's very last steps end the X connection and then the process. A thread that makes an X call
// in between (a 3D view's drawing, on a loaded machine) meets the ended connection: it must end the
// process with the quit's status, not through Xlib's "fatal IO error" exit, whose exit handlers then
// ran under the threads still at work and aborted the quit ("Resource deadlock avoided").
#include "OxbaneStudio/App/LetGoAtEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

// Last: Xlib's header defines macros (Status, None, Bool) that no header above may meet. The file is
// compiled alone for the same reason.
#include <X11/Xlib.h>

namespace {

constexpr int quitStatus = 7;

TEST(XConnectionEnd, AnXCallOnAnotherThreadEndsTheProcessWithTheQuitsStatus)
{
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb") << "run under xvfb-run with the xcb platform";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OXB_X_END_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=XConnectionEndChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the child never ended";
    const QString said = QString::fromLocal8Bit(child.readAllStandardError());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child crashed; it said:\n" << said.toStdString();
    EXPECT_EQ(child.exitCode(), quitStatus) << "it said:\n" << said.toStdString();
    EXPECT_FALSE(said.contains("XIO")) << said.toStdString();
}

// The child: a thread calls X without a pause while the main thread ends the connection, then waits
// where the quit's `_exit` would come, so that only the calling thread can end the process in time.
TEST(XConnectionEndChild, CallsXOnAThreadWhileTheConnectionEnds)
{
    if (!qEnvironmentVariableIsSet("OXB_X_END_CHILD"))
        GTEST_SKIP() << "the child of XConnectionEnd's test";
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    Display* display = x11->display();
    ASSERT_NE(display, nullptr);
    std::atomic<bool> calling = false;
    std::thread caller([&] {
        for (;;) {
            XNoOp(display);
            XSync(display, False);
            calling = true;
        }
    });
    caller.detach();
    while (!calling)
        std::this_thread::yield();
    OxbaneStudio::endXConnection(quitStatus);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    std::_Exit(3); // the caller never met the ended connection
}

} // namespace
