/*
 * Shows how the rack's scan for plug-ins is going, the plug-ins it lists and the ones it left out,
 * reading all of it from the rack each time. The rack's changed and scanFinished signals, and the
 * button for the left-out ones, lead to follow(), which sets the scan line and then rebuilds a
 * list only if its text differs from the one it was last built from. The scanEnded signal updates
 * the scan line alone and draws it at once. The first time the shelf is shown it starts the scan.
 */
#include "OxbaneStudio/Views/FX/PlugInShelf.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {

// Empties a list for refilling; the widget must already have a layout. takeAt gives up ownership
// of the item, so it is deleted here, and returns null once the layout is empty, which ends the
// loop. The widgets go by deleteLater, because a rebuild may start from a click on a button inside
// one of them.
void clear(QWidget* list) {
    while (QLayoutItem* item = list->layout()->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

// A count of 1 has its own wording, and 3 gives "Show the 3 plug-ins left out". For 0 the text
// would make little sense, but rebuild() hides the button then.
QString leftOutLabel(size_t count, bool shown) {
    if (shown) return QStringLiteral("Hide the plug-ins left out");
    return count == 1 ? QStringLiteral("Show the plug-in left out")
                      : QStringLiteral("Show the %1 plug-ins left out").arg(qulonglong(count));
}

}  // namespace

PlugInShelf::PlugInShelf(EffectsRack& rack, QWidget* parent) : QWidget(parent), rack_(rack) {
    setObjectName(QStringLiteral("PlugInShelf"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new StudioText(QStringLiteral("Plug-ins on this computer"), Fonts::system(10, QFont::DemiBold),
                                 &StudioPalette::muted);
    title->setObjectName(QStringLiteral("SectionTitle"));
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    progress_ = new StudioText(QString(), Fonts::system(12), &StudioPalette::muted);
    progress_->setObjectName(QStringLiteral("ScanProgress"));
    stop_ = new StudioButton(QStringLiteral("Stop"), StudioButtonStyle::Weight::bordered);
    stop_->setObjectName(QStringLiteral("StopScan"));
    stop_->setAccessibleName(QStringLiteral("Stop looking for plug-ins"));
    // The line is as tall with its Stop button as without it: the button going away at a stop moves
    // nothing under it.
    progress_->setMinimumHeight(stop_->sizeHint().height());
    line->addWidget(progress_, 1);
    line->addWidget(stop_);
    plugIns_ = new QWidget;
    plugIns_->setObjectName(QStringLiteral("PlugInRows"));
    // clear() and rebuild() reach this layout and the one of leftOut_ through layout(), so both
    // must exist before follow() runs at the end of the constructor.
    auto* rows = new QVBoxLayout(plugIns_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    leftOutButton_ = new StudioButton(QString(), StudioButtonStyle::Weight::quiet);
    leftOutButton_->setObjectName(QStringLiteral("ShowLeftOut"));
    leftOut_ = new QWidget;
    leftOut_->setObjectName(QStringLiteral("LeftOutPlugIns"));
    auto* sentences = new QVBoxLayout(leftOut_);
    sentences->setContentsMargins(0, 0, 0, 0);
    sentences->setSpacing(2);
    column->addWidget(title);
    column->addLayout(line);
    column->addWidget(plugIns_);
    column->addWidget(leftOutButton_, 0, Qt::AlignLeft);
    column->addWidget(leftOut_);
    // Takes up the spare height, so the lists stay at the top.
    column->addStretch(1);

    connect(stop_, &QAbstractButton::clicked, &rack_, [this] { rack_.stopScan(); });
    connect(leftOutButton_, &QAbstractButton::clicked, this, [this] {
        // The flag is part of the key rebuild() compares, so flipping it is enough to have the
        // left-out list built again.
        showLeftOut_ = !showLeftOut_;
        follow();
    });
    connect(&rack_, &EffectsRack::changed, this, &PlugInShelf::follow);
    connect(&rack_, &EffectsRack::scanFinished, this, &PlugInShelf::follow);
    // The rack takes in what the scan found next, on this thread: the stop is shown answered first,
    // drawn now rather than when the event loop comes back.
    connect(&rack_, &EffectsRack::scanEnded, this, [this] {
        // Only the line: the lists are left for the signals that call follow().
        followLine();
        if (!isVisible()) return;
        // Hiding the Stop button only marks the layout as out of date. It is brought up to date
        // here, or repaint() would draw the old arrangement.
        layout()->activate();
        repaint();
    });
    follow();
}

void PlugInShelf::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The screen asks for a scan each time it is shown; it returns at once.
    if (asked_) return;
    // Never reset, so showing the shelf again starts no second scan from here. It is set before
    // the call, so a show event arriving during startScan() would not ask again.
    asked_ = true;
    rack_.startScan();
}

void PlugInShelf::follow() {
    followLine();
    rebuild();
}

void PlugInShelf::followLine() {
    if (rack_.isScanning()) {
        // A total of 0 is shown as still looking, so "0 of 0" never appears; 3 tried of 12 reads
        // "3 of 12".
        const auto [tried, toTry] = rack_.scanProgress();
        progress_->setText(toTry == 0 ? QStringLiteral("Looking for plug-ins…")
                                      : QStringLiteral("Trying new plug-ins… %1 of %2").arg(qulonglong(tried)).arg(qulonglong(toTry)));
    } else if (rack_.scanStopped()) {
        progress_->setText(QStringLiteral("Stopped: the plug-ins not tried yet are not listed."));
    } else {
        progress_->setText(QString());
    }
    // With no scan running and none stopped the text is empty and the line is hidden. After a stop
    // the text stays while the button goes.
    progress_->setVisible(!progress_->text().isEmpty());
    stop_->setVisible(rack_.isScanning());
}

void PlugInShelf::rebuild() {
    // One "maker: name" line per plug-in forms the key for the rows. While it stays the same the
    // rows and their buttons are kept, so a change in the scan's progress does not replace a
    // button under the pointer.
    QStringList listed;
    for (const AvailableComponent& c : rack_.available())
        if (!c.ours) listed << qs(c.manufacturerName + ": " + c.name);
    if (listed.join(u'\n') != shownRows_) {
        shownRows_ = listed.join(u'\n');
        clear(plugIns_);
        for (const AvailableComponent& c : rack_.available()) {
            // The studio's own units are no plug-ins installed on the computer.
            if (c.ours) continue;
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("PlugInRow"));
            row->setAccessibleName(qs(c.manufacturerName + ": " + c.name));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            line->addWidget(new StudioText(qs(c.name), Fonts::system(12)));
            line->addWidget(new StudioText(qs(c.manufacturerName), Fonts::system(11), &StudioPalette::muted), 1);
            auto* add = new StudioButton(QStringLiteral("Add to Board"), StudioButtonStyle::Weight::bordered);
            add->setObjectName(QStringLiteral("AddPlugIn"));
            add->setAccessibleName(QStringLiteral("Add ") + qs(c.name) + QStringLiteral(" to the board"));
            // The component is copied into the handler, because the loop's reference does not last
            // until the click.
            connect(add, &QAbstractButton::clicked, &rack_, [this, c] { rack_.registerComponent(c); });
            line->addWidget(add);
            plugIns_->layout()->addWidget(row);
        }
        plugIns_->setVisible(!listed.isEmpty());
    }

    // The flag leads the key: shown with sentences A and B it is "1", "A", "B" on three lines,
    // hidden it starts with "0". Without it a click on the button would leave the key the same and
    // return below. It also keeps the key from being empty, so the first call always sets the
    // button and the list.
    QStringList sentences{QString::number(showLeftOut_)};
    for (const std::string& sentence : rack_.leftOut()) sentences << qs(sentence);
    if (sentences.join(u'\n') == shownLeftOut_) return;
    shownLeftOut_ = sentences.join(u'\n');
    const size_t count = rack_.leftOut().size();
    leftOutButton_->setText(leftOutLabel(count, showLeftOut_));
    leftOutButton_->setVisible(count > 0);
    clear(leftOut_);
    if (showLeftOut_)
        for (const std::string& sentence : rack_.leftOut()) {
            auto* text = new StudioText(qs(sentence), Fonts::system(11), &StudioPalette::muted);
            text->setObjectName(QStringLiteral("LeftOutSentence"));
            leftOut_->layout()->addWidget(text);
        }
    // The sentences need both the request and something to show; if the last one goes while the
    // list is open, the list hides along with its button.
    leftOut_->setVisible(showLeftOut_ && count > 0);
}

}  // namespace OxbaneStudio
