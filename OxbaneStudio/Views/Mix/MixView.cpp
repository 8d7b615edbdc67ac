/*
 * Builds the Mix section and keeps it in step with the song. Model changes and changes of the
 * lanes setting both lead to follow(), which refreshes the header, rebuilds the strips if the
 * track ids differ from those last built, and then opens or closes the lanes. The strip row, the
 * rule and the lanes sit in a content widget without a layout, so layArea() places them by hand
 * whenever the area is resized or shown and when the lanes come or go.
 */
#include "OxbaneStudio/Views/Mix/MixView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/ShownSong.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Exports/ExportButton.h"
#include "OxbaneStudio/Views/Mix/BusStrip.h"
#include "OxbaneStudio/Views/Mix/ReturnStrip.h"
#include "OxbaneStudio/Views/Mix/RideLanes.h"
#include "OxbaneStudio/Views/Mix/TrackStrip.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace Platform::ViewKit;

namespace {

QScrollArea* plainScroll(const char* name) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(name));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
}  // namespace

// The model must already hold its live state, since the reference is bound here and handed on to
// the strips and lanes.
MixView::MixView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model), live_(*model.live) {
    setObjectName(QStringLiteral("MixView"));
    setAccessibleName(QStringLiteral("Mix"));

    auto* title = new StudioText(QStringLiteral("Mix"), Fonts::system(20, QFont::DemiBold));
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    summary_ = new StudioText(QString(), Fonts::system(11), &StudioPalette::muted);
    summary_->setObjectName(QStringLiteral("MasterSummary"));
    // Ignoring the text's width keeps a long summary from widening the header; it gets whatever
    // space the other items leave.
    summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    toggle_ = new ToggleChip(QStringLiteral("Rides"), studioPalette(this).accent);
    toggle_->setObjectName(QStringLiteral("RidesToggle"));
    toggle_->setSymbol(QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"));
    toggle_->setAccessibleName(QStringLiteral("Rides"));
    toggle_->setToolTip(QStringLiteral(
        "The volumes that move over time: a lane per track under the strips. Click adds a point, drag moves it "
        "(Alt snaps to the bar), double-click removes it, drag a span and press Backspace to clear it. Hold Alt and "
        "move a fader while the song plays to write a pass."));
    switch_ = new ToggleChip(QStringLiteral("On"), studioPalette(this).accent);
    switch_->setObjectName(QStringLiteral("RidesSwitch"));
    switch_->setCompactLabel(Fonts::system(10, QFont::Bold), QSizeF(22, 12));
    switch_->setAccessibleName(QStringLiteral("Rides on"));
    auto* exportButton = new ExportButton(model_);

    auto* header = new QWidget;
    auto* headerRow = hstack(10, {title, summary_, spacer(), toggle_, switch_, exportButton}, header);
    headerRow->setContentsMargins(24, 14, 24, 14);
    // Item 1 is the summary and item 2 the spacer, so the summary takes the spare width. These
    // indexes follow the order of the list above.
    headerRow->setStretch(1, 1);
    headerRow->setStretch(2, 0);

    // The strip row scrolls sideways; the column under the header scrolls only while compact.
    stripScroll_ = plainScroll("StripScroll");
    // The row is stretched to the viewport, but not below its minimum width, which is what makes
    // it scroll sideways when there are many strips.
    stripScroll_->setWidgetResizable(true);
    stripScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row_ = new QWidget;
    row_->setObjectName(QStringLiteral("StripRow"));
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(0);
    rowLayout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stripScroll_->setWidget(row_);

    lanesRule_ = new Rule(false);
    column_ = plainScroll("MixColumn");
    column_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layArea() sets the content's size; a resizable scroll area would override it.
    column_->setWidgetResizable(false);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("MixColumnContent"));
    column_->setWidget(content_);
    // No layout manages these two, so they keep the geometry that layArea() gives them.
    stripScroll_->setParent(content_);
    lanesRule_->setParent(content_);

    area_ = new QWidget;
    area_->setObjectName(QStringLiteral("MixArea"));
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(column_);
    // The area's height decides between the compact and the full arrangement, so its resizes are
    // watched from here.
    area_->installEventFilter(this);

    auto* stack = vstack(0, {header, new Rule(false), area_}, this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setStretch(2, 1);

    // Only the setting is written. The notifier below then calls follow(), so a change of the
    // setting from elsewhere takes the same path as a click.
    connect(toggle_, &QAbstractButton::clicked, this, [this] { SettingValue::write(ridesOpenKey, !ridesOpen()); });
    // Negates the value in the song at the time of the click, not the chip's own state.
    connect(switch_, &QAbstractButton::clicked, this, [this] { model_.setRidesOn(!shownSong(model_).ridesOn); });
    connect(&SettingValue::notifier(), &SettingValue::changed, this, [this](const QString& key) {
        if (key == QLatin1String(ridesOpenKey)) follow();
    });
    connect(&model_, &AppModel::changed, this, &MixView::follow);
    // Fills the header and builds the first strips, as no change signal has come yet.
    follow();
}

bool MixView::ridesOpen() const { return SettingValue::read(ridesOpenKey, false).toBool(); }

QString MixView::rideToggleText() const {
    // With two ridden tracks the chip reads "Rides · 2"; with none it shows the bare word.
    const std::size_t ridden = shownSong(model_).riddenTracks().size();
    return ridden == 0 ? QStringLiteral("Rides") : QStringLiteral("Rides \u00B7 %1").arg(ridden);
}

void MixView::follow() {
    const RuruvavOzed::Song& song = shownSong(model_);
    const RuruvavOzed::Master master = song.masterBus();
    summary_->setText(master.on ? QStringLiteral("Master: ") + QString::fromStdString(master.summary())
                                : QStringLiteral("Master off"));
    const StudioPalette palette = studioPalette(this);
    const bool open = ridesOpen();
    toggle_->setText(rideToggleText());
    toggle_->setOn(open);
    toggle_->setColor(palette.accent);
    // With no ridden track there is nothing to switch, so the chip is hidden.
    switch_->setVisible(!song.riddenTracks().empty());
    switch_->setText(song.ridesOn ? QStringLiteral("On") : QStringLiteral("Off"));
    switch_->setOn(song.ridesOn);
    switch_->setColor(palette.accent);
    switch_->setToolTip(song.ridesOn
                            ? QStringLiteral("The rides play and print. Click to hear the static mix.")
                            : QStringLiteral("The rides are off: the static mix plays and prints. Click to put them back."));

    std::vector<std::int64_t> ids;
    for (const RuruvavOzed::Track& t : song.tracks) ids.push_back(t.id);
    // Order counts: ids 1, 2 turning into 2, 1 rebuilds, which keeps the position given to each
    // track strip right. built_ covers a song without tracks, whose empty list equals the initial
    // builtIds_ and would otherwise leave out the bus and return strips as well.
    if (!built_ || ids != builtIds_) rebuildStrips(ids);
    showLanes(open);
}

void MixView::rebuildStrips(const std::vector<std::int64_t>& ids) {
    built_ = true;
    builtIds_ = ids;
    while (QLayoutItem* item = rowLayout_->takeAt(0)) {
        // Deletion waits for the event loop, because a rebuild may be running inside a signal from
        // a control of an old strip. The layout item is no QObject and goes at once; the stretch
        // at the end has an item but no widget.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        rowLayout_->addWidget(new TrackStrip(model_, live_, ids[i], int(i)));
        rowLayout_->addWidget(new Rule(true));
    }
    rowLayout_->addWidget(new DrumBusStrip(model_, live_));
    rowLayout_->addWidget(new Rule(true));
    for (std::size_t i = 0; i < RuruvavOzed::allReturnKinds.size(); ++i) {
        // The position doubles as the strip's index into the live return meters, so the order of
        // allReturnKinds must match theirs.
        rowLayout_->addWidget(new ReturnStrip(model_, live_, RuruvavOzed::allReturnKinds[i], int(i)));
        rowLayout_->addWidget(new Rule(true));
    }
    rowLayout_->addWidget(new MasterStrip(model_, live_));
    // Takes the width left over, so the strips stay packed to the left.
    rowLayout_->addStretch(1);
}

void MixView::showLanes(bool open) {
    // lanes_ being set is the record of whether the lanes are open, so repeated calls from
    // follow() end here without a new layout.
    if (open == (lanes_ != nullptr)) return;
    if (open) {
        lanes_ = new RideLanes(model_, live_, content_);
        // A child created under a parent that is already visible stays hidden until it is shown.
        lanes_->show();
    } else {
        lanes_->deleteLater();
        // Cleared before layArea() runs, which would otherwise still make room for lanes that are
        // about to be deleted.
        lanes_ = nullptr;
    }
    lanesRule_->setVisible(open);
    layArea();
}

void MixView::layArea() {
    const int width = column_->width();
    const int height = area_->height();
    compact_ = isCompact(lanes_ != nullptr, height);
    column_->setVerticalScrollBarPolicy(compact_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Room for the vertical bar is set aside in the compact case, so it does not cover the right
    // edge of the content.
    const int inner = compact_ ? width - column_->verticalScrollBar()->sizeHint().width() : width;
    int strips = height, lanes = 0;
    if (lanes_) {
        // With lanes open, an area 700 high gives the strips 700 - 1 - 220 = 479. One 500 high is
        // compact: 330 + 1 + 200 = 531, so the column scrolls by 31. The 1 is the rule between
        // them.
        strips = compact_ ? compactStrips : std::max(height - 1 - lanesHeight, 0);
        lanes = compact_ ? compactLanes : lanesHeight;
    }
    const int total = lanes_ ? strips + 1 + lanes : strips;
    content_->resize(std::max(inner, 0), compact_ ? total : std::max(height, 0));
    stripScroll_->setGeometry(0, 0, std::max(inner, 0), strips);
    if (lanes_) {
        lanesRule_->setGeometry(0, strips, inner, 1);
        lanes_->setGeometry(0, strips + 1, inner, lanes);
    }
}

bool MixView::eventFilter(QObject* watched, QEvent* event) {
    // Only observes: the base class's result is returned, so the area still handles the event
    // itself.
    if (watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) layArea();
    return QWidget::eventFilter(watched, event);
}

}  // namespace OxbaneStudio
