#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalGridStep.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CaptureRunRow.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;

QString gridInstruction(const CaptureRun& run, const CaptureState& state, const CapturePlan& plan)
{
    const std::vector<std::string>& knobs = state.pedal.knobNames;
    const QString settings = knobSettingsText(knobs, run.settings);
    if (run.kind == CaptureRun::Kind::sweep && run.sweepKnob && *run.sweepKnob >= 0 && *run.sweepKnob < int(knobs.size())) {
        const QString knob = qs(knobs[size_t(*run.sweepKnob)]);
        const qint64 seconds = qint64(std::round(plan.seconds(run)));
        return "Switch the pedal on and set the knobs as drawn (" + settings + "), with " + knob + " at 0. When the riff starts, turn " +
               knob + QString::fromUtf8(" slowly and evenly from 0 to 10, arriving as it ends — about ") + QString::number(seconds) +
               " seconds. The dial in the drawing shows the pace.";
    }
    return "Switch the pedal on and set the knobs as drawn" + (settings.isEmpty() ? QString() : ": " + settings) +
           ". The ringed knobs are the ones to move. Then record: the app plays " +
           (run.playsSignals ? "the dry take and then the seven test signals" : "the dry take") +
           " through the pedal and records what comes back.";
}

std::set<int> gridMoved(const CaptureRun& run, const CapturePedal& pedal, const std::optional<std::vector<int>>& lastSettings)
{
    if (!lastSettings || lastSettings->size() != run.settings.size())
        return std::set<int>(pedal.gridded.begin(), pedal.gridded.end());
    std::set<int> moved;
    for (size_t i = 0; i < run.settings.size(); ++i)
        if (run.settings[i] != (*lastSettings)[i])
            moved.insert(int(i));
    return moved;
}

std::optional<CaptureSweep> gridSweep(const std::optional<CaptureRun>& run, bool recording, double progress)
{
    if (!run || run->kind != CaptureRun::Kind::sweep || !run->sweepKnob)
        return std::nullopt;
    return CaptureSweep{*run->sweepKnob, recording ? progress : 0};
}

CreatePedalGridStep::CreatePedalGridStep(CaptureSession& session, QWidget* parent)
    : CaptureStepView(session, parent),
      drawing_(new CapturePedalDrawing),
      runPanel_(new CapturePanel({})),
      instruction_(captureText({})),
      busyRow_(new CaptureBusyRow(session)),
      record_(new StudioButton(QString::fromUtf8("The knobs are set — record"), StudioButtonStyle::Weight::filled)),
      playsFor_(captureHint({})),
      stopNote_(new CaptureNote("Stopping now throws this run away; the runs before it are kept.")),
      donePanel_(new CapturePanel("The grid is recorded")),
      doneText_(captureText({})),
      progress_(new CaptureProgressBar),
      tally_(new StudioText({}, font())),
      recordedPanel_(new CapturePanel("Recorded")),
      recordedRows_(new QVBoxLayout)
{
    runPanel_->setObjectName("runPanel");
    instruction_->setObjectName("instruction");
    record_->setObjectName("recordRun");
    playsFor_->setObjectName("playsFor");
    stopNote_->setObjectName("stopNote");
    donePanel_->setObjectName("gridDonePanel");
    doneText_->setObjectName("gridDoneText");
    progress_->setObjectName("gridProgress");
    tally_->setObjectName("tally");
    recordedPanel_->setObjectName("recordedPanel");
    connect(record_, &QAbstractButton::clicked, this, [this] {
        if (const auto run = session_.gridRun())
            session_.record(*run);
    });

    recordRow_ = captureLine({record_, playsFor_});
    runPanel_->body()->addWidget(instruction_);
    runPanel_->body()->addSpacing(6);
    runPanel_->body()->addWidget(busyRow_);
    runPanel_->body()->addWidget(recordRow_);
    runPanel_->body()->addWidget(stopNote_);
    donePanel_->body()->addWidget(doneText_);
    auto* tally = new CapturePanel("Progress");
    tally->setObjectName("progressPanel");
    tally->body()->addWidget(progress_);
    tally->body()->addWidget(tally_);
    tally->body()->addWidget(new CaptureNote("Each run is its own file with its own manifest. Close the window whenever you like: Create "
                                             "pedal offers to pick this capture up, and asks you to calibrate again."));
    recordedRows_->setSpacing(0);
    recordedPanel_->body()->addLayout(recordedRows_);

    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    column->addWidget(runPanel_);
    column->addWidget(donePanel_);
    column->addWidget(tally);
    column->addWidget(recordedPanel_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addWidget(drawing_, 0, Qt::AlignTop);
    row->addLayout(column, 1);
    refresh();
}

void CreatePedalGridStep::rebuildRecorded(const std::vector<CaptureRun>& recorded)
{
    std::vector<std::string> names;
    for (const CaptureRun& run : recorded)
        names.push_back(run.name);
    if (names == recordedShown_)
        return;
    recordedShown_ = names;
    clearCaptureRows(recordedRows_);
    rows_.clear();
    for (const CaptureRun& run : recorded) {
        auto* row = new CaptureRunRow(session_, run);
        rows_.push_back(row);
        recordedRows_->addWidget(row);
    }
}

void CreatePedalGridStep::refresh()
{
    const auto& state = session_.state;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(state.has_value());
    if (!state)
        return;
    const CapturePlan plan = CaptureGrid::plan(state->pedal, state->size);
    std::vector<CaptureRun> grid, recorded;
    std::vector<std::string> pending;
    for (const CaptureRun& run : plan.runs) {
        if (run.kind == CaptureRun::Kind::bypass)
            continue;
        grid.push_back(run);
        if (state->runs.count(run.name))
            recorded.push_back(run);
        else
            pending.push_back(run.name);
    }
    const std::optional<CaptureRun> run = session_.gridRun();
    const bool busy = captureBusy(session_);
    const bool recording = captureRecording(session_);

    CapturePedalDrawing::Inputs drawn;
    drawn.name = qs(state->pedal.name);
    drawn.paint = qs(state->pedal.paint);
    for (const std::string& knob : state->pedal.knobNames)
        drawn.knobs << qs(knob);
    drawn.positions = run ? run->settings : session_.lastSettings.value_or(state->pedal.rest);
    if (run)
        drawn.moved = gridMoved(*run, state->pedal, session_.lastSettings);
    drawn.sweep = gridSweep(run, recording, session_.progress);
    drawn.on = true;
    drawing_->set(drawn);

    runPanel_->setVisible(run.has_value());
    donePanel_->setVisible(!run);
    if (run) {
        const auto place = std::find(grid.begin(), grid.end(), *run);
        const qint64 number = place == grid.end() ? 1 : qint64(place - grid.begin()) + 1;
        runPanel_->setTitle("Run " + QString::number(number) + " of " + QString::number(grid.size()) + QString::fromUtf8(" — ") +
                            qs(run->name));
        instruction_->setText(gridInstruction(*run, *state, plan));
        busyRow_->setVisible(recording);
        busyRow_->refresh();
        recordRow_->setVisible(!recording);
        record_->setEnabled(!busy && session_.calibratedNow);
        playsFor_->setText("plays for " + qs(CaptureFormat::time(plan.seconds(*run))));
        stopNote_->setVisible(recording);
    } else {
        const qint64 flagged = qint64(state->flagged().size());
        doneText_->setText(flagged ? "Every run of the grid is on disk; " + QString::number(flagged) +
                                         " flagged. Redo a flagged run below, or go on and keep it as it is."
                                   : QString("Every run of the grid is on disk. Go on to the bypassed pass."));
    }

    progress_->setValue(grid.empty() ? 1.0 : double(recorded.size()) / double(grid.size()));
    tally_->setText(QString::number(recorded.size()) + " of " + QString::number(grid.size()) + " runs recorded · about " +
                    qs(CaptureFormat::time(plan.seconds(pending))) + " left");
    rebuildRecorded(recorded);
    recordedPanel_->setVisible(!recorded.empty());
    for (CaptureRunRow* row : rows_)
        row->refresh();
}

} // namespace OxbaneStudio
