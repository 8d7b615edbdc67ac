/*
 * Draws a row per planned demo from two sources: the cuts give the plan, samples and note, the
 * effects host gives the playing demo and the pedal's state. A click changes no widget here:
 * play() and stomp() only call the host, and the rows follow through its changed signal, which
 * runs refresh() as the cuts' signal does. refresh() reads both sources anew and rebuilds the rows
 * only when a text made from their state differs from the last.
 */
#include "OxbaneStudio/Views/PedalScreens/DemoBlock.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace OxbaneStudio {

// The host and the cuts are held by reference, so both must outlive every call made here; the
// subject is the block's own copy.
DemoBlock::DemoBlock(EffectsRack& rack, PedalDetailsSubject subject, DemoCuts& cuts, QWidget* parent)
    : QWidget(parent), rack_(rack), subject_(std::move(subject)), cuts_(cuts) {
    setObjectName(QStringLiteral("DemoBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StudioText(QStringLiteral("Demos"), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted));
    note_ = new WrappedText(Fonts::system(12), 0, &StudioPalette::muted);
    note_->setObjectName(QStringLiteral("DemoNote"));
    column->addWidget(note_);
    // The rows have a layout of their own, so refresh() can empty it without touching the heading
    // and the note.
    rows_ = new QVBoxLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(8);
    column->addLayout(rows_);
    connect(&cuts_, &DemoCuts::changed, this, &DemoBlock::refresh);
    connect(&rack_, &EffectsRack::changed, this, &DemoBlock::refresh);
    // Shows what the cuts already hold; later states come by signal.
    refresh();
}

// Does nothing when the plan lacks the demo, its cut is not there or the subject has no component.
// Stopping takes this same path: whether the demo already loops is not looked at here but left to
// the host.
void DemoBlock::play(const std::string& demo) {
    const auto& demos = cuts_.demos();
    const auto found = std::find_if(demos.begin(), demos.end(), [&](const RuruvavOzed::PedalDemo& d) { return d.id == demo; });
    // The plan is published before the cuts, so a demo can be found while its samples are still
    // missing.
    const auto cut = cuts_.cuts().find(demo);
    if (found == demos.end() || cut == cuts_.cuts().end() || !subject_.component) return;
    // The kept demo pedal's values only when it was made for this pedal; else the subject's own.
    rack_.playDemo(cut->second.channels[0], cut->second.rate, cuts_.id(*found), *subject_.component, rack_.demoValues(subject_));
}

void DemoBlock::stomp() { rack_.setDemoOn(!rack_.demoOn()); }

void DemoBlock::refresh() {
    const auto& demos = cuts_.demos();
    note_->setText(cuts_.note().isEmpty() ? QStringLiteral("Rendering\u2026") : cuts_.note());
    // The note gives way to the rows: once there is a plan it is hidden, though its text is still
    // set.
    note_->setVisible(demos.empty());
    // Rows are laid out again only when what they show changed.
    QStringList signature{QString::number(cuts_.cuts().size()), cuts_.failure().value_or(QString()),
                          QString::fromStdString(rack_.playingDemo().value_or(std::string())), QString::number(rack_.demoOn())};
    // With demos a and b both cut, none playing and the pedal off, the parts are 2, empty, empty,
    // 0, a, b. Any further state a row is to show must join them, or a change in it alone leaves
    // the old rows standing.
    for (const RuruvavOzed::PedalDemo& demo : demos) signature << QString::fromStdString(demo.id);
    if (signature.join(u'\n') == shown_) return;
    shown_ = signature.join(u'\n');
    // takeAt() hands over the item but not its widget, so each is disposed of separately. The
    // widget goes later because this may run inside the click of a button in that very row; hiding
    // it keeps the old row from showing until then.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->hide(), w->deleteLater();
        delete item;
    }
    for (const RuruvavOzed::PedalDemo& demo : demos) {
        // The same conditions play() checks, so an enabled button has something to play.
        const bool ready = cuts_.cuts().count(demo.id) && subject_.component;
        // The name holds the take's path as well, so a demo with the same id from another take
        // does not count as playing. With nothing playing the comparison is false.
        const bool playing = rack_.playingDemo() == cuts_.id(demo);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("DemoRow-") + QString::fromStdString(demo.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* button = new StudioButton(QString(), StudioButtonStyle::Weight::bordered);
        button->setObjectName(QStringLiteral("DemoPlay"));
        button->setSymbol(playing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"));
        button->setFixedSize(28, 28);
        button->setEnabled(ready);
        button->setToolTip(playing ? QStringLiteral("Stop the demo") : QStringLiteral("Loop the demo live through the pedal, out of the monitor's outputs"));
        button->setAccessibleName((playing ? QStringLiteral("Stop ") : QStringLiteral("Play ")) + QString::fromStdString(demo.title));
        // The id is copied into the handler, which outlives this loop's reference.
        connect(button, &QAbstractButton::clicked, this, [this, id = demo.id] { play(id); });
        line->addWidget(button);
        auto* words = new QVBoxLayout;
        words->setSpacing(1);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(new StudioText(QString::fromStdString(demo.title), Fonts::system(12, QFont::DemiBold)));
        // Digits of one width, so that lengths line up from row to row.
        head->addWidget(new StudioText(QString::asprintf("%.0f s", demo.seconds()), Fonts::tabular(10), &StudioPalette::muted));
        if (playing) {
            auto* looping = new StudioText(rack_.demoOn() ? QStringLiteral("looping \u00B7 pedal on") : QStringLiteral("looping \u00B7 bypassed"),
                                           Fonts::system(10, QFont::DemiBold), rack_.demoOn() ? &StudioPalette::accent : &StudioPalette::muted);
            looping->setObjectName(QStringLiteral("DemoLooping"));
            head->addWidget(looping);
        }
        head->addStretch(1);
        words->addLayout(head);
        // A failed job leaves no cuts, so every row then gives the reason in place of its line,
        // beside a disabled button. Otherwise a row waits with the reading text until its cut is
        // there.
        auto* second = new WrappedText(Fonts::system(10), 2, cuts_.failure() ? &StudioPalette::warn : &StudioPalette::muted);
        second->setObjectName(QStringLiteral("DemoLine"));
        second->setText(cuts_.failure() ? *cuts_.failure()
                        : cuts_.cuts().count(demo.id) ? QString::fromStdString(demo.line)
                                                      : QStringLiteral("Reading the dry take\u2026"));
        words->addWidget(second);
        // Joining the row's layout gives the texts added so far their parent widget; the stretch
        // gives them the width the buttons leave.
        line->addLayout(words, 1);
        // Only the looping row gets a footswitch, so Ctrl+B has one taker among the rows.
        if (playing) {
            const bool on = rack_.demoOn();
            auto* foot = new StudioButton(on ? QStringLiteral("On") : QStringLiteral("Bypassed"),
                                          on ? StudioButtonStyle::Weight::filled : StudioButtonStyle::Weight::bordered);
            foot->setObjectName(QStringLiteral("DemoFootswitch"));
            foot->setSymbol(QStringLiteral("power"));
            foot->setFont(Fonts::system(11, QFont::DemiBold));
            foot->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
            foot->setToolTip(on ? QStringLiteral("The pedal is on: bypass it and hear the dry guitar (Ctrl+B)")
                                : QStringLiteral("The pedal is bypassed: switch it back on (Ctrl+B)"));
            foot->setAccessibleName(QStringLiteral("Footswitch"));
            foot->setAccessibleDescription(on ? QStringLiteral("Pedal on") : QStringLiteral("Bypassed"));
            connect(foot, &QAbstractButton::clicked, this, &DemoBlock::stomp);
            line->addWidget(foot);
        }
        rows_->addWidget(row);
    }
}

}  // namespace OxbaneStudio
