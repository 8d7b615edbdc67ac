// One document holding every developer card kind (an endpoint, smoke checks, a schema, a pipeline, a
// terminal, the site, style overrides, dependencies, volumes), written as the gallery's markup samples,
// parsed through the C boundary and drawn by the renderer: each block is its own adapter, none a
// placeholder, and an edit keeps every widget. md4c, a second reader, reads the parser's Markdown
// fallback of the same blocks and finds the rows, mounts, dependencies and handler the cards draw.
#include "CardFamilies.h"
#include "KitDocumentWindow.h"
#include "TracedRun.h"
#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Blocks/Route/RouteBlockView.h"
#include "VornDocKit/Blocks/SmokeChecks/SmokeChecksBlockView.h"
#include "VornDocKit/Blocks/Terminal/TerminalBlockView.h"
#include "VornDocKit/Blocks/Use/UseBlockView.h"
#include "VornDocKit/Blocks/Volumes/VolumesBlockView.h"
#include "VornDocKit/Primitives/VornDocListRow.h"

#include <QAccessible>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <md4c.h>

#include <string>

namespace OxbaneBench {
// The parser's own Markdown fallback of a whole document (bench/VornDocKit/MarkdownFallback.cpp).
std::string parserMarkdownFallback(const std::string& markup);
} // namespace OxbaneBench

using namespace VornDocKit;

namespace {

QString developerCorpus()
{
    QStringList markup;
    for (const VornBlockEntry* entry : developerEntries()) markup << entry->vornUsage;
    return markup.join(QStringLiteral("\n\n"));
}

// What md4c reads in a Markdown text: body rows of tables (cells joined by ", "), list items and
// code blocks, each as plain text.
struct Md4cReading {
    QStringList tableRows;
    QStringList listItems;
    QStringList codeBlocks;

    static Md4cReading of(const QString& markdown)
    {
        Md4cReading reading;
        MD_PARSER parser{};
        parser.flags = MD_FLAG_TABLES | MD_FLAG_NOHTML;
        parser.enter_block = [](MD_BLOCKTYPE type, void*, void* self) { return static_cast<Md4cReading*>(self)->enter(type); };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) { return static_cast<Md4cReading*>(self)->leave(type); };
        parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR* chars, MD_SIZE size, void* self) {
            auto* r = static_cast<Md4cReading*>(self);
            r->text_ += type == MD_TEXT_SOFTBR ? QStringLiteral(" ") : QString::fromUtf8(chars, qsizetype(size));
            return 0;
        };
        const QByteArray utf8 = markdown.toUtf8();
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &reading);
        return reading;
    }

private:
    int enter(MD_BLOCKTYPE type)
    {
        if (type == MD_BLOCK_THEAD) inHead_ = true;
        if (type == MD_BLOCK_TBODY) inHead_ = false;
        if (type == MD_BLOCK_TD || type == MD_BLOCK_TH || type == MD_BLOCK_LI || type == MD_BLOCK_CODE) text_.clear();
        return 0;
    }
    int leave(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_TD: cells_ << text_; break;
        case MD_BLOCK_TR:
            if (!inHead_) tableRows << cells_.join(QStringLiteral(", "));
            cells_.clear();
            break;
        case MD_BLOCK_LI: listItems << text_; break;
        case MD_BLOCK_CODE: codeBlocks << text_; break;
        default: break;
        }
        return 0;
    }

    QString text_;
    QStringList cells_;
    bool inHead_ = false;
};

class DeveloperCorpus : public KitDocumentWindow {
protected:
    DeveloperCorpus() : KitDocumentWindow(520, 3000) {}
    QList<QWidget*> drawnViews() const { return window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\."))); }
};

TEST_F(DeveloperCorpus, EveryKindDrawsItsOwnAdapter)
{
    drawDocument(developerCorpus());
    EXPECT_EQ(renderer->blockCount(), developerEntries().size());
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    for (const VornBlockEntry* entry : developerEntries()) {
        bool found = false;
        for (QWidget* view : drawnViews())
            if (QString::fromLatin1(view->metaObject()->className()).endsWith(entry->adapter)) found = true;
        EXPECT_TRUE(found) << entry->adapter.toStdString();
    }
}

TEST_F(DeveloperCorpus, EditingOneBlockKeepsEveryWidget)
{
    const QString before = developerCorpus();
    drawDocument(before);
    const QList<QWidget*> views = drawnViews();
    const QString after = QString(before).replace(QStringLiteral("::terminal[shell=zsh cwd=~/code]"), QStringLiteral("::terminal[cwd=/srv/app]"));
    ASSERT_NE(after, before);
    drawDocument(after);
    EXPECT_EQ(drawnViews(), views);
    auto* terminal = window->findChild<TerminalBlockView*>();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(terminal)->text(QAccessible::Name), QStringLiteral("Terminal, /srv/app $"));
}

TEST_F(DeveloperCorpus, ASecondReaderOfTheFallbackFindsWhatTheCardsDraw)
{
    const QString corpus = developerCorpus();
    drawDocument(corpus);
    const Md4cReading fallback = Md4cReading::of(QString::fromStdString(OxbaneBench::parserMarkdownFallback(corpus.toStdString())));

    // Smoke rows: method, path and status, as the card reads each row.
    auto* smoke = window->findChild<SmokeChecksBlockView*>();
    ASSERT_NE(smoke, nullptr);
    QStringList drawnChecks;
    ASSERT_NE(smoke->card()->rows(), nullptr);
    QAccessibleInterface* lines = QAccessible::queryAccessibleInterface(smoke->card()->rows());
    for (int line = 0; line < lines->childCount(); ++line) drawnChecks << lines->child(line)->text(QAccessible::Name);
    EXPECT_EQ(drawnChecks, (QStringList{"GET, /healthz, 200", "POST, /api/orders, 201"}));
    for (const QString& check : drawnChecks) EXPECT_TRUE(fallback.tableRows.contains(check)) << check.toStdString();

    // Volume mounts: the name and the mount either side of the arrow.
    auto* volumes = window->findChild<VolumesBlockView*>();
    ASSERT_NE(volumes, nullptr);
    QStringList drawnMounts;
    for (const VornVolumesRow& row : volumes->style().rows) drawnMounts << row.name + QString::fromUtf8(" → ") + row.mount;
    EXPECT_EQ(drawnMounts, (QStringList{"data → /data", "cache → /var/cache"}));
    for (const QString& mount : drawnMounts) EXPECT_TRUE(fallback.listItems.contains(mount)) << mount.toStdString();

    // Dependencies with their versions and features.
    auto* use = window->findChild<UseBlockView*>();
    ASSERT_NE(use, nullptr);
    QStringList drawnCrates;
    for (qsizetype index = 0; index < use->rows()->rows().size(); ++index) {
        const VornDocListRowContent& row = use->rows()->rows()[index];
        QString crate = use->rows()->shownName(index);
        if (row.aside) crate += u' ' + *row.aside;
        if (!row.pills.isEmpty()) crate += QStringLiteral(" [") + row.pills.join(QStringLiteral(", ")) + u']';
        drawnCrates << crate;
    }
    EXPECT_EQ(drawnCrates, (QStringList{"reqwest 0.12 [json, rustls-tls]", "anyhow"}));
    for (const QString& crate : drawnCrates) EXPECT_TRUE(fallback.listItems.contains(crate)) << crate.toStdString();

    // The route's handler, character for character.
    auto* route = window->findChild<RouteBlockView*>();
    ASSERT_NE(route, nullptr);
    ASSERT_NE(route->card()->handler(), nullptr);
    const QString handler = route->card()->handler()->props().source;
    EXPECT_TRUE(fallback.codeBlocks.contains(handler + u'\n')) << handler.toStdString();
}

// Drawing the corpus runs nothing: traced, the drawing opens no network socket, starts no program and
// touches none of the paths the cards name (the smoke script, the working directory, the mounts).
TEST(DeveloperCorpusTrace, DrawingOpensNoSocketRunsNothingAndTouchesNoAuthoredPath)
{
    kitTestApp();
    expectNothingRan(traceOneTest(QStringLiteral("DeveloperCorpus.EveryKindDrawsItsOwnAdapter")),
                     {QStringLiteral("/smoke.sh"), QStringLiteral("~/code"), QStringLiteral("/data"), QStringLiteral("/var/cache")});
}

} // namespace
