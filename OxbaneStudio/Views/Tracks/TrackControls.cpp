/*
 * Builds the three lines of controls beside one track's lane and keeps them in step with the song.
 * Edits of the track's own values go through write into the model, while arming, input choice and
 * removal call it directly. The model's change signal then runs follow, which copies the track's
 * state back into the controls. The widget keeps the track's id, not the track: track() looks it
 * up anew each time, so a replaced or removed track leaves no stale pointer behind.
 */
#include "OxbaneStudio/Views/Tracks/TrackControls.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/Knob.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/EQ/TrackEQPopover.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/Meter.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "OxbaneStudio/Views/Tracks/SourceMenu.h"
#include "OxbaneStudio/Views/Tracks/TrackBoardChip.h"
#include "OxbaneStudio/Views/Tracks/TrackEQButton.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/Shapes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;
using RuruvavOzed::InputKind;
using RuruvavOzed::Track;

namespace {

// Three lines of 30, two gaps of 6 and column margins of 3 above and below come to 108, the row
// height PlayheadOverlay draws to. Changing one of these means checking the others.
constexpr int lineHeight = 30;
constexpr int controlSpacing = 6;

// The track's number: bold on a soft accent ground while it is the last touched track.
class Badge : public QWidget {
public:
    Badge()
    {
        setObjectName(QStringLiteral("TrackBadge"));
        setFixedSize(20, 20);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Hides QWidget's own show(), so the version without arguments cannot be called through a
    // Badge pointer. Showing the same state again costs no repaint.
    void show(std::int64_t id, bool touched)
    {
        if (id == id_ && touched == touched_)
            return;
        id_ = id;
        touched_ = touched;
        setAccessibleName(QString::number(id));
        update();
    }
    bool touched() const { return touched_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = studioPalette(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(5).fill(painter, rect(), touched_ ? palette.accentSoft : StudioPalette::clear());
        painter.setFont(Fonts::mono(12, touched_ ? QFont::Bold : QFont::Normal));
        painter.setPen(touched_ ? palette.accent : palette.muted);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(id_));
    }

private:
    std::int64_t id_ = 0;
    bool touched_ = false;
};

// A chip that remembers the modifier keys held when it was clicked.
class ArmChip : public ToggleChip {
public:
    using ToggleChip::ToggleChip;
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Stored before the base class runs, because the clicked signal carries no modifiers and
        // is sent from inside the base class's handling.
        modifiers_ = event->modifiers();
        ToggleChip::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // For a mouse click the keys held at release decide, as this overwrites the press: Shift
        // let go before the button counts as a plain click.
        modifiers_ = event->modifiers();
        ToggleChip::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // For a key the modifiers of the press stay in force, even where the click itself comes at
        // the key's release.
        modifiers_ = QGuiApplication::keyboardModifiers();
        ToggleChip::keyPressEvent(event);
    }

private:
    Qt::KeyboardModifiers modifiers_;
};

ToggleChip* chip(const QString& name, const QColor& color)
{
    auto* button = new ToggleChip(QString(), color);
    button->setObjectName(name);
    // Reached by Tab but not by a click, so pressing Mute with the mouse does not take the
    // keyboard away from a name being typed. The button has no parent until a layout adds it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QHBoxLayout* line(QVBoxLayout* column)
{
    // Adding the holder to the column gives it a parent; widgets later added to the returned row
    // become the holder's children.
    auto* holder = new QWidget;
    holder->setFixedHeight(lineHeight);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(controlSpacing);
    column->addWidget(holder);
    return row;
}

} // namespace

// Both model and rack are kept by reference, the rack inside the EQ presenter, so they must
// outlive this widget. The index goes only to the meter, and everything else finds the track by
// id.
TrackControls::TrackControls(AppModel& model, EffectsRack& rack, std::int64_t id, int index, QWidget* parent)
    : QWidget(parent), model_(model), id_(id)
{
    setObjectName(QStringLiteral("TrackControls"));
    setFixedSize(columnWidth, rowHeight);
    const StudioPalette palette = studioPalette(parent);
    const Track now = track();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 3, 10, 3);
    column->setSpacing(controlSpacing);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Line 1: number, source, name, input.
    QHBoxLayout* first = line(column);
    auto* badge = new Badge;
    badge_ = badge;
    first->addWidget(badge_);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("TrackName"));
    studioField(name_, 12);
    name_->setPlaceholderText(QStringLiteral("Track ") + QString::number(id_));
    // The menu's custom name entry runs this callback, which puts the keyboard in the name field
    // of the same row.
    source_ = new SourceMenu(model_, now, [this] { name_->setFocus(Qt::OtherFocusReason); });
    first->addWidget(source_);
    first->addWidget(name_, 1);
    input_ = new StudioMenu(QString(), 58.0);
    input_->setObjectName(QStringLiteral("TrackInput"));
    input_->setToolTip(QStringLiteral("The input this track records. Inputs with signal are marked."));
    // The menu is filled by this callback from the model's device and inputs, not from a list kept
    // in the row.
    input_->setContent([this](QMenu& menu) { buildInputMenu(menu); });
    first->addWidget(input_);
    // Listens to textEdited, which Qt sends for the user's typing but not for setText, so follow
    // can fill the field without writing the name back to the song.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        write([name = text.toStdString()](Track& t) { t.name = name; });
    });

    // Line 2: board, EQ, arm, mute, solo.
    QHBoxLayout* second = line(column);
    board_ = new TrackBoardChip(model_, rack, now);
    second->addWidget(board_);
    eq_ = new TrackEQButton(model_, now);
    eq_->setPresenter([this, &rack](TrackEQButton& button) {
        // Read when the popover opens, so it starts from the track as it is then, not from the
        // copy taken while the row was built.
        const Track shown = track();
        auto* popover = new TrackEQPopover(model_, rack, shown, model_.doc ? model_.doc->song.eq(shown.id) : std::nullopt,
                                           &button);
        popover->setAttribute(Qt::WA_DeleteOnClose);
        // Guards against the chip being deleted while its popover is still up; the handler below
        // then finds null and stops.
        QPointer<TrackEQButton> chip(&button);
        // The keyboard goes into the popover, to its first control that is on, so that a screen reader
        // says where it is: reached as Tab reaches it when the popover opened from the keyboard, without
        // the ring when the pointer opened it. Closing gives the keyboard back to the chip: the window
        // hands it back by itself where the keyboard opened the popover; the pointer's click left it on
        // whatever had it before, no place a reader can name, so the chip takes it then, unless the click
        // that closed the popover gave it to another control.
        const bool fromKeyboard = Platform::ViewKit::FocusMark::keyboardFocused() == &button;
        // Both the keyboard test above and this focus widget have to be read before present, which
        // can move the focus.
        QPointer<QWidget> before = QApplication::focusWidget();
        // Having this row as the receiver also ends the connection when the row is deleted.
        connect(popover, &QObject::destroyed, this, [chip, fromKeyboard, before] {
            if (!chip) return;
            // The chip is told in every case; only handing back the focus depends on how the
            // popover was opened.
            chip->closed();
            QWidget* now = QApplication::focusWidget();
            // Focus on nothing, or on the widget that had it before, means the closing click chose
            // no other control, so the chip may take it.
            if (!fromKeyboard && (!now || now == before)) chip->setFocus(Qt::PopupFocusReason);
        });
        popover->present();
        // The list can be empty, and then the focus stays wherever presenting the popover left it.
        if (const QList<QWidget*> stops = ReadingOrder::stops(popover); !stops.isEmpty()) {
            if (fromKeyboard)
                Platform::ViewKit::FocusMark::giveKeyboard(stops.front());
            else
                stops.front()->setFocus(Qt::PopupFocusReason);
        }
    });
    second->addWidget(eq_);
    auto* arm = new ArmChip(QString(), palette.record);
    arm->setObjectName(QStringLiteral("Arm"));
    arm->setFocusPolicy(Qt::TabFocus);
    arm_ = arm;
    arm_->setToolTip(QStringLiteral("Arm for recording. Shift-click to arm more tracks for the same pass."));
    // The modifiers are read at the click from the chip itself, which is why the lambda holds the
    // ArmChip pointer rather than arm_.
    connect(arm_, &QAbstractButton::clicked, this, [this, arm] { model_.arm(id_, additive(arm->modifiers())); });
    mute_ = chip(QStringLiteral("Mute"), palette.warn);
    mute_->setToolTip(QStringLiteral("Mute"));
    // Flips the value in the song, not the chip's own state; follow then sets the chip from the
    // song, so the two cannot drift apart.
    connect(mute_, &QAbstractButton::clicked, this, [this] { write([](Track& t) { t.muted = !t.muted; }); });
    solo_ = chip(QStringLiteral("Solo"), palette.accent);
    solo_->setSymbol(QStringLiteral("headphones"));
    solo_->setToolTip(QStringLiteral("Solo"));
    connect(solo_, &QAbstractButton::clicked, this, [this] { write([](Track& t) { t.solo = !t.solo; }); });
    // The casts give the list a single element type, which a range loop over braces needs when the
    // pointers differ in type.
    for (QWidget* w : {static_cast<QWidget*>(arm_), static_cast<QWidget*>(mute_), static_cast<QWidget*>(solo_)})
        second->addWidget(w);
    second->addStretch(1);

    // Line 3: pan, sends, level, meter.
    QHBoxLayout* third = line(column);
    pan_ = new PanKnob;
    room_ = new SendKnob(QStringLiteral("Room"));
    plate_ = new SendKnob(QStringLiteral("Plate"));
    connect(pan_, &Knob::valueEdited, this, [this](double v) { write([v](Track& t) { t.pan = v; }); });
    connect(room_, &Knob::valueEdited, this, [this](double v) { write([v](Track& t) { t.room = v; }); });
    connect(plate_, &Knob::valueEdited, this, [this](double v) { write([v](Track& t) { t.plate = v; }); });
    level_ = new StudioSlider;
    level_->setObjectName(QStringLiteral("TrackLevel"));
    // A blank track sits at 1, so the slider can go half as far again above that.
    level_->setRange(0, 1.5);
    level_->setName(QStringLiteral("Playback level"));
    level_->setToolTip(QStringLiteral("Playback level"));
    level_->setMinimumWidth(36);
    level_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(level_, &StudioSlider::valueEdited, this, [this](double v) {
        // The song gets the new level before the change is announced for accessibility.
        write([v](Track& t) { t.level = v; });
        Platform::ViewKit::AccessibleControl::valueChanged(level_);
    });
    meter_ = new Meter(*model_.live, index);
    for (QWidget* w : {static_cast<QWidget*>(pan_), static_cast<QWidget*>(room_), static_cast<QWidget*>(plate_)})
        third->addWidget(w);
    third->addWidget(level_, 1);
    third->addWidget(meter_);

    // Connected last, because follow touches nearly every control and all of them must exist by
    // then. The direct call fills them for the first time.
    connect(&model_, &AppModel::changed, this, &TrackControls::follow);
    follow();
}

Track TrackControls::blankTrack(std::int64_t id)
{
    // Stands in when there is no document or the id is no longer in it, so the controls still have
    // values to show: input 0, which reads “In 1”, and level 1.
    Track blank(id, "");
    blank.input = 0;
    blank.level = 1;
    return blank;
}

Track TrackControls::track() const
{
    // Returns a copy, so changing the result does not change the song; edits have to go through
    // write.
    if (model_.doc)
        if (const Track* found = model_.doc->song.track(id_))
            return *found;
    return blankTrack(id_);
}

bool TrackControls::additive(Qt::KeyboardModifiers modifiers)
{
    // Alt counts the same as Shift, although the tooltip speaks only of Shift.
    return modifiers.testFlag(Qt::ShiftModifier) || modifiers.testFlag(Qt::AltModifier);
}

void TrackControls::write(const std::function<void(Track&)>& change)
{
    // A control can still send an edit after its track has left the song; such an edit is dropped,
    // and no track is created for it.
    if (!model_.doc || !model_.doc->song.track(id_))
        return;
    model_.editTrack(id_, change);
    // Called after every edit made here, including those that leave the input alone, such as a
    // fader move.
    model_.rememberInput(id_);
}

void TrackControls::follow()
{
    const Track now = track();
    const StudioPalette palette = studioPalette(this);
    // Colours are set again on each run because event() also calls this method when the palette
    // changes.
    arm_->setColor(palette.record);
    mute_->setColor(palette.warn);
    solo_->setColor(palette.accent);
    eq_->setColor(palette.accent);
    // The cast holds because the constructor stores nothing but a Badge in badge_.
    static_cast<Badge*>(badge_)->show(id_, model_.lastTouched == id_);
    source_->setTrack(now);
    // Typing “Kick ” may be stored as “Kick”; putting that back would swallow the space before the
    // next word could be typed. A name that differs by more than outer spaces replaces the text
    // even while the field has the focus.
    const QString name = QString::fromStdString(now.name);
    // While typing, the song holds what was typed (perhaps trimmed): the field keeps its own text.
    if (name_->text() != name && !(name_->hasFocus() && name_->text().trimmed() == name.trimmed()))
        name_->setText(name);
    // Inputs count from 0 in the song and from 1 on screen. This must come before nameControls,
    // which reads the value back for the accessible name.
    input_->setValue(QStringLiteral("In ") + QString::number(now.input + 1));
    nameControls(now);
    board_->setTrack(now);
    eq_->setTrack(now);
    arm_->setOn(now.armed);
    arm_->setSymbol(now.armed ? QStringLiteral("circle.fill") : QStringLiteral("circle"));
    mute_->setOn(now.muted);
    mute_->setSymbol(now.muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.slash"));
    solo_->setOn(now.solo);
    pan_->setValue(now.pan);
    room_->setValue(now.room);
    plate_->setValue(now.plate);
    level_->setValue(now.level);
}

QString TrackControls::accessibleContext(const Track& track)
{
    const QString number = QString::number(track.id);
    // Track 2 named “Bass” gives “track 2 Bass”; a blank name, or “TRACK 2” in whatever case,
    // gives just “track 2”.
    const QString name = QString::fromStdString(track.name).trimmed();
    // A track still under the name it was given reads once: "track 2", not "track 2 Track 2".
    if (name.isEmpty() || name.compare(QStringLiteral("Track ") + number, Qt::CaseInsensitive) == 0)
        return QStringLiteral("track ") + number;
    return QStringLiteral("track ") + number + u' ' + name;
}

void TrackControls::nameControls(const Track& now)
{
    // Every track's controls look alike: each says whose it is, as a reader that walks from one
    // track's Solo to the next track's Arm could not tell otherwise.
    const QString context = accessibleContext(now);
    const auto name = [&context](QWidget* control, const QString& label) {
        const QString named = label + QStringLiteral(", ") + context;
        // Changing the name notifies assistive technology and this runs on every model change, so
        // an unchanged name is left alone.
        if (control->accessibleName() != named)
            control->setAccessibleName(named);
    };
    name(source_, QStringLiteral("Source"));
    name(name_, QStringLiteral("Track name"));
    // The input's label is its current value, such as “In 3, track 2 Bass”, so it changes along
    // with the chosen input.
    name(input_, input_->value());
    name(board_, QStringLiteral("Board"));
    name(eq_, QStringLiteral("EQ"));
    name(arm_, QStringLiteral("Arm"));
    name(mute_, QStringLiteral("Mute"));
    name(solo_, QStringLiteral("Solo"));
    // Knobs and slider are given only the track part, not a full name as the widgets above are.
    for (Platform::ViewKit::AccessibleControl* control :
         std::initializer_list<Platform::ViewKit::AccessibleControl*>{pan_, room_, plate_, level_})
        control->setAccessibleContext(context);
}

void TrackControls::buildInputMenu(QMenu& menu) const
{
    // Without a device the menu stays empty.
    if (!model_.device)
        return;
    const auto& names = model_.device->inputNames;
    const auto& kinds = model_.inputKinds;
    const QColor tint = studioPalette(this).text;
    AppModel* model = &model_;
    const std::int64_t id = id_;
    const auto add = [&](QMenu& into, size_t i, bool markSignal) {
        const QString name = QString::fromStdString(names[i]);
        // The signal mark is put on when the menu is built and does not follow the input while the
        // menu is open.
        QAction* item = markSignal && model_.liveInputs.count(std::int64_t(i))
                            ? into.addAction(SourceIcon::menuImage(QStringLiteral("sf:dot.radiowaves.left.and.right"), tint),
                                             name + QStringLiteral(" — signal"))
                            : into.addAction(name);
        // The index is captured by value and is the input's position in the device's list, so an
        // input moved to the submenu still sets the right one.
        QObject::connect(item, &QAction::triggered, [model, id, i] { model->setInput(id, std::int64_t(i)); });
    };
    std::vector<size_t> other;
    for (size_t i = 0; i < names.size(); ++i) {
        // The list of kinds may be shorter than the list of names; an input without a kind stays
        // in the main menu. With four names and two kinds, inputs 2 and 3 are listed there
        // whatever the first two are.
        if (i < kinds.size() && !kinds[i].isDetected())
            other.push_back(i);
        else
            add(menu, i, true);
    }
    if (other.empty())
        return;
    QMenu* more = menu.addMenu(QStringLiteral("Other inputs"));
    // Rows here never carry the signal mark, even when the input is among the live ones.
    for (const size_t i : other)
        add(*more, i, false);
}

QString TrackControls::removeTitle(std::int64_t takes)
{
    if (takes == 0)
        return QStringLiteral("Remove Track");
    // One take gives “Remove Track and 1 Take…”, three give “Remove Track and 3 Takes…”.
    return QStringLiteral("Remove Track and ") + QString::number(takes) + (takes == 1 ? " Take" : " Takes") +
           QStringLiteral("…");
}

void TrackControls::buildContextMenu(QMenu& menu) const
{
    const std::int64_t takes = model_.doc ? std::int64_t(model_.doc->song.takesOnTrack(id_).size()) : 0;
    // The last remaining track cannot be removed, and having no document counts the same way.
    const bool single = !model_.doc || model_.doc->song.tracks.size() < 2;
    AppModel* model = &model_;
    const std::int64_t id = id_;
    QAction* remove = menu.addAction(removeTitle(takes));
    // Removing the track and deleting its takes are both off during playback.
    remove->setEnabled(!single && !model_.isPlaying);
    QObject::connect(remove, &QAction::triggered, [model, id] { model->removeTrack(id); });
    QAction* erase = menu.addAction(QStringLiteral("Delete Takes on This Track…"));
    // With no takes there is nothing to delete, so the row is greyed rather than left out and the
    // menu keeps its shape.
    erase->setEnabled(takes > 0 && !model_.isPlaying);
    QObject::connect(erase, &QAction::triggered, [model, id] { model->deleteTakes(id); });
}

void TrackControls::mousePressEvent(QMouseEvent* event)
{
    // Presses that no child control handles end up here, those on the badge among them, as it lets
    // the mouse through. The right button does not touch the track, so opening the context menu
    // leaves the last touched one as it was.
    if (event->button() == Qt::LeftButton)
        model_.touch(id_);
    QWidget::mousePressEvent(event);
}

bool TrackControls::event(QEvent* event)
{
    // A new palette (the appearance changed): the chips take their colours again.
    if (event->type() == Platform::ViewKit::Environment::changeEventType())
        follow();
    // The event goes on to the base class even after follow has run, as QWidget does its own event
    // handling there.
    return QWidget::event(event);
}

void TrackControls::contextMenuEvent(QContextMenuEvent* event)
{
    // Built anew for each request, so titles and greyed rows match the song at that moment; the
    // menu and its actions are gone when this method returns.
    QMenu menu(this);
    buildContextMenu(menu);
    // Named after its track; the menu key (the keyboard's way to it) puts the keyboard on its first row.
    Platform::ViewKit::MenuOpening::run(menu, event->globalPos(), QString::fromStdString(track().name),
                                        event->reason() == QContextMenuEvent::Keyboard);
}

}  // namespace OxbaneStudio
