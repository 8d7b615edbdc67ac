/*
 * Shows the controller's state on one line and sends back two things: the typed notes and the
 * request to delete the newest take. follow() recomputes the whole line from the model on each
 * AppModel::changed and once at the end of the constructor. The bar keeps no copy of the state, so
 * what it shows depends on that signal being sent.
 */
#include "OxbaneStudio/Views/Shell/StatusBar.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Layout.h"

#include <QLineEdit>
#include <QPainter>

namespace OxbaneStudio {

using namespace Platform::ViewKit;

const QString StatusBar::micWarning = QStringLiteral(
    "Microphone access is off \u2014 recording will be silent (System Settings \u203A Privacy & Security \u203A "
    "Microphone).");

StatusBar::StatusBar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("StatusBar"));
    report_ = new StudioText(QString(), Fonts::system(12), &StudioPalette::muted);
    report_->setObjectName(QStringLiteral("StatusReport"));
    // Ignoring the size hint keeps a long message from widening the window; the report's width
    // comes from its stretch instead.
    report_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    span_ = new StudioText(QString(), Fonts::mono(10), &StudioPalette::muted);
    span_->setObjectName(QStringLiteral("StatusSpan"));
    span_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* notesLabel = new StudioText(QStringLiteral("Notes"), Fonts::system(12), &StudioPalette::muted);
    notesLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    notes_ = new QLineEdit;
    notes_->setObjectName(QStringLiteral("StatusNotes"));
    notes_->setPlaceholderText(QStringLiteral("for SONG.txt"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    studioField(notes_, 12);
    notes_->setMinimumWidth(140);
    notes_->setMaximumWidth(300);
    notes_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    deleteLast_ = new StudioButton(QStringLiteral("Delete last take"), StudioButtonStyle::Weight::bordered);
    deleteLast_->setObjectName(QStringLiteral("DeleteLastTake"));
    deleteLast_->setToolTip(QStringLiteral("The undo: removes the newest take; the take under it is heard again (Ctrl+Backspace)"));

    // The order of this list matters: the stretches below go by index, 0 being the report and 1
    // the gap that nullptr stands for.
    auto* row = hstack(10, {report_, nullptr, span_, notesLabel, notes_, deleteLast_}, this);
    row->setContentsMargins(14, 6, 14, 6);
    // The report takes the room the fields leave; the space after it only what is left over.
    row->setStretch(0, 4);
    row->setStretch(1, 1);

    connect(notes_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.songBinding().edit([&](RuruvavOzed::Song& song) { song.notes = text.toStdString(); });
    });
    connect(deleteLast_, &QAbstractButton::clicked, this, [this] { model_.deleteLastTake(); });
    connect(&model_, &AppModel::changed, this, &StatusBar::follow);
    follow();
}

void StatusBar::follow() {
    // The warning takes precedence over a message, which stays in the model and shows again once
    // micDenied is false.
    if (model_.micDenied) {
        report_->setSymbol(QStringLiteral("mic.slash"));
        report_->setText(micWarning);
        report_->setRole(&StudioPalette::warn);
    } else {
        const QString message = QString::fromStdString(model_.message);
        report_->setSymbol(QString());
        report_->setText(message);
        // A message that begins with the warning sign U+26A0 is drawn in the warning colour; the
        // sign stays in the text.
        report_->setRole(message.startsWith(QStringLiteral("\u26A0")) ? &StudioPalette::warn : &StudioPalette::muted);
    }
    // A message longer than the line is cut where it is drawn: its tooltip and a screen reader read it whole.
    report_->setToolTip(report_->text());
    report_->setAccessibleDescription(report_->text());

    // With no song open, 48000 serves as the rate. The check on the next line avoids dividing by
    // zero; at 48000, a timeline end of 480000 gives 10.
    const qint64 rate = model_.doc ? model_.doc->song.sampleRate : 48000;
    span_->setText(ScrubBar::span(model_.timelineBars, rate > 0 ? model_.timelineEnd() / rate : 0));

    const QString notes = model_.doc ? QString::fromStdString(model_.doc->song.notes) : QString();
    // After the user's own typing both texts agree, so the cursor stays where it is. With no song
    // open the field is emptied.
    if (notes_->text() != notes) notes_->setText(notes);

    // The doc test comes first because the takes are read through it.
    deleteLast_->setEnabled(model_.doc && !model_.doc->song.takes.empty() && !model_.isPlaying);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), studioPalette(this).background);
}

}  // namespace OxbaneStudio
