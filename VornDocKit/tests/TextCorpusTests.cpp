/*
 * Draws one document of text and knowledge blocks in a window and checks by object name that a
 * view stands for each tested kind. drawDocument has to run first, since both checks search the
 * widget tree it leaves under the window.
 */
#include "KitDocumentWindow.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class TextCorpus : public KitDocumentWindow {
protected:
    TextCorpus() : KitDocumentWindow(520, 900) {}
};

// One document with every text-and-knowledge kind, drawn from markup through the parser's C boundary:
// each block is its own kind's view, none a placeholder.
TEST_F(TextCorpus, EveryKindDrawsItsOwnView)
{
    drawDocument(QStringLiteral(
        "::callout[type=warning title=\"Heads up\"]\nCallouts carry their type and title natively.\n::\n\n"
        "::code[lang=rust file=src/main.rs]\nfn main() {}\n::\n\n"
        "::decision[status=accepted date=2026-06-11]\nThe FFI moves upstream.\n::\n\n"
        "::details[title=\"Advanced configuration\"]\nSet `VORN_ENV=prod`.\n::\n\n"
        "::infocard[intent=info]\n# Release 2.4\nShipped this week\n\nHighlights.\n\nVersion: 2.4.0\n::\n\n"
        "::alternatives\n| Option | Verdict |\n|---|---|\n| GTK4 | Selected |\n::\n\n"
        "::ai-generated[model=claude-opus-4 reviewed=false]\nThis analysis suggests growth.\n::\n\n"
        "::ai-context[model=opus tokens=2400 loaded=true]\nHow much context was available.\n::\n\n"
        "::divider[label=SECTION]\n::\n\n"
        "See [@a].\n\n"
        "::cite[key=a]\nauthor: Alpha, A.\ntitle: A\nyear: 2020\n::\n\n"
        "::bibliography\n::\n\n"
        "::footnote[id=1]\nA source.\n::\n\n"
        "::columns\n### One\n\nLeft.\n---\n### Two\n\nRight.\n::\n"));
    // The names searched are the views' kinds, not the markup words, and QObject compares them
    // case-sensitively: the infocard block must appear as vorndoc.infoCard, ai-generated as
    // vorndoc.aiGenerated. EXPECT keeps the loop going, so one run reports each missing kind.
    for (const char* kind : {"callout", "code", "decision", "details", "infoCard", "alternatives", "aiGenerated", "aiContext",
                             "divider", "cite", "bibliography", "footnote", "columns"})
        EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("vorndoc.") + QString::fromLatin1(kind)), nullptr) << kind;
    // The pattern is anchored at the start and escapes its dots, so it finds a placeholder
    // whatever kind follows the prefix.
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
}

} // namespace
