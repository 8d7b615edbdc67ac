#include "Platform/ViewKit/ScriptedPresenter.h"

#include <gtest/gtest.h>

using namespace Platform::ViewKit;

namespace {

TEST(Presenter, ScriptedPresenterAnswersInOrderThenCancels) {
    auto scripted = std::make_shared<ScriptedPresenter>();
    scripted->alertAnswers = {AlertAnswer::first};
    scripted->promptAnswers = {QStringLiteral("  Crunch  ")};
    scripted->openAnswers = {{QStringLiteral("/songs/a.talvek")}};
    {
        ScopedPresenter scope(scripted);
        Presenter& p = Presenter::current();
        EXPECT_EQ(p.alert({.title = QStringLiteral("Delete?"), .firstButton = QStringLiteral("Delete"),
                           .secondButton = QStringLiteral("Cancel")}),
                  AlertAnswer::first);
        EXPECT_EQ(p.alert({}), AlertAnswer::second);  // an empty queue cancels
        EXPECT_EQ(p.prompt({.title = QStringLiteral("Save Board")}), QStringLiteral("  Crunch  "));
        EXPECT_FALSE(p.prompt({}).has_value());
        EXPECT_EQ(p.openPanel({.directories = true}), QStringList{QStringLiteral("/songs/a.talvek")});
        EXPECT_TRUE(p.openPanel({}).isEmpty());
        EXPECT_FALSE(p.savePanel({.suggestedName = QStringLiteral("Untitled")}).has_value());
        p.reveal(QStringLiteral("/tmp/x"));
    }
    ASSERT_EQ(scripted->alerts.size(), 2);
    EXPECT_EQ(scripted->alerts[0].title, QStringLiteral("Delete?"));
    EXPECT_EQ(scripted->savePanels[0].suggestedName, QStringLiteral("Untitled"));
    EXPECT_EQ(scripted->revealed, QStringList{QStringLiteral("/tmp/x")});
    // Leaving the scope puts the built-in presenter back.
    EXPECT_EQ(dynamic_cast<ScriptedPresenter*>(&Presenter::current()), nullptr);
}

}  // namespace
