// The capture headers come before any Qt header (see the session's header).
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalSittingPanel.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/ViewKit/Layout.h"

#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;

CreatePedalSittingPanel::CreatePedalSittingPanel(CaptureSession& session, QWidget* parent)
    : CapturePanel(QString::fromUtf8("The sitting — pick up the guitar once"), parent),
      session_(session),
      noDevice_(new StudioText("No interface with both inputs and outputs was found.", Fonts::system(12), &StudioPalette::warn)),
      device_(new StudioPicker({}, {}, 200)),
      send_(new StudioPicker({}, {}, 150)),
      return_(new StudioPicker({}, {}, 150)),
      start_(new StudioButton("Start a sitting", StudioButtonStyle::Weight::filled))
{
    setObjectName("sittingPanel");
    noDevice_->setObjectName("sittingNoDevice");
    device_->setObjectName("sittingDevice");
    device_->setAccessibleLabel(QStringLiteral("Interface"));
    send_->setObjectName("sittingSend");
    send_->setAccessibleLabel(QStringLiteral("Send, to the pedal"));
    return_->setObjectName("sittingReturn");
    return_->setAccessibleLabel(QStringLiteral("Return, from the pedal"));
    start_->setObjectName("startSitting");
    connect(device_, &StudioPicker::selectionEdited, this, [this](const QVariant& uid) { pickCaptureDevice(session_, uid); });
    connect(send_, &StudioPicker::selectionEdited, this, [this](const QVariant& channel) { session_.setOutput(channel.toInt()); });
    connect(return_, &StudioPicker::selectionEdited, this, [this](const QVariant& channel) { session_.setInput(channel.toInt()); });
    connect(start_, &QAbstractButton::clicked, this, [this] { session_.startSitting(); });

    body()->addWidget(captureText(QString::fromUtf8("One guitar pass to the click, then plug in a pedal, wait, unplug it, plug in the next: "
                                                    "each is heard, recorded through the reamp box, fitted and saved as a card — Pedal 1 · "
                                                    "tonight's date · the time — with no click. You name them at the end.")));
    body()->addWidget(noDevice_);
    // The words between the pickers keep their whole width: the pickers' widths are fixed, so a
    // narrow row would otherwise take its room out of the words alone and cut "return" to "r…".
    const auto word = [](const char* text) {
        auto* label = new StudioText(text, Fonts::system(12), &StudioPalette::muted);
        label->setMinimumWidth(label->sizeHint().width());
        return label;
    };
    // The pickers' fixed widths make the row 610 points wide: where the step's column is narrower (the
    // window at its own size, the pedal drawing beside the column) the channel pickers go under the
    // interface instead of pushing the drawing out of the window.
    using Row = Platform::ViewKit::RowArrangements::Row;
    QWidget* send = word("send");
    QWidget* back = word("return");
    pickers_ = new Platform::ViewKit::RowArrangements({{Row{device_, send, send_, back, return_, nullptr}},
                                                       {Row{device_, nullptr}, Row{send, send_, back, return_, nullptr}}},
                                                      10, 8, QMargins());
    body()->addWidget(pickers_);
    body()->addSpacing(4);
    body()->addWidget(captureLine({start_, captureHint("the send through the ProRMP into the pedal, the pedal into the return (an "
                                                       "instrument input); it calibrates by itself")}));
    refresh();
}

void CreatePedalSittingPanel::refresh()
{
    const bool none = session_.devices.empty();
    noDevice_->setVisible(none);
    pickers_->setVisible(!none);
    device_->setOptions(deviceOptions(session_));
    device_->setSelection(qs(session_.deviceUID));
    const auto device = session_.device();
    send_->setOptions(channelOptions(device ? device->outputNames : std::vector<std::string>{}));
    send_->setSelection(session_.output);
    return_->setOptions(channelOptions(device ? device->inputNames : std::vector<std::string>{}));
    return_->setSelection(session_.input);
    start_->setEnabled(!captureBusy(session_) && device.has_value());
}

} // namespace OxbaneStudio
