/*
 * Shows a track's icon as a button and builds the menu that changes the track's source, role or
 * icon. The chip works on its own copy of the track, replaced through setTrack, and never edits
 * that copy itself. Menu choices go to the model by track id, and the chip shows the result once
 * its owner passes the track in again.
 */
#include "OxbaneStudio/Views/Tracks/SourceMenu.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "RuruvavOzed/Sources/SourceCatalog.h"

#include <QMenu>

namespace OxbaneStudio {

using RuruvavOzed::SourceCatalog::groups;
using RuruvavOzed::Track;
using RuruvavOzed::TrackRole;

SourceMenu::SourceMenu(AppModel& model, Track track, std::function<void()> editName, QWidget* parent)
    : IconMenuChip(parent), model_(model), track_(std::move(track)), editName_(std::move(editName))
{
    setObjectName(QStringLiteral("SourceMenu"));
    setToolTip(QStringLiteral("What is plugged into this input — pick a source or type a name"));
    setAccessibleName(QStringLiteral("Source"));
}

void SourceMenu::setTrack(Track track)
{
    // A track that differs only in other fields, such as its level, is stored without a repaint.
    // It still has to be stored, as the next menu is built from this copy.
    if (track.icon == track_.icon && track.role == track_.role && track.name == track_.name && track.id == track_.id) {
        track_ = std::move(track);
        return;
    }
    track_ = std::move(track);
    update();
}

QString SourceMenu::roleTitle(const Track& track)
{
    // A role set on the track wins; otherwise one is worked out from the name, and the title says
    // so.
    if (track.role)
        return QStringLiteral("Role — ") + QString::fromStdString(track.role->title());
    return QStringLiteral("Role — ") + QString::fromStdString(TrackRole::of(track.name).title()) +
           QStringLiteral(" (from the name)");
}

void SourceMenu::buildMenu(QMenu& menu)
{
    AppModel* model = &model_;
    // The model pointer and the id are captured by value, so a choice acts on the track the menu
    // was built for, even if setTrack has since put another one in this chip.
    const std::int64_t id = track_.id;
    const QColor tint = studioPalette(this).text;
    for (const auto& group : groups()) {
        menu.addSection(QString::fromStdString(group.name));
        for (const auto& preset : group.presets) {
            QAction* item = menu.addAction(SourceIcon::menuImage(QString::fromStdString(preset.icon), tint),
                                           QString::fromStdString(preset.label));
            QObject::connect(item, &QAction::triggered, [model, id, preset] { model->setSource(id, preset); });
        }
    }
    menu.addSeparator();
    // The callback is copied into the action and may be empty, in which case the item does
    // nothing.
    QObject::connect(menu.addAction(QStringLiteral("Custom name…")), &QAction::triggered, [edit = editName_] {
        if (edit)
            edit();
    });

    QMenu* roles = menu.addMenu(roleTitle(track_));
    for (const TrackRole role : TrackRole::allCases()) {
        const QString title = QString::fromStdString(role.title());
        // Only a role set on the track gets the checkmark. One read from the name appears in the
        // submenu's title but ticks no row.
        QAction* item = track_.role == role
                            ? roles->addAction(QIcon(Symbols::pixmap(QStringLiteral("checkmark"), 14, tint, 2)), title)
                            : roles->addAction(title);
        QObject::connect(item, &QAction::triggered, [model, id, role] { model->setRole(id, role); });
    }
    // Clearing makes sense only while a role is set; passing no role goes back to reading it from
    // the name.
    if (track_.role) {
        roles->addSeparator();
        QObject::connect(roles->addAction(QStringLiteral("Read the role off the name")), &QAction::triggered,
                         [model, id] { model->setRole(id, std::nullopt); });
    }

    QMenu* icons = menu.addMenu(QStringLiteral("Icon"));
    for (const auto& choice : RuruvavOzed::SourceCatalog::icons()) {
        QAction* item = icons->addAction(SourceIcon::menuImage(QString::fromStdString(choice.icon), tint),
                                         QString::fromStdString(choice.label));
        QObject::connect(item, &QAction::triggered, [model, id, icon = choice.icon] { model->setIcon(id, icon); });
    }
}

void SourceMenu::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    // Without an icon of its own the track shows the catalogue's default in the muted colour,
    // which tells it apart from the same icon picked on purpose.
    const QString icon = track_.icon ? QString::fromStdString(*track_.icon)
                                     : QString::fromStdString(RuruvavOzed::SourceCatalog::defaultIcon);
    paintFace(icon, track_.icon ? palette.text : palette.muted, palette.surface);
}

}  // namespace OxbaneStudio
