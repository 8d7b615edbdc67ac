// One document holding every manifest and infrastructure kind, written as the gallery's markup samples,
// parsed through the C boundary and drawn by the renderer: each block is its own adapter (the app's
// children inside its band), none a placeholder, and editing one block keeps every widget.
#include "CardFamilies.h"
#include "KitDocumentWindow.h"
#include "TracedRun.h"
#include "VornDocKit/Blocks/App/AppBlockView.h"
#include "VornDocKit/Blocks/Callout/CalloutBlockView.h"
#include "VornDocKit/Blocks/Model/ModelBlockView.h"

#include <QAccessible>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

class InfraCorpus : public KitDocumentWindow {
protected:
    InfraCorpus() : KitDocumentWindow(520, 4000) {}

    static QString corpus()
    {
        QStringList markup;
        for (const VornBlockEntry* entry : infraEntries()) markup << entry->vornUsage;
        return markup.join(QStringLiteral("\n\n"));
    }
    // Every view the document drew, by the class that drew it.
    QList<QWidget*> drawnViews() const { return window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\."))); }
};

TEST_F(InfraCorpus, EveryKindDrawsItsOwnAdapter)
{
    drawDocument(corpus());
    EXPECT_EQ(renderer->blockCount(), infraEntries().size());
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    for (const VornBlockEntry* entry : infraEntries()) {
        bool found = false;
        for (QWidget* view : drawnViews())
            if (QString::fromLatin1(view->metaObject()->className()).endsWith(entry->adapter)) found = true;
        EXPECT_TRUE(found) << entry->adapter.toStdString();
    }
    // The sample manifest's callout is drawn inside its band, by the callout's own adapter.
    auto* band = window->findChild<AppBlockView*>();
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->childCount(), 1);
    EXPECT_NE(qobject_cast<CalloutBlockView*>(band->children().widgetAt(0)), nullptr);
}

TEST_F(InfraCorpus, EditingOneBlockKeepsEveryWidget)
{
    const QString before = corpus();
    drawDocument(before);
    const QList<QWidget*> views = drawnViews();
    auto* model = window->findChild<ModelBlockView*>();
    ASSERT_NE(model, nullptr);
    const QString after = QString(before).replace(QStringLiteral("::model[name=User]"), QStringLiteral("::model[name=Account]"));
    ASSERT_NE(after, before);
    drawDocument(after);
    EXPECT_EQ(drawnViews(), views);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(model->card()->head())->text(QAccessible::Name), QStringLiteral("Account — 4 fields"));
}

// Drawing every kind starts nothing, reaches no network (not even a name lookup) and touches none of
// the paths, repositories and addresses the blocks name.
TEST(InfraCorpusTrace, DrawingOpensNoSocketRunsNothingAndTouchesNoAuthoredPath)
{
    kitTestApp();
    expectNothingRan(traceOneTest(QStringLiteral("InfraCorpus.EveryKindDrawsItsOwnAdapter")),
                     {QStringLiteral("/healthz"), QStringLiteral("harbex/vorn-parse"), QStringLiteral("https://vorn.app"),
                      QStringLiteral("/etc/resolv.conf"), QStringLiteral("/etc/hosts")});
}

} // namespace
