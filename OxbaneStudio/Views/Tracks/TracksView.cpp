/*
 * Builds the scrolling column of track rows with its bottom bar, and a separate strip with the
 * take count, split, undo and redo. Both widgets hold no song data of their own: each connects a
 * follow() to the model's changed signal and reads everything again from there. Rows and offers
 * are recreated only when their list of ids or inputs differs from the one last built, while
 * enabled states, tooltips and lanes are refreshed on every change. Rows are positioned by hand in
 * place(), which relies on the widgets being stored in threes.
 */
#include "OxbaneStudio/Views/Tracks/TracksView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Tracks/Lane.h"
#include "OxbaneStudio/Views/Tracks/PlayheadOverlay.h"
#include "OxbaneStudio/Views/Tracks/TrackControls.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace OxbaneStudio {

using RuruvavOzed::Song;

namespace {

// The column of rows: each row's controls, lane and divider at its place, the overlay over the lanes.
class RowsColumn : public QWidget {
public:
    // Called after the base class has handled a resize; may be empty.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

} // namespace

// ----- the screen

TracksView::TracksView(AppModel& model, EffectsRack& rack, QWidget* parent)
    : QWidget(parent), model_(model), rack_(rack)
{
    setObjectName(QStringLiteral("TracksView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("TracksScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so resizing the window resizes the rows column,
    // whose onResize then runs place() to fit the lanes.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rows = new RowsColumn;
    rows->setObjectName(QStringLiteral("TrackRows"));
    rows->onResize = [this] { place(); };
    rows_ = rows;
    column->addWidget(rows_);
    overlay_ = new PlayheadOverlay(model_, rows_);

    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("TracksBottomBar"));
    bottom_ = new QHBoxLayout(bottom);
    bottom_->setContentsMargins(14, 10, 14, 10);
    bottom_->setSpacing(10);
    add_ = new StudioButton(QStringLiteral("Add track"), StudioButtonStyle::Weight::bordered);
    add_->setObjectName(QStringLiteral("AddTrack"));
    add_->setSymbol(QStringLiteral("plus"));
    // The button's enabled state comes from canAddTrack() and playback, not directly from whether
    // a song is open, so the handler tests that itself.
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (!model_.doc || model_.isPlaying)
            return;
        model_.addRow(model_.freeInput(), true);
    });
    bottom_->addWidget(add_);
    bottom_->addStretch(1);
    column->addWidget(bottom);
    // Takes up spare height, keeping the rows and the bar together at the top when the viewport is
    // taller than they are.
    column->addStretch(1);
    scroll_->setWidget(content);

    connect(&model_, &AppModel::changed, this, &TracksView::follow);
    // The signal reports only later changes, so the first rows and states are filled in by hand.
    follow();
}

QString TracksView::addHelp(bool canAdd)
{
    if (canAdd)
        return QStringLiteral("Add a track on the next input (Ctrl+T)");
    return QStringLiteral("A song holds ") + QString::asprintf("%lld", static_cast<long long>(Song::trackCount)) +
           QStringLiteral(" tracks");
}

// Rebuilding comes first, so that the enabling loop and the lane refresh below reach newly made
// widgets and no discarded ones.
void TracksView::follow()
{
    rebuildRows();
    rebuildOffers();
    const Song song = model_.songBinding().get();
    const bool canAdd = song.canAddTrack();
    add_->setToolTip(addHelp(canAdd));
    add_->setEnabled(canAdd && !model_.isPlaying);
    for (auto& [offer, dismiss] : offers_)
        offer->setEnabled(canAdd && !model_.isPlaying);
    // Rows with unchanged ids keep their lanes, so edits inside a track reach those lanes through
    // this call. The controls are left out because they follow the model themselves.
    for (Lane* lane : lanes())
        lane->refresh();
}

void TracksView::rebuildRows()
{
    // With no song open the screen lays out a new song's one track.
    std::vector<std::int64_t> ids;
    if (model_.doc)
        for (const auto& track : model_.doc->song.tracks)
            ids.push_back(track.id);
    else
        ids.push_back(Song("", 1).tracks.front().id);
    // Order counts as well as content: going from ids 1, 2 to 2, 1 rebuilds every row, while a
    // renamed track keeps its widgets. This also keeps the index passed to each row correct.
    if (ids == rowIDs_)
        return;
    // Deletion waits for the event loop, since this can run inside a signal or menu handler of one
    // of these very widgets. Clearing the list below at once keeps controls() and lanes() from
    // returning them meanwhile.
    for (QWidget* widget : rowWidgets_)
        widget->deleteLater();
    rowWidgets_.clear();
    rowIDs_ = ids;
    for (size_t p = 0; p < ids.size(); ++p) {
        auto* controls = new TrackControls(model_, rack_, ids[p], int(p), rows_);
        auto* lane = new Lane(model_, ids[p], int(p), rows_);
        auto* rule = new Rule(false, rows_);
        for (QWidget* widget : {static_cast<QWidget*>(controls), static_cast<QWidget*>(lane), static_cast<QWidget*>(rule)}) {
            rowWidgets_.push_back(widget);
            // Children added to a parent that is already visible stay hidden until shown.
            widget->show();
        }
    }
    rows_->setFixedHeight(int(ids.size()) * rowPitch);
    // Called directly because a rebuild with the same number of tracks leaves the height as it
    // was, and then no resize event arrives to position the new widgets.
    place();
}

void TracksView::rebuildOffers()
{
    const std::vector<std::int64_t> inputs = model_.doc ? model_.offeredInputs : std::vector<std::int64_t>{};
    if (inputs == offerInputs_)
        return;
    // Deleting the pair's container takes both buttons with it. It is deferred because a click on
    // one of them can change the offers while that button is still emitting its signal.
    for (auto& [offer, dismiss] : offers_) {
        offer->parentWidget()->deleteLater();
    }
    offers_.clear();
    offerInputs_ = inputs;
    // Index 0 of the bar is the add button, so offers start at 1 and push the trailing stretch
    // along: two offers land at 1 and 2, in input order.
    int at = 1;
    for (const std::int64_t input : inputs) {
        auto* pair = new QWidget;
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* offer = new StudioButton(QStringLiteral("Signal on ") + QString::fromStdString(model_.inputTitle(input)) +
                                           QStringLiteral(" — Add row"),
                                       StudioButtonStyle::Weight::filled);
        offer->setSymbol(QStringLiteral("dot.radiowaves.left.and.right"));
        connect(offer, &QAbstractButton::clicked, this, [this, input] { model_.addRow(input, true); });
        auto* dismiss = new StudioButton(QString(), StudioButtonStyle::Weight::quiet);
        dismiss->setSymbol(QStringLiteral("xmark"));
        dismiss->setToolTip(QStringLiteral("Do not offer this input again for this song"));
        dismiss->setAccessibleName(QStringLiteral("Dismiss"));
        connect(dismiss, &QAbstractButton::clicked, this, [this, input] { model_.dismissOffer(input); });
        row->addWidget(offer);
        row->addWidget(dismiss);
        bottom_->insertWidget(at++, pair);
        offers_.emplace_back(offer, dismiss);
    }
}

// Each row owns three consecutive entries: controls, lane, rule. With a width of 1000 the lanes
// get 700; the second row starts at y 109 and its rule lies at 217, the one pixel by which
// rowPitch exceeds rowHeight. Below 300 the lanes shrink to zero width instead of going negative.
void TracksView::place()
{
    const int w = rows_->width();
    const int lanes = std::max(w - controlsWidth, 0);
    for (size_t i = 0; 3 * (i + 1) <= rowWidgets_.size(); ++i) {
        const int y = int(i) * rowPitch;
        rowWidgets_[3 * i]->setGeometry(0, y, controlsWidth, rowHeight);
        rowWidgets_[3 * i + 1]->setGeometry(controlsWidth, y, lanes, rowHeight);
        rowWidgets_[3 * i + 2]->setGeometry(0, y + rowHeight, w, 1);
    }
    overlay_->setGeometry(controlsWidth, 0, lanes, rows_->height());
    // Row widgets created after the overlay are stacked above it, so it has to be raised again
    // after a rebuild.
    overlay_->raise();
    overlay_->setOuterWidth(width());
}

void TracksView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    overlay_->setOuterWidth(width());
}

// The cast picks one widget out of each group of three, so the result runs from the top row to the
// bottom one.
std::vector<TrackControls*> TracksView::controls() const
{
    std::vector<TrackControls*> list;
    for (QWidget* widget : rowWidgets_)
        if (auto* c = dynamic_cast<TrackControls*>(widget))
            list.push_back(c);
    return list;
}

std::vector<Lane*> TracksView::lanes() const
{
    std::vector<Lane*> list;
    for (QWidget* widget : rowWidgets_)
        if (auto* lane = dynamic_cast<Lane*>(widget))
            list.push_back(lane);
    return list;
}

// ----- the tools

TracksTools::TracksTools(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("TracksTools"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    count_ = new StudioText(QString(), Fonts::system(10), &StudioPalette::muted);
    count_->setObjectName(QStringLiteral("TakeCount"));
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    split_ = new StudioButton(QStringLiteral("Split"), StudioButtonStyle::Weight::quiet);
    split_->setObjectName(QStringLiteral("Split"));
    split_->setSymbol(QStringLiteral("scissors"));
    split_->setToolTip(QStringLiteral(
        "Split the last-touched track at the playhead (Ctrl+K). Then click a chunk and press Delete to remove it."));
    connect(split_, &QAbstractButton::clicked, this, [this] { model_.splitAtPlayhead(std::nullopt); });
    undo_ = new StudioButton(QString(), StudioButtonStyle::Weight::quiet);
    undo_->setObjectName(QStringLiteral("Undo"));
    undo_->setSymbol(QStringLiteral("arrow.uturn.backward"));
    undo_->setAccessibleName(QStringLiteral("Undo"));
    connect(undo_, &QAbstractButton::clicked, this, [this] { model_.undo(); });
    redo_ = new StudioButton(QString(), StudioButtonStyle::Weight::quiet);
    redo_->setObjectName(QStringLiteral("Redo"));
    redo_->setSymbol(QStringLiteral("arrow.uturn.forward"));
    redo_->setAccessibleName(QStringLiteral("Redo"));
    connect(redo_, &QAbstractButton::clicked, this, [this] { model_.redo(); });
    for (QWidget* w : {static_cast<QWidget*>(count_), static_cast<QWidget*>(split_), static_cast<QWidget*>(undo_),
                       static_cast<QWidget*>(redo_)})
        row->addWidget(w, 0, Qt::AlignVCenter);
    row->addStretch(1);
    connect(&model_, &AppModel::changed, this, &TracksTools::follow);
    follow();
}

QString TracksTools::takeCount(std::int64_t takes)
{
    return QString::asprintf("%lld", static_cast<long long>(takes)) + QStringLiteral(" take") +
           (takes == 1 ? QString() : QStringLiteral("s"));
}

QString TracksTools::undoHelp(const std::optional<std::string>& label)
{
    // A missing label stands for an empty history. Otherwise the whole label is lowercased to read
    // on after the verb, including any names it contains.
    if (!label)
        return QStringLiteral("Nothing to undo");
    return QStringLiteral("Undo ") + QString::fromStdString(*label).toLower() + QStringLiteral(" (Ctrl+Z)");
}

QString TracksTools::redoHelp(const std::optional<std::string>& label)
{
    if (!label)
        return QStringLiteral("Nothing to redo");
    return QStringLiteral("Redo ") + QString::fromStdString(*label).toLower() + QStringLiteral(" (Ctrl+Shift+Z)");
}

void TracksTools::follow()
{
    // With no song open the count reads "0 takes" and Split is disabled.
    const std::int64_t takes = model_.doc ? std::int64_t(model_.doc->song.takes.size()) : 0;
    count_->setText(takeCount(takes));
    split_->setEnabled(model_.doc && takes > 0 && !model_.isPlaying);
    // Playback disables undo and redo even when there are steps to take, yet the tooltips still
    // name the next step.
    undo_->setEnabled(!model_.history.undos.empty() && !model_.isPlaying);
    redo_->setEnabled(!model_.history.redos.empty() && !model_.isPlaying);
    undo_->setToolTip(undoHelp(model_.history.undoLabel()));
    redo_->setToolTip(redoHelp(model_.history.redoLabel()));
}

}  // namespace OxbaneStudio
