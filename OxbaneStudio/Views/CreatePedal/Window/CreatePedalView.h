#pragma once
// The Create-pedal window's content: one capture session for the life of the window, shown as the
// seven-step wizard (step strip, the current step's view, footer with the job status, Back and
// Next). The frame holds no capture logic: it shows the session's published state and calls its
// operations.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class EffectsRack;
class CaptureProgressBar;
class CreatePedalSittingView;
class StudioButton;
class StudioText;
class WrappedText;

// The title the wizard shows for a step ("Name it", …) and its number counted from 1.
QString captureStepTitle(CaptureSession::Step step);
inline int captureStepNumber(CaptureSession::Step step) { return int(step) + 1; }
inline constexpr int captureStepCount = 7;

// The colours of a step's number disc against the current step.
struct StepMarkLook {
    QColor number;
    QColor fill;
    QColor ring;
    QColor title;
    QColor connector;  // the line after the step
    bool bold = false; // the title is semibold
};
StepMarkLook stepMarkLook(const StudioPalette& palette, CaptureSession::Step step, CaptureSession::Step current);

// The row of seven numbered steps with their titles and connecting lines; it only shows progress.
class StepStrip : public QWidget {
public:
    explicit StepStrip(const CaptureSession& session, QWidget* parent = nullptr);
    void refresh();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where the number disc of a step is drawn.
    QRectF discRect(CaptureSession::Step step) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout {
        QRectF disc[captureStepCount];
        QRectF title[captureStepCount];
        QRectF connector[captureStepCount - 1];
    };
    Layout layout() const;
    const CaptureSession& session_;
    CaptureSession::Step shown_;
};

// The job status, Back and Next (Finish on the truth step; nothing on the result step).
class CaptureFooter : public QWidget {
public:
    explicit CaptureFooter(CaptureSession& session, QWidget* parent = nullptr);
    void refresh();
    // The playing label with its part ("Grid — part 2 of 3").
    static QString playingLabel(const CaptureSession& session);

private:
    CaptureSession& session_;
    WrappedText* message_;
    StudioText* working_;
    QWidget* playing_;
    StudioButton* stop_;
    CaptureProgressBar* progress_;
    StudioText* playingLabel_;
    StudioButton* back_;
    StudioButton* next_;
};

class CreatePedalView : public QWidget {
public:
    // `rack`: what the session puts finished pedals on (held weakly); may be empty.
    CreatePedalView(AppModel& model, std::weak_ptr<CaptureRack> rack, QWidget* parent = nullptr);
    // The studio's effects host: finished pedals go onto its board and are made playable there.
    CreatePedalView(AppModel& model, EffectsRack& host, QWidget* parent = nullptr);
    ~CreatePedalView() override;

    CaptureSession& session() { return session_; }
    // Shows the session's current state again (the session calls it after every change).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // On the capture library `library`.
    CreatePedalView(AppModel& model, std::weak_ptr<CaptureRack> rack, std::filesystem::path library, QWidget* parent);
    void connectStudio();
    void studioChanged();
    void showStep();
    void closeSession();

    QPointer<AppModel> model_;
    std::weak_ptr<CaptureRack> rack_;
    // The host's adapter, kept alive by the window; the session holds it weakly.
    std::shared_ptr<CaptureRack> hostRack_;
    QPointer<EffectsRack> host_;
    CaptureSession session_;
    std::optional<RuruvavOzed::AudioDeviceInfo> device_;
    QWidget* wizard_;
    CreatePedalSittingView* sittingView_;
    StepStrip* strip_;
    QScrollArea* scroll_;
    QVBoxLayout* stepArea_;
    WrappedText* micWarning_;
    QWidget* stepView_ = nullptr;
    std::optional<CaptureSession::Step> stepShown_;
    CaptureFooter* footer_;
};

}  // namespace OxbaneStudio
