// Every page of the gallery's two indexes, built and drawn headless: each block kind's and the workbook
// profile's page on both usage tabs and in both appearances, with no Qt warning on the way, every live
// view laid out at a size, the markup sample parsed; and contact sheets of them all to look at.
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Catalog/VornBlockCatalog.h"
#include "VornDocKit/Catalog/VornBlockPage.h"
#include "VornDocKit/Catalog/VornBlockSourcePreview.h"
#include "VornDocKit/Catalog/VornProfileCatalog.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/VornDocFonts.h"

#include <QFont>
#include <QLayout>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// The pages in index order: the block kinds in catalogue order, then the profiles.
QList<VornBlockEntry> indexPages()
{
    QList<VornBlockEntry> pages = VornBlockCatalog::all();
    pages.append(VornProfileCatalog::all());
    return pages;
}

// How many pages one contact sheet (and one test) holds.
constexpr int pagesPerSheet = 12;
constexpr int sheetCount = (122 + 1 + pagesPerSheet - 1) / pagesPerSheet;

// Any warning Qt reports while a page is built or drawn, from whichever thread.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::keep); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QStringList taken()
    {
        QMutexLocker lock(&mutex_);
        return std::exchange(kept_, {});
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg) return;
        QMutexLocker lock(&mutex_);
        kept_ << message;
    }
    static inline QMutex mutex_;
    static inline QStringList kept_;
    QtMessageHandler previous_ = nullptr;
};

// The live view a page panel frames: the only widget of its layout.
QWidget* framedView(QWidget* panel)
{
    if (!panel || !panel->layout()) return nullptr;
    for (int i = 0; i < panel->layout()->count(); ++i)
        if (QWidget* view = panel->layout()->itemAt(i)->widget()) return view;
    return nullptr;
}

// Runs the events until a whole turn has delivered no layout request and no queued call. A size change
// climbs one nesting level a turn (each level's request is posted while the one below is handled), so
// a fixed number of turns can leave the page's measure from before a late change.
bool settleLayouts()
{
    class Counter final : public QObject {
    public:
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::MetaCall) ++seen;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool settled = false;
    for (int turn = 0; turn < 500 && !settled; ++turn) {
        counter.seen = 0;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settled = counter.seen == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return settled;
}

// The page's pictures given inline (data: addresses, nothing to fetch) have arrived: until then the
// page measures their stand-ins.
bool inlinePicturesArrived(const QWidget& page)
{
    const auto inline_ = [](const std::optional<QUrl>& url) { return url && url->scheme() == QLatin1StringView("data"); };
    // Neither view declares its own meta-object, so they are told apart by their C++ type.
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        if (const auto* image = dynamic_cast<const VornRemoteImage*>(widget);
            image && inline_(image->url()) && image->phase().kind == AsyncImagePhase::Kind::empty)
            return false;
        if (const auto* image = dynamic_cast<const ThumbnailImage*>(widget); image && inline_(image->url()) && image->loading()) return false;
    }
    return true;
}

QWidget* widgetAt(QWidget* owner, int index)
{
    if (!owner || !owner->layout() || owner->layout()->count() <= index) return nullptr;
    return owner->layout()->itemAt(index)->widget();
}

// The named states whose kind documents them as drawing nothing at all: their views take the width
// and no height.
const QSet<QPair<QString, QString>> statesDrawingNothing{
    {"page", "empty route"},
    {"tab-bar", "empty — the block draws nothing"},
    {"segmented-control", "empty — the block draws nothing"},
};

// Names each example, state and knob view of `page` that has no size where the page laid it out (or,
// for a state that draws nothing, any height).
QStringList viewsWithoutSize(const VornBlockPage& page)
{
    const VornBlockEntry& entry = page.entry();
    const QString prefix = page.identifierPrefix();
    QStringList wrong;
    const auto check = [&](const QString& what, QWidget* view, bool drawsNothing = false) {
        if (!view) wrong << what + QStringLiteral(" (not found)");
        else if (view->width() <= 0 || (view->height() <= 0) != drawsNothing)
            wrong << QStringLiteral("%1 (%2 × %3)").arg(what).arg(view->width()).arg(view->height());
    };
    for (const VornBlockExample& example : entry.examples) {
        // The card: its title, the framed view, its code box.
        auto* card = page.findChild<QWidget*>(prefix + QStringLiteral(".examples.") + example.title);
        check(QStringLiteral("example ") + example.title, framedView(widgetAt(card, 1)));
    }
    for (const VornBlockState& state : entry.states) {
        // The row: its name over the framed view on the left, the values on the right.
        auto* row = page.findChild<QWidget*>(prefix + QStringLiteral(".states.") + state.name);
        check(QStringLiteral("state ") + state.name, framedView(widgetAt(widgetAt(row, 0), 1)),
              statesDrawingNothing.contains({entry.block, state.name}));
    }
    if (entry.knobs) check(QStringLiteral("knob view"), framedView(page.findChild<QWidget*>(prefix + QStringLiteral(".knobs.view"))));
    return wrong;
}

std::string tabWord(VornBlockPage::UsageTab tab) { return tab == VornBlockPage::UsageTab::code ? "code" : "vorndoc"; }

// Page thumbnails side by side under their labels, on the appearance's ground.
class ContactSheet {
public:
    static constexpr int cellWidth = 300;
    static constexpr int cellHeight = 1400;
    static constexpr int columns = 6;
    static constexpr int labelHeight = 22;

    void add(const QString& label, const QImage& page)
    {
        const QImage scaled = page.scaled(cellWidth, cellHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        cells_.append({label, scaled});
    }
    bool save(const std::string& file, Scheme scheme) const
    {
        int rowsHeight = 0;
        QList<int> rowHeights;
        for (qsizetype first = 0; first < cells_.size(); first += columns) {
            int tallest = 0;
            for (qsizetype i = first; i < std::min<qsizetype>(first + columns, cells_.size()); ++i)
                tallest = std::max(tallest, cells_[i].second.height());
            rowHeights << tallest + labelHeight + 16;
            rowsHeight += rowHeights.last();
        }
        QImage sheet(columns * (cellWidth + 16) + 16, rowsHeight + 16, QImage::Format_RGB32);
        sheet.fill(scheme == Scheme::dark ? QColor(18, 18, 18) : QColor(228, 228, 228));
        QPainter painter(&sheet);
        painter.setPen(scheme == Scheme::dark ? Qt::white : Qt::black);
        QFont font = VornDocFonts::systemFont(12, QFont::DemiBold);
        painter.setFont(font);
        int top = 16;
        for (qsizetype i = 0; i < cells_.size(); ++i) {
            const int column = static_cast<int>(i % columns);
            if (i > 0 && column == 0) top += rowHeights[(i - 1) / columns];
            const int left = 16 + column * (cellWidth + 16);
            painter.drawText(QRect(left, top, cellWidth, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, cells_[i].first);
            painter.drawImage(left, top + labelHeight, cells_[i].second);
        }
        painter.end();
        return sheet.save(QString::fromStdString(file));
    }

private:
    QList<QPair<QString, QImage>> cells_;
};

class GalleryIndexPages : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        kitTestApp();
        VornDocFonts::registerBundledFonts();
    }
    void TearDown() override { ColorScheme::shared().force(std::nullopt); }
};

TEST_P(GalleryIndexPages, EveryPageOnBothTabsInBothAppearances)
{
    const QList<VornBlockEntry> pages = indexPages();
    ASSERT_EQ(pages.size(), 123);
    const int first = GetParam() * pagesPerSheet;
    const int last = std::min<int>(first + pagesPerSheet, pages.size());
    const std::string folder = "vorndockit-gallery-index";
    const std::string sheetName = QStringLiteral("contact-%1").arg(GetParam() + 1, 2, 10, QLatin1Char('0')).toStdString();
    // One sheet of whole pages on the host-code tab, one of the markup tab's usage section.
    std::map<std::pair<std::string, Scheme>, ContactSheet> sheets;
    QtWarnings warnings;
    for (int index = first; index < last; ++index) {
        const VornBlockEntry& entry = pages[index];
        const std::string name = entry.block.toStdString();
        SCOPED_TRACE(name);
        for (const VornBlockPage::UsageTab tab : VornBlockPage::allUsageTabs()) {
            ColorScheme::shared().force(Scheme::light);
            VornBlockPage page(entry, tab);
            page.resize(1000, 800);
            page.show();
            if (tab == VornBlockPage::UsageTab::vornDoc) {
                auto* preview = page.findChild<VornBlockSourcePreview*>();
                ASSERT_NE(preview, nullptr);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return !preview->model().isParsing() && (!preview->model().blocks().empty() || preview->model().parseError()); },
                    30000));
                EXPECT_EQ(preview->model().parseError(), std::nullopt) << tabWord(tab);
                EXPECT_FALSE(preview->model().blocks().empty());
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return inlinePicturesArrived(page); }, 30000)) << tabWord(tab) << ": an inline picture never arrived";
            ASSERT_TRUE(settleLayouts()) << tabWord(tab) << ": the page keeps laying itself out";
            // The page grows until its whole content is in sight: views that make only what is in sight
            // (a picture gallery's rows) draw everything, as they do for a reader who scrolls to them.
            // Views that lay out what the new height shows may change the measure again, so it is read
            // once more after each fit, and a page left taller than its content gives the room back (it
            // would stretch its sections).
            QWidget* content = page.widget();
            const int least = page.viewport()->height();
            for (int pass = 0; pass < 4; ++pass) {
                const int needed = std::max({least, content->sizeHint().height(), content->heightForWidth(page.viewport()->width())});
                if (page.viewport()->height() == needed) break;
                page.resize(page.width(), page.height() + needed - page.viewport()->height());
                ASSERT_TRUE(settleLayouts()) << tabWord(tab) << ": the page keeps laying itself out";
            }
            const QStringList wrong = viewsWithoutSize(page);
            EXPECT_TRUE(wrong.isEmpty()) << tabWord(tab) << ": " << wrong.join(QStringLiteral("; ")).toStdString();
            QWidget* usage = page.findChild<QWidget*>(page.identifierPrefix() + QStringLiteral(".usage"));
            ASSERT_NE(usage, nullptr);
            for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
                ColorScheme::shared().force(scheme);
                Grab::settleEvents();
                const std::string appearance = scheme == Scheme::dark ? "dark" : "light";
                const auto picturesIn = Grab::picturesFolder(folder);
                if (tab == VornBlockPage::UsageTab::code) {
                    const QImage whole = content->grab().toImage();
                    EXPECT_TRUE(whole.save(QString::fromStdString((picturesIn / (name + "-page-" + appearance + ".png")).string())));
                    sheets[{"code", scheme}].add(entry.kindLabel(), whole);
                } else {
                    const QImage section = usage->grab().toImage();
                    EXPECT_TRUE(section.save(QString::fromStdString((picturesIn / (name + "-usage-vorndoc-" + appearance + ".png")).string())));
                    sheets[{"vorndoc", scheme}].add(entry.kindLabel(), section);
                }
            }
        }
        const QStringList said = warnings.taken();
        EXPECT_TRUE(said.isEmpty()) << said.join(QStringLiteral("\n")).toStdString();
    }
    for (const auto& [key, sheet] : sheets) {
        const std::string appearance = key.second == Scheme::dark ? "dark" : "light";
        const auto file = Grab::picturesFolder(folder) / (sheetName + "-" + key.first + "-" + appearance + ".png");
        EXPECT_TRUE(sheet.save(file.string(), key.second)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, GalleryIndexPages, ::testing::Range(0, sheetCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "Sheet" + std::to_string(info.param + 1); });

} // namespace
