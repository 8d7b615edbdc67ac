#include "OxbaneStudio/Views/Shell/DeviceLine.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Layout.h"

#include <cmath>

#include <QPainter>

namespace OxbaneStudio {

using namespace Platform::ViewKit;

namespace {
StudioText* deviceLineMuted(const QString& text = {}) {
    auto* label = new StudioText(text, Fonts::system(12), &StudioPalette::muted);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}
}  // namespace

DeviceLine::DeviceLine(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("DeviceLine"));
    problem_ = deviceLineMuted();
    problem_->setObjectName(QStringLiteral("DeviceProblem"));
    problem_->setRole(&StudioPalette::record);
    waiting_ = deviceLineMuted();
    waiting_->setObjectName(QStringLiteral("DeviceWaiting"));
    silent_ = deviceLineMuted();
    silent_->setObjectName(QStringLiteral("DeviceSilent"));
    silent_->setRole(&StudioPalette::warn);
    retry_ = new StudioButton(QStringLiteral("Retry"), StudioButtonStyle::Weight::bordered);
    retry_->setObjectName(QStringLiteral("DeviceRetry"));
    name_ = deviceLineMuted();
    rate_ = deviceLineMuted();
    buffer_ = deviceLineMuted();
    roundTrip_ = deviceLineMuted();
    roundTrip_->setObjectName(QStringLiteral("DeviceRoundTrip"));
    dropouts_ = deviceLineMuted();
    dropouts_->setObjectName(QStringLiteral("DeviceDropouts"));
    dropouts_->setRole(&StudioPalette::warn);
    for (int i = 0; i < 3; ++i) separators_ << deviceLineMuted(QStringLiteral("\u00B7"));

    auto* row = hstack(8, {problem_, waiting_, silent_, retry_, name_, separators_[0], rate_, separators_[1], buffer_, separators_[2],
                           roundTrip_, dropouts_, nullptr},
                       this);
    row->setContentsMargins(14, 5, 14, 5);

    connect(retry_, &QAbstractButton::clicked, this, [this] { model_.openDevice(); });
    connect(&model_, &AppModel::changed, this, &DeviceLine::follow);
    follow();
}

void DeviceLine::follow() {
    const bool problem = model_.deviceError.has_value();
    const bool open = !problem && model_.device.has_value();
    waiting_->setVisible(model_.deviceWaiting.has_value() && !problem && !open);
    if (model_.deviceWaiting) waiting_->setText(QString::fromStdString(*model_.deviceWaiting));
    silent_->setVisible(model_.deviceSilent.has_value() && !problem);
    if (model_.deviceSilent) silent_->setText(QString::fromStdString(*model_.deviceSilent));
    problem_->setVisible(problem);
    retry_->setVisible(problem);
    for (QWidget* item : {static_cast<QWidget*>(name_), static_cast<QWidget*>(rate_), static_cast<QWidget*>(buffer_),
                          static_cast<QWidget*>(roundTrip_)})
        item->setVisible(open);
    for (StudioText* separator : separators_) separator->setVisible(open);
    dropouts_->setVisible(open && model_.xruns >= 1);
    if (problem) problem_->setText(QString::fromStdString(*model_.deviceError));
    if (!open) return;

    name_->setText(QString::fromStdString(model_.device->name));
    rate_->setText(QString::number(std::llround(model_.engine.sampleRate())) + QStringLiteral(" Hz"));
    buffer_->setText(QString::number(model_.engine.bufferFrames()) + QStringLiteral(" frames"));
    if (model_.measured) {
        roundTrip_->setText(QStringLiteral("round trip %1 samples (measured)").arg(*model_.measured));
        roundTrip_->setRole(&StudioPalette::muted);
        roundTrip_->setToolTip(QStringLiteral("Measured by loopback; the device reports %1.").arg(model_.reported));
    } else {
        roundTrip_->setText(QStringLiteral("round trip %1 samples (reported)").arg(model_.reported));
        roundTrip_->setRole(&StudioPalette::warn);
        roundTrip_->setToolTip(QStringLiteral(
            "What the device reports \u2014 not measured yet. Settings \u203A Audio \u203A Measure\u2026 plays six clicks "
            "through a patch cable."));
    }
    dropouts_->setText(QStringLiteral("\u00B7 %1 dropouts since open").arg(model_.xruns));
}

QStringList DeviceLine::shownTexts() const {
    QStringList texts;
    for (QWidget* item : {static_cast<QWidget*>(problem_), static_cast<QWidget*>(waiting_), static_cast<QWidget*>(silent_),
                          static_cast<QWidget*>(retry_),
                          static_cast<QWidget*>(name_),
                          static_cast<QWidget*>(separators_[0]), static_cast<QWidget*>(rate_),
                          static_cast<QWidget*>(separators_[1]), static_cast<QWidget*>(buffer_),
                          static_cast<QWidget*>(separators_[2]), static_cast<QWidget*>(roundTrip_),
                          static_cast<QWidget*>(dropouts_)}) {
        if (item->isHidden()) continue;
        if (auto* text = dynamic_cast<StudioText*>(item)) texts << text->text();
        else if (auto* button = dynamic_cast<StudioButton*>(item)) texts << button->text();
    }
    return texts;
}

void DeviceLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), studioPalette(this).background);
}

}  // namespace OxbaneStudio
