/*
 * Checks turn blocks in two ways. Plain tests run tables of words and fields through the static
 * functions of the turn style, with no widget involved. Fixture tests pass markup to the document
 * window, look the turn view up by object name, then measure its child widgets or sample pixels
 * from a grab. The renderer and window are shared through the fixture, so a later draw replaces
 * the document and its result has to be used in place of the earlier pointer.
 */
#include "InterSystemFont.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Blocks/Turn/TurnBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

using TurnRole = VornTurnStyle::Role;

TEST(TurnStyle, RoleWordsAndInitials)
{
    // Words are trimmed and compared without case, so " AI " is ai. A word outside the known set,
    // "assistant" included, falls back to human, as does an empty one.
    const struct {
        const char* word;
        TurnRole role;
    } roles[] = {{"human", TurnRole::human}, {" AI ", TurnRole::ai},         {"\tSystem\n", TurnRole::system}, {"SYSTEM", TurnRole::system},
                 {"assistant", TurnRole::human}, {"moderator", TurnRole::human}, {"", TurnRole::human}};
    for (const auto& c : roles) {
        EXPECT_EQ(VornTurnStyle::roleFrom(QString::fromUtf8(c.word)), c.role) << c.word;
        // The block view has its own entry point for the same question, and it must agree with the
        // style on every row.
        EXPECT_EQ(TurnBlockView::role(QString::fromUtf8(c.word)), c.role) << c.word;
    }
    // The raw lookup is the strict counterpart: exact spelling only, and no fallback, so "AI"
    // gives no value here although roleFrom accepts it.
    EXPECT_EQ(VornTurnStyle::roleFromRaw(u"ai"), TurnRole::ai);
    EXPECT_EQ(VornTurnStyle::roleFromRaw(u"AI"), std::nullopt);

    // An initial is the first visible character, not the first code unit. An e with a combining
    // accent stays in one piece, a joined emoji sequence is kept whole, and upper-casing may
    // lengthen the text, as with ß to SS. Blank names give a question mark.
    const struct {
        const char* participant;
        const char* initial;
    } initials[] = {{"élan", "É"}, {"  dee", "D"}, {"ßen", "SS"}, {"  ", "?"}, {"", "?"}, {"e\u0301lan", "E\u0301"}, {"👩‍💻 ada", "👩‍💻"}};
    for (const auto& c : initials)
        EXPECT_EQ(VornTurnStyle::initialOf(QString::fromUtf8(c.participant)), QString::fromUtf8(c.initial)) << c.participant;
}

TEST(TurnStyle, Resolve)
{
    const struct {
        const char* name;
        QString participant;
        std::optional<QString> time;
        QString role;
        std::optional<QString> model;
        QString content;
        // Expected values run in this order: trimmed participant, name to display, initial, role,
        // time, model, whether there is a body, whether the turn is empty, and the spoken label. A
        // blank participant is stored as absent but displayed as "Participant". The turn counts as
        // empty only when participant and body are both blank, even if a time and model are given.
        VornTurnStyle style;
    } cases[] = {
        {"assistant with model and time", " vexil ", "2026-02-10T04:01Z", "AI", "opus", "Body",
         {"vexil", "vexil", "V", TurnRole::ai, "2026-02-10T04:01Z", "opus", true, false, "vexil, ai, opus, 2026-02-10T04:01Z"}},
        {"an unknown role reads as a person", "reviewer", {}, "moderator", {}, "x",
         {"reviewer", "reviewer", "R", TurnRole::human, std::nullopt, std::nullopt, true, false, "reviewer, human"}},
        {"blank time and model are absent", "ada", "  ", "human", " ", "x",
         {"ada", "ada", "A", TurnRole::human, std::nullopt, std::nullopt, true, false, "ada, human"}},
        {"blank participant with a body", "  ", {}, "human", {}, "Body",
         {std::nullopt, "Participant", "?", TurnRole::human, std::nullopt, std::nullopt, true, false, "Participant, human"}},
        {"a time alone is still empty", "", "09:00", "system", "m", "  \n",
         {std::nullopt, "Participant", "?", TurnRole::system, "09:00", "m", false, true, "Participant, system, m, 09:00"}},
        {"leading blank lines still a body", "", {}, "human", {}, "\n\nLate start",
         {std::nullopt, "Participant", "?", TurnRole::human, std::nullopt, std::nullopt, true, false, "Participant, human"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTurnStyle::resolve(c.participant, c.time, c.role, c.model, c.content), c.style) << c.name;
}

class TurnDocument : public KitDocumentWindow {
protected:
    TurnDocument() : KitDocumentWindow(440, 600) {}
    // Gives null when the document holds no turn view, so a caller should check before using the
    // result.
    VornTurn* draw(const QString& markup)
    {
        drawDocument(markup);
        auto* view = renderer->findChild<TurnBlockView*>(QStringLiteral("vorndoc.turn"));
        return view ? view->turn() : nullptr;
    }
    QColor chrome(VornChromeRole role) const
    {
        // Resolved against the renderer, so the expected colour comes from the widget tree that
        // drew the turn.
        return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(renderer);
    }
};

TEST_F(TurnDocument, EachRoleDrawsItsLook)
{
    VornTurn* turn = draw(QStringLiteral("::turn[participant=vexil time=2026-02-10T04:01Z role=ai model=opus]\n"
                                         "Reading the **ledger** now.\n::\n"));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->style().accessibilityLabel, QStringLiteral("vexil, ai, opus, 2026-02-10T04:01Z"));
    ASSERT_NE(turn->head(), nullptr);
    ASSERT_NE(turn->body(), nullptr);
    EXPECT_EQ(turn->head()->mapTo(turn, QPoint()), QPoint(14, 14));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a head on rows 14
    // to 37 with a body starting at 48 leaves 48 - 37 - 1 = 10 rows between.
    EXPECT_EQ(turn->body()->y() - turn->head()->geometry().bottom() - 1, 10);
    EXPECT_EQ(turn->head()->avatarRect().size(), QSizeF(24, 24));
    EXPECT_EQ(turn->head()->nameRect().left() - turn->head()->avatarRect().right(), 8);
    EXPECT_FALSE(turn->head()->timeRect().isEmpty());
    EXPECT_FALSE(turn->head()->chipRect().isEmpty());
    // The head speaks the whole label itself and exposes no children, so its parts are not
    // announced a second time.
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(turn->head());
    EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("vexil, ai, opus, 2026-02-10T04:01Z"));
    EXPECT_EQ(head->childCount(), 0);
    // The assistant's card is the inset ground; the time is drawn as written.
    QImage image = turn->grab().toImage();
    // Row 4 lies inside the 14 pixel padding above the head, so the sample meets the fill and no
    // text.
    EXPECT_EQ(image.pixelColor(turn->width() / 2, 4).rgb(), chrome(VornChromeRole::docInset).rgb());
    grabOnSchemeGround(*window, "vorndockit-turn", "document-ai");

    turn = draw(QStringLiteral("::turn[participant=ada role=human]\nHello.\n::\n"));
    image = turn->grab().toImage();
    EXPECT_EQ(image.pixelColor(turn->width() / 2, 4).rgb(), chrome(VornChromeRole::docCard).rgb());

    // A system turn has no fill and a dashed outline: along its top edge both the separator and the ground show.
    turn = draw(QStringLiteral("::turn[participant=build role=\" System \"]\nDeployed.\n::\n"));
    ASSERT_EQ(turn->style().role, TurnRole::system);
    image = turn->grab().toImage();
    const QColor ground = image.pixelColor(turn->width() / 2, turn->height() / 2);
    int inked = 0, clear = 0;
    // The 20 pixels at either end are skipped to stay clear of the corners. Each remaining pixel
    // of row 0 counts as ground or ink, and asking for more than 10 of both proves a broken line
    // without fixing the dash length.
    for (int x = 20; x < turn->width() - 20; ++x) (image.pixelColor(x, 0) == ground ? clear : inked) += 1;
    EXPECT_GT(inked, 10);
    EXPECT_GT(clear, 10);
    grabOnSchemeGround(*window, "vorndockit-turn", "document-system");

    // A head alone: no body and no gap under the head.
    turn = draw(QStringLiteral("::turn[participant=ada]\n::\n"));
    EXPECT_EQ(turn->body(), nullptr);
    // Only the bottom padding is left below the head: its 14 pixels, without the 10 pixel gap that
    // precedes a body.
    EXPECT_EQ(turn->height() - turn->head()->geometry().bottom() - 1, 14);
}

TEST_F(TurnDocument, NothingAuthoredIsThePlacard)
{
    VornTurn empty;
    ASSERT_NE(empty.placard(), nullptr);
    EXPECT_EQ(empty.placard()->icon(), QStringLiteral("bubble.left"));
    EXPECT_EQ(empty.placard()->label(), QStringLiteral("Turn"));
    EXPECT_EQ(empty.placard()->detail(), QStringLiteral("no participant, no body"));
    // A time and a model do not make a turn: with neither participant nor body the placard takes
    // the place of the head.
    VornTurn* turn = draw(QStringLiteral("::turn[time=09:00 model=opus]\n::\n"));
    ASSERT_NE(turn, nullptr);
    EXPECT_NE(turn->placard(), nullptr);
    EXPECT_EQ(turn->head(), nullptr);
}

// The time is written in digits of one width: a clock takes the same room whatever its digits.
TEST_F(TurnDocument, TheTimeIsWrittenInDigitsOfOneWidth)
{
    const InterSystemFont inter;
    const auto timeWidth = [&](const char* time) {
        VornTurn* turn = draw(QStringLiteral("::turn[participant=vexil time=%1 role=ai model=opus]\nReading the ledger.\n::\n")
                                  .arg(QLatin1String(time)));
        // A missing turn yields -1, which the check for a positive width catches before equal
        // widths could pass by accident.
        return turn ? turn->head()->timeRect().width() : -1.0;
    };
    // Ones are the narrowest digits in many proportional fonts, so comparing them with zeros shows
    // up uneven digit widths most clearly.
    const qreal ones = timeWidth("2011-11-11T11:11Z");
    EXPECT_GT(ones, 0);
    EXPECT_EQ(timeWidth("2000-00-00T00:00Z"), ones);
    EXPECT_EQ(timeWidth("2026-02-10T04:01Z"), ones);
    grabOnSchemeGround(*window, "vorndockit-tabular-figures", "turn-time");
}

} // namespace
