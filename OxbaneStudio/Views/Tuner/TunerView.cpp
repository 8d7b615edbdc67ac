/*
 * Draws the tuner page from two models and tells the app model when to start and stop listening.
 * The constructor builds the widgets once; after that AppModel::changed runs follow(), which
 * settles the device notice and goes on to followTuner(), while TunerModel::changed runs
 * followTuner() directly. User edits go to the tuner model, and the page redraws from what the
 * model then holds. While listening_ is set, follow() compares the device and followTuner() the
 * input with the remembered ones, and a difference leads to listen(). Texts and needle geometry
 * come from static functions of plain values.
 */
#include "OxbaneStudio/Views/Tuner/TunerView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/TunerModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "RuruvavOzed/Engine/Tuning.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;
using RuruvavOzed::TunerMode;

namespace {

// Inclusive on both sides: 3.0 cents off still counts as in tune. NeedleScale::geometry() draws
// the same band with its own fractions, 0.47 and 0.53 of the scale, so a change here needs one
// there.
constexpr double inTuneCents = 3;
constexpr double pageWidthLimit = 720;

// The fixed size policy keeps a label at its size hint, so spare room in a row goes to the
// stretches and not to the text.
StudioText* text(const QString& value, const QFont& font, StudioText::Role role = nullptr)
{
    auto* label = new StudioText(value, font, role);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// The big note name and its octave, aligned on their baselines; one element for screen readers.
class NoteRow : public QWidget {
public:
    NoteRow()
    {
        setObjectName(QStringLiteral("NoteRow"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(QStringLiteral("No note"));
    }
    // Takes the place of QWidget::show() for callers that hold a NoteRow, since a member of the
    // same name hides the base one.
    void show(const QString& name, const QString& octave, bool inTune, const QString& label)
    {
        // The label is compared too because it carries the cents: it can change while the note,
        // octave and colour stay the same. An identical reading costs neither a layout pass nor a
        // repaint.
        if (name == name_ && octave == octave_ && inTune == inTune_ && label == accessibleName())
            return;
        name_ = name;
        octave_ = octave;
        inTune_ = inTune;
        setAccessibleName(label);
        // The size hint depends on the name's width, so the layout has to ask again when the name
        // changes.
        updateGeometry();
        update();
    }
    QString name() const { return name_; }
    QString octave() const { return octave_; }
    bool inTune() const { return inTune_; }
    QSize sizeHint() const override
    {
        // With a name narrower than 120 the width is 120 + 6 + 30 = 156, so the row keeps its size
        // from one such note to the next.
        const QFontMetricsF big(nameFont());
        return {int(std::ceil(nameWidth() + gap + octaveWidth)), int(std::ceil(big.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = studioPalette(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFontMetricsF big(nameFont());
        const double baseline = big.ascent();
        painter.setFont(nameFont());
        painter.setPen(inTune_ ? palette.accent : palette.text);
        // The name is right-aligned in its field: one 70 wide starts at 50 and ends at 120, and
        // the octave then starts at 126. The octave thus stands still while short names change.
        painter.drawText(QPointF(nameWidth() - big.horizontalAdvance(name_), baseline), name_);
        painter.setFont(octaveFont());
        painter.setPen(palette.muted);
        painter.drawText(QPointF(nameWidth() + gap, baseline), octave_);
    }

private:
    static constexpr double gap = 6;
    static constexpr double octaveWidth = 30;
    static QFont nameFont() { return Fonts::system(84, QFont::Bold); }
    static QFont octaveFont() { return Fonts::system(28, QFont::Medium); }
    // The floor of 120 holds the layout steady; a wider name widens the field and pushes the
    // octave along, so the two never overlap.
    double nameWidth() const { return std::max(120.0, QFontMetricsF(nameFont()).horizontalAdvance(name_)); }

    QString name_ = QStringLiteral("—");
    QString octave_;
    bool inTune_ = false;
};

// One open string: its note in a 44 × 30 chip, lit while the tuner aims at it.
class StringChip : public QWidget {
public:
    explicit StringChip(int midi) : midi_(midi)
    {
        setObjectName(QStringLiteral("StringChip"));
        setFixedSize(44, 30);
        // The painter in paintEvent() starts out with the widget's font, so this is the font the
        // note is drawn in.
        setFont(Fonts::tabular(13, QFont::DemiBold));
        setAccessibleName(TunerView::noteTitle(midi) + QStringLiteral(" string"));
    }
    int midi() const { return midi_; }
    bool playing() const { return playing_; }
    void setPlaying(bool playing)
    {
        if (playing == playing_)
            return;
        playing_ = playing;
        // The lit state is otherwise told by colour alone, so the accessible name has to carry it
        // as well.
        setAccessibleName(TunerView::noteTitle(midi_) + QStringLiteral(" string") +
                          (playing ? QStringLiteral(", playing") : QString()));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = studioPalette(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Shape shape = Shape::rounded(6);
        shape.fill(painter, rect(), playing_ ? palette.accent : palette.surface);
        shape.strokeInside(painter, rect(), playing_ ? StudioPalette::clear() : palette.border, 1);
        painter.setPen(playing_ ? palette.onAccent : palette.text);
        painter.drawText(rect(), Qt::AlignCenter, TunerView::noteTitle(midi_));
    }

private:
    int midi_;
    bool playing_ = false;
};

// The dial's ground: a rounded card in `surfaceAlt` with a thin outline.
class DialCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = studioPalette(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(10).fill(painter, rect(), palette.surfaceAlt);
        Shape::rounded(10).strokeInside(painter, rect(), palette.border, 1);
    }
};

QString modeTitle(TunerMode mode)
{
    switch (mode) {
    case TunerMode::chromatic: return QStringLiteral("Chromatic");
    case TunerMode::guitar: return QStringLiteral("Guitar");
    case TunerMode::bass: return QStringLiteral("Bass");
    }
    // Reached only by a value outside the three cases, which gets an empty title.
    return {};
}

QString referenceLabel(int reference)
{
    return QStringLiteral("A = ") + QString::number(reference) + QStringLiteral(" Hz");
}

// True only when there is a device and the index falls inside its list of names. Callers test this
// before indexing, as the chosen input can be negative or lie beyond the inputs of the current
// device.
bool namesInput(const std::optional<RuruvavOzed::AudioDeviceInfo>& device, int input)
{
    return device && input >= 0 && input < int(device->inputNames.size());
}

} // namespace

// ----- the needle scale

NeedleScale::Geometry NeedleScale::geometry(double width, double height, std::optional<double> cents)
{
    const double w = width - 16;
    const auto x = [w](double d) { return 8 + w * (d + 50) / 100; };
    const double floor = height - 14;
    Geometry g;
    g.zone = QRectF(QPointF(8 + 0.47 * w, 6), QPointF(8 + 0.53 * w, floor));
    // Eleven ticks from left to right. paintEvent() relies on this order to find the one at zero.
    for (int d = -50; d <= 50; d += 10) {
        const double tall = d == 0 ? 22 : std::abs(d) == 50 ? 16 : 10;
        // Ticks stand on the floor and grow upwards; the half point centres each 1-point line on
        // its value.
        g.ticks.emplace_back(x(d) - 0.5, floor - tall, 1, tall);
    }
    g.base = QRectF(8, floor, w, 1);
    if (cents) {
        // Readings off the scale are pinned to its ends: −70 gives fraction 0, +70 gives 1, and
        // +10 gives 0.6. The needle therefore never leaves the drawn range.
        const double fraction = *cents < -50 ? 0 : (std::min(*cents, 50.0) + 50) / 100;
        // The 3-point needle is centred by the 1.5 offset. It starts at 2 and is height − 16 tall,
        // so it ends exactly on the floor at height − 14. Without cents it stays empty and nothing
        // is drawn.
        g.needle = QRectF(8 + w * fraction - 1.5, 2, 3, height - 16);
    }
    return g;
}

NeedleScale::NeedleScale(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NeedleScale"));
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NeedleScale::setReading(std::optional<double> cents, bool inTune)
{
    if (cents == cents_ && inTune == inTune_)
        return;
    cents_ = cents;
    inTune_ = inTune;
    update();
}

void NeedleScale::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    const Geometry g = geometry(width(), height(), cents_);
    QPainter painter(this);
    painter.fillRect(g.zone, palette.accentSoft);
    // Index 5 is the tick at 0 cents, counting −50 as index 0, and gets the stronger colour.
    for (size_t i = 0; i < g.ticks.size(); ++i)
        painter.fillRect(g.ticks[i], i == 5 ? palette.text : palette.muted);
    painter.setFont(Fonts::mono(9));
    painter.setPen(palette.muted);
    const QFontMetricsF fm(painter.font());
    const double w = width() - 16;
    for (const auto& [d, label] : {std::pair{-50, "-50"}, std::pair{0, "0"}, std::pair{50, "+50"}}) {
        // The same mapping as in geometry(), repeated for the labels; both must keep the 8-point
        // margins or the numbers drift away from their ticks.
        const double x = 8 + w * (d + 50) / 100;
        const QString t = QString::fromLatin1(label);
        painter.drawText(QPointF(x - fm.horizontalAdvance(t) / 2, height() - 2 - fm.descent()), t);
    }
    // Painted after the ticks so that the base line covers their feet, and before the needle so
    // that the needle stays on top.
    painter.fillRect(g.base, palette.border);
    if (g.needle) {
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(1.5).fill(painter, *g.needle, inTune_ ? palette.accent : palette.text);
    }
}

// ----- texts

QString TunerView::noteTitle(int midi)
{
    // Integer division gives the octave, with middle C (60) as C4: 60 / 12 − 1 = 4. Note 40 gives
    // 40 / 12 = 3, less 1, so its octave is 2.
    return QString::fromStdString(RuruvavOzed::Tuning::name(midi)) + QString::number(midi / 12 - 1);
}

bool TunerView::inTune(const std::optional<RuruvavOzed::NoteReading>& reading)
{
    // No reading counts as not in tune, so callers can pass the optional without testing it first.
    return reading && std::fabs(reading->cents) <= inTuneCents;
}

QString TunerView::centsText(std::optional<int> string, std::int64_t midi, double cents)
{
    // Cents are spoken of only when there is no target string or the heard note is the target.
    // Otherwise the player is a semitone or more away and the text names the string to reach.
    if (!string || *string == midi) {
        if (std::fabs(cents) <= inTuneCents)
            return QStringLiteral("In tune");
        // Beyond the in-tune band the rounded value is at least 3 in size, so it cannot be 0 here:
        // 3.4 gives "+3 cents" and −3.4 gives "-3 cents". The minus comes from the number itself,
        // while the plus has to be added.
        const long long n = std::llround(cents);
        if (n >= 1)
            return QStringLiteral("+") + QString::number(n) + QStringLiteral(" cents — sharp, tune down");
        return QString::number(n) + QStringLiteral(" cents — flat, tune up");
    }
    // The cents are ignored here: hearing 38 while aiming at 40 gives "Tune up to E2", and hearing
    // 41 gives "Tune down to E2".
    return (midi < *string ? QStringLiteral("Tune up to ") : QStringLiteral("Tune down to ")) + noteTitle(*string);
}

QString TunerView::subtitle(const std::optional<RuruvavOzed::AudioDeviceInfo>& device, int input, int reference)
{
    if (!device)
        return QStringLiteral("Plug an interface in, or open a song that has one.");
    const QString inputName = namesInput(device, input) ? QString::fromStdString(device->inputNames[size_t(input)])
                                                        : QStringLiteral("no input");
    return QString::fromStdString(device->name) + QStringLiteral("  ·  ") + inputName + QStringLiteral("  ·  A = ") +
           QString::number(reference) + QStringLiteral(" Hz");
}

// ----- the page

TunerView::TunerView(AppModel& model, TunerModel& tuner, QWidget* parent)
    : QWidget(parent), model_(model), tuner_(tuner)
{
    setObjectName(QStringLiteral("TunerView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("TunerColumn"));
    column->setMaximumWidth(int(pageWidthLimit));
    // The column takes the width up to its maximum of 720; beyond that the stretch after it takes
    // the rest, which keeps the page at the left.
    pageRow->addWidget(column, 1, Qt::AlignTop);
    pageRow->addStretch(0);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(14);
    // The scroll area takes ownership of the page. The page needs its layout before this call, or
    // it would not show.
    scroll_->setWidget(page);

    // Header
    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    header->addWidget(text(QStringLiteral("Tuner"), Fonts::system(20, QFont::DemiBold)));
    subtitle_ = new StudioText(QString(), Fonts::system(12), &StudioPalette::muted);
    subtitle_->setObjectName(QStringLiteral("TunerSubtitle"));
    header->addWidget(subtitle_);
    items->addLayout(header);

    // Notice
    notice_ = new StudioText(QString(), Fonts::system(12), &StudioPalette::muted);
    notice_->setObjectName(QStringLiteral("TunerNotice"));
    items->addWidget(notice_);
    retry_ = new StudioButton(QStringLiteral("Retry"), StudioButtonStyle::Weight::bordered);
    retry_->setObjectName(QStringLiteral("TunerRetry"));
    // Goes straight to the model and leaves the remembered device alone. Should the retry bring a
    // different device, the next follow() sees the difference and calls listen().
    connect(retry_, &QAbstractButton::clicked, this, [this] { model_.showTuner(); });
    items->addWidget(retry_, 0, Qt::AlignLeft);

    // Controls
    QList<StudioPicker::Option> modes;
    for (const TunerMode mode : TunerMode::allCases())
        modes << StudioPicker::Option{int(mode), modeTitle(mode)};
    mode_ = new StudioPicker(modes, int(tuner_.mode()), 110.0);
    mode_->setObjectName(QStringLiteral("TunerMode"));
    mode_->setToolTip(QStringLiteral("Chromatic tunes to the nearest note; Guitar and Bass to the nearest open string"));
    mode_->setAccessibleName(QStringLiteral("Tuning"));
    connect(mode_, &StudioPicker::selectionEdited, this,
            [this](const QVariant& value) { tuner_.setMode(TunerMode(TunerMode::Value(value.toInt()))); });
    input_ = new StudioMenu(QStringLiteral("Input"), 70.0);
    input_->setObjectName(QStringLiteral("TunerInput"));
    input_->setToolTip(QStringLiteral("The input the instrument is plugged into. Inputs with signal are marked."));
    input_->setAccessibleName(QStringLiteral("Input"));
    // A filler is handed over instead of fixed entries, so the inputs and their signal marks are
    // read from the model each time it runs.
    input_->setContent([this](QMenu& menu) { fillInputMenu(menu); });
    reference_ = new StudioStepper(referenceLabel(tuner_.reference()), tuner_.reference(), 430, 450, 1);
    reference_->setObjectName(QStringLiteral("TunerReference"));
    reference_->setToolTip(QStringLiteral("The reference pitch: 440 Hz is standard"));
    connect(reference_, &StudioStepper::valueEdited, this, [this](qint64 value) { tuner_.setReference(int(value)); });
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    controls->addWidget(mode_);
    controls->addWidget(input_);
    controls->addWidget(reference_);
    controls->addStretch(1);
    items->addLayout(controls);

    // Dial
    auto* dial = new DialCard;
    dial->setObjectName(QStringLiteral("TunerDial"));
    auto* dialItems = new QVBoxLayout(dial);
    dialItems->setContentsMargins(24, 24, 24, 24);
    dialItems->setSpacing(14);
    noteRow_ = new NoteRow;
    dialItems->addWidget(noteRow_, 0, Qt::AlignHCenter);
    cents_ = text(QString(), Fonts::tabular(14, QFont::Medium), &StudioPalette::muted);
    cents_->setObjectName(QStringLiteral("TunerCents"));
    dialItems->addWidget(cents_, 0, Qt::AlignHCenter);
    needle_ = new NeedleScale;
    auto* needleRow = new QHBoxLayout;
    needleRow->setContentsMargins(10, 0, 10, 0);
    needleRow->addWidget(needle_);
    dialItems->addLayout(needleRow);
    frequency_ = text(QStringLiteral(" "), Fonts::mono(13), &StudioPalette::muted);
    frequency_->setObjectName(QStringLiteral("TunerFrequency"));
    dialItems->addWidget(frequency_, 0, Qt::AlignHCenter);
    // The note, its cents and its frequency follow the string at every reading while it sounds.
    for (QWidget* readout : std::initializer_list<QWidget*>{noteRow_, cents_, frequency_})
        Platform::ViewKit::AccessibleControl::pace(readout);
    items->addWidget(dial);

    // Strings
    strings_ = new QWidget;
    strings_->setObjectName(QStringLiteral("TunerStrings"));
    stringsLayout_ = new QHBoxLayout(strings_);
    stringsLayout_->setContentsMargins(0, 0, 0, 0);
    stringsLayout_->setSpacing(6);
    // Created without a parent; buildStrings() puts it into the strings row, which then owns it.
    // The follow() at the end of this constructor sees to the first of those calls.
    caption_ = text(QString(), Fonts::system(10), &StudioPalette::muted);
    items->addWidget(strings_);

    // Signal
    auto* signalRow = new QHBoxLayout;
    signalRow->setSpacing(10);
    level_ = new LevelBar;
    level_->setFixedSize(200, 8);
    signalRow->addWidget(level_);
    signal_ = text(QStringLiteral("No signal"), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted);
    signal_->setObjectName(QStringLiteral("TunerSignal"));
    signalRow->addWidget(signal_);
    signalRow->addStretch(1);
    signalRow->addWidget(text(QStringLiteral("The tuner listens whether or not the transport runs; the click and the "
                                             "tracks are untouched."),
                              Fonts::system(10), &StudioPalette::muted));
    items->addLayout(signalRow);
    items->addStretch(1);

    connect(&model_, &AppModel::changed, this, &TunerView::follow);
    connect(&tuner_, &TunerModel::changed, this, &TunerView::followTuner);
    // Seeds the remembered values before the first follow(). As listening_ is still false, that
    // call only draws; the tap waits for showEvent().
    heardInput_ = tuner_.input();
    heardDevice_ = model_.device;
    follow();
}

TunerView::~TunerView()
{
    // Covers a page destroyed while it is shown. Once this destructor has finished, a hide event
    // sent by the base class no longer reaches the override below, so the model would be left
    // listening.
    if (listening_)
        model_.hideTuner();
}

void TunerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored, and leave the tap as it is. The flag keeps a second show event from starting it
    // twice.
    if (event->spontaneous() || listening_)
        return;
    listening_ = true;
    listen();
}

void TunerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !listening_)
        return;
    // Cleared before the call, so a change published from inside hideTuner() only redraws and
    // cannot reach listen() again.
    listening_ = false;
    model_.hideTuner();
}

// Points the tap at the tuner's input, remembering what it was pointed for.
void TunerView::listen()
{
    // Stored before showTuner() because that call can publish a change that re-enters follow().
    // With input 2 already remembered, the nested followTuner() finds 2 equal to 2 and draws; with
    // the old value it would call listen() again without end.
    heardInput_ = tuner_.input();
    heardDevice_ = model_.device;
    model_.showTuner();
    // Read once more because showing the tuner may itself settle on another device or input.
    // Without this the next change would look like a new one and point the tap again.
    heardInput_ = tuner_.input();
    heardDevice_ = model_.device;
}

void TunerView::follow()
{
    if (listening_ && model_.device != heardDevice_) {
        listen();
        return; // showing again publishes what follow() draws
    }
    const auto& device = model_.device;

    QString notice;
    StudioText::Role role = &StudioPalette::muted;
    QString symbol;
    // The first condition that holds wins, so one notice shows at a time: an error hides a silent
    // or waiting device, and denied microphone access is mentioned only when there is a device.
    if (model_.deviceError) {
        notice = QString::fromStdString(*model_.deviceError);
        role = &StudioPalette::record;
    } else if (model_.deviceSilent) {
        notice = QString::fromStdString(*model_.deviceSilent);
        role = &StudioPalette::warn;
    } else if (model_.deviceWaiting) {
        notice = QString::fromStdString(*model_.deviceWaiting);
    } else if (!device) {
        notice = QStringLiteral("No audio device with inputs was found.");
    } else if (model_.micDenied) {
        notice = QStringLiteral("Microphone access is off — the tuner hears nothing.");
        role = &StudioPalette::warn;
        symbol = QStringLiteral("mic.slash");
    }
    notice_->setText(notice);
    notice_->setRole(role);
    // Set on each pass, even when empty, so the symbol of an earlier notice does not linger beside
    // a new one.
    notice_->setSymbol(symbol);
    notice_->setVisible(!notice.isEmpty());
    retry_->setVisible(model_.deviceError.has_value());

    input_->setEnabled(device && !device->inputNames.empty());
    followTuner();
}

void TunerView::followTuner()
{
    if (listening_ && tuner_.input() != heardInput_) {
        listen();
        return;
    }
    const int input = tuner_.input();
    subtitle_->setText(subtitle(model_.device, input, tuner_.reference()));
    // Inputs count from 0 in the model and from 1 on screen: input 0 reads "In 1".
    input_->setValue(namesInput(model_.device, input) ? QStringLiteral("In ") + QString::number(input + 1)
                                                      : QStringLiteral("Input"));
    mode_->setSelection(int(tuner_.mode()));
    reference_->setValue(tuner_.reference());
    reference_->setLabel(referenceLabel(tuner_.reference()));

    const auto& reading = tuner_.reading();
    const bool tuned = inTune(reading);
    // The member is a plain QWidget because the header does not know NoteRow. The cast holds as
    // long as the constructor puts nothing but a NoteRow there.
    auto* row = static_cast<NoteRow*>(noteRow_);
    if (reading) {
        const QString line = centsText(tuner_.string(), reading->midi, reading->cents);
        row->show(QString::fromStdString(reading->name), QString::number(reading->octave), tuned,
                  QString::fromStdString(reading->title()) + QStringLiteral(", ") + line);
        cents_->setText(line);
        frequency_->setText(QString::asprintf("%.1f Hz", reading->frequency));
        needle_->setReading(reading->cents, tuned);
    } else {
        row->show(QStringLiteral("—"), QString(), false, QStringLiteral("No note"));
        cents_->setText(QStringLiteral("Play a string"));
        // A space and not an empty string, the same text the constructor starts with, so the label
        // always has something to lay out.
        frequency_->setText(QStringLiteral(" "));
        needle_->setReading(std::nullopt, false);
    }
    cents_->setRole(tuned ? &StudioPalette::accent : &StudioPalette::muted);

    // Has to come before the loop, so that the chips being lit belong to the current mode.
    buildStrings();
    for (QWidget* chip : stringChips()) {
        auto* c = static_cast<StringChip*>(chip);
        // An empty target compares unequal to any number, so without one all chips go dark.
        c->setPlaying(tuner_.string() == c->midi());
    }

    level_->setLevel(tuner_.level());
    const bool heard = hasSignal(tuner_.level());
    signal_->setText(heard ? QStringLiteral("Signal") : QStringLiteral("No signal"));
    signal_->setRole(heard ? &StudioPalette::accent : &StudioPalette::muted);
}

void TunerView::buildStrings()
{
    const TunerMode mode = tuner_.mode();
    // Runs at every tuner change, but the chips are rebuilt only when the mode differs. The
    // initial −1 lets the first call through.
    if (int(mode) == stringsMode_)
        return;
    stringsMode_ = int(mode);
    while (QLayoutItem* item = stringsLayout_->takeAt(0)) {
        // The caption is reused and must survive the clearing; only its layout item goes. The
        // chips are deleted, so pointers from an earlier stringChips() are void after a mode
        // change.
        if (item->widget() && item->widget() != caption_)
            delete item->widget();
        delete item;
    }
    const std::vector<int> strings = mode.strings();
    strings_->setVisible(!strings.empty());
    for (const int midi : strings)
        stringsLayout_->addWidget(new StringChip(midi), 0, Qt::AlignVCenter);
    stringsLayout_->addStretch(1);
    caption_->setText(mode == TunerMode::bass ? QStringLiteral("Standard tuning")
                                              : QStringLiteral("Standard tuning, low to high"));
    stringsLayout_->addWidget(caption_, 0, Qt::AlignVCenter);
}

std::vector<QWidget*> TunerView::stringChips() const
{
    std::vector<QWidget*> chips;
    // Returns the chips in layout order. The caption and the stretch fail the cast, the stretch
    // because its item has no widget.
    for (int i = 0; i < stringsLayout_->count(); ++i)
        if (auto* chip = dynamic_cast<StringChip*>(stringsLayout_->itemAt(i)->widget()))
            chips.push_back(chip);
    return chips;
}

void TunerView::fillInputMenu(QMenu& menu) const
{
    if (!model_.device)
        return;
    const auto& names = model_.device->inputNames;
    const QColor tint = studioPalette(this).text;
    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromStdString(names[i]);
        QAction* action = nullptr;
        if (model_.liveInputs.count(std::int64_t(i)))
            action = menu.addAction(SourceIcon::menuImage(QStringLiteral("sf:dot.radiowaves.left.and.right"), tint),
                                    name + QStringLiteral(" — signal"));
        else
            action = menu.addAction(name);
        // The handler captures the model and the index by value and not this page. Its connection
        // ends with the action. Choosing an entry changes the tuner's input, and followTuner()
        // then moves the tap to it.
        TunerModel* tuner = &tuner_;
        QObject::connect(action, &QAction::triggered, [tuner, i] { tuner->setInput(int(i)); });
    }
}

QString TunerView::subtitleText() const
{
    return subtitle_->text();
}

QString TunerView::noticeText() const
{
    // isHidden() tells whether the notice itself was hidden. isVisible() would also be false while
    // the whole page is off screen, and the text would then be lost.
    return notice_->isHidden() ? QString() : notice_->text();
}

}  // namespace OxbaneStudio
