#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/List/VornList.h"
#include "VornDocKit/Blocks/List/VornListCatalog.h"
#include "VornDocKit/Blocks/Nav/VornNav.h"
#include "VornDocKit/Blocks/Nav/VornNavCatalog.h"
#include "VornDocKit/Blocks/Notes/VornNotes.h"
#include "VornDocKit/Blocks/Notes/VornNotesCatalog.h"
#include "VornDocKit/Blocks/ProblemList/VornProblemList.h"
#include "VornDocKit/Blocks/ProblemList/VornProblemListCatalog.h"
#include "VornDocKit/Blocks/Related/VornRelated.h"
#include "VornDocKit/Blocks/Related/VornRelatedCatalog.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Blocks/Row/VornRowCatalog.h"
#include "VornDocKit/Blocks/Tasks/VornTasks.h"
#include "VornDocKit/Blocks/Tasks/VornTasksCatalog.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

class RowsAndListsCorpus : public KitDocumentWindow {
protected:
    RowsAndListsCorpus() : KitDocumentWindow(520, 1600) {}
};

template <typename View> bool cellHolds(QWidget* cell)
{
    return qobject_cast<View*>(cell) != nullptr || cell->findChild<View*>() != nullptr;
}

// One document with a row, list, problem list, related card, checklist, notes and nav strip, each from its
// gallery sample (the nav's as links): every cell the dispatcher lays out holds its own kind's view and none is a placeholder.
TEST_F(RowsAndListsCorpus, EveryKindDrawsItsOwnView)
{
    QStringList markup;
    for (const VornBlockEntry* entry : {&Catalog::row(), &Catalog::list(), &Catalog::problemList(), &Catalog::related(),
                                        &Catalog::tasks(), &Catalog::notes()})
        markup << entry->vornUsage;
    // The nav entry's sample writes bare "Home /" lines, which the parser reads as no links; the strip is
    // written here with the link lines the parser takes.
    markup << QStringLiteral("::nav[logo=\"Brimwell\"]\n- [Home](/)\n- [Pricing](/pricing)\n::");
    drawDocument(markup.join(QStringLiteral("\n\n")));

    const struct {
        const char* cell;
        bool (*holds)(QWidget*);
    } kinds[] = {
        {"row", &cellHolds<VornRow>},         {"list", &cellHolds<VornList>},   {"problemList", &cellHolds<VornProblemList>},
        {"related", &cellHolds<VornRelated>}, {"tasks", &cellHolds<VornTasks>}, {"notes", &cellHolds<VornNotes>},
        {"nav", &cellHolds<VornNav>},
    };
    for (const auto& kind : kinds) {
        QWidget* cell = window->findChild<QWidget*>(QStringLiteral("vorndoc.") + QString::fromLatin1(kind.cell));
        ASSERT_NE(cell, nullptr) << kind.cell;
        EXPECT_TRUE(kind.holds(cell)) << kind.cell;
        EXPECT_TRUE(cell->isVisible()) << kind.cell;
    }
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    // The samples' own values came through the parser: the row's title, the checklist's two items.
    auto* row = window->findChild<VornRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->props().title, QStringLiteral("Harbex"));
    auto* tasks = window->findChild<VornTasks*>();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->tasks().size(), 2);
    auto* nav = window->findChild<VornNav*>();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->props().links.size(), 2u);
    ASSERT_NE(nav->strip(), nullptr);
    EXPECT_GT(nav->strip()->height(), 0);
    EXPECT_TRUE(nav->pill(1)->isVisible());
    grabOnSchemeGround(*window, "vorndockit-rows-and-lists", "every-kind");
}

} // namespace
