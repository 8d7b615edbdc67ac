/*
 * Lights an "EQ" chip from the open song and hands presses to a presenter callback. The chip does
 * not listen to the model, so its lit state is recomputed only on construction, setTrack and
 * closed.
 */
#include "OxbaneStudio/Views/Tracks/TrackEQButton.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

namespace OxbaneStudio {

TrackEQButton::TrackEQButton(AppModel& model, RuruvavOzed::Track track, QWidget* parent)
    : ToggleChip(QStringLiteral("EQ"), studioPalette(parent).accent, parent), model_(model), track_(std::move(track))
{
    setObjectName(QStringLiteral("TrackEQ"));
    setFont(Fonts::system(10, QFont::Bold));
    setAccessibleName(QStringLiteral("EQ"));
    setPressOpens(true);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Set before the presenter runs, so isOpen() is already true inside it and a closed() call
        // made from there is not overwritten afterwards.
        open_ = true;
        if (present_)
            present_(*this);
        else
            open_ = false;
    });
    follow();
}

bool TrackEQButton::active(const AppModel& model, std::int64_t track)
{
    if (!model.doc)
        return false;
    const auto eq = model.doc->song.eq(track);
    // An EQ that is switched on but flat leaves the chip unlit.
    return eq && eq->second && !eq->first.isFlat();
}

void TrackEQButton::setTrack(RuruvavOzed::Track track)
{
    track_ = std::move(track);
    follow();
}

void TrackEQButton::closed()
{
    open_ = false;
    follow();
}

void TrackEQButton::follow()
{
    const bool lit = active(model_, track_.id);
    setOn(lit);
    setToolTip(lit ? QStringLiteral("This track has an EQ — open it") : QStringLiteral("Shape this track's EQ"));
}

}  // namespace OxbaneStudio
