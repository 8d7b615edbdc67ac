/*
 * Carries each edit of a track's EQ from the editor into the open song and the registry, and can
 * take it back out. The editor and the scope chips change the session and then call keep(), which
 * compares the session with the state recorded at opening and moves the song, the shared board and
 * the copy to match. follow() runs the other way, from the session's state to the widgets. Hiding
 * or destroying the popover ends in commit(), after which keep() does nothing more.
 */
#include "OxbaneStudio/Views/EQ/TrackEQPopover.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/EQ/ShapedEQEditor.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "RuruvavOzed/Boards/EffectComponent.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace OxbaneStudio {

using RuruvavOzed::Board;
using RuruvavOzed::EQShape;

// Members are initialised in the order the class declares them, opened_ before session_, so
// `current` is copied before it is moved from.
TrackEQPopover::TrackEQPopover(AppModel& model, EffectsRack& rack, RuruvavOzed::Track track,
                               std::optional<std::pair<EQShape, bool>> current, QWidget* anchor)
    : Popover(anchor), model_(model), rack_(rack), track_(std::move(track)), opened_(current), session_(std::move(current)) {
    AccessibleControl::install();
    setObjectName(QStringLiteral("TrackEQPopover"));
    // The state keep() goes back to when an edit is undone: the track's board, the order of the
    // song's boards and the registry's board. With no song open, song_ stays empty and ownSong()
    // is false for good, so nothing is written.
    if (model_.doc) {
        song_ = model_.doc->url;
        openedBoard_ = model_.doc->song.board(track_.id);
        for (const Board& each : model_.doc->song.boards.value_or(std::vector<Board>{})) openedOrder_.push_back(each.id);
        if (openedBoard_) sharedAtOpen_ = rack_.registry().board(openedBoard_->id);
    }
    themed(this);
    setFont(Fonts::system(12));
    const StudioPalette palette = studioPalette(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignLeft);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new StudioText(QStringLiteral("EQ — ") + QString::fromStdString(track_.name),
                                     Fonts::system(14, QFont::DemiBold), nullptr, this));
    listen_ = new ToggleChip(QStringLiteral("Listen"), palette.accent, this);
    listen_->setObjectName(QStringLiteral("Listen"));
    connect(listen_, &QAbstractButton::clicked, this, &TrackEQPopover::toggleAudition);
    header->addWidget(listen_);
    header->addStretch(1);
    remove_ = new StudioButton(QStringLiteral("Remove EQ"), StudioButtonStyle::Weight::quiet, this);
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        // Marks the session and leaves the writing to the close: hiding commits, and
        // shapeToWrite() then gives no shape.
        session_.setRemoved(true);
        close();
    });
    header->addWidget(remove_);
    column->addLayout(header);

    // The editor reads and writes the session through these. Each setter changes the session
    // first, because keep() reads the edit from there.
    EQBinding binding{[this] { return session_.shape(); },
                      [this](const EQShape& shape) {
                          session_.setShape(shape);
                          keep();
                      },
                      [this] { return session_.on(); },
                      [this](bool on) {
                          session_.setOn(on);
                          keep();
                      }};
    editor_ = new ShapedEQEditor(rack_, std::move(binding), rate(), this);
    column->addWidget(editor_);

    scopeRow_ = new QWidget(this);
    auto* scope = new QVBoxLayout(scopeRow_);
    scope->setContentsMargins(0, 0, 0, 0);
    scope->setSpacing(6);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    boardScope_ = new ToggleChip(QString(), palette.accent, scopeRow_);
    songScope_ = new ToggleChip(QStringLiteral("This song only"), palette.accent, scopeRow_);
    // A change of scope is an edit too: keep() moves what has been shaped so far from the copy to
    // the shared board, or the other way round below.
    connect(boardScope_, &QAbstractButton::clicked, this, [this] {
        session_.setScope(TrackEQSession::Scope::board);
        keep();
    });
    connect(songScope_, &QAbstractButton::clicked, this, [this] {
        session_.setScope(TrackEQSession::Scope::song);
        keep();
    });
    segments->addWidget(boardScope_);
    segments->addWidget(songScope_);
    segments->addStretch(1);
    scope->addLayout(segments);
    note_ = new StudioText({}, Fonts::system(10), &StudioPalette::muted, scopeRow_);
    scope->addWidget(note_);
    column->addWidget(scopeRow_);

    message_ = new StudioText({}, Fonts::system(12), &StudioPalette::warn, this);
    column->addWidget(message_);

    // Last, because follow() touches nearly all the widgets made above; the direct call shows the
    // state the session starts in.
    connect(&session_, &TrackEQSession::changedState, this, &TrackEQPopover::follow);
    follow();
}

// For a popover destroyed without being hidden first. It has to happen here: once the base
// destructors run, a hide event no longer reaches this class. After an earlier commit() it does
// nothing.
TrackEQPopover::~TrackEQPopover() { commit(); }

QString TrackEQPopover::accessibleLabel() const { return QStringLiteral("EQ — ") + QString::fromStdString(track_.name); }

// Tells songs apart by their path, so every write stops once another song has been opened under
// the popover.
bool TrackEQPopover::ownSong() const { return model_.doc && song_ && model_.doc->url == *song_; }

std::optional<Board> TrackEQPopover::board() const {
    // The one it opened on, not the one it plays through now: that is the copy while the edit is
    // this song's alone.
    if (!ownSong() || !openedBoard_ || openedBoard_->name.empty()) return std::nullopt;
    return openedBoard_;
}

bool TrackEQPopover::hasTakes() const { return ownSong() && !model_.doc->song.takesOnTrack(track_.id).empty(); }

// 48000 stands in while no song is open, so the editor and the audition have a rate to work with.
double TrackEQPopover::rate() const { return model_.doc ? double(model_.doc->song.sampleRate) : 48000; }

std::string TrackEQPopover::songName() const { return model_.doc ? model_.doc->song.name : "this song"; }

void TrackEQPopover::follow() {
    const bool playing = session_.isPlaying();
    // Preparing goes before playing in the label, while the symbol and the lit state follow
    // playing alone.
    listen_->setText(session_.preparing() ? QStringLiteral("Preparing…")
                     : playing            ? QStringLiteral("Listening")
                                          : QStringLiteral("Listen"));
    listen_->setSymbol(playing ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash"));
    listen_->setOn(playing);
    const bool takes = hasTakes();
    // Off while the audio is being prepared, so a second click can't ask for it again.
    listen_->setEnabled(takes && !session_.preparing());
    listen_->setToolTip(takes ? QStringLiteral("Play this track, looped, through the EQ to outputs 1–2 while the points move")
                              : QStringLiteral("Record a take first"));
    remove_->setEnabled(session_.hadEQ());

    const auto shared = board();
    scopeRow_->setVisible(shared.has_value());
    if (shared) {
        const QString name = QString::fromStdString(shared->name);
        const QString song = QString::fromStdString(songName());
        boardScope_->setText(QStringLiteral("The “") + name + QStringLiteral("” board"));
        const bool forSong = session_.scope() == TrackEQSession::Scope::song;
        boardScope_->setOn(!forSong);
        songScope_->setOn(forSong);
        const QString help = QStringLiteral("The board: every track on “") + name +
                             QStringLiteral("” follows, on every song. This song only: a copy of the board is made for "
                                            "this track, named “") +
                             name + QStringLiteral(" · ") + song + QStringLiteral("”.");
        boardScope_->setToolTip(help);
        songScope_->setToolTip(help);
        note_->setText(forSong ? QStringLiteral("A copy of “") + name +
                                     QStringLiteral("” is made for this track with this EQ; the board itself, and the "
                                                    "other tracks on it, stay as they are.")
                               : QStringLiteral("This track plays through the board “") + name +
                                     QStringLiteral("”: the EQ is that board's, and every track on the board follows it."));
    }
    message_->setText(QString::fromStdString(session_.message()));
    message_->setVisible(!session_.message().empty());
    editor_->refresh();
    // The scope row and the message come and go, so the popover is fitted to what is visible now.
    adjustSize();
}

void TrackEQPopover::toggleAudition() {
    if (session_.isPlaying()) {
        session_.stop();
        return;
    }
    model_.stop();
    session_.setPreparing(true);
    // The audio is delivered to a callback that may run after the popover is deleted; the guarded
    // pointer is null by then.
    QPointer<TrackEQPopover> self(this);
    // The level comes from the open song where it can, since track_ is a copy from when the
    // popover opened and the fader may have moved since. If the track isn't found, or another song
    // is open, the copy's level is used.
    const float level = [&] {
        if (ownSong())
            for (const auto& track : model_.doc->song.tracks)
                if (track.id == track_.id) return float(track.level);
        return float(track_.level);
    }();
    const std::optional<uint32_t> device = model_.device ? std::optional<uint32_t>(model_.device->id) : std::nullopt;
    const double rate = this->rate();
    model_.preEQAudio(track_.id, [self, level, device, rate](RuruvavOzed::HeldSamples audio) {
        // A popover that is hidden but not yet deleted has already stopped its session in
        // commit(); starting now would leave the track playing with nothing on screen to stop it.
        if (!self || self->committed_) return;
        self->session_.setPreparing(false);
        self->session_.start(std::move(audio), rate, device, level);
    });
}

void TrackEQPopover::hideEvent(QHideEvent* event) {
    Popover::hideEvent(event);
    commit();
}

std::optional<EQShape> TrackEQPopover::shapeToWrite() const {
    // None when removed; a track without an EQ gets none while the shape stays flat, whatever the on
    // switch says.
    if (!session_.removed() && (session_.hadEQ() || !session_.shape().isFlat())) return session_.shape();
    return std::nullopt;
}

QUuid TrackEQPopover::eqPedal() {
    auto registry = rack_.registry();
    // Looked up before registry.eqPedal(), which adds the missing pedal: afterwards there would be
    // no telling whether this edit made it. The pedal is remembered as it was made, so that
    // forgetPedal() can see whether it has changed.
    const bool had = std::any_of(registry.pedals.begin(), registry.pedals.end(),
                                 [](const RuruvavOzed::Pedal& p) { return p.component == RuruvavOzed::EffectComponent::eq; });
    const RuruvavOzed::Pedal pedal = registry.eqPedal();
    if (!had) registered_ = pedal;
    rack_.setRegistry(std::move(registry));
    return pedal.id;
}

// Needs an open song, which keep() checks before it gets here.
void TrackEQPopover::write(const std::optional<EQShape>& shape, bool on) {
    const auto held = model_.doc->song.eq(track_.id);
    // Nothing to do when the song already holds this shape and switch, or holds no EQ and none is
    // wanted. Returning here also keeps eqPedal() from registering a pedal for an edit that writes
    // nothing, such as a flat shape on a track without an EQ.
    if (shape ? held && held->first == *shape && held->second == on : !held) return;
    if (const auto changed = model_.doc->song.setEQ(shape, on, track_.id, eqPedal())) rack_.replaceBoard(*changed);
}

// Undoes edits made to the shared board, in both places that hold it. The registry is replaced
// only where it differs, so a board that was never touched causes no change there.
void TrackEQPopover::putBack() {
    if (!openedBoard_) return;
    if (auto& copies = model_.doc->song.boards)
        for (Board& copy : *copies)
            if (copy.id == openedBoard_->id) copy = *openedBoard_;
    if (sharedAtOpen_ && rack_.registry().board(sharedAtOpen_->id) != sharedAtOpen_) rack_.replaceBoard(*sharedAtOpen_);
}

void TrackEQPopover::unfork() {
    if (!fork_) return;
    // The track leaves the copy before the copy is deleted, so it is never attached to a board the
    // registry no longer has.
    model_.doc->song.attach(openedBoard_, track_.id);
    rack_.deleteBoard(fork_->id);
    fork_.reset();
}

void TrackEQPopover::forgetPedal() {
    if (!registered_) return;
    auto registry = rack_.registry();
    const QUuid id = registered_->id;
    // Two things keep the pedal: a slot on any board of the registry that uses it, or a difference
    // from the pedal as registered. The note is cleared in either case, so a pedal once kept isn't
    // considered again.
    const bool used = std::any_of(registry.boards.begin(), registry.boards.end(), [&](const Board& board) {
        return std::any_of(board.slots_.begin(), board.slots_.end(), [&](const auto& slot) { return slot.pedal == id; });
    });
    // A shape saved on it meanwhile keeps it.
    if (!used && registry.pedal(id) == registered_) {
        registry.remove(id);
        rack_.setRegistry(std::move(registry));
    }
    registered_.reset();
}

// Safe to call at every step of a drag, as it works from the whole session and not from the last
// change. With a change in board scope the copy goes and the shared board is written. With a
// change in song scope the shared board is put back and the copy is written. With no change left,
// the copy goes and the board, the attachment, the order and the pedal are all restored.
void TrackEQPopover::keep() {
    if (committed_ || !ownSong()) return;
    // Each edit goes into the song as it is made, and from there to its file with the song's next save,
    // so that nothing shaped is lost to a studio that ends with the popover open, whichever scope is
    // chosen. While the edit is this song's alone it lives in the copy of the board, and the shared
    // board stays as the popover found it, as the other tracks on it do.
    RuruvavOzed::Song& song = model_.doc->song;
    // What an edit here can change: the song's boards and which one each track plays through (not the
    // whole song, whose rides and takes a drag's every step would copy).
    const auto attached = [&] {
        std::vector<std::optional<QUuid>> boards;
        for (const RuruvavOzed::Track& each : song.tracks) boards.push_back(each.board);
        return std::make_pair(song.boards, boards);
    };
    // Taken before the first step that alters the song, for the comparison at the end.
    const auto before = attached();
    const bool changed = session_.changed();
    const auto shared = board();
    // Without a named board to copy, the edit is written to the track itself, whatever the scope
    // says.
    const bool copy = changed && shared && session_.scope() == TrackEQSession::Scope::song;
    // Before write(), so that after a switch from song to board the track is on the shared board
    // again when the EQ is set.
    if (!copy) unfork();
    // After a switch from board to song, the edits already made to the shared board are taken out
    // of it here.
    if (!changed || copy) putBack();
    // One copy serves the whole edit: later steps find fork_ set and write to the same board. It
    // is attached first, so that write() meets the track on the copy and not on the shared board.
    if (copy && !fork_) {
        fork_ = rack_.fork(*shared, songName());
        song.attach(fork_, track_.id);
    }
    if (changed) {
        write(shapeToWrite(), session_.on());
    } else {
        // As it began: the song as the popover found it, its boards in their order.
        song.attach(openedBoard_, track_.id);
        if (song.boards) {
            // A board's rank is its place in the order at opening; one that wasn't there ranks
            // after all the others, and the stable sort leaves such boards in their present order.
            // Opened as A, B, C and now B, X, C, A, the ranks are 1, 3, 2, 0 and the result is A,
            // B, C, X.
            const auto at = [&](const Board& board) {
                return std::find(openedOrder_.begin(), openedOrder_.end(), board.id) - openedOrder_.begin();
            };
            std::stable_sort(song.boards->begin(), song.boards->end(),
                             [&](const Board& a, const Board& b) { return at(a) < at(b); });
        }
        forgetPedal();
    }
    // An edit that moved nothing in the song, such as a click on the scope already chosen, neither
    // renders nor reports a change.
    if (attached() == before) return;
    model_.lastTouched = track_.id;
    // The track, and every other track of the song on the board it edits, renders once the edits
    // settle: a key held down or a drag makes one print, not one a step.
    std::vector<std::int64_t> tracks{track_.id};
    // Added in song scope as well: a switch from the board to the copy has just changed the shared
    // board back under these tracks.
    for (const RuruvavOzed::Track& other : song.tracks)
        if (other.id != track_.id && openedBoard_ && other.board == openedBoard_->id) tracks.push_back(other.id);
    model_.rebuildWhenSettled(tracks);
    model_.songChanged();
}

// Reached from both hideEvent() and the destructor; the flag lets the first one through. It is set
// after keep(), which returns at once when it finds it set.
void TrackEQPopover::commit() {
    if (committed_) return;
    session_.stop();
    // What the last edit holds ("Remove EQ" included); only the song the popover opened for is
    // written, another one opened meanwhile is left alone.
    keep();
    committed_ = true;
}

} // namespace OxbaneStudio
