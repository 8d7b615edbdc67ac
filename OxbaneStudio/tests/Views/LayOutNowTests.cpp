// A screen laid out at once: what its layouts would show over the next turns stands in its first
// frame, also where showing one part builds another part's rows anew.
#include "OxbaneStudio/Views/Shell/LayOutNow.h"
#include "../support/StudioTestApp.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// A part that, as it shows, builds its neighbour's rows anew, as a view does for the width it is
// given: the old rows are deleted at once and new ones put in the layout.
struct Rebuilder : QWidget {
    QVBoxLayout* rows = nullptr;
    QList<QPointer<QWidget>> old;
    using QWidget::QWidget;
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        for (const QPointer<QWidget>& row : std::as_const(old))
            delete row.data();
        old.clear();
        if (rows)
            for (int i = 0; i < 3; ++i)
                rows->addWidget(new QLabel(QStringLiteral("new row %1").arg(i), rows->parentWidget()));
        rows = nullptr;
    }
};

} // namespace

TEST(LayOutNow, PartsAddedToAShownScreenStandAtOnceEvenWhereShowingOneReplacesOthers)
{
    studioTestApp();
    QWidget root;
    root.resize(400, 300);
    auto* layout = new QVBoxLayout(&root);
    root.show();

    // Put in after the screen shows: a layout would show them a turn later.
    auto* rebuilder = new Rebuilder(&root);
    auto* list = new QWidget(&root);
    auto* rows = new QVBoxLayout(list);
    layout->addWidget(rebuilder);
    layout->addWidget(list);
    for (int i = 0; i < 4; ++i) {
        auto* row = new QLabel(QStringLiteral("old row %1").arg(i), list);
        rows->addWidget(row);
        rebuilder->old.append(row);
    }
    rebuilder->rows = rows;
    ASSERT_TRUE(rebuilder->isHidden());

    layOutNow(&root);

    EXPECT_TRUE(rebuilder->isVisible());
    EXPECT_TRUE(list->isVisible());
    const QList<QLabel*> labels = list->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    for (QLabel* label : labels) {
        EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("new row")));
        // Laid out in this turn too: each row has its place in the list.
        EXPECT_GT(label->height(), 0) << label->text().toStdString();
    }
}
