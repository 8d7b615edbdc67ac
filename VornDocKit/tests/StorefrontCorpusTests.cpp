// One storefront holding every brand, showcase and commerce kind, parsed through the C boundary and drawn
// by the renderer: each block is its own adapter, none a placeholder, and a re-parse that changes one
// block keeps every widget and what the reader picked and typed.
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Logo/LogoBlockView.h"
#include "VornDocKit/Blocks/LogoCloud/LogoCloudBlockView.h"
#include "VornDocKit/Blocks/Marquee/MarqueeBlockView.h"
#include "VornDocKit/Blocks/PostGrid/PostGridBlockView.h"
#include "VornDocKit/Blocks/PricingTable/PricingTableBlockView.h"
#include "VornDocKit/Blocks/ProductCard/ProductCardBlockView.h"
#include "VornDocKit/Blocks/ProductGrid/ProductGridBlockView.h"
#include "VornDocKit/Blocks/Quote/QuoteBlockView.h"
#include "VornDocKit/Blocks/Store/StoreBlockView.h"
#include "VornDocKit/Blocks/Subscribe/SubscribeBlockView.h"
#include "VornDocKit/Blocks/Testimonial/TestimonialBlockView.h"
#include "VornDocKit/Blocks/VideoBlockView.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

QString storefront()
{
    QFile file(QStringLiteral(OXB_SOURCE_DIR "/VornDocKit/tests/corpus/storefront.vorndoc"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

class StorefrontCorpus : public KitDocumentWindow {
protected:
    StorefrontCorpus() : KitDocumentWindow(1100, 5200) {}
    QList<QWidget*> drawnViews() const { return window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\."))); }
};

TEST_F(StorefrontCorpus, EveryKindIsItsAdapterAndAReparseKeepsThePickAndTheText)
{
    const QString corpus = storefront();
    ASSERT_FALSE(corpus.isEmpty());
    VornDocMeasuredSizeClass::apply(window.get());
    drawDocument(corpus);
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    const QStringList adapters{"ProductCardBlockView", "ProductGridBlockView", "StoreBlockView",       "PricingTableBlockView",
                               "PostGridBlockView",    "SubscribeBlockView",   "LogoBlockView",        "LogoCloudBlockView",
                               "MarqueeBlockView",     "QuoteBlockView",       "TestimonialBlockView", "VideoBlockView"};
    for (const QString& adapter : adapters) {
        bool found = false;
        for (QWidget* view : drawnViews())
            if (QString::fromLatin1(view->metaObject()->className()).endsWith(adapter)) found = true;
        EXPECT_TRUE(found) << adapter.toStdString();
    }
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
    QTest::mouseClick(store->chips().value(2), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClicks(subscribe->field(), "a@b.c");
    const QList<QWidget*> views = drawnViews();
    const QString edited = QString(corpus).replace(QStringLiteral("Morning waves"), QStringLiteral("Evening waves"));
    ASSERT_NE(edited, corpus);
    drawDocument(edited);
    EXPECT_EQ(drawnViews(), views) << "every widget kept";
    EXPECT_EQ(store->activeCategory(), "Wax");
    EXPECT_EQ(subscribe->email(), "a@b.c");
}

} // namespace
