/*
 * Shows whether a track plays through a board and offers the menu that attaches, saves, edits or
 * prints it. What is attached is read from the song on each call, by the id of the chip's track
 * copy, so nothing about the board is cached except the last drawn face. The follow method
 * refreshes tooltip, spinner and face, and runs after setTrack and when the rack's registry
 * changes. Menu choices go to the model or the rack.
 */
#include "OxbaneStudio/Views/Tracks/TrackBoardChip.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "RuruvavOzed/Shop/Shop.h"
#include "Platform/ViewKit/Layout.h"

#include <QActionGroup>
#include <QMenu>

namespace OxbaneStudio {

using RuruvavOzed::Board;
using RuruvavOzed::TrackRole;

namespace {

std::string lowered(const std::string& text)
{
    // Goes through QString so that letters outside ASCII are lowered too, which a byte by byte
    // conversion of UTF-8 would miss.
    return QString::fromStdString(text).toLower().toStdString();
}
} // namespace

TrackBoardChip::TrackBoardChip(AppModel& model, EffectsRack& rack, RuruvavOzed::Track track, QWidget* parent)
    : IconMenuChip(parent), model_(model), rack_(rack), track_(std::move(track))
{
    setObjectName(QStringLiteral("TrackBoard"));
    setAccessibleName(QStringLiteral("Board"));
    // The chip is the spinner's parent and so deletes it. It sits where the icon goes and stays
    // hidden until follow finds the track rendering.
    spinner_ = new Platform::ViewKit::Spinner(16, this);
    spinner_->move(iconPlace());
    spinner_->hide();
    connect(&rack_, &EffectsRack::registryChanged, this, &TrackBoardChip::follow);
    follow();
}

void TrackBoardChip::setTrack(RuruvavOzed::Track track)
{
    track_ = std::move(track);
    follow();
}

std::optional<Board> TrackBoardChip::attached() const
{
    if (!model_.doc)
        return std::nullopt;
    auto board = model_.doc->song.board(track_.id);
    // A board without a name counts as none everywhere in this class: the chip stays unlit, None
    // is ticked and printing is off.
    if (!board || board->name.empty())
        return std::nullopt;
    return board;
}

bool TrackBoardChip::rendering() const
{
    return model_.rendering.count(track_.id) > 0;
}

bool TrackBoardChip::savedInMyBoards() const
{
    const auto board = attached();
    // Matched by id, so a saved board that was renamed still counts as saved.
    return board && rack_.registry().board(board->id).has_value();
}

std::optional<QString> TrackBoardChip::roleItem() const
{
    const TrackRole role = track_.role ? *track_.role : TrackRole::of(track_.name);
    const auto ready = RuruvavOzed::Shop::roleBoard(role);
    if (!ready)
        return std::nullopt;
    const auto board = attached();
    // Names are compared without regard to case: with “KICK” attached, a ready-made board called
    // “Kick” is not offered again.
    if (board && lowered(board->name) == lowered(ready->name))
        return std::nullopt;
    return QStringLiteral("Use the ") + QString::fromStdString(ready->name) + QStringLiteral(" Board");
}

QString TrackBoardChip::helpText() const
{
    const auto board = attached();
    // Rendering is tested first because it can be reported while no board is attached; the text
    // then says “its board”.
    if (rendering())
        return QStringLiteral("Rendering this track through ") +
               (board ? QString::fromStdString(board->name) : QStringLiteral("its board")) + QStringLiteral("…");
    if (!board)
        return QStringLiteral("Attach a board: the track plays back through its pedals");
    return QStringLiteral("Plays through the board “") + QString::fromStdString(board->name) +
           QStringLiteral("”. The take on disk is as recorded.");
}

void TrackBoardChip::follow()
{
    const auto board = attached();
    setToolTip(helpText());
    setAccessibleDescription(board ? QString::fromStdString(board->name) : QStringLiteral("None"));
    spinner_->setVisible(rendering());
    // Tooltip and description are refreshed on every call, but the chip repaints only when one of
    // these two flags changes. The face starts out empty, so the first call always repaints.
    const std::pair<bool, bool> face{board.has_value(), rendering()};
    if (face_ == face)
        return;
    face_ = face;
    update();
}

void TrackBoardChip::choose(const std::optional<QUuid>& id)
{
    const auto board = attached();
    // Picking None with nothing attached would be an edit without effect, so the model is not
    // called.
    if (!id && !board)
        return;
    std::optional<Board> chosen;
    if (id) {
        // The user's saved boards come first, then the song's own copies, so a board held in both
        // places under one id is taken from the registry.
        chosen = rack_.registry().board(*id);
        if (!chosen && model_.doc && model_.doc->song.boards)
            for (const Board& own : *model_.doc->song.boards)
                if (own.id == *id) {
                    chosen = own;
                    break;
                }
        // Gone since the menu was built: taking the track's board off (and perhaps the song's own
        // copy with it) would lose the user's work without a word.
        if (!chosen)
            return;
    }
    model_.setBoard(track_.id, chosen);
}

void TrackBoardChip::buildMenu(QMenu& menu)
{
    const auto board = attached();
    const bool saved = savedInMyBoards();
    menu.addSection(QStringLiteral("FX Board"));
    // The menu owns the group, and both go together.
    auto* picker = new QActionGroup(&menu);
    picker->setExclusive(true);
    const auto item = [&](const QString& title, std::optional<QUuid> id) {
        QAction* action = menu.addAction(title);
        action->setCheckable(true);
        // With a board attached, the row with its id is ticked, and None compares unequal to it;
        // without one, only None is ticked.
        action->setChecked(board ? id == board->id : !id);
        picker->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] { choose(id); });
    };
    item(QStringLiteral("None"), std::nullopt);
    for (const Board& mine : rack_.registry().boards)
        item(QString::fromStdString(mine.name) + (mine.slots_.empty() ? QStringLiteral(" — empty") : QString()),
             mine.id);
    // A board held only by the song gets a row of its own; otherwise no row would be ticked while
    // the chip is lit.
    if (board && !saved)
        item(QString::fromStdString(board->name) + QStringLiteral(" — this song's"), board->id);
    menu.addSeparator();
    if (const auto role = roleItem())
        connect(menu.addAction(*role), &QAction::triggered, this, &TrackBoardChip::useRoleBoard);
    if (board && !saved)
        connect(menu.addAction(QStringLiteral("Save This Song's Board to My FX Boards")), &QAction::triggered, this,
                &TrackBoardChip::saveToMyBoards);
    connect(menu.addAction(QStringLiteral("Edit on FX")), &QAction::triggered, this, &TrackBoardChip::editOnFX);
    QAction* print = menu.addAction(QStringLiteral("Print Through Board"));
    const bool hasTakes = model_.doc && !model_.doc->song.takesOnTrack(track_.id).empty();
    // Printing needs an attached board whose sounding list is not empty and at least one take on
    // the track.
    print->setEnabled(board && !board->sounding().empty() && hasTakes);
    AppModel* model = &model_;
    const std::int64_t id = track_.id;
    connect(print, &QAction::triggered, this, [model, id] { model->printThroughBoard(id); });
}

void TrackBoardChip::useRoleBoard()
{
    // Role and ready-made board are looked up again at the click, as the track may have changed
    // since the menu was built.
    const TrackRole role = track_.role ? *track_.role : TrackRole::of(track_.name);
    const auto ready = RuruvavOzed::Shop::roleBoard(role);
    if (!ready)
        return;
    // The user's board of that name, else the host makes one from the shop's ready-made board.
    if (const auto board = rack_.board(ready->name))
        model_.setBoard(track_.id, board);
}

void TrackBoardChip::saveToMyBoards()
{
    const auto board = attached();
    if (!board)
        return;
    // The board is added to a copy of the registry, and the rack then receives the whole copy
    // through setRegistry.
    RuruvavOzed::EffectsRegistry registry = rack_.registry();
    registry.adopt(*board);
    rack_.setRegistry(std::move(registry));
}

void TrackBoardChip::editOnFX()
{
    // Only a board found in the registry is selected; for any other the section opens with the
    // rack's selection untouched.
    if (const auto board = attached(); board && savedInMyBoards())
        rack_.selectBoard(board->id);
    model_.setSection(StudioSection::effects);
}

void TrackBoardChip::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    const bool lit = attached().has_value();
    // An empty icon name leaves the place free for the spinner, which would otherwise turn on top
    // of the pedal.
    paintFace(rendering() ? QString() : QStringLiteral("jz:pedal"), lit ? palette.accent : palette.muted,
              lit ? palette.accentSoft : palette.surface);
}

}  // namespace OxbaneStudio
