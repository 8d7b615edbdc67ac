/*
 * Checks the callout card in three stages: its style rules, its catalog entry, and the widget as
 * painted and as drawn from markup. Style tests turn a kind and a reading style into fonts,
 * spacing and symbol; the widget tests then look for those same values on the labels and in the
 * pixels. The two reading styles, standard and dorIdu, run through all stages and differ in sizes,
 * line spacing and how kept line breaks are treated. Exact doubles and state indexes are compared,
 * so the arithmetic behind the spacing and the order of the states both matter.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Callout/CalloutBlockView.h"
#include "VornDocKit/Blocks/Callout/VornCalloutCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using CalloutKind = VornCalloutStyle::Kind;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;

namespace {

// Two readers with different strictness: kindFrom accepts what a person may type, kindFromRaw only
// the exact lower-case kind name.
TEST(CalloutStyle, KindWords)
{
    // Case and surrounding white space are ignored, and "warn", "error" and "information" work as
    // aliases. Any other word here, including "caution" and the empty string, ends up as info
    // instead of failing.
    const struct {
        const char* word;
        CalloutKind kind;
    } cases[] = {{"warning", CalloutKind::warning}, {"Warning", CalloutKind::warning}, {"  WARN \n", CalloutKind::warning},
                 {"danger", CalloutKind::danger},   {"Error", CalloutKind::danger},     {"tip", CalloutKind::tip},
                 {"note", CalloutKind::note},       {"success", CalloutKind::success},  {"info", CalloutKind::info},
                 {"information", CalloutKind::info}, {"caution", CalloutKind::info},    {"", CalloutKind::info}};
    for (const auto& c : cases) EXPECT_EQ(VornCalloutStyle::kindFrom(QString::fromUtf8(c.word)), c.kind) << c.word;
    // Neither the alias nor the capital letter is accepted here, and the caller gets an absent
    // value instead of info.
    EXPECT_EQ(VornCalloutStyle::kindFromRaw(QStringLiteral("warn")), std::nullopt);
    EXPECT_EQ(VornCalloutStyle::kindFromRaw(QStringLiteral("Warning")), std::nullopt);
    EXPECT_EQ(VornCalloutStyle::kindFromRaw(QStringLiteral("danger")), CalloutKind::danger);
    // A look is a symbol name and a tint word. The name is also looked up in the symbol set,
    // because a misspelt one could match this table and still have nothing to draw.
    const struct {
        CalloutKind kind;
        const char* symbol;
        VornDocColorWord tint;
    } looks[] = {{CalloutKind::note, "note.text", VornDocColorWord::gray},
                 {CalloutKind::info, "info.circle.fill", VornDocColorWord::blue},
                 {CalloutKind::tip, "lightbulb.fill", VornDocColorWord::yellow},
                 {CalloutKind::warning, "exclamationmark.triangle.fill", VornDocColorWord::orange},
                 {CalloutKind::danger, "xmark.octagon.fill", VornDocColorWord::red},
                 {CalloutKind::success, "checkmark.seal.fill", VornDocColorWord::green}};
    for (const auto& look : looks) {
        EXPECT_EQ(VornCalloutStyle::symbol(look.kind), QString::fromUtf8(look.symbol));
        EXPECT_TRUE(Platform::ViewKit::Symbols::has(VornCalloutStyle::symbol(look.kind))) << look.symbol;
        EXPECT_EQ(VornCalloutStyle::tintWord(look.kind), look.tint);
    }
}

TEST(CalloutStyle, ResolveAndFonts)
{
    // Qt fonts need a running GUI application, and this plain test has no fixture to start one.
    kitTestApp();
    const VornCalloutStyle standard = VornCalloutStyle::resolve(CalloutKind::tip, true, VornDocReadingStyle::standard);
    // Absent sizes mean that the title and body take their fonts from the text styles, as the next
    // two checks show; the dorIdu look sets both sizes itself.
    EXPECT_EQ(standard, (VornCalloutStyle{CalloutKind::tip, true, std::nullopt, std::nullopt, 3, false}));
    EXPECT_EQ(standard.titleFont(), textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    EXPECT_EQ(standard.bodyFont(), VornDocTypography::body());
    const VornCalloutStyle dorIdu = VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::dorIdu);
    // The spacing is pinned to the last digit. The next check shows that 6.074999999999999 and
    // 6.075 are two different doubles, so reordering the calculation that yields it can break this
    // comparison.
    EXPECT_EQ(dorIdu, (VornCalloutStyle{CalloutKind::info, false, 13.0, 13.5, 6.074999999999999, true}));
    EXPECT_NE(dorIdu.bodyLineSpacing, 6.075);
    EXPECT_EQ(dorIdu.titleFont(), VornDocFonts::systemFont(13, QFont::DemiBold));
    EXPECT_EQ(dorIdu.titleFont().weight(), QFont::DemiBold);
    EXPECT_EQ(dorIdu.bodyFont(), VornDocFonts::systemFont(13.5));
    // An absent size never equals a present one.
    VornCalloutStyle sized = standard;
    sized.titleSize = 15;
    EXPECT_NE(sized, standard);
}

TEST(CalloutStyle, BodyReflowsAndTheDorIduPassesRun)
{
    kitTestApp();
    // The single line break is a space in the result, the blank line stays a paragraph break and
    // the backticks vanish into formatting.
    const QString text = QStringLiteral("A body hard\nwrapped with `code`\n\nNew paragraph");
    const VornDocEnvironment environment;
    const auto standard = VornCallout::attributed(text, VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::standard), environment);
    EXPECT_EQ(standard.text, QStringLiteral("A body hard wrapped with code\n\nNew paragraph"));
    const auto dorIdu = VornCallout::attributed(text, VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::dorIdu), environment);
    EXPECT_EQ(dorIdu.text, standard.text);
    // Returns the font of the first range marked as code. If neither look marked one, both calls
    // would give the default font and the inequality below would fail, so it also proves that the
    // mark exists.
    const auto codeFont = [](const VornDocAttributedText& text) {
        for (const auto& range : text.formats)
            if (range.format.boolProperty(VornDocReadingResolver::codeIntentProperty)) return range.format.font();
        return QFont();
    };
    // The text is equal in both looks, so the difference lies in the formats alone.
    EXPECT_NE(codeFont(dorIdu), codeFont(standard));
    // A line break the reflow keeps (two trailing spaces) is softened only in the dorIdu look.
    const QString kept = QStringLiteral("kept  \nbreak");
    EXPECT_TRUE(VornCallout::attributed(kept, VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::standard), environment)
                    .text.contains(u'\n'));
    EXPECT_FALSE(VornCallout::attributed(kept, VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::dorIdu), environment)
                     .text.contains(u'\n'));
    // Markdown that does not read comes back as its text.
    EXPECT_EQ(VornCallout::attributed(QStringLiteral("**open"), VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::standard), environment).text,
              QStringLiteral("**open"));
}

TEST(CalloutCatalog, EntryExamplesStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::callout();
    EXPECT_EQ(entry.block, QStringLiteral("callout"));
    EXPECT_EQ(entry.adapter, QStringLiteral("CalloutBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornCalloutStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Callout"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.glyph, QStringLiteral("alert-circle"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::callout[type=warning title=\"Heads up\"]\nCallouts carry their type and title natively.\n::"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornCallout({.kind = VornCalloutStyle::Kind::warning, .title = "Heads up", .text = "Callouts carry their type and title natively."})));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[3].title, QStringLiteral("Untitled tip"));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornCallout({.kind = VornCalloutStyle::Kind::tip, .text = "Try **⌘K** to open the palette."})));
    // The pixel and wrapping tests below use 420 as the card width too.
    for (const auto& example : entry.examples) EXPECT_EQ(example.width, 420);

    QStringList names;
    for (const auto& state : entry.states) names << state.name;
    // The order matters beyond the names: indexes 3, 6 and 7 are used below, and the last test of
    // the file builds its card from index 7.
    EXPECT_EQ(names, (QStringList{"note", "info", "tip", "warning", "danger", "success", "untitled", "dorIdu reading"}));
    // An absent size is listed by the word for its text style, "subheadline" or "body token"; a
    // present one is listed as a number, as in the dorIdu state.
    EXPECT_EQ(galleryValueLines(entry.states[3].values),
              (QStringList{"kind=warning", "symbol=exclamationmark.triangle.fill", "showsTitle=true", "titleSize=subheadline",
                           "bodySize=body token", "bodyLineSpacing=3", "dorIdu=false"}));
    EXPECT_EQ(galleryValueLines(entry.states[6].values),
              (QStringList{"kind=info", "symbol=info.circle.fill", "showsTitle=false", "titleSize=subheadline",
                           "bodySize=body token", "bodyLineSpacing=3", "dorIdu=false"}));
    // The spacing is printed with all its digits, so rounding in the number formatting would show
    // up here.
    EXPECT_EQ(galleryValueLines(entry.states[7].values),
              (QStringList{"kind=info", "symbol=info.circle.fill", "showsTitle=true", "titleSize=13", "bodySize=13.5",
                           "bodyLineSpacing=6.074999999999999", "dorIdu=true"}));

    QStringList metrics;
    // Joins each metric as name, value and unit. The padding of 12, the radius of 8 and the alpha
    // of 0.08 come back as pixel positions and colours in the painting test.
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    EXPECT_EQ(metrics, (QStringList{"padding=12 pt", "spacing=6 pt", "headSpacing=8 pt", "cornerRadius=8 pt", "fillAlpha=0.08 alpha",
                                    "dorIduTitleSize=13 pt", "dorIduBodySize=13.5 pt"}));
    ASSERT_EQ(entry.props.size(), 3);
    EXPECT_EQ(entry.props[0].provenance.chip(), QStringLiteral("spec · type="));
    EXPECT_EQ(entry.props[2].provenance.chip(), QStringLiteral("body · the block body"));

    // Takes just the keys a case names, so the cases can also show what a missing key means.
    const auto knobs = [](QMap<QString, bool> toggles, QMap<QString, QString> picks) { return VornBlockKnobValues{toggles, picks}; };
    // Info is the default kind, so the code leaves it out. "Danger" with a capital is not matched,
    // unlike in kindFrom, and becomes info. A missing title toggle means no title. The dorIdu
    // reading leaves the props alone and adds a second statement to the code, while a missing
    // reading adds none.
    const struct {
        VornBlockKnobValues values;
        Catalog::CalloutKnobProps props;
        QString code;
    } cases[] = {
        {VornBlockKnobValues::defaults(entry.knobs->knobs),
         {CalloutKind::warning, QStringLiteral("Heads up"), QStringLiteral("Callouts carry their type and title natively.")},
         HOST_CODE(VornCallout({.kind = VornCalloutStyle::Kind::warning, .title = "Heads up", .text = "Callouts carry their type and title natively."}))},
        {knobs({{"title", false}}, {{"kind", "info"}, {"reading", "standard"}}),
         {CalloutKind::info, std::nullopt, QStringLiteral("Callouts carry their type and title natively.")},
         HOST_CODE(VornCallout({.text = "Callouts carry their type and title natively."}))},
        {knobs({}, {{"kind", "Danger"}, {"reading", "dorIdu"}}),
         {CalloutKind::info, std::nullopt, QStringLiteral("Callouts carry their type and title natively.")},
         QStringLiteral("VornCallout({.text = \"Callouts carry their type and title natively.\"})\n"
                        "    setVornDocReadingStyle(view, VornDocReadingStyle::dorIdu);")},
        {knobs({{"title", true}}, {{"kind", "success"}}),
         {CalloutKind::success, QStringLiteral("Heads up"), QStringLiteral("Callouts carry their type and title natively.")},
         HOST_CODE(VornCallout({.kind = VornCalloutStyle::Kind::success, .title = "Heads up", .text = "Callouts carry their type and title natively."}))},
    };
    // Props and code are checked from the same values, because the drawn card and the code beside
    // it have to agree.
    for (const auto& c : cases) {
        EXPECT_EQ(Catalog::calloutKnobProps(c.values), c.props);
        EXPECT_EQ(Catalog::calloutKnobCode(c.values), c.code);
    }
}

// The base class provides the window and drawDocument(); this one only passes it 480 and 600.
class CalloutView : public KitDocumentWindow {
protected:
    CalloutView() : KitDocumentWindow(480, 600) {}
};

TEST_F(CalloutView, TintRadiusTitleAndSymbol)
{
    VornCallout callout({CalloutKind::warning, QStringLiteral("Heads up"), QStringLiteral("Body")});
    callout.setFixedWidth(420);
    callout.adjustSize();
    callout.show();
    Platform::ViewKit::Testing::settleEvents();
    // The white fill is the known backdrop for the blend below. Rendering with DrawChildren alone
    // leaves out the window background, which would otherwise cover the white and change the
    // corner pixels.
    QImage image(callout.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    callout.render(&image, {}, {}, QWidget::DrawChildren);
    const QColor tint = VornDocColorWords::color(VornDocColorWord::orange, Scheme::light);
    // Three pixels from the right edge lies inside the padding of 12, so no text can be under the
    // sample.
    const QColor inside = image.pixelColor(callout.width() - 3, callout.height() / 2);
    // Paint with alpha 0.08 over white gives 1 - 0.08 * (1 - c) per channel: a channel of 0.5
    // becomes 0.96. The tolerance of 0.01 covers rounding to 8 bits, where one step is about
    // 0.004.
    EXPECT_NEAR(inside.redF(), 1 - 0.08 * (1 - tint.redF()), 0.01);
    EXPECT_NEAR(inside.blueF(), 1 - 0.08 * (1 - tint.blueF()), 0.01);
    // Radius 8: the corner pixel lies outside the arc, the edge's middle inside.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // The arc's centre is (8, 8). The pixel's nearest corner to it, (2, 2), is about 8.5 away, so
    // even a smoothed edge leaves this pixel white.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    // At x = 8 the arc has ended and the straight top edge begins, so the first row already has
    // the full fill.
    EXPECT_EQ(image.pixelColor(8, 0), inside);
    EXPECT_EQ(callout.titleLabel()->text(), QStringLiteral("Heads up"));
    EXPECT_EQ(callout.titleLabel()->font(), textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    EXPECT_EQ(callout.symbolMark()->symbol(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(callout.symbolMark()->tintColor(), tint);
    // The symbol starts right after the left padding.
    EXPECT_EQ(callout.symbolMark()->geometry().left(), 12);

    // An empty title counts as none: the title label hides while the symbol keeps its place. The
    // same widget is reused, so this also checks that new props replace the earlier look.
    callout.setProps({CalloutKind::info, QString(), QStringLiteral("Body")});
    EXPECT_FALSE(callout.style().showsTitle);
    EXPECT_TRUE(callout.titleLabel()->isHidden());
    EXPECT_TRUE(callout.symbolMark()->isVisibleTo(&callout));
}

TEST_F(CalloutView, FromMarkupInBothReadingStyles)
{
    drawDocument(QStringLiteral("::callout[type=warning title=\"Heads up\"]\nCallouts carry their\ntype and title natively.\n::"));
    auto* view = window->findChild<CalloutBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.callout"));
    EXPECT_EQ(view->callout()->props().kind, CalloutKind::warning);
    // The body was wrapped by hand in the markup, and that break reaches the widget as a space.
    EXPECT_EQ(view->callout()->body()->plainText(), QStringLiteral("Callouts carry their type and title natively."));
    EXPECT_EQ(view->callout()->body()->style().font, VornDocTypography::body());
    // Set on the window, not on the card: the style has to travel down to blocks that are already
    // drawn.
    setVornDocReadingStyle(window.get(), VornDocReadingStyle::dorIdu);
    Platform::ViewKit::Testing::settleEvents();
    auto* kept = window->findChild<CalloutBlockView*>();
    // The block must be restyled in place. A rebuilt view would be another object and would fail
    // here before its fonts are compared.
    ASSERT_EQ(kept, view);
    EXPECT_EQ(kept->callout()->body()->style().font, VornDocFonts::systemFont(13.5));
    EXPECT_EQ(kept->callout()->body()->style().lineSpacing, 6.074999999999999);
    EXPECT_EQ(kept->callout()->titleLabel()->font(), VornDocFonts::systemFont(13, QFont::DemiBold));
}

TEST_F(CalloutView, GalleryStatePictures) { grabGalleryStates(Catalog::callout(), Catalog::calloutExampleWidth, true); }

} // namespace

namespace {

TEST_F(CalloutView, ALongBodyWrapsAndTheCardGrowsWithIt)
{
    // Declared first and on the stack, the frame owns the layout and the card and deletes them
    // when the test ends.
    QWidget frame;
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(12, 12, 12, 12);
    // State 7 is the dorIdu reading, with its larger line spacing. The unchecked cast relies on
    // the state's view being the card itself.
    auto* callout = static_cast<VornCallout*>(Catalog::calloutStates()[7].view(&frame));
    column->addWidget(callout);
    // 444 is the card's 420 plus the margin of 12 on both sides.
    frame.setFixedWidth(444);
    frame.adjustSize();
    frame.show();
    Platform::ViewKit::Testing::settleEvents();
    // The height a wrapped text needs is known only once its width is fixed, so the frame asks its
    // layout for the height at 444 and settles again before anything is measured.
    frame.setFixedHeight(frame.layout()->totalHeightForWidth(444));
    Platform::ViewKit::Testing::settleEvents();
    VornDocProseText* body = callout->body();
    // The body must get at least the height it asks for at its real width; any less would cut off
    // its last lines.
    EXPECT_GE(body->height(), body->heightForWidth(body->width()));
    // Shows that the text really wraps. With a single line the check above could pass without
    // testing growth.
    EXPECT_GT(body->height(), 2 * QFontMetrics(body->style().font).height());
}

} // namespace
