#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalCalibrateStep.h"

#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;

std::optional<double> calibrateShownLevel(const CaptureSession& session)
{
    if (captureBusy(session))
        return dbfsOfPeak(session.liveLevel);
    if (session.toneLevel)
        return session.toneLevel->toneDBFS;
    return std::nullopt;
}

CaptureReading toneReading(const CaptureSession& session)
{
    if (!session.toneLevel)
        return {};
    const double tone = session.toneLevel->toneDBFS;
    return {QString::fromUtf8("%1 dBFS (%2 dB from −18)").arg(QString::asprintf("%.2f", tone), QString::asprintf("%+.2f", tone + 18)),
            !session.toneLevel->clipped && isOnCaptureTarget(tone)};
}

CaptureReading roundTripReading(const CaptureSession& session)
{
    if (!session.latency)
        return {};
    const double ms = double(*session.latency) / std::max(session.sampleRate, 1) * 1000;
    return {QString::number(*session.latency) + " samples · " + QString::asprintf("%.1f ms", ms), true};
}

CaptureReading headroomReading(const CaptureSession& session)
{
    if (!session.headroomClipped)
        return {};
    QString text = *session.headroomClipped ? QString::fromUtf8("a −6 dBFS signal clipped on the way back")
                                            : QString::fromUtf8("a −6 dBFS signal came back clean");
    if (session.headroomPeak)
        text += QString::asprintf(" (peak %.1f dBFS)", *session.headroomPeak);
    return {text, !*session.headroomClipped};
}

CreatePedalCalibrateStep::CreatePedalCalibrateStep(CaptureSession& session, QWidget* parent)
    : CaptureStepView(session, parent),
      third_(captureText({})),
      scale_(new CaptureLevelScale),
      calibrate_(new StudioButton("Calibrate", StudioButtonStyle::Weight::filled)),
      readout_(new StudioText({}, Fonts::mono(14, QFont::DemiBold))),
      stopHint_(captureHint("Stop is at the bottom left")),
      tone_(new CaptureCheck("Tone level")),
      roundTrip_(new CaptureCheck("Round trip")),
      headroom_(new CaptureCheck("Headroom")),
      storedNote_(new CaptureNote("These are from the last sitting. The chain is calibrated again each time a capture is picked up."))
{
    third_->setObjectName("thirdInstruction");
    calibrate_->setObjectName("calibrate");
    readout_->setObjectName("levelReadout");
    stopHint_->setObjectName("stopHint");
    tone_->setObjectName("toneCheck");
    roundTrip_->setObjectName("roundTripCheck");
    headroom_->setObjectName("headroomCheck");
    storedNote_->setObjectName("storedNote");
    connect(calibrate_, &QAbstractButton::clicked, this, [this] { session_.calibrate(); });

    auto* before = new CapturePanel("Before you press");
    before->setObjectName("beforePanel");
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(captureText("1.  Switch the pedal off: bypassed, still passing signal."));
    lines->addWidget(captureText(QString::fromUtf8("2.  Press Calibrate. A 1 kHz tone plays through the chain at −18 dBFS.")));
    lines->addWidget(third_);
    lines->addWidget(captureText("4.  The tone stops when it has held within half a decibel for two seconds. The app then measures the "
                                 "round trip and checks that the loudest signal does not clip — hands off for those twelve seconds."));
    before->body()->addLayout(lines);
    before->body()->addWidget(new CaptureNote("The gain you set here stays for the whole capture, the dry side included: it is what "
                                              "makes the pedal see the level the guitar really gave."));

    auto* tone = new CapturePanel("The tone, as it comes back");
    tone->setObjectName("tonePanel");
    scale_->setRange(-30, -6);
    tone->body()->addWidget(scale_);
    tone->body()->addSpacing(10);
    tone->body()->addWidget(captureLine({calibrate_, readout_, stopHint_}));

    auto* readings = new CapturePanel("Readings");
    readings->setObjectName("readingsPanel");
    readings->body()->addWidget(tone_);
    readings->body()->addWidget(roundTrip_);
    readings->body()->addWidget(headroom_);
    readings->body()->addWidget(storedNote_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(before);
    column->addWidget(tone);
    column->addWidget(readings);
    refresh();
}

void CreatePedalCalibrateStep::refresh()
{
    const bool busy = captureBusy(session_);
    third_->setText(session_.mode == CaptureMode::reampBox
                            ? "3.  While it plays, bring the reamp box's trim and the return input's gain up until the marker sits on the target."
                            : "3.  While it plays, bring the return input's gain (and the interface's output level, if it has one) up until "
                              "the marker sits on the target.");
    const std::optional<double> level = calibrateShownLevel(session_);
    scale_->setLevel(level);
    readout_->setText(captureLevelText(level));
    calibrate_->setText(busy ? QString::fromUtf8("Calibrating…") : session_.calibratedNow ? "Calibrate again" : "Calibrate");
    calibrate_->setWeight(session_.calibratedNow ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::filled);
    calibrate_->setEnabled(!busy);
    stopHint_->setVisible(busy);

    for (auto [check, reading] : {std::pair{tone_, toneReading(session_)}, std::pair{roundTrip_, roundTripReading(session_)},
                                  std::pair{headroom_, headroomReading(session_)}})
        check->set(reading.value, reading.ok);
    storedNote_->setVisible(!session_.calibratedNow && session_.state && session_.state->calibration);
}

} // namespace OxbaneStudio
