// The studio's buttons pressed as a screen reader or voice control presses them, through their
// accessible Press, in the studio itself: each does what its click does. (Qt's own press clicks a
// button through a timer of the button's, which a button with a timer of its own never passed on, and
// a hand-drawn button's face offered no Press at all.)
#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

struct AccessiblePress : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        song = StudioTest::songWithATake("accessible-press");
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    }
    void TearDown() override { StudioTest::closeStudio(app); }
};

} // namespace

TEST_F(AccessiblePress, EachButtonsPressDoesWhatItsClickDoes)
{
    struct Case {
        const char* what;
        const char* object;
        StudioSection section;
        std::function<bool()> done;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"the transport's Play", "PlayStop", StudioSection::tracks, [&] { return app->model().isPlaying; },
         [&] { StudioTest::stopAndTakeIn(app->model()); }},
        {"the transport's Record", "Record", StudioSection::tracks, [&] { return app->model().isRecording; },
         [&] { StudioTest::stopAndTakeIn(app->model()); }},
        {"the chat's model pill", "panel.vornychat.model", StudioSection::zorlo,
         [] { return QApplication::activePopupWidget() != nullptr; },
         [] {
             user::key(Qt::Key_Escape);
             ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.section == StudioSection::zorlo) VornChatStore::shared().showThread();
        app->model().setSection(c.section);
        QWidget* button = nullptr;
        ASSERT_TRUE(StudioTest::until([&] {
            return (button = app->mainWindow()->findChild<QWidget*>(c.object)) && button->isVisible();
        }));
        StudioTest::settle();
        ASSERT_FALSE(c.done()) << "done before the press";
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(face && face->actionInterface());
        EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Past any timer a press could start (Qt's animated click releases the button after 100 ms).
        StudioTest::outlast(500);
        EXPECT_TRUE(c.done()) << "the press did nothing";
        if (c.done()) c.undo();
    }
}
