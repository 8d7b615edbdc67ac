// The dialogs' listing thread at the application's end, which is a program's own: each case runs in a
// program of its own, with an application it ends itself.
#include "Platform/ViewKit/FolderModel.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "Platform/ViewKit/tests/ThreadTimes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

using namespace Platform::ViewKit;

// Named, not file-local: the tests of this folder are built as one translation unit.
namespace folderListingTests {

// The state letter of this process's thread named `name` ('S' asleep, 'R' on a core or ready for
// one), or nothing when there is no such thread.
std::optional<char> stateOfThread(const QString& name) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || QString::fromUtf8(comm.readAll()).trimmed() != name)
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray line = stat.readAll();
        const qsizetype after = line.lastIndexOf(')'); // the name in brackets may hold anything
        return after >= 0 && after + 2 < line.size() ? std::optional(line[after + 2]) : std::nullopt;
    }
    return std::nullopt;
}

template <class Condition> bool waitUntil(Condition&& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Tells when the look that holds it has ended (the listing thread lets go of a job once it ran).
struct Ended {
    std::shared_ptr<std::atomic<bool>> flag = std::make_shared<std::atomic<bool>>(false);
    ~Ended() { *flag = true; }
};

// The application ends while a dialog's look is still at the disk (a place's folder being found on a
// hung disk). The end does not wait for it; once the look is done, its answer goes nowhere and the
// listing thread sleeps, not spinning on its lock, so a look asked later still returns at once.
TEST(FolderListing, TheApplicationsEndWaitsForNoLookAndTheListingThreadThenSleeps) {
    if (qEnvironmentVariable("OXB_LISTING_END").isEmpty()) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("OXB_LISTING_END"), QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(Testing::runInAProgramOfItsOwn(environment));
        return;
    }
    int argc = 1;
    char name[] = "folder-listing-tests";
    char* argv[] = {name, nullptr};
    auto app = std::make_unique<QCoreApplication>(argc, argv);

    QObject context;
    std::atomic<bool> begun{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto ended = std::make_shared<Ended>();
    const std::shared_ptr<std::atomic<bool>> lookEnded = ended->flag;
    bool answered = false;
    lookUpPlaces(
        [&begun, released, ended = std::move(ended)] {
            begun = true;
            released.wait();
            return Places{{QStringLiteral("Root"), QStringLiteral("/")}};
        },
        &context, [&answered](const Places&) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return begun.load(); })) << "the look never began";

    const std::optional<double> held = PlatformViewKitTest::heldBy([&] { app.reset(); });
    release.set_value();
    ASSERT_TRUE(held) << "this thread's times cannot be read";
    // The end's own work is a few ms; waiting for the look would hold it until the look is let go,
    // which is only after the end has returned.
    EXPECT_LT(*held, 500.0) << "the application's end waited for the look under way";

    ASSERT_TRUE(waitUntil([&] { return lookEnded->load(); })) << "the look never ended";
    ASSERT_TRUE(waitUntil([] { return stateOfThread(QStringLiteral("oxb-folders")) == 'S'; }))
        << "the listing thread never slept after the end (state "
        << stateOfThread(QStringLiteral("oxb-folders")).value_or('?') << ")";

    // A dialog's look asked after the end is taken by no one, and neither answer reaches the next
    // application's loop.
    lookUpPath(QStringLiteral("/"), &context, [&answered](PathKind) { answered = true; });
    QCoreApplication next(argc, argv);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered) << "an answer came after the application's end";
}

} // namespace folderListingTests
