#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalNameStep.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureKindPanel.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalSittingPanel.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Look/PedalPaint.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;

QString captureProgressLine(const CaptureState& state)
{
    const CapturePlan plan = CaptureGrid::plan(state.pedal, state.size);
    return qs(std::string(title(state.size))) + " · " + QString::number(state.recorded()) + " of " +
           QString::number(plan.runs.size()) + " runs recorded";
}

QString captureEstimateLine(const CapturePedal& draft, CaptureGridSize size)
{
    const CapturePlan plan = CaptureGrid::plan(draft, size);
    std::vector<std::string> names;
    for (const CaptureRun& run : plan.runs)
        names.push_back(run.name);
    const qint64 count = qint64(plan.runs.size());
    return qs(draft.name) + ": " + QString::number(count) + " run" + plural(count) + " with the bypassed pass · about " +
           qs(CaptureFormat::time(plan.seconds(names))) + " of playing and knob-setting";
}

bool anyKnobIsANumber(const std::array<std::string, 6>& names)
{
    for (const std::string& name : names)
        if (CapturePedal::isOnlyANumber(name))
            return true;
    return false;
}

CreatePedalNameStep::CreatePedalNameStep(CaptureSession& session, QWidget* parent)
    : CaptureStepView(session, parent),
      pickUp_(new CapturePanel("Pick up a capture")),
      sittingPanel_(new CreatePedalSittingPanel(session)),
      name_(new CaptureField(session, &CaptureSession::name, "Green Muff", 240)),
      who_(new CaptureField(session, &CaptureSession::who, "who plays and sets the knobs", 240)),
      knobs_(new CapturePanel(QString::fromUtf8("Knobs — up to six, named as on the pedal"))),
      numberWarning_(captureText("A knob here is named with a number. The box takes the word printed beside the knob (Fuzz, Tone, "
                                 "Volume); where the knob sits goes in \"sits at\", to its right.",
                                 &StudioPalette::warn)),
      grid_(new CapturePanel("How much to record")),
      estimate_(new StudioText({}, Fonts::system(12), &StudioPalette::accent)),
      lockNote_(new CaptureNote("This capture has audio on disk: its knobs, family and grid are fixed now, because they name the files.")),
      drawing_(new CapturePedalDrawing)
{
    pickUp_->setObjectName("pickUpPanel");
    name_->setObjectName("nameField");
    who_->setObjectName("whoField");
    // Read by a screen reader as the rows they stand in are labelled.
    name_->setAccessibleName("Name");
    who_->setAccessibleName("Your name");
    knobs_->setObjectName("knobsPanel");
    numberWarning_->setObjectName("numberWarning");
    grid_->setObjectName("gridPanel");
    estimate_->setObjectName("estimate");
    lockNote_->setObjectName("lockNote");

    QList<StudioPicker::Option> families;
    for (CaptureFamily family : allCaptureFamilies)
        families.append({int(family), qs(std::string(title(family)))});
    family_ = new StudioPicker(families, int(session.family), 120);
    family_->setObjectName("familyPicker");
    connect(family_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        session_.family = CaptureFamily(value.toInt());
        publishCapture(session_);
    });
    QList<StudioPicker::Option> paints;
    for (const std::string& paint : EffectsRegistry::paints())
        paints.append({qs(paint), PedalKit::PedalPaint::title(qs(paint))});
    paint_ = new StudioPicker(paints, qs(session.paint), 120);
    paint_->setObjectName("paintPicker");
    connect(paint_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        session_.paint = value.toString().toStdString();
        publishCapture(session_);
    });

    auto* pedal = new CapturePanel("The pedal");
    pedal->setObjectName("pedalPanel");
    pedal->body()->addWidget(new CaptureRow("Name", name_));
    pedal->body()->addWidget(new CaptureRow("Family", family_));
    pedal->body()->addWidget(new CaptureRow("Paint", paint_));
    pedal->body()->addWidget(new CaptureRow("Your name", who_));

    for (int i = 0; i < 6; ++i) {
        const QString number = QString::number(i + 1);
        auto* label = new StudioText(number, Fonts::mono(12), &StudioPalette::muted);
        label->setFixedWidth(14);
        knobNames_[size_t(i)] = new CaptureField(
            session, [this, i] { return session_.knobNames[size_t(i)]; },
            [this, i](const std::string& text) { session_.knobNames[size_t(i)] = text; },
            i == 0 ? QString("the word on the pedal: Fuzz") : "Knob " + number, 190);
        knobNames_[size_t(i)]->setObjectName("knobName-" + number);
        knobNames_[size_t(i)]->setAccessibleName("Knob " + number);
        auto* chip = new ToggleChip("In the grid", studioPalette(this).accent);
        chip->setObjectName("gridChip-" + number);
        chip->setToolTip("The grid steps this knob through its positions");
        connect(chip, &QAbstractButton::clicked, this, [this, i] { session_.toggleGridded(i); });
        chips_[size_t(i)] = chip;
        auto* rest = new StudioStepper({}, session.rest[size_t(i)], 0, 10, 1);
        rest->setObjectName("restStepper-" + number);
        rest->setToolTip(QString::fromUtf8("Where this knob is on its dial (0–10) while it is not being stepped; for Quick, the "
                                           "position that is recorded"));
        connect(rest, &StudioStepper::valueEdited, this, [this, i](qint64 value) {
            session_.rest[size_t(i)] = int(value);
            publishCapture(session_);
        });
        rests_[size_t(i)] = rest;
        knobs_->body()->addWidget(captureLine({label, knobNames_[size_t(i)], chip, rest}));
    }
    knobs_->body()->addWidget(numberWarning_);
    knobs_->body()->addWidget(new CaptureNote("Type the word printed beside each knob. The grid steps through three knobs at most. "
                                              "Every other knob stays where you set it, and its position is written in the manifests."));

    for (CaptureGridSize size : allCaptureGridSizes) {
        auto* choice = new CaptureChoice(qs(std::string(title(size))), qs(std::string(summary(size))), [this, size] {
            session_.size = size;
            publishCapture(session_);
        });
        choice->setObjectName("size-" + qs(std::string(id(size))));
        sizes_.push_back(choice);
        grid_->body()->addWidget(choice);
    }
    grid_->body()->addSpacing(4);
    grid_->body()->addWidget(estimate_);
    grid_->body()->addWidget(lockNote_);

    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    column->addWidget(pickUp_);
    column->addWidget(sittingPanel_);
    column->addWidget(pedal);
    column->addWidget(knobs_);
    column->addWidget(grid_);
    column->addWidget(new CaptureKindPanel(std::nullopt));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addLayout(column, 1);
    row->addWidget(drawing_, 0, Qt::AlignTop);
    refresh();
}

void CreatePedalNameStep::rebuildPickUp()
{
    std::vector<std::string> shown;
    for (const CaptureState& state : session_.unfinished)
        shown.push_back(state.pedal.id + "\n" + captureProgressLine(state).toStdString());
    if (pickUpBuilt_ && shown == pickUpShown_)
        return;
    pickUpBuilt_ = true;
    pickUpShown_ = shown;
    clearCaptureRows(pickUp_->body());
    for (const CaptureState& state : session_.unfinished) {
        auto* name = new StudioText(qs(state.pedal.name), Fonts::system(12, QFont::DemiBold));
        auto* progress = new StudioText(captureProgressLine(state), Fonts::system(12), &StudioPalette::muted);
        auto* resume = new StudioButton("Resume", StudioButtonStyle::Weight::bordered);
        resume->setObjectName("resume-" + qs(state.pedal.id));
        connect(resume, &QAbstractButton::clicked, this, [this, state] { session_.resume(state); });
        auto* line = captureLine({name, progress}, true);
        static_cast<QHBoxLayout*>(line->layout())->addWidget(resume);
        pickUp_->body()->addWidget(line);
    }
}

void CreatePedalNameStep::refresh()
{
    const bool open = session_.state.has_value();
    const bool locked = session_.isLocked();
    rebuildPickUp();
    pickUp_->setVisible(!open && !session_.unfinished.empty());
    sittingPanel_->setVisible(!open);
    sittingPanel_->refresh();

    name_->refresh();
    who_->refresh();
    family_->setSelection(int(session_.family));
    family_->setEnabled(!locked);
    paint_->setSelection(qs(session_.paint));

    knobs_->setEnabled(!locked);
    for (int i = 0; i < 6; ++i) {
        knobNames_[size_t(i)]->refresh();
        const bool named = !CapturePedal::trimmed(session_.knobNames[size_t(i)]).empty();
        chips_[size_t(i)]->setVisible(named);
        chips_[size_t(i)]->setOn(session_.gridded.count(i) > 0);
        chips_[size_t(i)]->setColor(studioPalette(this).accent);
        rests_[size_t(i)]->setVisible(named);
        rests_[size_t(i)]->setValue(session_.rest[size_t(i)]);
        rests_[size_t(i)]->setLabel("sits at " + QString::number(session_.rest[size_t(i)]));
    }
    numberWarning_->setVisible(anyKnobIsANumber(session_.knobNames));

    grid_->setEnabled(!locked);
    for (size_t i = 0; i < sizes_.size(); ++i)
        sizes_[i]->setOn(allCaptureGridSizes[i] == session_.size);
    const CapturePedal draft = session_.draft();
    estimate_->setText(captureEstimateLine(draft, session_.size));
    lockNote_->setVisible(locked);

    CapturePedalDrawing::Inputs drawn;
    drawn.name = qs(session_.name);
    drawn.paint = qs(session_.paint);
    for (const std::string& knob : draft.knobNames)
        drawn.knobs << qs(knob);
    drawn.positions = draft.rest;
    drawn.moved = std::set<int>(draft.gridded.begin(), draft.gridded.end());
    drawn.on = true;
    drawing_->set(drawn);
}

} // namespace OxbaneStudio
