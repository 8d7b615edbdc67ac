#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QHBoxLayout>

#include <algorithm>

namespace OxbaneStudio {

void publishCapture(CaptureSession& session)
{
    if (session.changed)
        session.changed();
}

// --- CaptureField

CaptureField::CaptureField(CaptureSession& session, std::string CaptureSession::*field, const QString& placeholder, int width)
    : CaptureField(
          session, [&session, field] { return session.*field; }, [&session, field](const std::string& text) { session.*field = text; },
          placeholder, width)
{
}

CaptureField::CaptureField(CaptureSession& session, std::function<std::string()> read, std::function<void(const std::string&)> write,
                           const QString& placeholder, int width)
    : read_(std::move(read))
{
    studioField(this, 12);
    setPlaceholderText(placeholder);
    setFixedWidth(width);
    connect(this, &QLineEdit::textEdited, this, [&session, write = std::move(write)](const QString& text) {
        write(text.toStdString());
        publishCapture(session);
    });
    refresh();
}

void CaptureField::refresh()
{
    const QString value = QString::fromStdString(read_());
    if (text() != value)
        setText(value);
}

// --- CaptureBusyRow

CaptureBusyRow::CaptureBusyRow(CaptureSession& session, QWidget* parent)
    : QWidget(parent), session_(session), progress_(new CaptureProgressBar), level_(new LevelBar)
{
    setObjectName("busyRow");
    auto* stop = new StudioButton("Stop", StudioButtonStyle::Weight::bordered);
    stop->setObjectName("stopRun");
    progress_->setObjectName("runProgress");
    progress_->setFixedWidth(200);
    level_->setObjectName("runLevel");
    level_->setFixedSize(120, 8);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(stop, 0, Qt::AlignVCenter);
    row->addWidget(progress_, 0, Qt::AlignVCenter);
    row->addWidget(level_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    connect(stop, &QAbstractButton::clicked, this, [this] { session_.cancel(); });
    refresh();
}

void CaptureBusyRow::refresh()
{
    progress_->setValue(session_.progress);
    level_->setLevel(session_.liveLevel);
}

// --- options and texts

QList<StudioPicker::Option> deviceOptions(const CaptureSession& session)
{
    QList<StudioPicker::Option> options;
    for (const RuruvavOzed::AudioDeviceInfo& device : session.devices)
        options.append({qs(device.uid), qs(device.name)});
    return options;
}

void pickCaptureDevice(CaptureSession& session, const QVariant& uid)
{
    for (const RuruvavOzed::AudioDeviceInfo& device : session.devices)
        if (qs(device.uid) == uid.toString()) {
            session.pick(device);
            publishCapture(session);
            return;
        }
}

QList<StudioPicker::Option> channelOptions(const std::vector<std::string>& names)
{
    QList<StudioPicker::Option> options;
    for (int i = 0; i < int(names.size()); ++i)
        options.append({i, QString::number(i + 1) + " · " + QString::fromStdString(names[size_t(i)])});
    return options;
}

QString channelLabel(const QList<StudioPicker::Option>& options, int channel, const QString& fallback)
{
    for (const auto& option : options)
        if (option.value.toInt() == channel)
            return option.title;
    return fallback + QString::number(channel + 1);
}

QString knobSettingsText(const std::vector<std::string>& knobNames, const std::vector<int>& settings)
{
    QStringList pieces;
    const size_t count = std::min(knobNames.size(), settings.size());
    for (size_t i = 0; i < count; ++i)
        pieces << qs(knobNames[i]) + " " + QString::number(settings[i]);
    return pieces.join(" · ");
}

WrappedText* captureHint(const QString& text, QColor StudioPalette::*role)
{
    auto* hint = new WrappedText(Fonts::system(10), 0, role);
    hint->setText(text);
    hint->setAsksForItsWidth();
    return hint;
}

WrappedText* captureText(const QString& text, QColor StudioPalette::*role)
{
    auto* wrapped = new WrappedText(Fonts::system(12), 0, role);
    wrapped->setText(text);
    return wrapped;
}

QWidget* captureLine(std::initializer_list<QWidget*> items, bool stretch)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget* item : items)
        if (item)
            row->addWidget(item, 0, Qt::AlignVCenter);
    if (stretch)
        row->addStretch(1);
    return line;
}

} // namespace OxbaneStudio
