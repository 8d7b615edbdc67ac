/*
 * Checks the picture gallery from its pure rules up to its drawn widgets. The first tests call the
 * style resolver and the block adapter with tables of values and need no widget. The fixture tests
 * then show a gallery or a lightbox, drive it with mouse clicks or new props, let events settle
 * and read back chips, cells, geometry and labels. The loading tests put a loopback server behind
 * the same views, and the catalog tests compare the documented examples, states and knobs with
 * what the views do. Colour scheme, animation clock, caches, fetch limits and image base URL are
 * shared by the whole process, so whatever a test forces is put back before the next one.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitTestApp.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Gallery/GalleryBlockView.h"
#include "VornDocKit/Blocks/Gallery/VornGalleryCatalog.h"
#include "VornDocKit/Blocks/Gallery/VornGalleryLightbox.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;
using Text = std::optional<QString>;

namespace {

// The loaders' views carry no meta-object of their own, so findChildren cannot tell them apart.
template <class View>
QList<View*> childrenOf(QWidget& root)
{
    QList<View*> found;
    // findChildren walks the whole tree below root, so views nested at any depth are found, but
    // root itself is not tested. The dynamic_cast does the sorting by C++ type that the name-based
    // Qt lookup cannot do here.
    for (QWidget* child : root.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<View*>(child)) found << view;
    return found;
}

// Builds a picture with a fixed source and no alt text. A null category or caption leaves the
// field absent, which is not the same as a blank string: several tests below depend on telling the
// two apart.
VornGalleryItem filed(const char* category, const char* caption = nullptr)
{
    return {QStringLiteral("/img/x.png"), caption ? Text(QString::fromUtf8(caption)) : std::nullopt, std::nullopt,
            category ? Text(QString::fromUtf8(category)) : std::nullopt};
}

TEST(GalleryStyle, ColumnsPerSizeClassAreClampedToOneToFour)
{
    // The count for the given size class is picked first and clamped afterwards. With {0, 7, 2},
    // mobile picks 0 and gets 1, tablet picks 7 and gets 4, and desktop keeps its 2. A single
    // number, as in VornPerClassColumns(9), stands for the three classes alike.
    const struct {
        VornPerClassColumns columns;
        VornDocSizeClass sizeClass;
        int expected;
    } cases[] = {
        {{0, 7, 2}, VornDocSizeClass::mobile, 1},  {{0, 7, 2}, VornDocSizeClass::tablet, 4}, {{0, 7, 2}, VornDocSizeClass::desktop, 2},
        {{-3, 1, 4}, VornDocSizeClass::mobile, 1}, {VornPerClassColumns(9), VornDocSizeClass::desktop, 4},
        {{1, 2, 3}, VornDocSizeClass::desktop, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VornGalleryStyle::resolve({filed(nullptr)}, c.columns, c.sizeClass, std::nullopt).columns, c.expected);
        // An empty gallery still resolves its count.
        EXPECT_EQ(VornGalleryStyle::resolve({}, c.columns, c.sizeClass, std::nullopt).columns, c.expected);
    }
}

TEST(GalleryStyle, CategoriesFiltersAndVisiblePictures)
{
    // Six pictures that give three categories: " ui" and "ui " trim to the same name, "UI" stays
    // apart by case, and the absent and the blank category name nothing. The pictures without a
    // category still belong to the unfiltered list, which is why the first case expects six
    // visible indices.
    const QList<VornGalleryItem> mixed{filed(" ui"), filed("ui "), filed("UI"), filed("field"), filed(nullptr), filed("   ")};
    const QList<VornGalleryItem> three{filed("ui"), filed("ui"), filed("field")};
    const QList<VornGalleryItem> four{filed("ui"), filed("field"), filed("ui"), filed("field")};
    // A filter that matches no category leaves the active filter absent and shows the whole list
    // instead of an empty grid. Item categories are trimmed before they are compared but the
    // filter is not, so " field" misses while a picture filed under " field\t" is found by
    // "field". Visible indices are positions in the authored list: "field" over ui, field, ui,
    // field gives 1 and 3.
    const struct {
        const char* what;
        QList<VornGalleryItem> items;
        Text filter;
        QStringList categories;
        Text active;
        QList<int> visible;
    } cases[] = {
        {"distinct by case, trimmed of blanks, scalar order", mixed, {}, {"UI", "field", "ui"}, {}, {0, 1, 2, 3, 4, 5}},
        {"one category is enough for chips", {filed("field"), filed(nullptr)}, {}, {"field"}, {}, {0, 1}},
        {"a filter of another case names nothing", three, "Field", {"field", "ui"}, {}, {0, 1, 2}},
        {"a filter is not trimmed", three, " field", {"field", "ui"}, {}, {0, 1, 2}},
        {"the field chip", three, "field", {"field", "ui"}, "field", {2}},
        {"an item's padded category matches", {filed(" field\t"), filed("ui")}, "field", {"field", "ui"}, "field", {0}},
        {"alternating", four, "field", {"field", "ui"}, "field", {1, 3}},
        {"canonically equal categories are one", {filed("caf\u00e9"), filed("cafe\u0301")}, "cafe\u0301", {"caf\u00e9"}, "caf\u00e9", {0, 1}},
        {"beyond the basic plane sorts last", {filed("\U0001F600"), filed("\uFF5E")}, {}, {"\uFF5E", "\U0001F600"}, {}, {0, 1}},
    };
    // The last two table rows guard the text comparison. The decomposed spelling of the accented
    // word matches the composed one, and the active filter comes back in the spelling of the
    // category list. U+FF5E must sort before U+1F600: comparing UTF-16 units would reverse them,
    // because the emoji starts with the surrogate 0xD83D, which is smaller than 0xFF5E.
    for (const auto& c : cases) {
        const VornGalleryStyle style = VornGalleryStyle::resolve(c.items, VornPerClassColumns(3), VornDocSizeClass::desktop, c.filter);
        EXPECT_EQ(style.categories, c.categories) << c.what;
        EXPECT_EQ(style.showsFilters, !c.categories.isEmpty()) << c.what;
        EXPECT_EQ(style.activeFilter, c.active) << c.what;
        EXPECT_EQ(style.visibleIndices, c.visible) << c.what;
        EXPECT_FALSE(style.isEmpty) << c.what;
    }
    // With no pictures the requested filter has no category to match, so it must come back absent
    // and not as "ui".
    const VornGalleryStyle empty = VornGalleryStyle::resolve({}, VornPerClassColumns(2), VornDocSizeClass::mobile, QStringLiteral("ui"));
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_FALSE(empty.showsFilters);
    EXPECT_TRUE(empty.categories.isEmpty());
    EXPECT_TRUE(empty.visibleIndices.isEmpty());
    EXPECT_EQ(empty.activeFilter, std::nullopt);
}

TEST(GalleryStyle, ChipsAndSpokenLabels)
{
    // The absent filter is the chip for the whole list. A category given to chipLabel is returned
    // as it stands, blanks included, so trimming has to happen before this call.
    EXPECT_EQ(VornGalleryStyle::chipLabel(std::nullopt), QStringLiteral("All"));
    EXPECT_EQ(VornGalleryStyle::chipLabel(QStringLiteral(" ui ")), QStringLiteral(" ui "));
    // The spoken label is the alt text unless that is blank, then the caption unless that is
    // blank, then the position. Blankness only decides which text is chosen: the chosen one is
    // returned with its padding. A no-break space and a tab count as blank. The index counts from
    // zero and the spoken number from one, so index 2 of 5 reads "Image 3 of 5".
    const struct {
        Text alt, caption;
        int index, total;
        const char* expected;
    } cases[] = {
        {"  Boats ", "Harbour", 0, 1, "  Boats "},
        {"   ", "Harbour", 0, 1, "Harbour"},
        {"\u00a0\t", " Harbour\n", 0, 1, " Harbour\n"},
        {{}, {}, 2, 5, "Image 3 of 5"},
        {"", "  ", 0, 12, "Image 1 of 12"},
        // A line break is no blank here: it is spoken as it stands.
        {"\n", {}, 0, 1, "\n"},
    };
    // The item takes its caption before its alt text, the reverse of the table's columns, so the
    // two are swapped here on purpose.
    for (const auto& c : cases)
        EXPECT_EQ(VornGalleryStyle::label({QStringLiteral("/a.png"), c.caption, c.alt, std::nullopt}, c.index, c.total),
                  QString::fromUtf8(c.expected));
}

TEST(GalleryStyle, CaptionSplitsIntoTitleAndDescription)
{
    // A line break, a spaced dash or a colon can divide a caption into title and description, and
    // both halves are trimmed. A dash wins over an earlier colon: "Sunset: harbour — day two"
    // splits at the dash. When nothing splits, the whole caption is the title and the alt text
    // becomes the description. When the caption is blank, the alt text moves up to be the title
    // and the description stays absent.
    const struct {
        Text caption, alt;
        Text title, description;
    } cases[] = {
        {"Harbour at dusk\nLong exposure", {}, "Harbour at dusk", "Long exposure"},
        {"Harbour:", "Boats", "Harbour:", "Boats"},
        {"Harbour:", {}, "Harbour:", {}},
        {" \u2014 ", {}, "\u2014", {}},
        {"  ", "Boats", "Boats", {}},
        {{}, {}, {}, {}},
        {"\n \n", "  ", {}, {}},
        {"Sunset: harbour \u2014 day two", {}, "Sunset: harbour", "day two"},
        {"Pier \u2013 morning", {}, "Pier", "morning"},
        {"Pier: morning", {}, "Pier", "morning"},
        // A separator with nothing on one side gives way to the next one.
        {"\n\u2014 x: y", {}, "\u2014 x", "y"},
        {"A \u2014 \u2014 B", {}, "A", "\u2014 B"},
        {"  Quay  ", " Ropes ", "Quay", "Ropes"},
    };
    for (const auto& c : cases) {
        const VornGalleryCaption caption = VornGalleryStyle::caption({QString(), c.caption, c.alt, std::nullopt});
        EXPECT_EQ(caption.title, c.title) << c.caption.value_or("(none)").toStdString();
        EXPECT_EQ(caption.description, c.description) << c.caption.value_or("(none)").toStdString();
    }
}

TEST(GalleryAdapter, CopiesEveryFieldAndWidensCounts)
{
    // The first picture has a blank source and a padded caption, and both must pass through
    // untouched: trimming and blank checks belong to later steps, and doing them here would lose
    // what the author wrote.
    const std::vector<VorndocRender::NativeGalleryItem> parsed{{QStringLiteral("  "), QStringLiteral(" c "), std::nullopt, QStringLiteral("ui")},
                                                                {QStringLiteral("/b.png"), std::nullopt, QStringLiteral("B"), std::nullopt}};
    EXPECT_EQ(GalleryBlockView::items(parsed),
              (QList<VornGalleryItem>{{"  ", " c ", std::nullopt, "ui"}, {"/b.png", std::nullopt, "B", std::nullopt}}));
    // The parsed counts are unsigned and the gallery's are int, so a count beyond the int range
    // stops at 2147483647. A plain conversion of 4294967295 would give -1, which the style would
    // then clamp to one column instead of four. The 0 and the 9 pass unchanged because the clamp
    // to one to four is not made here.
    EXPECT_EQ(GalleryBlockView::columns({0, 9, 4294967295u}), VornPerClassColumns(0, 9, 2147483647));
}

// Base fixture for tests that draw. It holds the colour scheme at light while a test runs, so
// colours and grabs do not depend on the desktop's setting, and its static helpers read a gallery
// back as plain lists that can be compared in one line.
class GalleryView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application comes first, because Qt cannot make a widget before an application
        // object exists.
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
    }
    // The scheme object is shared, so a forced value left behind would carry over into later
    // tests.
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }

    // Shows a gallery at the given width and hands it to the caller, who owns it. The size class
    // is set before the first layout. The height is settled in two passes: 600 is a provisional
    // height, then the gallery is resized to the height it reports for its width. Cells are made
    // as they come into sight, so without the second resize a tall gallery could lack the lower
    // cells that the tests look up.
    static std::unique_ptr<VornGallery> shown(VornGallery::Props props, VornDocSizeClass sizeClass = VornDocSizeClass::desktop,
                                              int width = 460)
    {
        auto gallery = std::make_unique<VornGallery>(std::move(props));
        setVornDocSizeClass(gallery.get(), sizeClass);
        gallery->resize(width, 600);
        gallery->show();
        Grab::settleEvents();
        gallery->resize(width, gallery->heightForWidth(width));
        Grab::settleEvents();
        return gallery;
    }
    // Lists the chips in row order with a star after the checked one, so a single comparison
    // covers texts, order and selection. "All*", "field", "ui" means that no category filter is
    // active.
    static QStringList chipTexts(const VornGallery& gallery)
    {
        QStringList texts;
        for (QAbstractButton* chip : gallery.chips()) texts << chip->text() + (chip->isChecked() ? "*" : "");
        return texts;
    }
    static QList<int> shownCells(const VornGallery& gallery)
    {
        QList<int> shown;
        // Two things must hold for an index to be listed: the grid counts it as passing the
        // filter, and its cell widget exists and is visible. The null check matters because a cell
        // that has not been made yet comes back as null.
        for (int index : gallery.grid()->visibleIndices())
            if (QAbstractButton* cell = gallery.cell(index); cell && cell->isVisible()) shown << index;
        return shown;
    }
    static void clickChip(const VornGallery& gallery, const QString& text)
    {
        // Chips are found by their exact text. A text that no chip carries clicks nothing and
        // reports nothing, so a misspelt name shows up only in the expectations that follow.
        for (QAbstractButton* chip : gallery.chips())
            if (chip->text() == text) QTest::mouseClick(chip, Qt::LeftButton);
        Grab::settleEvents();
    }
};

TEST_F(GalleryView, NoPicturesDrawNothing)
{
    // The props are given in the order pictures, columns, starting filter and open handler, here
    // and in the tests below.
    auto gallery = shown({{}, VornPerClassColumns(3), {}, {}});
    EXPECT_EQ(gallery->sizeHint().height(), 0);
    // Zero or less is accepted because Qt uses -1 for a widget that has no height for its width.
    EXPECT_LE(gallery->heightForWidth(460), 0);
    EXPECT_FALSE(gallery->grid()->isVisible());
    EXPECT_TRUE(gallery->chips().isEmpty());
}

TEST_F(GalleryView, ChipsFilterAndNeverToggleOff)
{
    auto gallery = shown({{filed("ui"), filed("ui"), filed("field")}, VornPerClassColumns(3), {}, {}});
    EXPECT_EQ(chipTexts(*gallery), (QStringList{"All*", "field", "ui"}));
    EXPECT_EQ(shownCells(*gallery), (QList<int>{0, 1, 2}));
    clickChip(*gallery, QStringLiteral("field"));
    EXPECT_EQ(chipTexts(*gallery), (QStringList{"All", "field*", "ui"}));
    EXPECT_EQ(shownCells(*gallery), (QList<int>{2}));
    // A second click on the checked chip must leave it checked. Plain checkable buttons would
    // toggle off here and leave the row with nothing selected.
    clickChip(*gallery, QStringLiteral("field"));
    EXPECT_EQ(chipTexts(*gallery), (QStringList{"All", "field*", "ui"}));
    EXPECT_EQ(shownCells(*gallery), (QList<int>{2}));
    clickChip(*gallery, QStringLiteral("All"));
    EXPECT_EQ(chipTexts(*gallery), (QStringList{"All*", "field", "ui"}));
    EXPECT_EQ(shownCells(*gallery), (QList<int>{0, 1, 2}));
    // The chosen chip lives in the view: new pictures keep it, and it returns with its category.
    clickChip(*gallery, QStringLiteral("field"));
    gallery->setProps({{filed("ui"), filed("ui")}, VornPerClassColumns(3), {}, {}});
    // No picture is filed under "field" now, so the row falls back to "All" while the view still
    // remembers the choice. The row is read straight after setProps, without settling events, so
    // the chips have to be up to date when that call returns.
    EXPECT_EQ(chipTexts(*gallery), (QStringList{"All*", "ui"}));
    gallery->setProps({{filed("field"), filed("ui")}, VornPerClassColumns(3), {}, {}});
    Grab::settleEvents();
    EXPECT_EQ(chipTexts(*gallery), (QStringList{"All", "field*", "ui"}));
    // The one field picture now stands first in the new list, so the visible index is 0 and not
    // the 2 of the earlier list.
    EXPECT_EQ(shownCells(*gallery), (QList<int>{0}));
}

TEST_F(GalleryView, ChipRowOnlyWithCategoriesAndAnUnknownStartIsAll)
{
    auto plain = shown({{filed(nullptr), filed(nullptr)}, VornPerClassColumns(2), {}, {}});
    EXPECT_TRUE(plain->chips().isEmpty());
    // Without chips the grid starts at the very top: the missing row must not leave a gap.
    EXPECT_EQ(plain->grid()->y(), 0);
    auto unknown = shown({{filed("ui"), filed("field")}, VornPerClassColumns(2), QStringLiteral("travel"), {}});
    EXPECT_EQ(chipTexts(*unknown), (QStringList{"All*", "field", "ui"}));
    EXPECT_EQ(shownCells(*unknown), (QList<int>{0, 1}));
}

TEST_F(GalleryView, HostGetsTheAuthoredPosition)
{
    // Declared before the gallery because the handler keeps a reference to it, so the list has to
    // outlive the view.
    QList<int> opened;
    auto gallery = shown({{filed("ui"), filed("field"), filed("ui"), filed("field")}, VornPerClassColumns(2), {},
                          [&opened](int index) { opened << index; }});
    clickChip(*gallery, QStringLiteral("field"));
    // Under the "field" filter, authored picture 3 is the second cell on screen. The handler must
    // be given 3, since a position within the filtered grid would be 1 and would name another
    // picture in the host's own list.
    QTest::mouseClick(gallery->cell(3), Qt::LeftButton);
    EXPECT_EQ(opened, QList<int>{3});
    // A host that supplies a handler takes over the opening completely, so the gallery's own
    // lightbox stays shut.
    EXPECT_EQ(gallery->lightboxIndex(), std::nullopt);
    EXPECT_EQ(gallery->lightboxSheet(), nullptr);
}

TEST_F(GalleryView, WithoutAHostTheLightboxOpensOnEveryAuthoredPicture)
{
    const QList<VornGalleryItem> items{filed("ui", "One"), filed("field", "Two"), filed("ui", "Three"), filed("field", "Four")};
    auto gallery = shown({items, VornPerClassColumns(2), {}, {}});
    clickChip(*gallery, QStringLiteral("field"));
    QTest::mouseClick(gallery->cell(3), Qt::LeftButton);
    Grab::settleEvents();
    // Asserted and not just expected, because the lines below use the sheet and would crash on
    // null.
    ASSERT_NE(gallery->lightboxSheet(), nullptr);
    EXPECT_EQ(gallery->lightboxIndex(), 3);
    EXPECT_TRUE(gallery->lightboxSheet()->isVisible());
    EXPECT_GE(gallery->lightboxSheet()->width(), 720);
    EXPECT_GE(gallery->lightboxSheet()->height(), 520);
    VornGalleryLightbox* box = gallery->lightbox();
    // The filter narrows the grid but not the lightbox: it is given the four authored pictures
    // although two are on screen. That is why cell 3 opens as "4 / 4" and not as "2 / 2".
    EXPECT_EQ(box->items(), items);
    EXPECT_EQ(box->index(), 3);
    EXPECT_EQ(box->counter()->text(), QStringLiteral("4 / 4"));
    QTest::mouseClick(box->closeButton(), Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(gallery->lightboxIndex(), std::nullopt);
    EXPECT_EQ(gallery->lightboxSheet(), nullptr);
    // Opening again after a close must start at the newly clicked picture. Cell 1 can be clicked
    // because the "field" filter is still on and picture 1 is filed there.
    QTest::mouseClick(gallery->cell(1), Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(gallery->lightboxIndex(), 1);
    EXPECT_EQ(gallery->lightbox()->index(), 1);
}

TEST_F(GalleryView, ColumnsBySizeClass)
{
    // Nine pictures are enough for a second row even at four columns, which the check of the next
    // row's top edge needs. They carry no captions, so a row is exactly as tall as its square.
    const QList<VornGalleryItem> nine(9, filed(nullptr));
    const struct {
        VornPerClassColumns columns;
        VornDocSizeClass sizeClass;
        int expected;
    } cases[] = {{{1, 2, 3}, VornDocSizeClass::mobile, 1},
                 {{1, 2, 3}, VornDocSizeClass::tablet, 2},
                 {{1, 2, 3}, VornDocSizeClass::desktop, 3},
                 {VornPerClassColumns(9), VornDocSizeClass::desktop, 4},
                 {VornPerClassColumns(0), VornDocSizeClass::desktop, 1}};
    for (const auto& c : cases) {
        auto gallery = shown({nine, c.columns, {}, {}}, c.sizeClass, 460);
        EXPECT_EQ(gallery->grid()->columns(), c.expected);
        // Equal columns 8 points apart over the whole width, square thumbnails.
        const QRect first = gallery->grid()->cellRect(0);
        // The gaps are taken off before the width is divided. Three columns in 460 points give
        // (460 - 16) / 3 = 148, and four give (460 - 24) / 4 = 109. The widths used here divide
        // without a remainder. The picture whose index equals the column count is the first of the
        // second row, so its top is one side plus one gap down.
        const int side = (460 - (c.expected - 1) * 8) / c.expected;
        EXPECT_EQ(first.width(), side);
        EXPECT_EQ(first.height(), side);
        if (c.expected > 1) EXPECT_EQ(gallery->grid()->cellRect(1).left(), side + 8);
        EXPECT_EQ(gallery->grid()->cellRect(c.expected).top(), side + 8);
    }
    // The class follows the column it is drawn in.
    auto gallery = shown({nine, {1, 2, 3}, {}, {}}, VornDocSizeClass::mobile);
    // The class is changed on a gallery that is already shown, so the grid has to recount its
    // columns without new props or a resize.
    setVornDocSizeClass(gallery.get(), VornDocSizeClass::desktop);
    Grab::settleEvents();
    EXPECT_EQ(gallery->grid()->columns(), 3);
}

// A row is as tall as its square, the gap and the lines its caption breaks into at the column's width
// (two at most), whether the caption fits, only just fits, only just does not or hangs blanks past the end.
TEST_F(GalleryView, RowsTakeTheLinesTheirCaptionsBreakInto)
{
    // The expected values are measured with the font the captions are drawn in, because the widths
    // below sit within a point or so of the breaking point and another font would move it.
    const QFont font = textStyleFont(TextStyle::caption2);
    const QFontMetricsF metrics(font);
    const QString harbour = QStringLiteral("Harbour at dawn");
    const double advance = metrics.horizontalAdvance(harbour);
    // The widths are built from the measured advance so that the cases hold for whatever font is
    // installed. If the caption measured 83.4 points, a width of 84 would keep it on one line and
    // 83 would break it in two. Trailing blanks may hang past the edge without taking a second
    // line, and a caption of blanks alone still takes one.
    const struct {
        QString caption;
        int width;
        int lines;
    } cases[] = {
        {harbour, static_cast<int>(std::ceil(advance)) + 2, 1},
        {harbour, static_cast<int>(std::ceil(advance)), 1},
        {harbour, static_cast<int>(std::floor(advance)), 2},
        {harbour, static_cast<int>(std::floor(advance)) - 3, 2},
        {harbour + QStringLiteral("        "), static_cast<int>(std::ceil(advance)) + 1, 1},
        {QStringLiteral("A caption long enough to need more than the two lines it may take"), 60, 2},
        {QStringLiteral("Unbreakablecaptionword"), 40, 2},
        {QStringLiteral("  "), 40, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " at " + std::to_string(c.width));
        // The lines the caption's own view draws at that width.
        ASSERT_EQ(VornDocLineLimitedText(c.caption, font, 2, Ink::secondary, Qt::ElideRight).lines(c.width).size(), c.lines);
        auto gallery = shown({{{QStringLiteral("/a.png"), c.caption, std::nullopt, std::nullopt}}, VornPerClassColumns(1), {}, {}},
                             VornDocSizeClass::desktop, c.width);
        const QRect cell = gallery->grid()->cellRect(0);
        // One column has to take the full width given. Otherwise the line counts in the table
        // would have been worked out for another width than the one drawn.
        ASSERT_EQ(cell.width(), c.width);
        // The height of the lines is rounded up once, over their total. With a spacing of 12.4
        // points two lines take ceil(24.8) = 25 points, whereas rounding each line first would
        // give 26.
        EXPECT_EQ(cell.height(), c.width + 4 + static_cast<int>(std::ceil(c.lines * metrics.lineSpacing())));
    }
    // New pictures are measured again: a caption that grew past the line takes its second line.
    const int width = static_cast<int>(std::ceil(advance)) + 2;
    auto gallery = shown({{{QStringLiteral("/a.png"), harbour, std::nullopt, std::nullopt}}, VornPerClassColumns(1), {}, {}},
                         VornDocSizeClass::desktop, width);
    const int oneLine = gallery->grid()->cellRect(0).height();
    gallery->setProps({{{QStringLiteral("/a.png"), harbour + QStringLiteral(" and dusk"), std::nullopt, std::nullopt}}, VornPerClassColumns(1), {}, {}});
    // The expected growth is the difference of two rounded heights and not one rounded line. With
    // a spacing of 12.4 it is 25 - 13 = 12, while rounding a single line would give 13. The new
    // height is read without settling events, so setProps must already have dropped the old
    // measurement.
    EXPECT_EQ(gallery->grid()->cellRect(0).height(), oneLine + static_cast<int>(std::ceil(2 * metrics.lineSpacing())) -
                                                         static_cast<int>(std::ceil(metrics.lineSpacing())));
}

TEST_F(GalleryView, CellsCarryLabelsCaptionsAndPlaceholders)
{
    const QList<VornGalleryItem> items{{QStringLiteral("  "), QStringLiteral("Harbour"), QStringLiteral("   "), QStringLiteral("ui")},
                                       {QStringLiteral("/b.png"), std::nullopt, std::nullopt, QStringLiteral("field")},
                                       {QStringLiteral("/c.png"), QStringLiteral("  "), std::nullopt, std::nullopt}};
    std::vector<int> opened;
    auto gallery = shown({items, VornPerClassColumns(3), {}, [&opened](int index) { opened.push_back(index); }});
    EXPECT_EQ(gallery->cell(0)->accessibleName(), QStringLiteral("Harbour"));
    // With neither alt text nor caption the label gives the position in the authored list. It must
    // still say "2 of 3" under the "field" filter below, where this is the one picture on screen.
    EXPECT_EQ(gallery->cell(1)->accessibleName(), QStringLiteral("Image 2 of 3"));
    clickChip(*gallery, QStringLiteral("field"));
    EXPECT_EQ(gallery->cell(1)->accessibleName(), QStringLiteral("Image 2 of 3"));
    clickChip(*gallery, QStringLiteral("All"));
    EXPECT_NE(gallery->cell(0)->findChild<QWidget*>(QStringLiteral("gallery.caption")), nullptr);
    EXPECT_EQ(gallery->cell(1)->findChild<QWidget*>(QStringLiteral("gallery.caption")), nullptr);
    // A caption of spaces is drawn: an empty-looking line, untrimmed.
    EXPECT_NE(gallery->cell(2)->findChild<QWidget*>(QStringLiteral("gallery.caption")), nullptr);
    // A blank source keeps its cell, shows the placeholder and still takes the click.
    auto* thumbnail = static_cast<ThumbnailImage*>(gallery->cell(0)->findChild<QWidget*>(QStringLiteral("gallery.thumbnail")));
    // The blank source becomes an absent URL, which leaves the thumbnail with nothing to fetch.
    EXPECT_EQ(thumbnail->url(), std::nullopt);
    QTest::mouseClick(gallery->cell(0), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<int>{0});
    // A row with a caption is as high as its square, the 4-point gap and its caption; a row without none.
    EXPECT_GT(gallery->grid()->cellRect(0).height(), gallery->grid()->cellRect(0).width() + 4);
}

TEST_F(GalleryView, CellsAreMadeOnlyAsTheyScrollIntoSight)
{
    // Four hundred pictures in four columns make a hundred rows, far more than the area shows. The
    // helper that resizes a gallery to its full height is not used here, since that would bring
    // the whole grid into sight.
    QList<VornGalleryItem> many;
    for (int index = 0; index < 400; ++index) many << VornGalleryItem{QStringLiteral("/p%1.png").arg(index), {}, {}, {}};
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* gallery = new VornGallery({many, VornPerClassColumns(4), {}, {}});
    setVornDocSizeClass(gallery, VornDocSizeClass::desktop);
    // The scroll area takes ownership of the gallery, which is why it is made with a plain new and
    // never deleted here.
    area.setWidget(gallery);
    area.resize(480, 400);
    area.show();
    Grab::settleEvents();
    const auto made = [gallery] { return gallery->grid()->cells().size(); };
    EXPECT_GT(made(), 0);
    // Rows are a little under 125 points apart at this width, so a view 400 points high touches at
    // most four of them, which is 16 cells. The bound of 48 after scrolling leaves room for extra
    // rows near the edge while still failing if cells pile up.
    EXPECT_LE(made(), 16);
    EXPECT_NE(gallery->cell(0), nullptr);
    EXPECT_EQ(gallery->cell(399), nullptr);
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    Grab::settleEvents();
    EXPECT_NE(gallery->cell(399), nullptr);
    // The cells far above are let go of.
    EXPECT_EQ(gallery->cell(0), nullptr);
    EXPECT_LE(made(), 48);
}

// Adds a clock that moves only when a test advances it, so fades can be checked at exact moments
// without waiting. The base fixture is set up first and torn down last.
class Lightbox : public GalleryView {
protected:
    void SetUp() override
    {
        GalleryView::SetUp();
        clock_ = std::make_shared<Platform::ViewKit::ManualClock>();
        Platform::ViewKit::AnimationClock::install(clock_);
    }
    void TearDown() override
    {
        // The clock is installed for the whole process, so it is taken out again before later
        // tests, which would otherwise run on a clock that nobody advances.
        Platform::ViewKit::AnimationClock::install(nullptr);
        GalleryView::TearDown();
    }
    // Shows a lightbox at 720 by 520 and hands it to the caller. When a counter is passed it goes
    // up by one for each dismissal, and it has to outlive the box, which keeps the pointer.
    static std::unique_ptr<VornGalleryLightbox> opened(QList<VornGalleryItem> items, int start, int* dismissed = nullptr)
    {
        auto box = std::make_unique<VornGalleryLightbox>(std::move(items), start, [dismissed] {
            if (dismissed) ++*dismissed;
        });
        box->resize(720, 520);
        box->show();
        Grab::settleEvents();
        return box;
    }
    // Writes the visible arrows as text: "<" for previous, ">" for next, both in the middle of the
    // list and nothing for a single picture.
    static QString buttons(const VornGalleryLightbox& box)
    {
        return QString(box.previousButton()->isVisible() ? "<" : "") + (box.nextButton()->isVisible() ? ">" : "");
    }
    std::shared_ptr<Platform::ViewKit::ManualClock> clock_;
};

TEST_F(Lightbox, OpensInsideTheListWithTheButtonsThatLeadSomewhere)
{
    const QList<VornGalleryItem> three{filed(nullptr), filed(nullptr), filed(nullptr)};
    // A start outside the list is moved to the nearest end. In a list of three, 7 becomes the last
    // picture, "3 / 3", with only the way back on offer, and -2 becomes the first, "1 / 3", with
    // only the way forward.
    const struct {
        int count, start;
        const char* counter;
        const char* buttons;
    } cases[] = {{1, 0, "1 / 1", ""}, {3, 7, "3 / 3", "<"}, {3, -2, "1 / 3", ">"}, {3, 1, "2 / 3", "<>"}};
    for (const auto& c : cases) {
        auto box = opened(three.first(c.count), c.start);
        EXPECT_EQ(box->counter()->text(), QString::fromUtf8(c.counter));
        EXPECT_EQ(buttons(*box), QString::fromUtf8(c.buttons));
    }
    auto box = opened(three, 0);
    EXPECT_EQ(box->previousButton()->accessibleName(), QStringLiteral("Previous image"));
    EXPECT_EQ(box->nextButton()->accessibleName(), QStringLiteral("Next image"));
    EXPECT_EQ(box->closeButton()->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(box->closeButton()->size(), QSize(36, 36));
    EXPECT_EQ(box->nextButton()->size(), QSize(44, 44));
    // 8 points in from the trailing edge, centred on the picture area.
    const QWidget* area = box->nextButton()->parentWidget();
    // QRect::right is the last column inside the rectangle, one less than left plus width. A
    // button that ends 8 points before the edge therefore reports the width minus 9.
    EXPECT_EQ(box->nextButton()->geometry().right(), area->width() - 8 - 1);
    EXPECT_EQ(box->nextButton()->geometry().center().y(), area->rect().center().y());
}

TEST_F(Lightbox, MovesOnePictureAtATimeWithAnEasedFade)
{
    auto box = opened({filed(nullptr), filed(nullptr), filed(nullptr)}, 0);
    // Progress rests at 1 when no fade is running, so opening the box does not itself count as a
    // transition.
    EXPECT_EQ(box->transitionProgress(), 1);
    QTest::mouseClick(box->nextButton(), Qt::LeftButton);
    EXPECT_EQ(box->index(), 1);
    EXPECT_NEAR(box->transitionProgress(), 0, 1e-9);
    // The fade lasts 0.2 seconds, so 0.1 seconds in is half way and 0.15 is three quarters. The
    // easing is applied to that fraction of the time.
    clock_->advance(0.1);
    EXPECT_NEAR(box->transitionProgress(), Platform::ViewKit::easeInOut(0.5), 1e-9);
    clock_->advance(0.05);
    EXPECT_NEAR(box->transitionProgress(), Platform::ViewKit::easeInOut(0.75), 1e-9);
    clock_->advance(0.05);
    // Exact equality is asked for here, unlike the steps before: at the end of its time the fade
    // must have stopped at 1 and not merely come close.
    EXPECT_EQ(box->transitionProgress(), 1);
    QTest::mouseClick(box->nextButton(), Qt::LeftButton);
    EXPECT_EQ(box->index(), 2);
    EXPECT_EQ(box->counter()->text(), QStringLiteral("3 / 3"));
    EXPECT_EQ(buttons(*box), QStringLiteral("<"));
    // A step past the last picture is ignored and does not wrap round to the first.
    box->navigate(1);
    EXPECT_EQ(box->index(), 2);
    // The clock has not moved since the last click on next, so that fade is still at its start.
    // Going back must work all the same: a running fade does not block navigation.
    QTest::mouseClick(box->previousButton(), Qt::LeftButton);
    EXPECT_EQ(box->index(), 1);
}

TEST_F(Lightbox, CaptionPanelOrTheEmptyBand)
{
    const QList<VornGalleryItem> items{{QStringLiteral("/a.png"), QStringLiteral("Harbour at dusk\nLong exposure"), {}, {}},
                                       {QStringLiteral("/b.png"), QStringLiteral("  "), QStringLiteral(" "), {}},
                                       {QStringLiteral("/c.png"), QStringLiteral("Quay"), {}, {}}};
    auto box = opened(items, 0);
    // The labels and the band are looked up once and read again after each move, so the box has to
    // show, hide and refill the same widgets and not build new ones.
    auto* title = box->findChild<QLabel*>(QStringLiteral("gallery.lightbox.title"));
    auto* description = box->findChild<QLabel*>(QStringLiteral("gallery.lightbox.description"));
    auto* band = box->findChild<QWidget*>(QStringLiteral("gallery.lightbox.scrubber"));
    EXPECT_EQ(title->text(), QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(description->text(), QStringLiteral("Long exposure"));
    EXPECT_TRUE(description->isVisible());
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The alpha is compared with a tolerance because a colour channel is stored in whole steps. In
    // 8 bits, for example, 0.7 becomes 179 / 255, about 0.702.
    EXPECT_NEAR(description->palette().color(QPalette::WindowText).alphaF(), 0.7, 0.01);
    EXPECT_FALSE(band->isVisible());
    box->navigate(1);
    EXPECT_FALSE(title->isVisible());
    // The second picture's caption and alt text are both blank, so there is neither a title nor a
    // description and the 12-point band takes the panel's place. Its bottom equals the box height
    // minus 1 because QRect::bottom is the last row inside the rectangle.
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->height(), 12);
    EXPECT_EQ(band->geometry().bottom(), box->height() - 1);
    box->navigate(1);
    EXPECT_TRUE(title->isVisible());
    // "Quay" has no second part and no alt text to fill in for it, so the title shows alone.
    EXPECT_FALSE(description->isVisible());
}

TEST_F(Lightbox, PagesAreAnnouncedByAltThenCaption)
{
    EXPECT_EQ(LightboxPage::accessibleLabelFor({QString(), QStringLiteral("Cap"), QStringLiteral("Alt"), {}}), QStringLiteral("Alt"));
    EXPECT_EQ(LightboxPage::accessibleLabelFor({QString(), QStringLiteral("Cap"), {}, {}}), QStringLiteral("Cap"));
    // Alt text that is present but empty still wins over the caption and gives an empty label.
    // This differs from the grid's label, which passes over a blank alt text, so the two must not
    // share one rule.
    EXPECT_EQ(LightboxPage::accessibleLabelFor({QString(), QStringLiteral("Cap"), QString(), {}}), QString());
    EXPECT_EQ(LightboxPage::accessibleLabelFor({QString(), {}, {}, {}}), QStringLiteral("Image"));
    // A blank source never leaves the spinner.
    auto box = opened({{QStringLiteral("   "), {}, QStringLiteral("Boats"), {}}}, 0);
    Grab::settleEvents();
    // An absent URL leaves the phase at empty, so the page keeps showing the loading view and does
    // not turn to the failed one.
    EXPECT_EQ(box->page()->image()->url(), std::nullopt);
    EXPECT_EQ(box->page()->image()->phase().kind, AsyncImagePhase::Kind::empty);
    EXPECT_NE(box->findChild<QWidget*>(QStringLiteral("gallery.lightbox.loading")), nullptr);
    EXPECT_EQ(box->findChild<QWidget*>(QStringLiteral("gallery.lightbox.failed")), nullptr);
}

// Pictures from a real server on 127.0.0.1, through the kit's own loaders.
class GalleryLoading : public GalleryView {
protected:
    void SetUp() override
    {
        GalleryView::SetUp();
        // Both caches are shared by the process. A picture left over from an earlier test would be
        // served without a request and hide a failing load.
        ThumbnailCache::shared().removeAll();
        VornRemoteImageCache::shared().removeAll();
        // Made once the application is: its socket needs the event loop.
        server_ = std::make_unique<LoopbackImageServer>();
        // The default answers: a path that starts with "/missing" gets a 404 and other paths get a
        // 64 by 48 PNG. A test that needs something else replaces the whole script.
        server_->script = [](const QByteArray& path) {
            if (path.startsWith("/missing")) return LoopbackAnswer{404, "text/plain", "gone"};
            return LoopbackAnswer{200, "image/png", png(64, 48, Qt::darkCyan)};
        };
    }
    void TearDown() override
    {
        // The limits are shared too, so a bound lowered by one test is put back to its defaults
        // here, even when that test stopped at a failed assertion.
        VornImageFetch::limits() = {};
        GalleryView::TearDown();
    }
    std::unique_ptr<LoopbackImageServer> server_;
};

TEST_F(GalleryLoading, ThumbnailsAndLightboxPicturesLoad)
{
    auto gallery = shown({{{server_->url("/a.png").toString(), QStringLiteral("A"), {}, {}},
                           {server_->url("/b.png").toString(), {}, {}, {}}},
                          VornPerClassColumns(2), {}, {}});
    // The thumbnail is found by object name and then cast statically, because the class has no
    // meta-object that findChild could match. The name has to stay in step with the cell that sets
    // it.
    auto* thumbnail = static_cast<ThumbnailImage*>(gallery->cell(1)->findChild<QWidget*>(QStringLiteral("gallery.thumbnail")));
    // The wait runs the event loop until the picture arrives and gives up after 20 seconds.
    // Loading ends in events, so a plain sleep would never see it finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->image().has_value(); }, 20000));
    EXPECT_FALSE(thumbnail->failed());
    QTest::mouseClick(gallery->cell(1), Qt::LeftButton);
    Grab::settleEvents();
    VornRemoteImage* picture = gallery->lightbox()->page()->image();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->phase().kind == AsyncImagePhase::Kind::success; }, 20000));
    // The lightbox gets the picture at the size the server sent, 64 by 48, and not scaled to the
    // page.
    EXPECT_EQ(picture->phase().image.size(), QSize(64, 48));
    // Checks the requests made for both the grid and the lightbox: fetching a picture must not
    // send the reader's cookies or credentials along.
    for (const LoopbackRequest& request : server_->requests) {
        EXPECT_FALSE(request.headers.contains("cookie"));
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
}

TEST_F(GalleryLoading, AFailedPictureShowsThePhotoSymbolOverItsAlt)
{
    // Alt text is drawn under the symbol only when it has something to say. Empty text and absent
    // text both leave the label out altogether, so the lookup returns null and not a blank label.
    const struct {
        Text alt;
        bool showsAlt;
    } cases[] = {{QStringLiteral("Boats"), true}, {QString(), false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        VornGalleryLightbox box({{server_->url("/missing.png").toString(), {}, c.alt, {}}}, 0, {});
        box.resize(720, 520);
        box.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.page()->image()->phase().kind == AsyncImagePhase::Kind::failure; }, 20000));
        Grab::settleEvents();
        EXPECT_NE(box.findChild<QLabel*>(QStringLiteral("gallery.lightbox.photo")), nullptr);
        auto* alt = box.findChild<QLabel*>(QStringLiteral("gallery.lightbox.alt"));
        EXPECT_EQ(alt != nullptr, c.showsAlt);
        if (alt) EXPECT_EQ(alt->text(), QStringLiteral("Boats"));
    }
}

TEST_F(GalleryLoading, FileSourcesAndOversizeDataNeverLoad)
{
    // The bound is set low so that a modest picture goes over it. It applies to pictures carried
    // inside a data URL as well as to those fetched from a server.
    VornImageFetch::limits().maxDataBytes = 2048;
    // Noise, so that the picture does not compress below the bound.
    QImage noise(200, 200, QImage::Format_RGB32);
    // The remainders by 251, 241 and 239 keep the channels below 256 and vary them from pixel to
    // pixel, which leaves PNG compression little to work with.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb((x * 97 + y * 31) % 251, (x * y) % 241, (x * 13 + y * 71) % 239));
    const QByteArray big = encoded(noise, "PNG");
    // A check on the test data itself: at more than twice the bound the picture is clearly
    // oversize, so the failure expected below cannot hinge on a few bytes.
    ASSERT_GT(big.size(), 2048 * 2);
    const QString oversize = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(big.toBase64());
    const QString small = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(4, 4).toBase64());
    // Both sources have to reach the failure state in the lightbox and in the grid. Waiting for
    // failure is stricter than finding no picture, which would also be true of a view that is
    // still loading.
    for (const QString& source : {QStringLiteral("file:///etc/hostname"), oversize}) {
        VornGalleryLightbox box({{source, {}, QStringLiteral("No"), {}}}, 0, {});
        box.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.page()->image()->phase().kind == AsyncImagePhase::Kind::failure; }, 20000))
            << source.left(40).toStdString();
        auto gallery = shown({{{source, {}, {}, {}}}, VornPerClassColumns(1), {}, {}});
        auto* thumbnail = static_cast<ThumbnailImage*>(gallery->cell(0)->findChild<QWidget*>(QStringLiteral("gallery.thumbnail")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->failed(); }, 20000));
        EXPECT_FALSE(thumbnail->image().has_value());
    }
    // A data source within its bound loads.
    VornGalleryLightbox box({{small, {}, {}, {}}}, 0, {});
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.page()->image()->phase().kind == AsyncImagePhase::Kind::success; }, 20000));
}

TEST(GalleryCatalog, EntryExamplesAndStates)
{
    const VornBlockEntry& entry = Catalog::gallery();
    EXPECT_EQ(entry.block, QStringLiteral("gallery"));
    EXPECT_EQ(entry.component, QStringLiteral("VornGallery"));
    EXPECT_EQ(entry.adapter, QStringLiteral("GalleryBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornGalleryStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Gallery"));
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    EXPECT_EQ(entry.glyph, QStringLiteral("image"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::gallery[columns=2]\n- src=/img/a.png alt=\"A\" caption=\"First\"\n- src=/img/b.png alt=\"B\"\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornGallery({.items = VornBlockCatalog::corpusGalleryItems().first(2), .columns = VornPerClassColumns(2)})));
    const QList<VornBlockExample>& examples = entry.examples;
    // Asserted because the entries are read by position below, and a shorter list would be read
    // past its end. The counts of states, metrics and props are asserted for the same reason, so
    // adding an entry to the catalog means changing the number here.
    ASSERT_EQ(examples.size(), 4);
    EXPECT_EQ(examples[1].code, HOST_CODE(VornGallery({.items = VornBlockCatalog::corpusGalleryItems(), .columns = VornPerClassColumns(3)})));
    EXPECT_EQ(examples[2].title, QStringLiteral("One per class (\"1 2 3\") at mobile"));
    // Spelled out as text because this example has a second line that sets the size class on the
    // finished view.
    EXPECT_EQ(examples[2].code, QStringLiteral("VornGallery({.items = VornBlockCatalog::corpusGalleryItems(), .columns = VornPerClassColumns(1, 2, 3)})\n"
                                               "    setVornDocSizeClass(view, VornDocSizeClass::mobile);"));
    EXPECT_EQ(examples[3].code, HOST_CODE(VornGallery({.items = VornBlockCatalog::corpusGalleryItems().first(2), .columns = VornPerClassColumns(2), .onOpen = [](const auto&) {}})));
    for (const auto& example : examples) EXPECT_EQ(example.width, 460);
    // The values are compared as printed lines. An absent filter prints as "All" and an empty
    // category list as a dash, so a change in the printing fails here as well as a change in the
    // rules.
    const struct {
        const char* name;
        QStringList values;
    } states[] = {
        {"three images, no filter", {"columns=3", "categories=field, ui", "showsFilters=true", "activeFilter=All", "visibleIndices=0, 1, 2"}},
        {"the \"field\" chip", {"columns=3", "categories=field, ui", "showsFilters=true", "activeFilter=field", "visibleIndices=2"}},
        {"no categories, no chips", {"columns=3", "categories=—", "showsFilters=false", "activeFilter=All", "visibleIndices=0"}},
        {"at mobile, one column", {"columns=1", "categories=field, ui", "showsFilters=true", "activeFilter=All", "visibleIndices=0, 1, 2"}},
    };
    ASSERT_EQ(entry.states.size(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(entry.states[index].name, QString::fromUtf8(states[index].name));
        EXPECT_EQ(galleryValueLines(entry.states[index].values), states[index].values) << states[index].name;
    }
    ASSERT_EQ(entry.metrics.size(), 29);
    EXPECT_EQ(entry.metrics[3].unit, QStringLiteral("lines"));
    EXPECT_EQ(entry.metrics.last().name, QStringLiteral("lightboxNavigateSeconds"));
    EXPECT_EQ(entry.metrics.last().unit, QStringLiteral("s"));
    ASSERT_EQ(entry.props.size(), 4);
    EXPECT_EQ(entry.props[1].provenance, VornBlockProp::Provenance::attribute(QStringLiteral("columns")));
    EXPECT_EQ(entry.props[3].provenance, VornBlockProp::Provenance::wiring());
}

TEST(GalleryCatalog, KnobsDecodeAndPrint)
{
    const VornBlockKnobs& panel = *Catalog::gallery().knobs;
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(panel.knobs);
    // The panel opens on the second example: printing the default knob values must give that
    // example's code exactly.
    EXPECT_EQ(panel.code(defaults), Catalog::gallery().examples[1].code);
    // Values missing from the set do not fall back to the panel's defaults. An empty set gives
    // three columns, no categories and mobile, while the defaults give categories and desktop. The
    // size class is trimmed and read without regard to case, "+2" reads as 2, and text that cannot
    // be read gives 3 columns or mobile. A count of -1 is kept as it is, since the clamp comes
    // later, when the style is resolved.
    const struct {
        VornBlockKnobValues values;
        int columns;
        bool categories;
        VornDocSizeClass sizeClass;
    } cases[] = {
        {defaults, 3, true, VornDocSizeClass::desktop},
        {knobs({}, {}), 3, false, VornDocSizeClass::mobile},
        {knobs({{"categories", true}}, {{"columns", "+2"}, {"size class", " Tablet\n"}}), 2, true, VornDocSizeClass::tablet},
        {knobs({}, {{"columns", "many"}, {"size class", "wide"}}), 3, false, VornDocSizeClass::mobile},
        {knobs({}, {{"columns", "-1"}, {"size class", "desktop"}}), -1, false, VornDocSizeClass::desktop},
    };
    for (const auto& c : cases) {
        const Catalog::GalleryKnobProps props = Catalog::galleryKnobProps(c.values);
        EXPECT_EQ(props.columns, VornPerClassColumns(c.columns));
        EXPECT_EQ(props.sizeClass, c.sizeClass);
        EXPECT_EQ(props.items.size(), 3);
        // The categories knob removes the category and nothing else: the captions must match the
        // samples whether it is on or off.
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(props.items[index].category.has_value(), c.categories);
            EXPECT_EQ(props.items[index].caption, Catalog::corpusGalleryItems()[index].caption);
        }
    }
    const VornBlockKnobValues plainTablet = knobs({}, {{"columns", "1"}, {"size class", "tablet"}});
    EXPECT_EQ(Catalog::galleryKnobItemsCode(plainTablet),
              HOST_CODE(QList<VornGalleryItem>{VornGalleryItem({.src = "/img/a.png", .caption = "First", .alt = "A"}), VornGalleryItem({.src = "/img/b.png", .caption = "Second", .alt = "B"}), VornGalleryItem({.src = "/img/c.png", .caption = "Third", .alt = "C"})}));
    // A size class other than desktop adds a second line to the printed code. Desktop prints one
    // line, which the check for a line break below confirms, and an unreadable class prints as
    // mobile, the same value it decodes to.
    EXPECT_EQ(panel.code(plainTablet), QStringLiteral("VornGallery({.items = ") + Catalog::galleryKnobItemsCode(plainTablet) +
                                           QStringLiteral(", .columns = VornPerClassColumns(1)})\n    setVornDocSizeClass(view, VornDocSizeClass::tablet);"));
    EXPECT_FALSE(panel.code(knobs({{"categories", true}}, {{"size class", "desktop"}})).contains(u'\n'));
    EXPECT_TRUE(panel.code(knobs({{"categories", true}}, {{"size class", "nonsense"}})).endsWith(QStringLiteral("VornDocSizeClass::mobile);")));
}

TEST_F(GalleryView, KnobViewsAndStateViews)
{
    const VornBlockKnobs& panel = *Catalog::gallery().knobs;
    // Builds a catalog view inside a frame and returns both. The frame is the parent and owns the
    // gallery, so the plain gallery pointer is good only while the frame lives. No layout joins
    // the two, so both are given their size by hand.
    const auto built = [](const std::function<QWidget*(QWidget*)>& build) {
        auto* frame = new QWidget;
        auto* gallery = static_cast<VornGallery*>(build(frame));
        frame->resize(460, 600);
        gallery->resize(460, 600);
        frame->show();
        Grab::settleEvents();
        return std::pair<std::unique_ptr<QWidget>, VornGallery*>(frame, gallery);
    };
    {
        auto [frame, gallery] = built([&](QWidget* parent) { return panel.view(VornBlockKnobValues::defaults(panel.knobs), parent); });
        EXPECT_EQ(chipTexts(*gallery), (QStringList{"All*", "field", "ui"}));
        EXPECT_EQ(gallery->grid()->columns(), 3);
    }
    {
        auto [frame, gallery] = built([&](QWidget* parent) { return panel.view(knobs({}, {{"columns", "1"}}), parent); });
        EXPECT_TRUE(gallery->chips().isEmpty());
        EXPECT_EQ(gallery->grid()->columns(), 1);
    }
    {
        // The second catalog state must open with "field" already chosen, without a click, and
        // show just the picture at authored position 2.
        auto [frame, gallery] = built(Catalog::gallery().states[1].view);
        EXPECT_EQ(chipTexts(*gallery), (QStringList{"All", "field*", "ui"}));
        EXPECT_EQ(shownCells(*gallery), QList<int>{2});
    }
    {
        auto [frame, gallery] = built(Catalog::gallery().states[2].view);
        EXPECT_TRUE(gallery->chips().isEmpty());
        EXPECT_EQ(gallery->grid()->columns(), 2);
        EXPECT_EQ(shownCells(*gallery), QList<int>{0});
    }
}

TEST_F(GalleryLoading, Pictures)
{
    VornDocFonts::registerBundledFonts();
    // The samples' relative sources resolve under the loopback server.
    const std::optional<QUrl> base = VornDocKitConfiguration::imageBaseURL();
    // The base URL is shared by the process. Its old value is kept above and put back at the end
    // of the test, because the server's address means nothing once the fixture is gone.
    VornDocKitConfiguration::imageBaseURL() = server_->url(QStringLiteral("/"));
    // Replaces the fixture's script so that the sample pictures differ by colour: names with
    // "a.png" are blue, names with "b.png" amber and the rest green. In the grabs it can then be
    // seen which picture landed in which cell.
    server_->script = [](const QByteArray& path) {
        const QColor colour = path.contains("a.png") ? QColor(0x3b, 0x82, 0xf6) : path.contains("b.png") ? QColor(0xf5, 0x9e, 0x0b)
                                                                                                           : QColor(0x10, 0xb9, 0x81);
        if (path.startsWith("/missing")) return LoopbackAnswer{404, "text/plain", "gone"};
        return LoopbackAnswer{200, "image/png", png(320, 240, colour)};
    };
    // Waits until no loader below the view is still busy. A remote image counts as busy only if it
    // has a URL, because one without a URL stays in the empty phase for good and would use up the
    // whole 20 seconds. The result is dropped, so a wait that runs out does not fail the test and
    // the grab takes whatever is drawn by then.
    const auto settled = [](QWidget& view) {
        (void)QTest::qWaitFor([&] {
            for (ThumbnailImage* thumbnail : childrenOf<ThumbnailImage>(view))
                if (thumbnail->loading()) return false;
            for (VornRemoteImage* image : childrenOf<VornRemoteImage>(view))
                if (image->url() && image->phase().kind == AsyncImagePhase::Kind::empty) return false;
            return true;
        }, 20000);
    };
    // Shows every state once before the grabs, so that the pictures are fetched and can be in the
    // shared caches by the time they are taken.
    for (const VornBlockState& state : Catalog::gallery().states) {
        QWidget warm;
        // The view has both a parent and a unique_ptr. It is declared after the parent and so
        // destroyed first, and Qt then removes it from the parent's children, so it is not deleted
        // twice.
        std::unique_ptr<QWidget> view(state.view(&warm));
        warm.resize(460, 600);
        warm.show();
        Grab::settleEvents();
        settled(warm);
    }
    grabGalleryPictures(Catalog::gallery(), Catalog::galleryExampleWidth, false);
    const struct {
        const char* name;
        VornGalleryItem item;
    } boxes[] = {
        {"lightbox-two-line-caption", {server_->url("/a.png").toString(), QStringLiteral("Harbour at dusk\nLong exposure over the quay"), QStringLiteral("Boats"), {}}},
        {"lightbox-no-caption", {server_->url("/b.png").toString(), {}, {}, {}}},
        {"lightbox-failed", {server_->url("/missing.png").toString(), QStringLiteral("Harbour"), QStringLiteral("Boats at the quay"), {}}},
    };
    for (const auto& box : boxes) {
        // The same picture is given three times and opened in the middle, so both arrows and the
        // counter "2 / 3" appear in the grab.
        VornGalleryLightbox view({box.item, box.item, box.item}, 1, {});
        view.resize(720, 520);
        view.show();
        settled(view);
        Grab::grabBothAppearances(view, "vorndockit-gallery-block", box.name);
    }
    VornDocKitConfiguration::imageBaseURL() = base;
}

} // namespace
