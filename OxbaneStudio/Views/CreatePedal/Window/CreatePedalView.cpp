#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Sitting/CreatePedalSittingView.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsCaptureRack.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/Shapes.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>

using Platform::ViewKit::Shape;

namespace OxbaneStudio {

using Step = CaptureSession::Step;

QString captureStepTitle(Step step)
{
    switch (step) {
    case Step::name: return "Name it";
    case Step::wire: return "Wire it";
    case Step::calibrate: return "Calibrate";
    case Step::dry: return "The dry side";
    case Step::grid: return "The knob grid";
    case Step::truth: return "Bypass and truth";
    case Step::result: return "Result";
    }
    return {};
}

StepMarkLook stepMarkLook(const StudioPalette& palette, Step step, Step current)
{
    if (step == current)
        return {palette.onAccent, palette.accent, StudioPalette::clear(), palette.text, palette.border, true};
    if (int(step) < int(current))
        return {palette.accent, palette.surface, palette.accent, palette.muted, palette.accent, false};
    return {palette.muted, palette.surface, palette.border, palette.muted, palette.border, false};
}

// --- StepStrip

namespace {

constexpr qreal stripMargin = 16;
constexpr qreal stripHeight = 44;
constexpr qreal discSize = 18;
constexpr qreal discGap = 6;
constexpr qreal connectorGap = 8;
constexpr qreal connectorMinimum = 8;

QFont titleFont(bool current) { return Fonts::system(11, current ? QFont::DemiBold : QFont::Normal); }

} // namespace

StepStrip::StepStrip(const CaptureSession& session, QWidget* parent) : QWidget(parent), session_(session), shown_(session.step)
{
    setObjectName("StepStrip");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

void StepStrip::refresh()
{
    shown_ = session_.step;
    setAccessibleName(QString("Step %1 of %2: %3").arg(captureStepNumber(shown_)).arg(captureStepCount).arg(captureStepTitle(shown_)));
    update();
}

StepStrip::Layout StepStrip::layout() const
{
    Layout out;
    qreal titles[captureStepCount];
    qreal fixed = 2 * stripMargin;
    for (int i = 0; i < captureStepCount; ++i) {
        const Step step = Step(i);
        titles[i] = QFontMetricsF(titleFont(step == shown_)).horizontalAdvance(captureStepTitle(step));
        fixed += discSize + discGap + titles[i];
        if (i + 1 < captureStepCount)
            fixed += 2 * connectorGap;
    }
    const qreal connector = std::max(connectorMinimum, (width() - fixed) / (captureStepCount - 1));
    const qreal middle = height() / 2.0;
    qreal x = stripMargin;
    for (int i = 0; i < captureStepCount; ++i) {
        out.disc[i] = QRectF(x, middle - discSize / 2, discSize, discSize);
        x += discSize + discGap;
        out.title[i] = QRectF(x, 0, titles[i], height());
        x += titles[i];
        if (i + 1 < captureStepCount) {
            x += connectorGap;
            out.connector[i] = QRectF(x, middle - 0.5, connector, 1);
            x += connector + connectorGap;
        }
    }
    return out;
}

QSize StepStrip::sizeHint() const { return minimumSizeHint(); }

QSize StepStrip::minimumSizeHint() const
{
    qreal width = 2 * stripMargin;
    for (int i = 0; i < captureStepCount; ++i) {
        width += discSize + discGap + QFontMetricsF(titleFont(true)).horizontalAdvance(captureStepTitle(Step(i)));
        if (i + 1 < captureStepCount)
            width += 2 * connectorGap + connectorMinimum;
    }
    return {int(std::ceil(width)), int(stripHeight)};
}

QRectF StepStrip::discRect(Step step) const { return layout().disc[int(step)]; }

void StepStrip::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    const Layout places = layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont number = Fonts::tabular(10, QFont::Bold);
    for (int i = 0; i < captureStepCount; ++i) {
        const Step step = Step(i);
        const StepMarkLook look = stepMarkLook(palette, step, shown_);
        Shape::circle().fill(painter, places.disc[i], look.fill);
        Shape::circle().strokeInside(painter, places.disc[i], look.ring, 1);
        painter.setFont(number);
        painter.setPen(look.number);
        painter.drawText(places.disc[i], Qt::AlignCenter, QString::number(captureStepNumber(step)));
        painter.setFont(titleFont(step == shown_));
        painter.setPen(look.title);
        painter.drawText(places.title[i], Qt::AlignLeft | Qt::AlignVCenter, captureStepTitle(step));
        if (i + 1 < captureStepCount)
            painter.fillRect(places.connector[i], look.connector);
    }
}

// --- CaptureFooter

CaptureFooter::CaptureFooter(CaptureSession& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      message_(new WrappedText(Fonts::system(12), 0, &StudioPalette::warn)),
      working_(new StudioText({}, Fonts::system(12), &StudioPalette::muted)),
      playing_(new QWidget),
      stop_(new StudioButton("Stop", StudioButtonStyle::Weight::bordered)),
      progress_(new CaptureProgressBar),
      playingLabel_(new StudioText({}, Fonts::system(12))),
      back_(new StudioButton("Back", StudioButtonStyle::Weight::bordered)),
      next_(new StudioButton("Next", StudioButtonStyle::Weight::filled))
{
    setObjectName("Footer");
    setMinimumHeight(30);
    message_->setObjectName("message");
    working_->setObjectName("working");
    stop_->setObjectName("stop");
    progress_->setObjectName("progress");
    playingLabel_->setObjectName("playingLabel");
    back_->setObjectName("back");
    next_->setObjectName("next");
    progress_->setFixedWidth(160);

    auto* playing = new QHBoxLayout(playing_);
    playing->setContentsMargins(0, 0, 0, 0);
    playing->setSpacing(10);
    playing->addWidget(stop_);
    playing->addWidget(progress_);
    playing->addWidget(playingLabel_, 1);

    // The status takes the free width, whichever of its three faces shows.
    auto* status = new QWidget;
    auto* faces = new QHBoxLayout(status);
    faces->setContentsMargins(0, 0, 0, 0);
    faces->addWidget(message_, 1, Qt::AlignVCenter);
    faces->addWidget(working_, 1);
    faces->addWidget(playing_, 1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(status, 1);
    row->addSpacing(10);
    row->addWidget(back_);
    row->addWidget(next_);

    connect(stop_, &QAbstractButton::clicked, this, [this] { session_.cancel(); });
    connect(back_, &QAbstractButton::clicked, this, [this] {
        if (session_.activity.isBusy() || session_.step == Step::name)
            return;
        session_.message.clear();
        session_.step = Step(int(session_.step) - 1);
        if (session_.changed)
            session_.changed();
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (session_.canGoOn())
            session_.goOn();
    });
    refresh();
}

QString CaptureFooter::playingLabel(const CaptureSession& session)
{
    QString label = QString::fromStdString(session.activity.label);
    if (session.part.second > 1)
        label += QString(" — part %1 of %2").arg(session.part.first).arg(session.part.second);
    return label;
}

void CaptureFooter::refresh()
{
    using Kind = CaptureSession::Activity::Kind;
    const Kind kind = session_.activity.kind;
    // A long message takes at most three lines.
    QString message = QString::fromStdString(session_.message);
    message_->setText(message);
    message_->setMaximumHeight(int(std::ceil(QFontMetricsF(Fonts::system(12)).lineSpacing() * 3)) + 2);
    message_->setVisible(kind == Kind::idle && !message.isEmpty());
    working_->setText(QString::fromStdString(session_.activity.label) + "…");
    working_->setVisible(kind == Kind::working);
    playingLabel_->setText(playingLabel(session_));
    progress_->setValue(session_.progress);
    playing_->setVisible(kind == Kind::playing);

    const bool busy = session_.activity.isBusy();
    back_->setEnabled(!busy && session_.step != Step::name);
    next_->setVisible(session_.step != Step::result);
    next_->setText(session_.step == Step::truth ? "Finish" : "Next");
    next_->setEnabled(session_.canGoOn());
}

// --- CreatePedalView

CreatePedalView::CreatePedalView(AppModel& model, std::weak_ptr<CaptureRack> rack, QWidget* parent)
    : CreatePedalView(model, std::move(rack), RuruvavOzed::CaptureFolder::libraryURL(), parent)
{
}

CreatePedalView::CreatePedalView(AppModel& model, std::weak_ptr<CaptureRack> rack, std::filesystem::path library, QWidget* parent)
    : QWidget(parent), model_(&model), rack_(std::move(rack)), session_(std::move(library))
{
    setObjectName("CreatePedalView");
    setMinimumSize(900, 680);
    setFont(Fonts::system(12));

    // Two faces: the step wizard, and the sitting view that replaces all of it during a sitting.
    auto* faces = new QVBoxLayout(this);
    faces->setContentsMargins(0, 0, 0, 0);
    faces->setSpacing(0);
    wizard_ = new QWidget;
    wizard_->setObjectName("wizard");
    sittingView_ = new CreatePedalSittingView(session_);
    faces->addWidget(wizard_, 1);
    faces->addWidget(sittingView_, 1);
    auto* wizard = new QVBoxLayout(wizard_);
    wizard->setContentsMargins(0, 0, 0, 0);
    wizard->setSpacing(0);
    strip_ = new StepStrip(session_);
    wizard->addWidget(strip_);
    wizard->addWidget(new Rule);

    scroll_ = new QScrollArea;
    scroll_->setObjectName("stepScroll");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* area = new QWidget;
    area->setObjectName("stepArea");
    area->setAutoFillBackground(false);
    stepArea_ = new QVBoxLayout(area);
    stepArea_->setContentsMargins(20, 18, 20, 18);
    stepArea_->setSpacing(14);
    micWarning_ = new WrappedText(Fonts::system(12), 0, &StudioPalette::record);
    micWarning_->setObjectName("micWarning");
    micWarning_->setText("Microphone access is off for Oxbane Studio (the desktop's Settings › Privacy › Microphone): "
                         "nothing can be recorded.");
    stepArea_->addWidget(micWarning_);
    stepArea_->addStretch(1);  // pins the step to the top
    scroll_->setWidget(area);
    scroll_->viewport()->setAutoFillBackground(false);
    wizard->addWidget(scroll_, 1);

    wizard->addWidget(new Rule);
    footer_ = new CaptureFooter(session_);
    wizard->addWidget(footer_);

    // Return presses the forward button, as a window's default button.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (auto* next = findChild<StudioButton*>("next"); next && next->isVisible() && next->isEnabled())
                next->click();
        });
    }

    session_.changed = [this] { refresh(); };
    // The night's folder and its listening page go through the replaceable presenter.
    session_.workspace.open = [](const std::filesystem::path& path) {
        Platform::ViewKit::Presenter::current().open(QString::fromStdString(path.string()));
    };
    session_.workspace.reveal = [](const std::filesystem::path& path) {
        Platform::ViewKit::Presenter::current().reveal(QString::fromStdString(path.string()));
    };
    connect(&model, &AppModel::changed, this, [this] { studioChanged(); });
    device_ = model.device;
    refresh();
}

// The host's library is the session's: the window does not look the user's folders up again.
CreatePedalView::CreatePedalView(AppModel& model, EffectsRack& host, QWidget* parent)
    : CreatePedalView(model, std::weak_ptr<CaptureRack>{}, host.library(), parent)
{
    host_ = &host;
    hostRack_ = std::make_shared<EffectsCaptureRack>(host);
    rack_ = hostRack_;
    session_.rack = rack_;
    // The result step follows the host's registry and its fittings.
    connect(&host, &EffectsRack::changed, this, [this] { refresh(); });
    connect(&host, &EffectsRack::registryChanged, this, [this] { refresh(); });
}

CreatePedalView::~CreatePedalView()
{
    session_.changed = nullptr;
    closeSession();
}

void CreatePedalView::connectStudio()
{
    session_.rack = rack_;
    session_.songIsPlaying = [model = model_] { return model && model->isPlaying; };
    if (model_ && model_->device)
        session_.host = CaptureSession::Host{model_->device->uid, int(model_->engine.sampleRate()), model_->engine.bufferFrames()};
    else
        session_.host.reset();
}

void CreatePedalView::studioChanged()
{
    if (!model_)
        return;
    if (model_->device != device_) {
        device_ = model_->device;
        connectStudio();
        // The wire step says when the open song holds the interface: it has to hear of a new one.
        refresh();
    }
    micWarning_->setVisible(model_->micDenied);
}

void CreatePedalView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    device_ = model_ ? model_->device : std::nullopt;
    connectStudio();
    session_.refresh();
    refresh();
}

void CreatePedalView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        closeSession();
}

void CreatePedalView::closeSession()
{
    session_.cancel();
    session_.engine().close();
}

void CreatePedalView::refresh()
{
    const bool sitting = session_.isSitting();
    wizard_->setVisible(!sitting);
    sittingView_->setVisible(sitting);
    if (sitting) {
        sittingView_->refresh();
        return;
    }
    strip_->refresh();
    footer_->refresh();
    micWarning_->setVisible(model_ && model_->micDenied);
    showStep();
}

void CreatePedalView::showStep()
{
    if (stepShown_ == session_.step) {
        if (auto* view = dynamic_cast<CaptureStepView*>(stepView_))
            view->refresh();
        return;
    }
    if (stepView_) {
        stepArea_->removeWidget(stepView_);
        stepView_->hide();
        stepView_->deleteLater();
    }
    stepView_ = makeCaptureStepView(session_, host_);
    stepShown_ = session_.step;
    stepArea_->insertWidget(stepArea_->indexOf(micWarning_) + 1, stepView_);
    // Each step opens at its top: the scroll position belongs to the step that was scrolled, and a
    // shorter step would otherwise open half empty with the thumb at the bottom.
    scroll_->verticalScrollBar()->setValue(0);
}

}  // namespace OxbaneStudio
