// Block edits and whole-site saves of an app's site document in memory.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Each test gets a signed-in account over a fresh default seed, so a site document starts at
// version 1 and no change has been announced yet.
struct EditWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryAppsService apps{state, store};

    // Reads the stored text without going through the service, so looking doesn't make the
    // document. An empty string means either that there is no such document or that it has no
    // text.
    QString content(const QString &app)
    {
        return state->transact([&](MemoryState::Turn &turn) {
            for (const DocDetail &doc : turn.fields.seed.docs)
                if (doc.id == "site-" + app)
                    return doc.content;
            return QString();
        });
    }
    // The "doc.updated" changes emitted so far, oldest first.
    QList<EventsChange> changes()
    {
        QList<EventsChange> out;
        // The ring is bounded, so this sees just the frames it still holds; the few edits of one
        // test stay far below the limit.
        for (const EventsFrame &frame : state->ring())
            if (const EventsChange *change = frame.change(); change && change->kind == "doc.updated")
                out << *change;
        return out;
    }
};

VornError editRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

} // namespace

TEST(MemorySiteEdits, RefusalsComeInOrderAndLeaveOnlyTheSiteDocBehind)
{
    EditWorld world;
    // The rows show which check comes first. The app a-404 doesn't exist, yet a setText without
    // its text and an edit without a block id are refused before the app is looked up; a
    // well-formed edit on it gives 404. On a-3, expecting version 2 fails because the document
    // stands at 1. A replaceText needs no block id, so its row gets as far as the search. A block
    // can't be moved before itself.
    const struct {
        const char *app;
        std::optional<QString> block;
        DocBlockEdit edit;
        VornError error;
    } cases[] = {
        {"a-404", QString("hero"), DocBlockEdit::make(DocBlockOp::setText, {}, {}, {}, {}, {}, {}, {}, {}, {}),
         editRefusal(400, "invalid_block_edit")},
        {"a-404", std::nullopt, DocBlockEdit::remove(std::nullopt), editRefusal(400, "id_required")},
        {"a-404", QString(" \t "), DocBlockEdit::setText("x", std::nullopt), editRefusal(400, "id_required")},
        {"a-404", QString("hero"), DocBlockEdit::remove(std::nullopt), editRefusal(404, "not_found")},
        {"a-3", QString("hero"), DocBlockEdit::setText("x", std::nullopt).expecting(2), editRefusal(409, "version_moved")},
        {"a-3", QString("nope"), DocBlockEdit::remove(std::nullopt), editRefusal(404, "block_not_found")},
        {"a-3", std::nullopt, DocBlockEdit::replaceText("monsoon", "sea", std::nullopt), editRefusal(400, "text_not_found")},
        {"a-3", QString("hero"), DocBlockEdit::moveBefore("hero", std::nullopt), editRefusal(400, "invalid_block_edit")},
    };
    // The expected error's text is the failure message and tells which row went wrong.
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(world.apps.editBlock(c.app, c.block, c.edit)), c.error) << c.error.text().toStdString();
    // The document was made by the refused edits on a-3, so its text is the seed's and not empty,
    // and none of them altered it.
    EXPECT_EQ(world.content("a-3"), MemorySeed::beachReportSite());
    EXPECT_TRUE(world.changes().isEmpty());

    // The order matters here too: "not a site" with expected version 0 is refused for the version,
    // not for its source. A space before ::site is enough to refuse a source, and so is a first
    // line that opens another block, even with the right version.
    const struct {
        QString content;
        std::optional<int> expected;
        VornError error;
    } saves[] = {
        {"not a site", 0, editRefusal(409, "version_moved")},
        {"", std::nullopt, editRefusal(400, "invalid_site_source")},
        {" ::site\n::page\n::", std::nullopt, editRefusal(400, "invalid_site_source")},
        {"::page\n::", 1, editRefusal(400, "invalid_site_source")},
    };
    for (const auto &s : saves)
        EXPECT_EQ(errorOf(world.apps.saveSite("a-3", s.content, s.expected)), s.error) << s.content.toStdString();
    // The source is acceptable, so the unknown app is what gets refused.
    EXPECT_EQ(errorOf(world.apps.saveSite("a-404", "::site\n::")), editRefusal(404, "not_found"));
    EXPECT_EQ(world.content("a-3"), MemorySeed::beachReportSite());
    world.store->clear();
    // Source and app are both in order, which leaves the missing tokens as the reason.
    EXPECT_EQ(errorOf(world.apps.saveSite("a-3", "::site\n::")).kind(), VornError::Kind::unauthorized);
    EXPECT_EQ(errorOf(world.apps.editBlock("a-3", QString("hero"), DocBlockEdit::remove(std::nullopt))).kind(),
              VornError::Kind::unauthorized);
}

TEST(MemorySiteEdits, EditsChangeOneBlockCountVersionsAndAnnounceThem)
{
    EditWorld world;
    // Without a block id the whole site is searched; with one and a route, only that block.
    const AppSiteBlockEdited replaced =
        run(world.apps.editBlock("a-3", QString("hero"), DocBlockEdit::replaceText("Made by", "Run by", QString("/about"))));
    // The document is made at version 1 on the way, so the first edit already gives 2.
    EXPECT_EQ(replaced.version, 2);
    EXPECT_EQ(replaced.block, "hero");
    EXPECT_EQ(replaced.blockId, "hero");
    EXPECT_EQ(replaced.op, "replace_text");
    EXPECT_EQ(replaced.route, "/about");
    EXPECT_EQ(replaced.mirror, "none");
    EXPECT_EQ(replaced.before, "Made by");
    EXPECT_EQ(replaced.after, "Run by");
    // The slot must be there before the label and the event hint below read it.
    ASSERT_TRUE(replaced.slot);
    EXPECT_EQ(replaced.label, "hero \u203A " + AppTextHit::slotWords(*replaced.slot));
    EXPECT_TRUE(world.content("a-3").contains("Run by surfers"));
    // Both pages have a hero. Without a route the id leads to one that doesn't hold the text, so
    // the edit is refused although the hero on /about has it. The refusal uses up no version: the
    // next edit gives 3.
    EXPECT_EQ(errorOf(world.apps.editBlock("a-3", QString("hero"), DocBlockEdit::replaceText("Run by", "x", std::nullopt))),
              editRefusal(400, "text_not_found"));

    const AppSiteBlockEdited removed = run(world.apps.editBlock("beach-report", QString("features"), DocBlockEdit::remove(QString("/"))));
    EXPECT_EQ(removed.version, 3);
    // A removal names no slot, and without a slot there is no label.
    EXPECT_FALSE(removed.slot);
    EXPECT_FALSE(removed.label);
    EXPECT_FALSE(world.content("a-3").contains("::features"));
    // The answer carries the outline as it stands after the edit.
    for (const AppSiteBlock &block : removed.blocks)
        EXPECT_NE(block.kind, "features");

    // The same text again stores nothing and still announces the version it stands at.
    const QString heading = world.content("a-3");
    // The block id is trimmed before the lookup. The block already has this id and 3 is the
    // current version, so the edit is accepted and leaves the text as it was.
    const AppSiteBlockEdited same = run(world.apps.editBlock("a-3", QString(" nav "), DocBlockEdit::setAttr("id", "nav", std::nullopt).expecting(3)));
    EXPECT_EQ(same.version, 3);
    EXPECT_EQ(world.content("a-3"), heading);

    const QList<EventsChange> changes = world.changes();
    // Three accepted edits give three announcements; the refused one in between left none.
    ASSERT_EQ(changes.size(), 3);
    const int64_t versions[] = {2, 3, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i].id, "site-a-3");
        // Block edits are announced under this actor, while a whole-site save carries the user's
        // id.
        EXPECT_EQ(changes[i].actor, "vorny");
        EXPECT_EQ(changes[i].hint[QStringLiteral("version")], JSONValue(versions[i]));
    }
    EXPECT_EQ(changes[0].hint[QStringLiteral("op")], JSONValue("replace_text"));
    EXPECT_EQ(changes[0].hint[QStringLiteral("slot")], JSONValue(*replaced.slot));
    // The removal had no slot, so its hint reads null.
    EXPECT_EQ(changes[1].hint[QStringLiteral("slot")], JSONValue(nullptr));
    // The hint has the trimmed id, not the " nav " that was passed.
    EXPECT_EQ(changes[2].hint[QStringLiteral("block_id")], JSONValue("nav"));
}

TEST(MemorySiteEdits, SavesNormaliseLineEndsAndAnswerUnchangedForTheSameSource)
{
    EditWorld world;
    const QString stored = MemorySeed::beachReportSite();
    // Line ends are made plain newlines before the comparison, so the stored text with CRLF line
    // ends still counts as the same source.
    const AppSiteSaved unchanged = run(world.apps.saveSite("a-3", QString(stored).replace("\n", "\r\n"), 1));
    EXPECT_EQ(unchanged.status, "unchanged");
    EXPECT_EQ(unchanged.version, 1);
    EXPECT_EQ(unchanged.siteId, "site-row-a-3");
    EXPECT_EQ(unchanged.routes, (QStringList{"/", "/about"}));
    // An unchanged save announces nothing, unlike a block edit that leaves the text as it was.
    EXPECT_TRUE(world.changes().isEmpty());

    // A line that only begins with "::site" is enough.
    const AppSiteSaved first = run(world.apps.saveSite("a-4", "::sites-of-ours\r\n::page[route=\"/x\"]\r\n::", std::nullopt));
    EXPECT_EQ(first.status, "saved");
    // The document is made at version 1 first, so even the first save gives 2. That save passed no
    // expected version, so none was compared.
    EXPECT_EQ(first.version, 2);
    EXPECT_EQ(first.routes, QStringList{"/x"});
    EXPECT_EQ(world.content("a-4"), "::sites-of-ours\n::page[route=\"/x\"]\n::");
    // The expected version is the one before the save: 2 is accepted here and becomes 3, after
    // which 2 is out of date.
    const AppSiteSaved second = run(world.apps.saveSite("a-4", "::site\n::", 2));
    EXPECT_EQ(second.version, 3);
    // This is the very source now stored, but the version is compared first, so the answer is
    // version_moved and not "unchanged".
    EXPECT_EQ(errorOf(world.apps.saveSite("a-4", "::site\n::", 2)), editRefusal(409, "version_moved"));

    const QList<EventsChange> changes = world.changes();
    // Two saves went through; the refused third adds no change.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1].id, "site-a-4");
    EXPECT_EQ(changes[1].actor, DemoPeople::userId);
    EXPECT_EQ(changes[1].hint[QStringLiteral("version")], JSONValue(3));
}
