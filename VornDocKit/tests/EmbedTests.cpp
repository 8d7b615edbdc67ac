#include "CatalogChecks.h"
#include "FakeOpener.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Embed/EmbedBlockView.h"
#include "VornDocKit/Blocks/Embed/VornEmbedCatalog.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(EmbedStyle, KindWordTitleAndSourceDecideTheCard)
{
    // A missing attribute is nullopt, which is not the same input as a blank one, though the table
    // expects a title of three spaces to give the same untitled headline as no title.
    struct Case {
        std::optional<QString> type, title;
        QString src;
        VornEmbedStyle style;
    };
    const QString web = QStringLiteral("https://embed.example.com/demo");
    // In each expected style the first flag tells whether the headline came from a written title;
    // the other two follow the source. So "\t Side A \t" with a source of blanks gives the
    // headline "Side A" and the flags true, false, false.
    const Case cases[] = {
        {"generic", "Demo", web, {VornEmbedKind::generic, "rectangle.on.rectangle", "Demo", true, true, true}},
        {"generic", std::nullopt, web, {VornEmbedKind::generic, "rectangle.on.rectangle", "Embedded Content", false, true, true}},
        {"map", std::nullopt, web, {VornEmbedKind::map, "map.fill", "Embedded Map", false, true, true}},
        {"video", "Launch film", web, {VornEmbedKind::video, "play.rectangle.fill", "Launch film", true, true, true}},
        {"audio", std::nullopt, web, {VornEmbedKind::audio, "speaker.wave.2.fill", "Embedded Audio", false, true, true}},
        {"map", "Coming soon", "", {VornEmbedKind::map, "map.fill", "Coming soon", true, false, false}},
        {" \tVIDEO  ", std::nullopt, web, {VornEmbedKind::video, "play.rectangle.fill", "Embedded Video", false, true, true}},
        // Line breaks are not trimmed from the kind word.
        {"video\n", std::nullopt, web, {VornEmbedKind::generic, "rectangle.on.rectangle", "Embedded Content", false, true, true}},
        {"iframe", std::nullopt, web, {VornEmbedKind::generic, "rectangle.on.rectangle", "Embedded Content", false, true, true}},
        {std::nullopt, "   ", web, {VornEmbedKind::generic, "rectangle.on.rectangle", "Embedded Content", false, true, true}},
        {"audio", "\t Side A \t", " \t ", {VornEmbedKind::audio, "speaker.wave.2.fill", "Side A", true, false, false}},
        // Any text that is not blank shows the line and the button, even one the link rule will not follow.
        {"generic", std::nullopt, "  media:clip_01", {VornEmbedKind::generic, "rectangle.on.rectangle", "Embedded Content", false, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VornEmbedStyle::resolve(c.type, c.title, c.src), c.style) << c.type.value_or("(none)").toStdString() << " / " << c.src.toStdString();
    // Each kind must survive the trip to its raw word and back. The next check sets this lookup
    // apart from resolve(), which trims and ignores case: " \tVIDEO  " resolves to video above,
    // while "Map" finds no kind here.
    for (const VornEmbedKind kind : VornEmbedKinds::all) EXPECT_EQ(VornEmbedKinds::fromRaw(VornEmbedKinds::rawValue(kind)), kind);
    EXPECT_EQ(VornEmbedKinds::fromRaw(u"Map"), std::nullopt) << "the raw value is exact";
}

// What a reader meets on the card: the headline's text and the Open button.
QAccessibleInterface* readerChild(VornEmbed* embed, QAccessible::Role role)
{
    // The interface belongs to Qt's accessibility cache and is not deleted here. If there is none,
    // the loop does not run and the caller gets null, as it does when no child has the role; with
    // several matches the first one wins.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(embed);
    for (int i = 0; card && i < card->childCount(); ++i)
        if (QAccessibleInterface* child = card->child(i); child && child->role() == role) return child;
    return nullptr;
}
QString headlineRead(VornEmbed* embed)
{
    QAccessibleInterface* headline = readerChild(embed, QAccessible::StaticText);
    // A card without a headline yields a text that no expectation uses, so the comparison fails
    // with a readable message instead of following a null pointer.
    return headline ? headline->text(QAccessible::Name) : QStringLiteral("(none)");
}
// Null is a meaningful answer here: it is how a test sees that a card offers no button to a screen
// reader.
QAccessibleInterface* openReader(VornEmbed* embed) { return readerChild(embed, QAccessible::Button); }
void clickOpen(VornEmbed* embed)
{
    // A card without a button is passed over silently, so a test that needs the press to happen
    // has to check openRect() or the outcome itself.
    if (!embed->openRect().isEmpty()) QTest::mouseClick(embed, Qt::LeftButton, {}, embed->openRect().center().toPoint());
}

class EmbedDocument : public KitDocumentWindow {
protected:
    EmbedDocument() : KitDocumentWindow(520, 900) {}
};

TEST_F(EmbedDocument, TheCardItsHintAndWhereOpenLeads)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // A spy records only what is emitted after it is made, and the navigator is shared by the
    // whole process, so it is set up before any card is pressed.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // 26 characters, then 40 times 8, then 8 more: 354 in all, far more than fits on one line of a
    // card in this window.
    const QString longSource = QStringLiteral("https://video.example.com/") + QStringLiteral("segment/").repeated(40) + QStringLiteral("end.html");
    drawDocument(QStringLiteral("::embed[src=\"https://embed.example.com/demo\" type=generic title=\"Demo\"]\n::\n\n"
                                "::embed[src=\"  /download\" type=map]\n::\n\n"
                                "::embed[src=\"media:clip_01\" type=generic title=\"Clip\"]\n::\n\n"
                                "::embed[src=\"javascript:x\" type=audio]\n::\n\n"
                                "::embed[src=\"file:///etc/passwd\" type=iframe]\n::\n\n"
                                "::embed[src=\"\" type=map title=\"Coming soon\"]\n::\n\n"
                                "::embed[src=\"%1\" type=map]\n::\n")
                     .arg(longSource));
    // The lists below are matched to the cards by index, so they count on the cards being found in
    // document order.
    const QList<EmbedBlockView*> shown = renderer->findChildren<EmbedBlockView*>();
    ASSERT_EQ(shown.size(), 7);
    // Only the web addresses and the site path announce where they lead. The media reference, the
    // script and file addresses and the empty source have no hint, and the blanks before /download
    // are gone from the text.
    const QStringList hints{"Opens https://embed.example.com/demo", "Navigates to /download", "", "", "", "", "Opens " + longSource};
    const QStringList marks{"rectangle.on.rectangle", "map.fill", "rectangle.on.rectangle", "speaker.wave.2.fill", "rectangle.on.rectangle",
                            "map.fill", "map.fill"};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[i])->text(QAccessible::Description), hints[i]) << i;
        EXPECT_EQ(shown[i]->markSymbol(), marks[i]) << i;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[i])->role(), QAccessible::Client) << "the card reads as before";
        EXPECT_EQ(shown[i]->width(), renderer->findChildren<EmbedBlockView*>()[0]->width()) << "every card spans the column";
    }
    EXPECT_EQ(headlineRead(shown[0]), "Demo");
    EXPECT_EQ(headlineRead(shown[1]), "Embedded Map");
    EXPECT_EQ(shown[1]->props().src, "  /download") << "the source reaches the card as authored";
    // Trimming happens on the way to the screen: the props keep the two leading blanks, the line
    // drawn does not.
    EXPECT_EQ(shown[1]->sourceLines(), QStringList{"/download"});
    // An empty source has to take away the line, the painted button and the reader's button
    // together, or a screen reader would offer a press that sighted readers do not see.
    EXPECT_TRUE(shown[5]->sourceLines().isEmpty());
    EXPECT_TRUE(shown[5]->openRect().isEmpty());
    EXPECT_EQ(openReader(shown[5]), nullptr);
    // An inert source still draws the button; a script or file address the parser has already emptied.
    ASSERT_FALSE(shown[2]->openRect().isEmpty());
    for (int i : {3, 4}) EXPECT_EQ(shown[i]->props().src, "") << i;
    // One line, its middle cut: both ends of the address stay readable.
    const QStringList lines = shown[6]->sourceLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("https://")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("end.html")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QChar(0x2026)));
    // The card is padded 12 pt: the button sits inside the padding at the trailing edge.
    const QRectF open = shown[0]->openRect();
    // QRectF::right() is the left edge plus the width, without the one pixel that QRect takes off,
    // so the difference is exactly the padding.
    EXPECT_EQ(shown[0]->width() - open.right(), 12);
    EXPECT_GE(open.left(), shown[0]->headlineRect().right()) << "the words wrap short of the button";
    ASSERT_NE(openReader(shown[0]), nullptr);
    EXPECT_EQ(openReader(shown[0])->role(), QAccessible::Button);
    EXPECT_EQ(openReader(shown[0])->text(QAccessible::Name), "Open");
    // The hand depends on where the pointer is, so the move has to come before the question.
    QTest::mouseMove(shown[0], open.center().toPoint());
    EXPECT_TRUE(shown[0]->handShown()) << "the pointing hand over Open";

    // All seven go through the same helper. The two web addresses reach the link service, the site
    // path reaches the navigator, the media reference has a button that leads nowhere, and cards
    // with no button are skipped.
    for (EmbedBlockView* embed : shown) clickOpen(embed);
    Platform::ViewKit::Testing::settleEvents();
    // Stops the test if the count is wrong, as the next line indexes the first emission.
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/download");
    // The long address is opened whole, although the card shows it with its middle cut out.
    EXPECT_EQ(recording->opened, (QList<QUrl>{QUrl("https://embed.example.com/demo"), QUrl(longSource)}));
    grabOnSchemeGround(*window, "vorndockit-embed", "document");
}

// Counts every address the kit hands to the one door out and passes it on to the desktop's own opener.
class CountingDesktopDoor final : public Platform::ViewKit::LinkService {
public:
    // Only a reference is kept, so the service passed in has to outlive this object.
    explicit CountingDesktopDoor(Platform::ViewKit::LinkService& desktop) : desktop_(desktop) {}
    void open(const QUrl& url) override
    {
        // Noted before it is passed on, so the list holds the addresses in the order of the calls,
        // whatever the desktop's opener does with them and however late.
        handed.append(url.toString());
        desktop_.open(url);
    }
    QStringList handed;

private:
    Platform::ViewKit::LinkService& desktop_;
};

TEST_F(EmbedDocument, OnlyAWebAddressReachesTheDesktopOpener)
{
    FakeOpener opener;
    // The built-in service, taken before the counting one stands in front of it.
    Platform::ViewKit::LinkService& desktop = Platform::ViewKit::LinkService::current();
    auto door = std::make_shared<CountingDesktopDoor>(desktop);
    // From here on the counting door is the current service. Had the desktop service been looked
    // up after this line, the door would have been handed itself and open() would have called
    // itself without end.
    Platform::ViewKit::ScopedLinkService scoped(door);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // (A playable video source would come out of the parser as a video block: these are generic.)
    drawDocument(QStringLiteral("::embed[src=\"/download\" type=generic]\n::\n\n::embed[src=\"media:clip_01\" type=generic]\n::\n\n"
                                "::embed[src=\"javascript:x\" type=generic]\n::\n\n::embed[src=\"file:///\" type=generic]\n::\n\n"
                                "::embed[src=\"https://embed.example.com/demo\" type=generic]\n::\n\n"
                                "::embed[src=\"https://embed.example.com/last\" type=generic]\n::\n"));
    const QList<EmbedBlockView*> shown = renderer->findChildren<EmbedBlockView*>();
    ASSERT_EQ(shown.size(), 6);
    // The first four are the site path, the media reference, the script and the file address.
    // Together they must cause one navigation and leave the door untouched, which is checked
    // before any web address is pressed.
    for (qsizetype i = 0; i < 4; ++i) clickOpen(shown[i]);
    ASSERT_FALSE(shown[1]->openRect().isEmpty()) << "the media reference keeps its inert button";
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/download");
    EXPECT_TRUE(door->handed.isEmpty()) << "no inert source reaches the door out";
    clickOpen(shown[4]);
    // The last card is a known-good open, pressed the way a screen reader presses: once it has reached the
    // opener, so has everything handed on before it.
    openReader(shown[5])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(door->handed, (QStringList{"https://embed.example.com/demo", "https://embed.example.com/last"}));
    // The opener hears of an address some time after the door does, hence the wait. Its list is
    // sorted before the comparison because the two may arrive in either order, while the door's
    // list is compared in the order of the presses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.opened().size() >= 2; }, 20'000));
    QStringList opened = opener.opened();
    opened.sort();
    EXPECT_EQ(opened, (QStringList{"https://embed.example.com/demo", "https://embed.example.com/last"})) << "each web address reaches the opener once";
}

TEST_F(EmbedDocument, DrawingACardAThousandTimesSendsNothing)
{
    LoopbackImageServer server;
    // Only the probe's path gets a picture; any other path gets a default answer but would still
    // show up among the requests counted at the end.
    server.script = [](const QByteArray& path) { return path == "/probe" ? LoopbackAnswer{200, "image/png", png(8, 8, Qt::red)} : LoopbackAnswer{}; };
    // The cards point at this very server, so a card that fetched its source would give itself
    // away in the request list.
    const QString src = server.url(QStringLiteral("/player")).toString();
    QString markup;
    for (int i = 0; i < 1000; ++i) markup += QStringLiteral("::embed[src=\"%1\" type=video title=\"Take %2\"]\n::\n\n").arg(src).arg(i);
    drawDocument(markup);
    const QList<EmbedBlockView*> shown = renderer->findChildren<EmbedBlockView*>();
    ASSERT_EQ(shown.size(), 1000);
    // Grabbing paints each card in full, including the many that lie outside the window's visible
    // part and would not be painted otherwise.
    for (EmbedBlockView* embed : shown) embed->grab();
    // Last, one picture through the kit's own network client: a request any card had made would be on its
    // way before this one, so once the picture has arrived the server has seen all there was.
    ThumbnailImage probe(server.url(QStringLiteral("/probe")), 8);
    probe.show();
    // Failure ends the wait too, so a broken probe is reported by the next line at once instead of
    // after twenty seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.image().has_value() || probe.failed(); }, 20'000));
    ASSERT_TRUE(probe.image().has_value());
    // Exactly one request, the probe's own. value(0) gives a default entry when the list is empty,
    // so building the message cannot read past its end.
    ASSERT_EQ(server.requests.size(), 1) << server.requests.value(0).path.toStdString();
    EXPECT_EQ(server.requests[0].path, "/probe");
}

TEST_F(EmbedDocument, ARefreshKeepsTheCardAndAnEditReplacesItsContent)
{
    drawDocument(QStringLiteral("::embed[src=\"/a\" title=\"One\"]\n::\n"));
    EmbedBlockView* first = renderer->findChild<EmbedBlockView*>();
    ASSERT_NE(first, nullptr);
    // The address stands for the layout's identity: if the second drawing had put another layout
    // object in its place, the comparison below would show it.
    const VornDocPaintedLayout* drawn = &first->laidOut();
    drawDocument(QStringLiteral("::embed[src=\"/a\" title=\"One\"]\n::\n"));
    EXPECT_EQ(renderer->findChild<EmbedBlockView*>(), first);
    EXPECT_EQ(&first->laidOut(), drawn) << "an equal block changes nothing drawn";
    drawDocument(QStringLiteral("::embed[src=\"https://embed.example.com/b\" title=\"Two\"]\n::\n"));
    // Looked up again because an edit may replace the widget; the test asks only that the new
    // content is shown, not that the card is the same object, so the old pointer is not used any
    // more.
    EmbedBlockView* edited = renderer->findChild<EmbedBlockView*>();
    EXPECT_EQ(headlineRead(edited), "Two");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edited)->text(QAccessible::Description), "Opens https://embed.example.com/b");
}

TEST(EmbedGallery, TheEntry)
{
    // A plain test without the document fixture, so the application has to be set up here, before
    // the first widget is made.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::embed();
    EXPECT_EQ(entry.glyph, "link");
    EXPECT_EQ(entry.folder, "Blocks/Embed");
    EXPECT_EQ(entry.vornUsage, "::embed[src=\"https://embed.example.com/demo\" type=generic title=\"Demo\"]\n::");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornEmbed({.src = "https://embed.example.com/demo", .title = "Demo", .kind = "generic"})));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornEmbed({.src = "https://maps.example.com/v1", .kind = "map"})));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 460);
    expectStateTable(entry, {"kind", "symbol", "headline", "titled", "showsSource", "isOpenable"},
                     {{"titled generic", {"generic", "rectangle.on.rectangle", "Demo", "true", "true", "true"}},
                      {"generic, untitled", {"generic", "rectangle.on.rectangle", "Embedded Content", "false", "true", "true"}},
                      {"map, untitled", {"map", "map.fill", "Embedded Map", "false", "true", "true"}},
                      {"video", {"video", "play.rectangle.fill", "Launch film", "true", "true", "true"}},
                      {"audio", {"audio", "speaker.wave.2.fill", "Embedded Audio", "false", "true", "true"}},
                      {"no source, nothing to open", {"map", "map.fill", "Coming soon", "true", "false", "false"}}});
    QWidget host;
    for (const VornBlockState& state : entry.states) {
        // The view is a child of the host but is deleted first, at the end of each round; Qt then
        // takes it off the host's list, so it is not deleted twice.
        std::unique_ptr<QWidget> view(state.view(&host));
        // The cast is unchecked and counts on each state's view being the embed card itself, not a
        // wrapper around it. The card's own style, written out as words, has to match the row of
        // the table.
        EXPECT_EQ(Catalog::embedStateValues(static_cast<VornEmbed*>(view.get())->style()), state.values) << state.name.toStdString();
    }
    // The padding listed here is the 12 pt that the document test measures between the button and
    // the card's edge.
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=12 pt", "cornerRadius=10 pt", "rowSpacing=10 pt", "titleSpacing=2 pt"}));

    const VornBlockKnobs& panel = *entry.knobs;
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(panel.knobs);
    // The panel has to open on the very code the entry shows as its usage.
    EXPECT_EQ(panel.code(defaults), entry.codeUsage);
    // The knobs differ in what they leave behind: without a title the field vanishes from the
    // code, while a source turned off or a kind not chosen stays as an empty string.
    EXPECT_EQ(panel.code(knobs({{"title", true}, {"src", false}}, {{"kind", "generic"}})),
              HOST_CODE(VornEmbed({.src = "", .title = "Demo", .kind = "generic"})));
    EXPECT_EQ(panel.code(knobs({{"title", false}, {"src", true}}, {{"kind", "audio"}})),
              HOST_CODE(VornEmbed({.src = "https://embed.example.com/demo", .kind = "audio"})));
    EXPECT_EQ(panel.code(knobs({{"title", true}, {"src", true}})),
              HOST_CODE(VornEmbed({.src = "https://embed.example.com/demo", .title = "Demo", .kind = ""})));
    // One flag stands for both the source line and the Open button, which have to come and go
    // together.
    struct Drawn {
        VornBlockKnobValues values;
        QString headline;
        bool source;
    };
    const Drawn drawn[] = {
        {defaults, "Demo", true},
        {knobs({{"title", true}, {"src", false}}, {{"kind", "generic"}}), "Demo", false},
        {knobs({{"title", false}, {"src", true}}, {{"kind", "audio"}}), "Embedded Audio", true},
        {knobs({{"title", false}, {"src", true}}), "Embedded Content", true},
    };
    // The same knob values that produced code above now build a live card, which ties the printed
    // code to what is drawn. With no kind chosen and no title, the headline falls back to
    // "Embedded Content".
    for (const Drawn& d : drawn) {
        std::unique_ptr<QWidget> live(panel.view(d.values, &host));
        auto* embed = static_cast<VornEmbed*>(live.get());
        EXPECT_EQ(headlineRead(embed), d.headline);
        EXPECT_EQ(!embed->sourceLines().isEmpty(), d.source);
        EXPECT_EQ(!embed->openRect().isEmpty(), d.source);
    }
    grabGalleryPictures(entry, Catalog::embedExampleWidth, false);
}

} // namespace
