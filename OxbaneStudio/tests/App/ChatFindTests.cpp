// The open chat's find bar, opened as a person opens it on the real main window: Ctrl+F on the
// assistant's screen, or Find… in the Edit menu, which is there only while that screen shows a chat.
// The bar's field takes the keyboard; Escape closes the bar and gives the keyboard back to the
// composer. Elsewhere Ctrl+F finds nothing. Pictured in both appearances.

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

using StudioTest::focusName;

struct ChatFind : ::testing::Test {
    StudioTest::FreshSettings fresh;
    std::unique_ptr<OxbaneStudioApp> app;
    VornChatStore& chats = VornChatStore::shared();

    void SetUp() override
    {
        RuruvavOzed::SongDocument doc = StudioTest::makeSong(StudioTest::scratch("chat-find") / "Dusk.talvek", "Dusk");
        doc.save();
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, doc.url));
        chats.showThread();
    }

    void TearDown() override
    {
        StudioTest::closeStudio(app);
        chats.showThread();
    }

    QMainWindow* main() const { return app->mainWindow(); }

    VornChatView* chatView()
    {
        for (VornChatView* view : main()->findChildren<VornChatView*>())
            if (view->isVisible())
                return view;
        return nullptr;
    }

    // The assistant's screen with its chat on show and the composer holding the keyboard, as after a
    // click on the section.
    VornChatView* showChat()
    {
        app->model().setSection(StudioSection::zorlo);
        VornChatView* view = nullptr;
        StudioTest::until([&] {
            StudioTest::settle();
            return (view = chatView()) != nullptr;
        });
        // The chat view hands the composer the keyboard again 0.2 s after it shows.
        StudioTest::outlast(200);
        return view;
    }

    QWidget* field(const char* name)
    {
        for (QWidget* widget : main()->findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    // Opens the Edit menu with a click on its title, then clicks the item, as a person does.
    void chooseInEdit(const QString& title)
    {
        QMenuBar* bar = main()->menuBar();
        QAction* editTitle = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == "&Edit")
                editTitle = action;
        ASSERT_NE(editTitle, nullptr);
        user::click(bar, bar->actionGeometry(editTitle).center());
        QMenu* menu = nullptr;
        ASSERT_TRUE(StudioTest::until([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == title && action->isVisible())
                item = action;
        ASSERT_NE(item, nullptr) << "no " << title.toStdString() << " in the Edit menu";
        ASSERT_TRUE(item->isEnabled());
        user::click(menu, menu->actionGeometry(item).center());
        ASSERT_TRUE(StudioTest::until([&] { return QApplication::activePopupWidget() == nullptr; }));
        StudioTest::settle();
    }

    bool editMenuHas(const QString& title)
    {
        for (QAction* menuTitle : main()->menuBar()->actions())
            if (menuTitle->menu() && menuTitle->text() == "&Edit")
                for (QAction* action : menuTitle->menu()->actions())
                    if (action->text() == title)
                        return action->isVisible() && action->isEnabled();
        return false;
    }

    // Escape in the find field closes the bar, and the composer has the keyboard again.
    void expectEscapeCloses(VornChatView* view)
    {
        user::type("wolf");
        EXPECT_EQ(static_cast<QLineEdit*>(field("panel.vorny.find"))->text(), "wolf");
        user::key(Qt::Key_Escape);
        StudioTest::settle();
        EXPECT_FALSE(view->showsFind());
        EXPECT_EQ(field("panel.vorny.find"), nullptr);
        EXPECT_EQ(focusName(), "panel.vorny.composer");
    }
};

TEST_F(ChatFind, CtrlFOnTheAssistantsScreenOpensTheFindBarAndEscapeClosesIt)
{
    VornChatView* view = showChat();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(focusName(), "panel.vorny.composer");
    const std::int64_t asked = chats.current()->findRequests();

    user::key(Qt::Key_F, Qt::ControlModifier);
    StudioTest::settle();
    EXPECT_EQ(chats.current()->findRequests(), asked + 1);
    ASSERT_TRUE(view->showsFind()) << "Ctrl+F opened no find bar";
    ASSERT_NE(field("panel.vorny.find"), nullptr);
    EXPECT_EQ(focusName(), "panel.vorny.find");
    for (const auto& [setting, name] : {std::pair{AppearanceSetting::light, "find-open-light"}, std::pair{AppearanceSetting::dark, "find-open-dark"}}) {
        Appearance::store(setting);
        StudioTest::settle();
        const fs::path file = StudioTest::pictures("chat-find") / (std::string(name) + ".png");
        EXPECT_TRUE(main()->grab().save(QString::fromStdString(file.string())));
    }
    expectEscapeCloses(view);
}

TEST_F(ChatFind, FindInTheEditMenuIsThereWhileAChatIsShownAndOpensItsBar)
{
    app->model().setSection(StudioSection::tracks);
    StudioTest::settle();
    EXPECT_FALSE(editMenuHas("Find…")) << "Find… on the tracks screen";
    // Ctrl+F elsewhere raises nothing.
    const std::int64_t before = chats.current()->findRequests();
    user::key(Qt::Key_F, Qt::ControlModifier);
    StudioTest::settle();
    EXPECT_EQ(chats.current()->findRequests(), before);

    VornChatView* view = showChat();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(editMenuHas("Find…"));
    ASSERT_NO_FATAL_FAILURE(chooseInEdit("Find…"));
    EXPECT_EQ(chats.current()->findRequests(), before + 1);
    ASSERT_TRUE(view->showsFind()) << "Find… opened no find bar";
    EXPECT_EQ(focusName(), "panel.vorny.find");
    expectEscapeCloses(view);

    // The chat list has no chat to search.
    chats.showChats();
    StudioTest::settle();
    EXPECT_FALSE(editMenuHas("Find…")) << "Find… over the chat list";
}

} // namespace
