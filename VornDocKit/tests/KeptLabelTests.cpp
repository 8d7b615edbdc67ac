// A painted view keeps its label texts shaped once; whatever width a layout asks, the kept text must be
// measured and drawn exactly as the label's own measuring and drawing give it, or pictures and row
// heights would move from the labels they replace.
#include "KitTestApp.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

QImage drawnBy(const std::function<void(QPainter&)>& paint, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(VornDocKeptLabel, MeasuresAndDrawsAsTheLabelAtEveryWidth)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    struct Case {
        const char* text;
        Qt::Alignment alignment;
        bool wraps;
    };
    const Case cases[] = {
        {"Write the doc", Qt::AlignLeft | Qt::AlignVCenter, true},
        {"Block types", Qt::AlignHCenter | Qt::AlignTop, true},
        {"TaskVorn beta launch on every platform at once", Qt::AlignLeft | Qt::AlignTop, true},
        {"refresh", Qt::AlignLeft | Qt::AlignVCenter, false},
        {"/api/tasks/with/a/long/path", Qt::AlignLeft | Qt::AlignVCenter, false},
        {"two\nlines", Qt::AlignLeft | Qt::AlignVCenter, false},
        {"two\nlines", Qt::AlignLeft | Qt::AlignTop, true},
        {"a\ttab", Qt::AlignLeft | Qt::AlignVCenter, false},
        {"", Qt::AlignLeft | Qt::AlignVCenter, true},
    };
    for (const QFont& font : {VornDocTypography::body(), VornDocTypography::meta(QFont::DemiBold)})
        for (const Case& c : cases) {
            const VornDocLabelText label{QString::fromUtf8(c.text), font, c.alignment, c.wraps};
            const VornDocKeptLabel kept(label);
            const std::string what = std::string(c.text) + (c.wraps ? " wrapping" : "");
            EXPECT_EQ(kept.sizeHint(), label.sizeHint()) << what;
            const int natural = label.sizeHint().width();
            // Wider than the text, just its width, one pixel short of it (a wrapping label breaks, one that
            // does not is clipped) and far too narrow.
            for (const int width : {natural + 40, natural, natural - 1, 30}) {
                if (width <= 0) continue;
                EXPECT_EQ(kept.heightForWidth(width), label.heightForWidth(width)) << what << " at " << width;
                const QRect box(3, 2, width, label.heightForWidth(width) + 5);
                const QSize canvas(width + 50, box.height() + 10);
                EXPECT_EQ(drawnBy([&](QPainter& p) { kept.paint(p, box, Qt::black); }, canvas),
                          drawnBy([&](QPainter& p) { label.paint(p, box, Qt::black); }, canvas))
                    << what << " at " << width;
            }
        }
}

} // namespace
