// One storefront holding every brand, showcase and commerce kind, parsed through the C boundary and drawn
// by the renderer: each block is its own adapter, none a placeholder, and a re-parse that changes one
// block keeps every widget and what the reader picked and typed.
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Logo/VornLogoCatalog.h"
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudCatalog.h"
#include "VornDocKit/Blocks/Marquee/VornMarqueeCatalog.h"
#include "VornDocKit/Blocks/PostGrid/VornPostGridCatalog.h"
#include "VornDocKit/Blocks/PricingTable/VornPricingTableCatalog.h"
#include "VornDocKit/Blocks/ProductCard/VornProductCardCatalog.h"
#include "VornDocKit/Blocks/ProductGrid/VornProductGridCatalog.h"
#include "VornDocKit/Blocks/Quote/VornQuoteCatalog.h"
#include "VornDocKit/Blocks/Store/VornStoreCatalog.h"
#include "VornDocKit/Blocks/Subscribe/VornSubscribeCatalog.h"
#include "VornDocKit/Blocks/Testimonial/VornTestimonialCatalog.h"
#include "VornDocKit/Blocks/Logo/LogoBlockView.h"
#include "VornDocKit/Blocks/LogoCloud/LogoCloudBlockView.h"
#include "VornDocKit/Blocks/Marquee/MarqueeBlockView.h"
#include "VornDocKit/Blocks/PostGrid/PostGridBlockView.h"
#include "VornDocKit/Blocks/PricingTable/PricingTableBlockView.h"
#include "VornDocKit/Blocks/ProductCard/ProductCardBlockView.h"
#include "VornDocKit/Blocks/ProductGrid/ProductGridBlockView.h"
#include "VornDocKit/Blocks/Quote/QuoteBlockView.h"
#include "VornDocKit/Blocks/Store/StoreBlockView.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Blocks/Subscribe/SubscribeBlockView.h"
#include "VornDocKit/Blocks/Testimonial/TestimonialBlockView.h"
#include "VornDocKit/Blocks/VideoBlockView.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

// Reads the corpus as UTF-8 from an absolute path under OXB_SOURCE_DIR, so the result does not
// hang on the working directory. A file that cannot be opened gives an empty string, which the
// test asserts against before it draws anything.
QString storefront()
{
    QFile file(QStringLiteral(OXB_SOURCE_DIR "/VornDocKit/tests/corpus/storefront.vorndoc"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

class StorefrontCorpus : public KitDocumentWindow {
protected:
    StorefrontCorpus() : KitDocumentWindow(1100, 5200) {}
    // Searches the whole tree under the window, so named widgets nested inside a block are listed
    // as well as the blocks. The order is that of the object tree, which means that comparing two
    // lists checks both that the widgets are the same and that they kept their places.
    QList<QWidget*> drawnViews() const { return window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\."))); }
};

TEST_F(StorefrontCorpus, EveryKindIsItsAdapterAndAReparseKeepsThePickAndTheText)
{
    const QString corpus = storefront();
    ASSERT_FALSE(corpus.isEmpty());
    VornDocMeasuredSizeClass::apply(window.get());
    drawDocument(corpus);
    // The loop below asks only that each adapter occurs at least once, so a placeholder beside a
    // good view would slip past it. This check closes that gap.
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    // Class names are matched by their ending because className() includes any namespace. No name
    // here is the ending of another: LogoCloudBlockView does not end with LogoBlockView, so one
    // cannot stand in for the other.
    const QStringList adapters{"ProductCardBlockView", "ProductGridBlockView", "StoreBlockView",       "PricingTableBlockView",
                               "PostGridBlockView",    "SubscribeBlockView",   "LogoBlockView",        "LogoCloudBlockView",
                               "MarqueeBlockView",     "QuoteBlockView",       "TestimonialBlockView", "VideoBlockView"};
    for (const QString& adapter : adapters) {
        bool found = false;
        for (QWidget* view : drawnViews())
            if (QString::fromLatin1(view->metaObject()->className()).endsWith(adapter)) found = true;
        EXPECT_TRUE(found) << adapter.toStdString();
    }
    // The loop ends on 1100, the width the fixture started with, so the click and the typing below
    // act on the wide layout.
    for (const int width : {390, 1100}) {
        window->resize(width, 5200);
        renderer->resize(width, 5200);
        Platform::ViewKit::Testing::settleEvents();
        grabOnSchemeGround(*window, "vorndockit-storefront", "corpus-" + std::to_string(width));
    }

    auto* store = window->findChild<StoreBlockView*>();
    auto* subscribe = window->findChild<SubscribeBlockView*>();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(subscribe, nullptr);
    // Index 2 is the third chip, whose category is expected to be Wax. With fewer chips value()
    // gives an empty rectangle instead of failing, the click lands at the view's corner, and the
    // category check below reports it.
    QTest::mouseClick(store->shelf(), Qt::LeftButton, {}, store->shelf()->chipRects().value(2).center().toPoint());
    QTest::keyClicks(subscribe->field(), "a@b.c");
    // Taken after the resizes and the input, so a difference later can come only from the second
    // draw.
    const QList<QWidget*> views = drawnViews();
    // replace() changes its string in place, hence the copy. If the corpus lost this phrase, both
    // draws would get the same text and the test would prove nothing; the next assertion guards
    // that.
    const QString edited = QString(corpus).replace(QStringLiteral("Morning waves"), QStringLiteral("Evening waves"));
    ASSERT_NE(edited, corpus);
    drawDocument(edited);
    // Compares pointers, so a widget rebuilt with equal content fails. The two checks after it
    // read through pointers taken before the second draw and count on the same thing.
    EXPECT_EQ(drawnViews(), views) << "every widget kept";
    EXPECT_EQ(store->activeCategory(), "Wax");
    EXPECT_EQ(subscribe->email(), "a@b.c");
}

// A host column (the gallery's, a sidebar's) gives a view the height it asks for at its width: every part
// of every example and state then lies inside its parent, at a phone's width and at a desktop page's, so
// nothing is cut where the text wraps.
TEST(StorefrontKinds, NoPartIsCutInAHostColumn)
{
    // Must come before the first widget, since Qt needs an application object before one is built.
    kitTestApp();
    namespace Catalog = VornBlockCatalog;
    // A kind is measured only if its entry stands in this list, so a new one has to be added by
    // hand.
    const VornBlockEntry* entries[] = {&Catalog::productCard(), &Catalog::productGrid(), &Catalog::store(),    &Catalog::pricingTable(),
                                       &Catalog::postGrid(),    &Catalog::subscribe(),   &Catalog::logo(),     &Catalog::logoCloud(),
                                       &Catalog::marquee(),     &Catalog::quote(),       &Catalog::testimonial()};
    // Returns one message for each part that reaches below its container, and an empty list when
    // everything fits. Only bottom edges are compared, not the sides.
    const auto cutParts = [](QWidget& frame) {
        QStringList cut;
        for (QWidget* part : frame.findChildren<QWidget*>()) {
            QWidget* parent = part->parentWidget();
            // The content of a scroll area sits in a viewport whose parent is the scroll area, and
            // it may be taller than that viewport by design. Only the content widget is skipped;
            // its own children are still measured against it.
            if (!part->isVisibleTo(&frame) || qobject_cast<QScrollArea*>(parent ? parent->parentWidget() : nullptr)) continue;
            // QRect::bottom() is the last row inside the rectangle. A part 20 high at the top of a
            // parent 20 high has bottom 19 and fits; bottom 20 is cut, and the message adds the
            // one back.
            if (part->geometry().bottom() >= parent->height())
                cut << part->objectName() + QStringLiteral(" ends at %1 in %2 of %3")
                                               .arg(part->geometry().bottom() + 1)
                                               .arg(parent->objectName())
                                               .arg(parent->height());
        }
        // A painted view's parts are items: none may reach past the view.
        for (QWidget* widget : frame.findChildren<QWidget*>()) {
            // Painted items are not widgets, so the loop above cannot see them. They get half a
            // pixel of slack: in a view 100 high an item may end at 100.5 but not at 100.6.
            const auto* view = dynamic_cast<const VornDocPaintedView*>(widget);
            if (!view || !view->isVisibleTo(&frame)) continue;
            for (const VornDocPaintedItem& item : view->laidOut().items)
                if (item.rect.bottom() > view->height() + 0.5)
                    cut << view->objectName() + QStringLiteral(" draws a part to %1 of %2").arg(item.rect.bottom()).arg(view->height());
        }
        return cut;
    };
    for (const VornBlockEntry* entry : entries) {
        QList<QPair<QString, VornBlockViewBuilder>> views;
        for (const VornBlockExample& example : entry->examples) views.append({example.title, example.view});
        for (const VornBlockState& state : entry->states) views.append({state.name, state.view});
        for (const auto& [name, build] : views) {
            for (const int width : {300, 1000}) {
                // A new frame for each width keeps a height fixed for one pass from leaking into
                // the next. It owns the layout and the view, and takes both down with it.
                QWidget frame;
                auto* column = new QVBoxLayout(&frame);
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(build(&frame));
                frame.setFixedWidth(width);
                frame.show();
                Platform::ViewKit::Testing::settleEvents();
                // The events are settled once at the fixed width before the height is asked for,
                // and again after it is set, so that the parts have moved before they are
                // measured. A layout without height for width answers -1 here, and its size hint
                // is used.
                const int height = column->totalHeightForWidth(width);
                frame.setFixedHeight(height > 0 ? height : column->totalSizeHint().height());
                Platform::ViewKit::Testing::settleEvents();
                EXPECT_EQ(cutParts(frame).join(QStringLiteral("; ")).toStdString(), "") << entry->block.toStdString() << " " << name.toStdString() << " at " << width;
            }
        }
    }
}

} // namespace
