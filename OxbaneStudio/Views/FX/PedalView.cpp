/*
 * Shows one pedal as a fixed-width column of picture, name, knob values and power switch.
 * Everything is read from the rack once, during construction, and nothing here listens for
 * changes, so showing new values or a new on state takes a new view.
 */
#include "OxbaneStudio/Views/FX/PedalView.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/Units/UnitParameter.h"

#include <QVBoxLayout>

namespace OxbaneStudio {

PedalView::PedalView(EffectsRack& rack, const RuruvavOzed::Pedal& pedal, bool on, QWidget* parent)
    : InterfacePanel(QString(), parent) {
    setObjectName(QStringLiteral("BoardFace"));
    setAccessibleName(qs(pedal.name));
    setFixedWidth(150);
    content()->setSpacing(4);
    // The pedal's whole face, as large as the column lets it stand, over its name and knobs.
    auto* face = new PedalPicture(PedalFaces::look(pedal, rack), 4);
    face->setObjectName(QStringLiteral("FacePicture"));
    face->setMinimumSize(44, 40);
    // Lifts any size cap on the picture; otherwise the expanding policy and the stretch of 1 could
    // not let it grow.
    face->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    content()->addWidget(face, 1);
    content()->addWidget(new StudioText(qs(pedal.name), Fonts::system(12, QFont::DemiBold)));
    const RuruvavOzed::ParameterValues values = rack.values(pedal.id);
    for (const Platform::Units::UnitParameter& knob : rack.knobs(pedal)) {
        // Values are keyed by the address as decimal text, so address 12 is found under "12". A
        // knob with no stored value shows its initial one.
        const auto value = values.find(std::to_string(knob.address));
        const float shown = value != values.end() ? value->second : knob.initial;
        auto* line = new StudioText(qs(knob.name) + QStringLiteral("  ") + QString::number(double(shown), 'f', 1),
                                    Fonts::mono(10), &StudioPalette::muted);
        content()->addWidget(line);
    }
    auto* power = new ToggleChip(on ? QStringLiteral("On") : QStringLiteral("Off"), StudioPalette::dark().accent);
    power->setObjectName(QStringLiteral("FaceSwitch"));
    power->setOn(on);
    power->setAccessibleName(qs(pedal.name) + (on ? QStringLiteral(" on") : QStringLiteral(" off")));
    // The lambda copies the id and captures the rack, not the view, so it does not rely on the
    // view while the rack handles the toggle.
    QObject::connect(power, &QAbstractButton::clicked, &rack, [&rack, id = pedal.id] { rack.toggleBypass(id); });
    content()->addWidget(power, 0, Qt::AlignLeft);
}

}  // namespace OxbaneStudio
