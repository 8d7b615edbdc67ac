/*
 * Shows the song's exported packages, newest first, with the loudness of each folder and its
 * verdict against the chosen target. reload() lists the folder in the background, take() puts the
 * result into the members and draws the rows, and measure() queues the folders whose loudness is
 * not yet known; each result that comes back draws the list again. Background work is given copies
 * and hands its results over, so the members change on the window's thread. rebuildList() draws
 * what is already known and starts no measurement.
 */
#include "OxbaneStudio/Views/Exports/ExportsView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Exports/ExportButton.h"
#include "OxbaneStudio/Views/Exports/ExportDate.h"
#include "OxbaneStudio/Views/Exports/ExportTargets.h"
#include "OxbaneStudio/Views/Exports/FreshDot.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/Process/UserEnvironment.h"
#include "Platform/Settings/SettingsStore.h"
#include "RuruvavOzed/Export/ExportClaim.h"
#include "RuruvavOzed/Export/LoudnessCache.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include <sys/stat.h>

namespace OxbaneStudio {

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// One serial queue for every showing of the screen: packages are measured one at a time at low
// priority, and never released.
QThreadPool& measuringQueue()
{
    // Held by a pointer that is never deleted: a pool's destructor waits for its running work, and
    // one run at exit would hold the program up for a measurement. The expiry of -1 keeps the one
    // thread alive between packages.
    static QThreadPool* queue = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setThreadPriority(QThread::LowPriority);
        pool->setExpiryTimeout(-1);
        pool->setObjectName("com.oxbane.studio.loudness");
        return pool;
    }();
    return *queue;
}

// The entry's content modification time; the distant past when it cannot be read.
QDateTime modified(const fs::path& entry)
{
    // stat follows a link to what it points at. A change at 12 s and 345678901 ns becomes 12345
    // ms. An entry that cannot be read gets a date so early that it sorts to the end.
    struct stat st {};
    if (::stat(entry.c_str(), &st) != 0)
        return QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2);
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// A link is judged as a link: one that points to a folder counts as no folder and gets no loudness
// line. An error gives false as well.
bool isDirectory(const fs::path& entry)
{
    std::error_code ec;
    return fs::symlink_status(entry, ec).type() == fs::file_type::directory;
}

QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// A row that takes clicks anywhere on it.
class ExportRow : public QWidget {
public:
    ExportRow(std::function<void()> clicked, QWidget* parent) : QWidget(parent), clicked_(std::move(clicked)) {}

protected:
    // Counts a left release inside the row, so dragging off before letting go cancels. Labels pass
    // their mouse events up to the row; the button keeps its own, which is why its slot calls
    // seen() itself.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

} // namespace

// Returned by reference, so a caller can put another function in its place for the whole program.
// The default asks the desktop's file manager over D-Bus to show the entry, and opens the
// enclosing folder when startDetached returns false.
std::function<void(const fs::path&)>& ExportsView::reveal()
{
    static std::function<void(const fs::path&)> presenter = [](const fs::path& entry) {
        const QString url = QUrl::fromLocalFile(QString::fromStdString(entry.string())).toString();
        const bool asked = Platform::Process::startDetached(
            "dbus-send", {"--session", "--dest=org.freedesktop.FileManager1", "--type=method_call",
                          "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                          "array:string:" + url, "string:"});
        if (!asked)
            Platform::Process::openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(entry.parent_path().string())));
    };
    return presenter;
}

ExportsView::ExportsView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName("ExportsView");
    setFont(Fonts::system(12));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* title = new QLabel("Exports", this);
    title->setFont(Fonts::system(20, QFont::DemiBold));
    header->addWidget(title);
    header->addStretch(1);
    picker_ = new StudioPicker(loudnessTargetOptions(), targetID(), 230, this);
    picker_->setObjectName("ExportsTargetPicker");
    picker_->setToolTip("Check each package's reference mix against a delivery target: integrated loudness within "
                        "\u00b11 LU, true peak under the ceiling");
    connect(picker_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        setTargetID(value.toString());
    });
    header->addWidget(picker_);
    header->addWidget(new ExportButton(model_, this));
    column->addLayout(header);

    note_ = new QLabel(this);
    note_->setObjectName("ExportsNote");
    column->addWidget(note_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ExportsList");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false); // the window's ground shows through
    auto* content = new QWidget(scroll_);
    content->setAutoFillBackground(false);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // This stretch stays the last item of the list: rebuildList() inserts the rows before it and
    // stops removing when it alone is left.
    list_->addStretch(1);
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);
    // Takes the free height while the scroll area is hidden, so that the note stays under the
    // header.
    column->addStretch(0);

    // The first showing reads everything, so changes before it are ignored. A change of busy lists
    // the folder again, while a changed fresh mark alone needs just a redraw. When both change
    // together the listing is enough, as take() redraws too.
    connect(&model_, &AppModel::changed, this, [this] {
        if (!shown_)
            return;
        if (model_.busy != lastBusy_) {
            lastBusy_ = model_.busy;
            reload();
        } else if (model_.freshExport != lastFresh_) {
            rebuildList();
        }
    });
}

QString ExportsView::targetID() const { return Platform::Settings::SettingsStore::shared().value(targetKey, QString()).toString(); }

// The id is stored before the redraw, because loudnessLine() reads it back from the settings.
void ExportsView::setTargetID(const QString& id)
{
    Platform::Settings::SettingsStore::shared().setValue(targetKey, id);
    picker_->setSelection(id);
    rebuildList(); // grades every measured row again, measuring nothing
}

// Show events come again, for instance after the window was minimised; shown_ lets the first alone
// do this work. A target in the song's master replaces the stored one, and an empty or absent one
// leaves the stored choice.
void ExportsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    lastBusy_ = model_.busy;
    if (model_.doc) {
        const Master master = model_.doc->song.masterBus();
        if (master.target && !master.target->empty())
            setTargetID(QString::fromStdString(*master.target));
    }
    reload();
}

// What one background listing brings back. It carries the folder it read, so that reload() can
// tell whether it still belongs to the open song.
struct ExportsView::Listing {
    fs::path exports;
    std::vector<std::pair<fs::path, Entry>> entries;
    std::map<std::string, ExportLoudness> known;
};

// Runs off the window's thread and touches no member of the view. A missing or unreadable folder
// gives an empty listing; an error on the way ends the walk with the entries found so far.
ExportsView::Listing ExportsView::list(const fs::path& exports, bool sweep)
{
    // Half-written packages of exports that were killed go when the screen opens; a running one keeps its own.
    if (sweep)
        RuruvavOzed::Exporter::ExportClaim::sweepAside(exports);
    Listing listing{exports, {}, {}};
    std::error_code ec;
    for (fs::directory_iterator it(exports, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.')
            listing.entries.emplace_back(it->path(), Entry{modified(it->path()), isDirectory(it->path())});
    }
    // Entries with equal times keep the order the directory gave.
    std::stable_sort(listing.entries.begin(), listing.entries.end(),
                     [](const auto& a, const auto& b) { return a.second.modified > b.second.modified; });
    // The cache knows a package by what its files hold now: looking it up reads them.
    for (const auto& [path, entry] : listing.entries)
        if (entry.folder)
            if (const auto known = LoudnessCache::shared().cached(path))
                listing.known.emplace(path.string(), *known);
    return listing;
}

void ExportsView::reload()
{
    // Numbers this request. If request 5 starts while 4 still reads, 4 finds listing_ at 5 on its
    // return and is dropped. The count goes up without a song too, which discards a listing still
    // under way.
    const uint64_t asked = ++listing_;
    if (!model_.doc) {
        take(Listing{});
        return;
    }
    // The folder may sit on a slow disk: the window's thread neither lists it nor reads its packages.
    const bool sweep = !swept_;
    swept_ = true;
    // The path is copied on the window's thread, so the background reads nothing of the model.
    inBackground<Listing>(
        this, [exports = model_.doc->exportsURL(), sweep] { return list(exports, sweep); },
        [this, asked](Listing listing) {
            // Only the newest listing, of the song still open, is shown.
            if (asked != listing_ || !model_.doc || model_.doc->exportsURL() != listing.exports)
                return;
            take(std::move(listing));
        });
}

// Replaces the rows, but keeps loudness_ and unmeasured_, so a package listed again is not
// measured again. A value the cache has just found by the contents overwrites the remembered one.
// Folders alone go on to measure().
void ExportsView::take(Listing listing)
{
    listed_ = listing_;
    items_.clear();
    entries_.clear();
    std::vector<fs::path> folders;
    for (auto& [path, entry] : listing.entries) {
        if (entry.folder)
            folders.push_back(path);
        items_.push_back(path);
        entries_.emplace(std::move(path), entry);
    }
    for (auto& [key, known] : listing.known)
        loudness_[key] = std::move(known);
    rebuildList();
    measure(folders);
}

// Queues each folder that has no value, no failure and no measurement under way. A failure is thus
// not tried again by this view.
void ExportsView::measure(const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders) {
        const std::string key = folder.string();
        if (loudness_.count(key) || unmeasured_.count(key) || pending_.count(key))
            continue;
        pending_.insert(key);
        QPointer<ExportsView> self(this);
        measuringQueue().start([self, folder, key] {
            std::optional<ExportLoudness> value;
            std::string failure;
            // An exception must not leave a pool thread; its text becomes the row's line instead.
            try {
                value = LoudnessCache::shared().loudness(folder);
            } catch (const std::exception& error) {
                failure = error.what();
            }
            // Posted to the application object, since the view may be gone by now, and queued so
            // that the members change on the window's thread. Whether the view still exists is
            // asked there, the thread on which widgets are deleted.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, key, value, failure] {
                    if (!self)
                        return; // the cache keeps it for the next showing
                    self->pending_.erase(key);
                    if (value)
                        self->loudness_[key] = *value;
                    else
                        self->unmeasured_[key] = "Not measured: " + failure;
                    self->rebuildList();
                },
                Qt::QueuedConnection);
        });
    }
    rebuildList();
}

// Clears the mark if this entry carries it; a click on an older row leaves the new package's dot
// in place.
void ExportsView::seen(const fs::path& entry)
{
    if (model_.freshExport == entry)
        model_.publish(&AppModel::freshExport, std::optional<fs::path>());
}

// Recording the fresh mark first keeps the changed handler from drawing again for a mark already
// shown.
void ExportsView::rebuildList()
{
    lastFresh_ = model_.freshExport;
    while (list_->count() > 1) {
        QLayoutItem* item = list_->takeAt(0);
        // A row may be the one whose click runs this: it goes later, out of the tree at once.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const StudioPalette palette = studioPalette(this);
    const bool hasTakes = model_.doc && !model_.doc->song.takes.empty();
    note_->setText(hasTakes ? "Nothing exported yet." : "Record or import a take, then export it here.");
    QPalette p = note_->palette();
    p.setColor(QPalette::WindowText, palette.muted);
    note_->setPalette(p);
    note_->setVisible(items_.empty());
    scroll_->setVisible(!items_.empty());
    // Each entry puts in a row and a rule ahead of the stretch, so two packages make five items.
    int at = 0;
    for (const fs::path& entry : items_) {
        list_->insertWidget(at++, makeRow(entry));
        list_->insertWidget(at++, new Rule(false, list_->parentWidget()));
    }
}

// The slots hold copies of entry, since the reference points into items_, which a new listing
// clears.
QWidget* ExportsView::makeRow(const fs::path& entry)
{
    const StudioPalette palette = studioPalette(this);
    const bool fresh = model_.freshExport == entry;
    const QString name = QString::fromStdString(entry.filename().string());
    auto* row = new ExportRow([this, entry] { seen(entry); }, list_->parentWidget());
    row->setObjectName("ExportRow");
    row->setAccessibleName(fresh ? "New: " + name : name);
    row->setProperty("entry", QString::fromStdString(entry.string()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 7, 0, 7);
    line->setSpacing(10);

    // The icon is 18 points wide; its holder leaves room for the dot, which sits on the icon's top
    // trailing corner moved 3 points right and 3 up.
    auto* icon = new QWidget(row);
    icon->setObjectName("ExportIcon");
    icon->setFixedSize(18 + 3, 18 + 3);
    const QString symbol = entry.extension() == ".zip" ? "doc.zipper" : "folder";
    icon->setProperty("symbol", symbol);
    auto* glyph = new QLabel(icon);
    glyph->setPixmap(Symbols::pixmap(symbol, 18, palette.muted, devicePixelRatioF()));
    glyph->setGeometry(0, 3, 18, 18);
    // A dot 8 wide would start at 13 and end at 21, the holder's right edge.
    if (fresh)
        (new FreshDot(icon))->move(18 - FreshDot::size + 3, 0);
    line->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(row);
    title->setObjectName("ExportName");
    // Cut in the middle at 520 pixels, which leaves the extension readable; the tooltip has the
    // full name.
    title->setText(title->fontMetrics().elidedText(name, Qt::ElideMiddle, 520));
    title->setToolTip(name);
    texts->addWidget(title);
    const auto listed = entries_.find(entry);
    const Entry known = listed != entries_.end() ? listed->second : Entry{};
    if (known.folder)
        texts->addWidget(loudnessLine(entry.string(), row));
    line->addLayout(texts);
    line->addStretch(1);

    auto* when = label(exportDateText(known.modified), Fonts::tabular(12), palette.muted, row);
    when->setObjectName("ExportDate");
    line->addWidget(when);
    auto* show = new StudioButton("Show in file manager", StudioButtonStyle::Weight::bordered, row);
    show->setObjectName("ShowInFileManager");
    // seen() may bring on a rebuild that takes this button away. The button is deleted later, not
    // at once, so the slot's copy of entry is still there for reveal().
    connect(show, &QAbstractButton::clicked, this, [this, entry] {
        seen(entry);
        reveal()(entry);
    });
    line->addWidget(show);
    return row;
}

// Three cases: a value, a recorded failure, and neither, which reads as still being measured. The
// value is looked up first and so wins over an old failure.
QWidget* ExportsView::loudnessLine(const std::string& key, QWidget* parent)
{
    const StudioPalette palette = studioPalette(this);
    const QFont font = Fonts::system(10);
    auto* box = new QWidget(parent);
    box->setObjectName("LoudnessLine");
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const auto found = loudness_.find(key);
    if (found == loudness_.end()) {
        const auto failed = unmeasured_.find(key);
        line->addWidget(label(failed == unmeasured_.end() ? QString("Measuring loudness\u2026")
                                                          : QString::fromStdString(failed->second),
                              font, palette.muted, box));
        line->addStretch(1);
        return box;
    }
    const ExportLoudness& l = found->second;
    // A missing value shows as a dash, so the line keeps its three parts.
    const auto number = [](const std::optional<double>& v) {
        return v ? LoudnessTarget::number(*v, 1, true) : std::string("\u2014");
    };
    // Digits of one width keep the numbers of the rows under each other.
    const QFont digits = Fonts::tabular(10);
    auto* numbers = label(QString::fromStdString(number(l.integratedLUFS) + " LUFS  \u00b7  " + number(l.truePeakDBTP) +
                                                 " dBTP  \u00b7  " + l.source),
                          digits, palette.muted, box);
    numbers->setObjectName("LoudnessNumbers");
    line->addWidget(numbers);
    // An id that names no target leaves the line with its numbers and no verdict.
    if (const auto target = LoudnessTarget::named(targetID().toStdString())) {
        const LoudnessTarget::Verdict verdict = target->check(l);
        // For a target T, a pass reads "Meets T"; a failure with reasons A and B reads "T: A, B".
        std::string text = verdict.pass ? "Meets " + target->name : target->name + ": ";
        if (!verdict.pass)
            for (std::size_t i = 0; i < verdict.reasons.size(); ++i)
                text += (i ? ", " : "") + verdict.reasons[i];
        auto* v = label(QString::fromStdString(text), font, verdict.pass ? palette.accent : palette.warn, box);
        v->setObjectName("LoudnessVerdict");
        line->addWidget(v);
    }
    line->addStretch(1);
    return box;
}

} // namespace OxbaneStudio
