/*
 * Checks the plain code block from its text splitting and style values up to painted pixels,
 * selection and markup. The value tests call the splitter, the style resolver and the catalogue
 * directly. The widget tests build a block through the fixture's helper, which sets the reading
 * style and width and settles the events before geometry is read, and some then paint it onto
 * white to sample colours. The last document test takes the other path, from markup through the
 * registered views to the block's props.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Code/CodeBlockView.h"
#include "VornDocKit/Blocks/Code/VornCodeCatalog.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Card = VornCodeStyle::Card;
using Platform::ViewKit::Scheme;

namespace {

// The text is cut at each line feed and one empty last piece is dropped. So "one\n\n" gives "one",
// "", "" and keeps the first two, and "" gives a single empty piece and ends with no lines. A
// carriage return is not a break and stays at the end of its line.
TEST(CodeLines, SplitAtLineFeedsDroppingOneEmptyLastPiece)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {{"", {}}, {"one", {"one"}}, {"one\n", {"one"}}, {"one\n\n", {"one", ""}}, {"\n", {""}}, {"a\nb", {"a", "b"}},
                 {"a\r\nb", {"a\r", "b"}}};
    for (const auto& c : cases) EXPECT_EQ(VornCode::lines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

// The arguments are the reading style, whether there is a language, whether there is a path, and
// the number of highlighted lines. The expected fields stand in the same order as the values the
// catalogue test lists, from card to cornerRadius.
TEST(CodeStyle, ResolveTable)
{
    kitTestApp();
    using R = VornDocReadingStyle;
    EXPECT_EQ(VornCodeStyle::resolve(R::standard, false, false, 0),
              (VornCodeStyle{Card::standard, false, false, false, false, std::nullopt, 0, 10, 10, 8}));
    // The count of 3 is reduced to a flag, and a language alone is enough to show the header.
    EXPECT_EQ(VornCodeStyle::resolve(R::standard, true, false, 3),
              (VornCodeStyle{Card::standard, true, true, false, true, std::nullopt, 0, 10, 10, 8}));
    EXPECT_EQ(VornCodeStyle::resolve(R::dorIdu, true, true, 0), (VornCodeStyle{Card::dorIdu, true, true, true, false, 12.5, 5, 14, 16, 14}));
    // The standard card has no code size of its own, so the font comes from the footnote text
    // style; the dorIdu card builds its font from the size 12.5.
    EXPECT_EQ(VornCodeStyle::resolve(R::standard, false, false, 0).font(), textStyleMonoFont(TextStyle::footnote));
    EXPECT_EQ(VornCodeStyle::resolve(R::dorIdu, false, false, 0).font(), VornDocTypography::monospaced(VornDocFonts::systemFont(12.5)));
    // The raw word has to match in case as well: "dorIdu" is found, while "Standard" with a
    // capital gives nothing.
    EXPECT_EQ(VornCodeStyle::cardFromRaw(QStringLiteral("dorIdu")), Card::dorIdu);
    EXPECT_EQ(VornCodeStyle::cardFromRaw(QStringLiteral("Standard")), std::nullopt);
}

// Holds the catalogue entry to its words. Examples, states and metrics are read by position, so
// inserting one ahead of those checked shifts the indexes used here.
TEST(CodeCatalog, EntryStatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::code();
    EXPECT_EQ(Catalog::codeSampleSource(), QStringLiteral("fn main() {\n    println!(\"hello\");\n}"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornCode({.source = "fn main() {\n    println!(\"hello\");\n}", .language = "rust", .path = "src/main.rs"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::code[lang=rust file=src/main.rs]\nfn main() {\n    println!(\"hello\");\n}\n::"));
    EXPECT_EQ(entry.examples[0].title, QStringLiteral("Rust with a language and a path (the corpus)"));
    EXPECT_EQ(entry.examples[3].code,
              HOST_CODE(VornCode({.source = "fn main() {\n    println!(\"hello\");\n}", .language = "rust", .highlightedLines = {2}})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornCode({.source = "scripts/ship <lane.toml> --commit-only"})));
    // Fatal, because the checks below index up to states[4].
    ASSERT_EQ(entry.states.size(), 5);
    EXPECT_EQ(galleryValueLines(entry.states[0].values),
              (QStringList{"card=standard", "showsHeader=false", "showsLanguage=false", "showsPath=false", "highlights=false",
                           "codeSize=footnote", "lineSpacing=0", "paddingVertical=10", "paddingHorizontal=10", "cornerRadius=8"}));
    // With a path but no language the header still shows, so either one is enough for it.
    EXPECT_EQ(galleryValueLines(entry.states[2].values).mid(0, 4),
              (QStringList{"card=standard", "showsHeader=true", "showsLanguage=false", "showsPath=true"}));
    EXPECT_EQ(galleryValueLines(entry.states[4].values),
              (QStringList{"card=dorIdu", "showsHeader=true", "showsLanguage=true", "showsPath=true", "highlights=false",
                           "codeSize=12.5", "lineSpacing=5", "paddingVertical=14", "paddingHorizontal=16", "cornerRadius=14"}));
    QStringList metrics;
    // Each metric is flattened to name, value and unit, so the check at index 8 covers the
    // wording, the number and the position together.
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    EXPECT_EQ(metrics.size(), 14);
    EXPECT_EQ(metrics[8], QStringLiteral("dorIduLineHeight=1.6 ×"));

    EXPECT_EQ(Catalog::codeKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    const struct {
        VornBlockKnobValues values;
        Catalog::CodeKnobProps props;
        QString code;
    } cases[] = {
        {{{{"path", false}, {"highlight", true}}, {{"language", "none"}}},
         {Catalog::codeSampleSource(), std::nullopt, std::nullopt, {2}},
         HOST_CODE(VornCode({.source = "fn main() {\n    println!(\"hello\");\n}", .highlightedLines = {2}}))},
        // A missing language pick reads as the empty word, which stands as the language.
        {{{}, {{"reading", "dorIdu"}}},
         {Catalog::codeSampleSource(), QString(), std::nullopt, {}},
         HOST_CODE(VornCode({.source = "fn main() {\n    println!(\"hello\");\n}", .language = ""})) +
             QStringLiteral("\n    setVornDocReadingStyle(view, VornDocReadingStyle::dorIdu);")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Catalog::codeKnobProps(c.values), c.props);
        EXPECT_EQ(Catalog::codeKnobCode(c.values), c.code);
    }
}

// Supplies the two helpers the widget tests share. Most tests here build a block on its own with
// shown() and keep ownership of it; only the markup test draws a document in the fixture's window.
class CodeView : public KitDocumentWindow {
protected:
    CodeView() : KitDocumentWindow(480, 800) {}
    // Returns a block that is laid out and visible, so its geometry can be read at once. The
    // caller owns it, and it has no parent.
    static std::unique_ptr<VornCode> shown(VornCode::Props props, VornDocReadingStyle reading = VornDocReadingStyle::standard,
                                           int width = 420)
    {
        auto code = std::make_unique<VornCode>(std::move(props));
        // The reading style is set before sizing, because it decides the paddings and whether the
        // header sits inside the card, and both change the height.
        setVornDocReadingStyle(code.get(), reading);
        // Fixing the width first means adjustSize() can change only the height.
        code->setFixedWidth(width);
        code->adjustSize();
        code->show();
        Platform::ViewKit::Testing::settleEvents();
        return code;
    }
    // The view painted over white, its children composed over it as on screen.
    static QImage rendered(QWidget& view)
    {
        // The image has one pixel for each point of the view, so the tests can use widget
        // coordinates as pixel coordinates.
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Passing DrawChildren alone leaves out the window background that render() draws by
        // default, so places the view does not paint, such as rounded corners, stay white.
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        // The painter has to finish before the image is handed back, since it would otherwise
        // still be active on it at the return.
        painter.end();
        return image;
    }
};

// In the standard look the header is a child of the block and stands above the card, with no rule
// between them. The pixel checks then show the card's rounding and that it has no border.
TEST_F(CodeView, StandardCardHeaderAboveRadiusEight)
{
    auto code = shown({Catalog::codeSampleSource(), QStringLiteral("rust"), QStringLiteral("src/main.rs"), {}});
    EXPECT_EQ(code->header()->parentWidget(), code.get());
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A header of height
    // 20 at the top has bottom 19, and a card starting at 28 gives 28 - 19 - 1 = 8.
    EXPECT_EQ(code->card()->geometry().top() - code->header()->geometry().bottom() - 1, 8);
    // The chip shows the language in capitals, while the props keep the authored spelling.
    EXPECT_EQ(code->languageChip()->text(), QStringLiteral("RUST"));
    QColor chipFill = VornTheme::vornSimple().accent;
    chipFill.setAlphaF(chipFill.alphaF() * 0.15f);
    EXPECT_EQ(code->languageChip()->fillColor(), chipFill);
    EXPECT_EQ(code->languageChip()->inkColor(), VornTheme::vornSimple().accent);
    EXPECT_EQ(code->pathLabel()->text(), QStringLiteral("src/main.rs"));
    EXPECT_FALSE(code->rule()->isVisibleTo(code.get()));
    EXPECT_EQ(code->listing()->drawnLines().size(), 3);
    // The first row starts at the two paddings of the standard card, 10 across and 10 down.
    EXPECT_EQ(code->listing()->lineRect(0).topLeft(), QPointF(10, 10));
    const QImage image = rendered(*code->card());
    const QColor card = vornSecondaryBackground.resolve(code->card());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // With radius 8 the corner's arc is centred on (8, 8). The middle of this pixel is about 9.2
    // points away from there, so it lies outside the card and stays white.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    // At x = 8 the arc has ended and the straight top edge begins. The card's plain colour in the
    // very first row shows that no border is drawn.
    EXPECT_EQ(image.pixelColor(8, 0), card);
    EXPECT_EQ(image.pixelColor(code->card()->width() - 2, code->card()->height() / 2), card);
}

// In the dorIdu look the header moves into the card, with a rule one point high below it, and the
// card gains a border. The expected colours are mixed by hand because the theme's colours are
// translucent.
TEST_F(CodeView, DorIduCardHeaderInsideRadiusFourteenAndBorder)
{
    auto code = shown({Catalog::codeSampleSource(), QStringLiteral("rust"), QStringLiteral("src/main.rs"), {}}, VornDocReadingStyle::dorIdu);
    EXPECT_EQ(code->style().card, Card::dorIdu);
    EXPECT_EQ(code->header()->parentWidget(), code->card());
    EXPECT_TRUE(code->rule()->isVisibleTo(code.get()));
    EXPECT_EQ(code->rule()->height(), 1);
    EXPECT_EQ(code->languageChip()->geometry().left(), 16);
    EXPECT_EQ(code->listing()->inkColor(), VornTheme::MacChrome::text.resolve(code->listing()));
    const QImage image = rendered(*code->card());
    // The chrome's colours are translucent: what shows is each laid over the one below.
    const auto over = [](const QColor& top, const QColor& under) {
        const double a = top.alphaF();
        return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                                top.blueF() * a + under.blueF() * (1 - a));
    };
    const QColor surface = over(VornTheme::MacChrome::surfaceAlt.resolve(code->card()), Qt::white);
    // The border is mixed over the surface and not over white, because the surface reaches under
    // it.
    const QColor border = over(VornTheme::MacChrome::border.resolve(code->card()), surface);
    // Two steps of 255 are allowed in each channel, since painting rounds to whole values at each
    // layer and the sum above does not.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    };
    const int middle = code->card()->height() / 2;
    // A 1-point border inside the outline, the surface within it; radius 14 leaves (3,3) outside.
    EXPECT_TRUE(near(image.pixelColor(0, middle), border)) << image.pixelColor(0, middle).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(2, middle), surface)) << image.pixelColor(2, middle).name().toStdString();
    // The arc's centre is (14, 14) and the middle of this pixel is about 16.3 points from it,
    // beyond the radius of 14.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_TRUE(near(image.pixelColor(14, 0), border)) << image.pixelColor(14, 0).name().toStdString();
    // If the two colours were equal, the checks above would pass with no border drawn at all.
    EXPECT_NE(border, surface);
    // Without highlights the rows keep the dorIdu line spacing, so the step from row to row is the
    // font's height plus 5.
    EXPECT_EQ(code->listing()->lineRect(1).top() - code->listing()->lineRect(0).top(),
              QFontMetricsF(code->style().font()).height() + 5);
}

TEST_F(CodeView, BandsOnlyOnHighlightedRowsAndRowsHaveNoGap)
{
    auto code = shown({QStringLiteral("a\nbb\nccc\n"), QStringLiteral("text"), std::nullopt, {0, 2, 9}}, VornDocReadingStyle::dorIdu);
    EXPECT_EQ(code->listing()->drawnLines(), (QStringList{"a", "bb", "ccc"}));
    EXPECT_FALSE(code->listing()->isHighlighted(1));
    EXPECT_TRUE(code->listing()->isHighlighted(2));
    // The dorIdu spacing of 5 is left out here, so bands on neighbouring lines would touch.
    EXPECT_EQ(code->listing()->lineRect(1).top() - code->listing()->lineRect(0).top(), QFontMetricsF(code->style().font()).height());
    const QRectF band = code->listing()->lineRect(1);
    // The listing is painted without its card, so the band lies over white and the expected colour
    // can be worked out from the accent alone.
    const QImage image = rendered(*code->listing());
    QColor accent = VornTheme::vornSimple().accent;
    // Sampled at the far right end of the row, well past the two letters, which shows that the
    // band covers the whole row and keeps glyph pixels out of the check.
    const QColor inBand = image.pixelColor(qRound(band.right()) - 1, qRound(band.center().y()));
    // The band is the accent at 14 percent over white. An accent with red at 0.2 would give 1 -
    // 0.14 * 0.8 = 0.888.
    EXPECT_NEAR(inBand.redF(), 1 - 0.14 * (1 - accent.redF()), 0.01);
    EXPECT_EQ(image.pixelColor(qRound(band.right()) - 1, qRound(code->listing()->lineRect(0).center().y())), QColor(Qt::white));

    // The one-text form keeps a final line break as an empty last line; an empty source draws nothing.
    code->setProps({QStringLiteral("a\n"), std::nullopt, std::nullopt, {}});
    EXPECT_EQ(code->listing()->drawnLines(), (QStringList{"a", ""}));
    code->setProps({QString(), std::nullopt, std::nullopt, {1}});
    EXPECT_TRUE(code->listing()->drawnLines().isEmpty());
    // With no rows only the vertical padding is left, 14 above and 14 below.
    EXPECT_EQ(code->listing()->height(), 28);
    // An empty language or path is none: no header.
    code->setProps({QStringLiteral("x"), QString(), QString(), {}});
    EXPECT_FALSE(code->header()->isVisibleTo(code.get()));
}

// Long code must widen the listing inside the strip and not the block, and a path too long for the
// header must be shortened rather than wrapped. Scrolling then moves the code alone.
TEST_F(CodeView, LongLinesScrollSidewaysAndTheHeaderStays)
{
    const QString longLine = QString(400, u'x');
    auto code = shown({longLine + QStringLiteral("\nshort"), QStringLiteral("bash"),
                       QStringLiteral("a/very/long/path/that/does/not/fit/in/the/header/of/this/narrow/card/main.sh"), {}},
                      VornDocReadingStyle::standard, 220);
    EXPECT_GT(code->listing()->width(), code->strip()->viewport()->width());
    EXPECT_GT(code->strip()->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(code->header()->sizeHint().width(), code->header()->width() + code->pathLabel()->sizeHint().width());
    // Asks the label which lines it would show at its present width. One line that keeps both ends
    // of the path with an ellipsis character between them means it was cut in the middle, so the
    // file name stays readable.
    const QStringList path = code->pathLabel()->lines(code->pathLabel()->width());
    ASSERT_EQ(path.size(), 1);
    EXPECT_TRUE(path[0].startsWith(QStringLiteral("a/"))) << path[0].toStdString();
    EXPECT_TRUE(path[0].endsWith(QStringLiteral("main.sh"))) << path[0].toStdString();
    EXPECT_TRUE(path[0].contains(QChar(0x2026)));
    const QPoint headerBefore = code->header()->pos();
    code->strip()->horizontalScrollBar()->setValue(code->strip()->horizontalScrollBar()->maximum());
    EXPECT_EQ(code->header()->pos(), headerBefore);
}

// Drags from the first row to beyond the end of the third and expects whole lines joined by line
// feeds, then copies them with the keyboard.
TEST_F(CodeView, SelectAndCopy)
{
    auto code = shown({QStringLiteral("alpha\nbeta\ngamma"), std::nullopt, std::nullopt, {}});
    VornCodeListing* listing = code->listing();
    // The rows' own rectangles give the points to press, so the test does not depend on paddings
    // or font size.
    const QRectF first = listing->lineRect(0), third = listing->lineRect(2);
    QTest::mousePress(listing, Qt::LeftButton, {}, QPoint(qRound(first.left()) + 1, qRound(first.center().y())));
    // The move is built by hand to say that the left button is held: a move event names no button
    // of its own, so the held one goes in the next argument. The event lives on the stack, so it
    // is sent at once and not posted.
    QMouseEvent move(QEvent::MouseMove, QPointF(third.left() + 200, third.center().y()), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(listing, &move);
    QTest::mouseRelease(listing, Qt::LeftButton, {}, QPoint(qRound(third.left()) + 200, qRound(third.center().y())));
    EXPECT_EQ(listing->selectedText(), QStringLiteral("alpha\nbeta\ngamma"));
    listing->setFocus();
    // Qt maps ControlModifier to the Command key on macOS, so this is the usual copy shortcut
    // there too.
    QTest::keyClick(listing, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha\nbeta\ngamma"));
}

// The same view class has to serve the block markup and a fence inside prose. The fence's word
// becomes the language, and with no way to name a file there the path stays absent.
TEST_F(CodeView, FromMarkupAndFromProseFences)
{
    // Prose draws its fences through the shared registry.
    registerKitBlockViews();
    drawDocument(QStringLiteral("::code[lang=rust file=src/main.rs]\nfn main() {}\n::\n\n```sh\nls -l\n```\n"));
    const QList<CodeBlockView*> views = window->findChildren<CodeBlockView*>();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->objectName(), QStringLiteral("vorndoc.code"));
    // The source has no final line break, so the one before the closing :: is not part of the
    // code.
    EXPECT_EQ(views[0]->code()->props(), (VornCode::Props{"fn main() {}", "rust", "src/main.rs", {}}));
    EXPECT_EQ(views[1]->code()->props().language, QStringLiteral("sh"));
    EXPECT_EQ(views[1]->code()->props().path, std::nullopt);
    EXPECT_NE(views[1]->parentWidget(), nullptr);
}

TEST_F(CodeView, GalleryStatePictures) { grabGalleryStates(Catalog::code(), Catalog::codeExampleWidth, true); }

} // namespace
