#include "OxbaneStudio/Views/Shell/ContentView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/DropPlan.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/OpeningMark.h"
#include "OxbaneStudio/Views/Exports/ExportSheet.h"
#include "OxbaneStudio/Views/Exports/ExportsView.h"
#include "OxbaneStudio/Views/Interface/InterfaceView.h"
#include "OxbaneStudio/Views/Mix/MixView.h"
#include "OxbaneStudio/Views/Shell/BusyCover.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Shell/DeviceLine.h"
#include "OxbaneStudio/Views/Shell/LayOutNow.h"
#include "OxbaneStudio/Views/PedalScreens/PedalDetailsView.h"
#include "OxbaneStudio/Views/FX/EffectsView.h"
#include "OxbaneStudio/Views/Shell/SideNavbar.h"
#include "OxbaneStudio/Views/Shell/ScrubBarView.h"
#include "OxbaneStudio/Views/Shell/SongBar.h"
#include "OxbaneStudio/Views/Shell/StatusBar.h"
#include "OxbaneStudio/Views/Shell/TopBar.h"
#include "OxbaneStudio/Views/Shell/TransportBar.h"
#include "OxbaneStudio/Views/Shell/WelcomeView.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/TracksView.h"
#include "OxbaneStudio/Views/Tuner/TunerView.h"
#include "OxbaneStudio/Views/ZorloView/ZorloView.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QUrl>
#include <QEvent>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {


std::vector<std::filesystem::path> paths(const QMimeData* data)
{
    std::vector<std::filesystem::path> list;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            list.emplace_back(url.toLocalFile().toStdString());
    return list;
}

} // namespace

ContentView::ContentView(AppModel& model, EffectsRack& rack, QWidget* parent)
    : QWidget(parent), model_(model), rack_(rack)
{
    setObjectName("ContentView");
    setAcceptDrops(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new TopBar(model_, this));
    outer->addWidget(new Rule(false, this));

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    outer->addLayout(row, 1);
    row->addWidget(makeSideNavbar());
    row->addWidget(new Rule(true, this));

    column_ = new QWidget(this);
    column_->setObjectName("SectionColumn");
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);
    row->addWidget(column_, 1);
    column_->installEventFilter(this);

    cover_ = new BusyCover(this);
    cover_->setOnStop([this] { model_.stopBusy(); });

    connect(&model_, &AppModel::changed, this, &ContentView::follow);
    connect(&rack_, &EffectsRack::detailsChanged, this, &ContentView::followDetails);
    connect(&rack_, &EffectsRack::registryChanged, this, &ContentView::followBoards);
    follow();
}

QWidget* ContentView::makeSideNavbar()
{
    auto* side = new SideNavbar(model_, this);
    side->setOnSettings([this] { emit settingsRequested(); });
    return side;
}

QWidget* ContentView::makeScreen(StudioSection section)
{
    switch (section) {
    case StudioSection::songs: return new WelcomeView(model_, column_);
    case StudioSection::tracks: {
        auto* stack = new QWidget(column_);
        auto* layout = new QVBoxLayout(stack);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new TracksView(model_, rack_, stack), 1);
        layout->addWidget(new Rule(false, stack));
        layout->addWidget(new StatusBar(model_, stack));
        layout->addWidget(new Rule(false, stack));
        layout->addWidget(new DeviceLine(model_, stack));
        return stack;
    }
    case StudioSection::mix: return new MixView(model_, column_);
    case StudioSection::tuner: return new TunerView(model_, *model_.tuner, column_);
    case StudioSection::effects: {
        auto* effects = new EffectsView(rack_, column_);
        effects->setOnCreatePedal([this] { emit createPedalRequested(); });
        return effects;
    }
    case StudioSection::zorlo: {
        auto* zorlo = new ZorloView(model_, rack_, column_);
        zorlo->setOpenSettings([this] { emit settingsRequested(); });
        return zorlo;
    }
    case StudioSection::interface: return new InterfaceView(model_, column_);
    case StudioSection::exports: return new ExportsView(model_, column_);
    }
    return new QWidget(column_);
}

void ContentView::follow()
{
    const StudioSection shown = model_.shownSection();
    rebuildColumn({model_.doc.has_value() && shown != StudioSection::songs, shown});
    cover_->setText(coverText());
    cover_->setProgress(model_.busyProgress);
    // The effects host plays through the interface the studio has open: the pedal page's demos
    // loop there, whichever section lies under the page.
    if (rack_.device() != model_.device)
        rack_.setDevice(model_.device);
    followExportSheet();
}

QString ContentView::coverText() const
{
    if (model_.busy)
        return QString::fromStdString(*model_.busy);
    if (!model_.openingSong())
        return {};
    // A song asked for on the songs screen shows that it opens where it was asked; one dropped on
    // the window, or picked in the menu's panel over a song's screens, on the window as a whole.
    const AppModel::OpenAsked asked = model_.openingAsked();
    if (asked == AppModel::OpenAsked::drop || (asked == AppModel::OpenAsked::openPanel && showsBars()))
        return OpeningMark::text();
    return {};
}

void ContentView::followExportSheet()
{
    if (model_.exportSheet == (sheet_ != nullptr))
        return;
    if (!model_.exportSheet) {
        sheet_->close();
        return;
    }
    // A window-modal sheet over the main window, themed like a window of its own.
    sheet_ = new QDialog(window());
    sheet_->setObjectName("ExportSheetDialog");
    sheet_->setWindowModality(Qt::WindowModal);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* sheet = new ExportSheet(model_, sheet_);
    layout->addWidget(sheet);
    themed(sheet_);
    connect(sheet, &ExportSheet::dismissed, sheet_, &QDialog::close);
    // Told when the sheet closes, while it still stands: it is deleted after this.
    connect(sheet_, &QDialog::finished, this, [this] {
        sheet_ = nullptr;
        model_.publish(&AppModel::exportSheet, false);
    });
    sheet_->open();
    sheet->setFocus();
}

void ContentView::rebuildColumn(Built wanted)
{
    if (built_ == wanted)
        return;
    // The pedal page belongs to the screen under it: leaving that screen or closing the song closes
    // the page (and stops its demo), as Back would.
    if (built_ && pedalPage_)
        pedalPage_->close();
    // Screens do not outlive a switch: each is built fresh when its section is shown again. The one
    // going is out of sight at once, so nothing of it stands in the new one's first frame: hidden, or
    // for the assistant's, whose answers may hold a hundred thousand widgets, moved away and taken
    // down over the next turns.
    while (QLayoutItem* item = columnLayout_->takeAt(0)) {
        if (auto* zorlo = dynamic_cast<ZorloView*>(item->widget())) {
            zorlo->leaveForGood();
        } else if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Set before anything is shown: a screen that publishes as it shows comes back here.
    built_ = wanted;
    if (wanted.bars) {
        columnLayout_->addWidget(new SongBar(model_, column_));
        columnLayout_->addWidget(new Rule(false, column_));
        columnLayout_->addWidget(new TransportBar(model_, column_));
        // The tracks screen's tool row stands in the bar's left cell while the tracks are shown.
        QWidget* tools = wanted.section == StudioSection::tracks ? new TracksTools(model_, column_) : nullptr;
        columnLayout_->addWidget(new ScrubBarView(model_, wanted.section, tools, column_));
    }
    columnLayout_->addWidget(makeScreen(wanted.section), 1);
    if (column_->isVisible())
        layOutNow(column_);
    if (pedalPage_)
        pedalPage_->raise();
    cover_->raise();
}

bool ContentView::eventFilter(QObject* watched, QEvent* event)
{
    // The pedal page lies over the whole section column, however the window is sized.
    if (watched == column_ && event->type() == QEvent::Resize && pedalPage_)
        pedalPage_->setGeometry(column_->rect());
    return QWidget::eventFilter(watched, event);
}

void ContentView::followDetails()
{
    const auto& subject = rack_.details();
    if (pedalPage_ && (!subject || pedalPage_->property("key").toString().toStdString() != subject->key)) {
        pedalPage_->deleteLater();
        pedalPage_ = nullptr;
    }
    if (subject && !pedalPage_) {
        auto* page = new PedalDetailsView(rack_, *subject, column_);
        page->setGeometry(column_->rect());
        page->show();
        page->raise();
        pedalPage_ = page;
    }
}

void ContentView::followBoards()
{
    if (!boardsSent_)
        return;
    const std::vector<RuruvavOzed::Board>& boards = rack_.registry().boards;
    if (boards == sentBoards_)
        return;
    sentBoards_ = boards;
    model_.boardsChanged(boards);
}

bool ContentView::focusNextPrevChild(bool next)
{
    return ReadingOrder::move(this, next) || QWidget::focusNextPrevChild(next);
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (boardsSent_)
        return;
    boardsSent_ = true;
    sentBoards_ = rack_.registry().boards;
    model_.boardsChanged(sentBoards_);
}

void ContentView::dragEnterEvent(QDragEnterEvent* event)
{
    // While the cover stands (a long job, a dropped song opening), the window takes no drop: a second
    // drop of the song opens nothing more.
    if (event->mimeData()->hasUrls() && DropPlan::accepts(model_.doc.has_value(), !coverText().isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ContentView::dragMoveEvent(QDragMoveEvent* event)
{
    if (DropPlan::accepts(model_.doc.has_value(), !coverText().isEmpty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ContentView::dropEvent(QDropEvent* event)
{
    const DropPlan plan = DropPlan::of(model_.doc.has_value(), !coverText().isEmpty(), paths(event->mimeData()));
    if (plan.kind == DropPlan::Kind::refuse) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (plan.kind == DropPlan::Kind::openSong)
        model_.beginOpenSong(plan.song, AppModel::OpenAsked::drop);
    else if (plan.kind == DropPlan::Kind::importFiles)
        model_.importFiles(plan.audio);
}

} // namespace OxbaneStudio
