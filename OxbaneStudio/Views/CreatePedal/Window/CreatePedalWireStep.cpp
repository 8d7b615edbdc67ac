#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalWireStep.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePatchPicture.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;

std::vector<int> wireRateOptions(const CaptureSession& session)
{
    if (const auto device = session.device())
        return session.rates(*device);
    return {session.sampleRate};
}

CreatePedalWireStep::CreatePedalWireStep(CaptureSession& session, QWidget* parent)
    : CaptureStepView(session, parent),
      noDevice_(new StudioText("No interface with both inputs and outputs was found.", font(), &StudioPalette::warn)),
      deviceRows_(new QWidget),
      device_(new StudioPicker({}, {}, 240)),
      rate_(new StudioPicker({}, {}, 96)),
      rateLock_(new StudioText({}, Fonts::system(10), &StudioPalette::muted)),
      rateHint_(captureHint({})),
      send_(new StudioPicker({}, {}, 200)),
      return_(new StudioPicker({}, {}, 200)),
      monitor_(new StudioPicker({}, {}, 200)),
      clickNote_(new CaptureNote("The click and the send share outputs here. The click is off whenever the app plays into the pedal, so "
                                 "no recording is harmed; you will hear what is sent to the pedal where you hear the click. Pick "
                                 "separate outputs if the interface has them.")),
      clickWarning_(captureText("On this pair the interface's monitor (volume) knob is the send level. Set it before you calibrate and "
                                "do not touch it until the capture is finished; turn the speakers down at the speakers.",
                                &StudioPalette::warn)),
      checkSend_(new StudioButton("Play a short tone", StudioButtonStyle::Weight::bordered)),
      sendHint_(captureHint(QString::fromUtf8("two seconds at −18 dBFS, with the patch below plugged and the pedal off"))),
      sendMark_(new CaptureSymbol("checkmark.circle.fill", &StudioPalette::accent)),
      sendResult_(new StudioText({}, font())),
      patchPanel_(new CapturePanel({})),
      patch_(new CapturePatchPicture)
{
    noDevice_->setObjectName("noDevice");
    device_->setObjectName("devicePicker");
    device_->setAccessibleLabel(QStringLiteral("Interface"));
    rate_->setObjectName("ratePicker");
    rateHint_->setObjectName("rateHint");
    rateLock_->setObjectName("rateLock");
    rateLock_->setSymbol("lock.fill");
    send_->setObjectName("sendPicker");
    send_->setAccessibleLabel(QStringLiteral("Send, to the pedal"));
    return_->setObjectName("returnPicker");
    return_->setAccessibleLabel(QStringLiteral("Return, from the pedal"));
    monitor_->setObjectName("monitorPicker");
    clickNote_->setObjectName("clickNote");
    clickWarning_->setObjectName("clickWarning");
    checkSend_->setObjectName("checkSend");
    sendHint_->setObjectName("sendHint");
    sendMark_->setObjectName("sendMark");
    sendResult_->setObjectName("sendResult");
    patchPanel_->setObjectName("patchPanel");

    connect(device_, &StudioPicker::selectionEdited, this, [this](const QVariant& uid) { pickCaptureDevice(session_, uid); });
    connect(rate_, &StudioPicker::selectionEdited, this, [this](const QVariant& rate) {
        session_.sampleRate = rate.toInt();
        publishCapture(session_);
    });
    connect(send_, &StudioPicker::selectionEdited, this, [this](const QVariant& channel) { session_.setOutput(channel.toInt()); });
    connect(return_, &StudioPicker::selectionEdited, this, [this](const QVariant& channel) { session_.setInput(channel.toInt()); });
    connect(monitor_, &StudioPicker::selectionEdited, this, [this](const QVariant& channel) {
        session_.monitorOutput = channel.toInt();
        publishCapture(session_);
    });
    connect(checkSend_, &QAbstractButton::clicked, this, [this] { session_.checkSend(); });

    auto* interface = new CapturePanel("The interface");
    interface->setObjectName("interfacePanel");
    interface->body()->addWidget(noDevice_);
    auto* rows = new QVBoxLayout(deviceRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    rows->addWidget(new CaptureRow("Interface", device_));
    rows->addWidget(new CaptureRow("Sample rate", captureLine({rate_, rateLock_, rateHint_})));
    rows->addWidget(new CaptureRow("Send, to the pedal", captureLine({send_, captureHint("plays on this output and the one after it")})));
    rows->addWidget(new CaptureRow("Return, from the pedal", captureLine({return_, captureHint("an instrument (hi-Z) input")})));
    rows->addWidget(new CaptureRow("Click and listening", captureLine({monitor_, captureHint("your headphones or speakers")})));
    rows->addWidget(clickNote_);
    rows->addWidget(clickWarning_);
    rows->addWidget(new CaptureRow("Send check", captureLine({checkSend_, sendHint_, sendMark_, sendResult_})));
    interface->body()->addWidget(deviceRows_);

    auto* between = new CapturePanel("Between the interface and the pedal");
    between->setObjectName("modePanel");
    for (CaptureMode mode : allCaptureModes) {
        auto* choice = new CaptureChoice(qs(std::string(title(mode))), qs(std::string(note(mode))), [this, mode] {
            session_.mode = mode;
            publishCapture(session_);
        });
        choice->setObjectName("mode-" + qs(std::string(id(mode))));
        modes_.push_back(choice);
        between->body()->addWidget(choice);
    }
    between->body()->addWidget(new CaptureNote("Either way is allowed. The mode is written in every manifest and on the pedal's card."));

    patchPanel_->body()->addSpacing(10);
    patchPanel_->body()->addWidget(patch_);
    patchPanel_->body()->addSpacing(10);
    patchPanel_->body()->addWidget(new CaptureNote("Plug it as drawn, with the pedal powered. Turn the return input's gain down before you go "
                                                   "on: the next step sets it. Next opens the interface; nothing plays until you ask."));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(interface);
    column->addWidget(between);
    column->addWidget(patchPanel_);
    refresh();
}

void CreatePedalWireStep::refresh()
{
    const bool none = session_.devices.empty();
    noDevice_->setVisible(none);
    deviceRows_->setVisible(!none);

    device_->setOptions(deviceOptions(session_));
    device_->setSelection(qs(session_.deviceUID));

    const std::vector<int> rates = wireRateOptions(session_);
    QList<StudioPicker::Option> rateOptions;
    for (int rate : rates)
        rateOptions.append({rate, qs(CaptureFormat::hz(rate))});
    rate_->setOptions(rateOptions);
    rate_->setSelection(session_.sampleRate);
    rate_->setEnabled(rates.size() >= 2 && !session_.isLocked());
    if (session_.host && session_.host->uid == session_.deviceUID) {
        rateLock_->setVisible(false);
        rateHint_->setText("the open song holds this interface at its rate");
        rateHint_->setVisible(true);
    } else if (session_.isLocked()) {
        rateLock_->setVisible(true);
        rateHint_->setText("fixed once audio is recorded");
        rateHint_->setVisible(true);
    } else {
        rateLock_->setVisible(false);
        rateHint_->setVisible(false);
    }

    const auto device = session_.device();
    const QList<StudioPicker::Option> outputs = channelOptions(device ? device->outputNames : std::vector<std::string>{});
    const QList<StudioPicker::Option> inputs = channelOptions(device ? device->inputNames : std::vector<std::string>{});
    send_->setOptions(outputs);
    send_->setSelection(session_.output);
    return_->setOptions(inputs);
    return_->setSelection(session_.input);
    monitor_->setOptions(outputs);
    monitor_->setSelection(session_.monitorOutput);
    clickNote_->setVisible(session_.clickReachesPedal());
    clickWarning_->setVisible(session_.clickReachesPedal());

    checkSend_->setEnabled(!captureBusy(session_));
    const std::optional<double> check = session_.sendCheck;
    sendHint_->setVisible(!check);
    sendMark_->setVisible(check.has_value());
    sendResult_->setVisible(check.has_value());
    if (check) {
        const bool back = *check >= -70;
        sendMark_->set(back ? "checkmark.circle.fill" : "exclamationmark.triangle.fill", back ? &StudioPalette::accent : &StudioPalette::warn);
        sendResult_->setText(back ? QString::asprintf("came back at %.1f dBFS", *check) : QString("nothing came back"));
        sendResult_->setRole(back ? &StudioPalette::text : &StudioPalette::warn);
    }

    for (size_t i = 0; i < modes_.size(); ++i)
        modes_[i]->setOn(allCaptureModes[i] == session_.mode);
    const bool direct = session_.mode == CaptureMode::direct;
    patchPanel_->setTitle(QString::fromUtf8("The patch — ") + (direct ? "direct" : "through a reamp box"));
    patch_->set({qs(session_.name), qs(session_.paint), channelLabel(outputs, session_.output, "Output "),
                 channelLabel(inputs, session_.input, "Input "), session_.mode, false});
}

} // namespace OxbaneStudio
