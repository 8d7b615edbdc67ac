#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalTruthStep.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CaptureRunRow.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePatchPicture.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"

#include <QVBoxLayout>

#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;

QString truthRestText(const CapturePedal& pedal)
{
    if (pedal.knobNames.empty())
        return "as you like it";
    return knobSettingsText(pedal.knobNames, pedal.rest);
}

QString truthInputLabel(const CaptureChain& chain) { return QString::number(chain.input + 1) + " · " + qs(chain.inputName); }

CreatePedalTruthStep::CreatePedalTruthStep(CaptureSession& session, QWidget* parent)
    : CaptureStepView(session, parent),
      content_(new QWidget),
      bypassText_(captureText({})),
      bypassRowHolder_(new QWidget),
      loop_(new CaptureCheck("Loop level")),
      bypassBusy_(new CaptureBusyRow(session)),
      recordBypass_(new StudioButton(QString::fromUtf8("The pedal is off — record"), StudioButtonStyle::Weight::filled)),
      bypassTime_(captureHint({})),
      patch_(new CapturePatchPicture),
      restText_(captureText({})),
      chart_(new CapturePassageChart),
      truthBusy_(new CaptureBusyRow(session)),
      recordTruth_(new StudioButton({}, StudioButtonStyle::Weight::bordered)),
      truthMark_(new CaptureSymbol("checkmark.circle.fill", &StudioPalette::accent)),
      truthDone_(new StudioText("Recorded", font())),
      truthListen_(new CaptureListenButton(session, {}, "the truth set"))
{
    bypassText_->setObjectName("bypassText");
    loop_->setObjectName("loopCheck");
    bypassBusy_->setObjectName("bypassBusy");
    recordBypass_->setObjectName("recordBypass");
    bypassTime_->setObjectName("bypassTime");
    restText_->setObjectName("restText");
    truthBusy_->setObjectName("truthBusy");
    recordTruth_->setObjectName("recordTruth");
    truthDone_->setObjectName("truthRecorded");
    truthListen_->setObjectName("truthListen");
    connect(recordBypass_, &QAbstractButton::clicked, this, [this] {
        if (const auto run = session_.bypassRun())
            session_.record(*run);
    });
    connect(recordTruth_, &QAbstractButton::clicked, this, [this] { session_.recordTruth(); });

    auto* bypass = new CapturePanel("The bypassed pass");
    bypass->setObjectName("bypassPanel");
    bypass->body()->addWidget(bypassText_);
    auto* holder = new QVBoxLayout(bypassRowHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    bypass->body()->addWidget(bypassRowHolder_);
    bypass->body()->addWidget(loop_);
    bypass->body()->addWidget(bypassBusy_);
    bypassRecord_ = captureLine({recordBypass_, bypassTime_});
    bypass->body()->addWidget(bypassRecord_);

    auto* truth = new CapturePanel(QString::fromUtf8("The truth set — optional"));
    truth->setObjectName("truthPanel");
    truth->body()->addWidget(captureText("A reamped pedal never sees a pickup: it sees a box. The truth set is the guitar straight into the "
                                         "pedal, so whoever builds a model from this capture can check it against the real thing. Skip "
                                         "it and the capture is still whole."));
    truth->body()->addSpacing(10);
    truth->body()->addWidget(patch_);
    truth->body()->addSpacing(10);
    truth->body()->addWidget(restText_);
    truth->body()->addWidget(captureText("Where the bars below say volume, it is the volume knob on the guitar. Do not touch the pedal.",
                                         &StudioPalette::warn));
    truth->body()->addSpacing(6);
    truth->body()->addWidget(chart_);
    truth->body()->addSpacing(6);
    truth->body()->addWidget(truthBusy_);
    truthRecord_ = captureLine({recordTruth_, truthMark_, truthDone_, truthListen_});
    truth->body()->addWidget(truthRecord_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(bypass);
    column->addWidget(truth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);
    refresh();
}

void CreatePedalTruthStep::refresh()
{
    const auto& state = session_.state;
    const auto bypassRun = session_.bypassRun();
    content_->setVisible(state && bypassRun);
    if (!state || !bypassRun)
        return;
    // A listen button playing a file back does not make the step busy.
    const bool busy = captureRecording(session_);
    const bool idle = !captureBusy(session_);
    const bool truthRunning = busy && session_.activity.kind == CaptureSession::Activity::Kind::playing &&
                              session_.activity.label == "the truth set";
    const bool recorded = state->runs.count(bypassRun->name) > 0;

    bypassText_->setText("Switch the pedal off and leave the patch as it is. The app plays " +
                         QString(bypassRun->playsSignals ? "the dry take and the test signals" : "the dry take") +
                         " through it once more: this is the pedal's own bypass, and the chain's, on record.");
    if (recorded && !bypassRow_) {
        bypassRow_ = new CaptureRunRow(session_, *bypassRun);
        bypassRowHolder_->layout()->addWidget(bypassRow_);
    } else if (!recorded && bypassRow_) {
        bypassRow_->deleteLater();
        bypassRow_ = nullptr;
    }
    if (bypassRow_)
        bypassRow_->refresh();
    loop_->setVisible(recorded && state->loopDriftDB.has_value());
    if (state->loopDriftDB)
        loop_->set(QString::asprintf("%+.2f dB from the calibration", *state->loopDriftDB), std::abs(*state->loopDriftDB) <= 0.5);
    bypassBusy_->setVisible(!recorded && busy && !truthRunning);
    bypassBusy_->refresh();
    bypassRecord_->setVisible(!recorded && !(busy && !truthRunning));
    recordBypass_->setEnabled(idle && session_.calibratedNow);
    const CapturePlan plan = CaptureGrid::plan(state->pedal, state->size);
    bypassTime_->setText("plays for " + qs(CaptureFormat::time(plan.seconds(*bypassRun))));

    patch_->set({qs(state->pedal.name), qs(state->pedal.paint), QString(), truthInputLabel(state->chain), state->pedal.mode, true});
    restText_->setText("Unplug the send. Plug the guitar into the pedal and the pedal into the return input. Switch the pedal on with "
                       "every knob at its resting position (" +
                       truthRestText(state->pedal) + ").");
    chart_->set(CapturePassage::truth(), truthRunning ? std::optional<int>(int(session_.bar)) : std::nullopt);
    truthBusy_->setVisible(truthRunning);
    truthBusy_->refresh();
    truthRecord_->setVisible(!truthRunning);
    recordTruth_->setText(state->truthFile ? "Record it again" : "Record the truth set");
    recordTruth_->setEnabled(idle);
    const auto folder = session_.folder();
    const bool hasTruth = state->truthFile && folder;
    truthMark_->setVisible(hasTruth);
    truthDone_->setVisible(hasTruth);
    truthListen_->setVisible(hasTruth);
    if (hasTruth)
        truthListen_->setFile(folder->root / *state->truthFile, "the truth set");
}

} // namespace OxbaneStudio
