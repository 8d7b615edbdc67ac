#pragma once
// What a capture produces: a captures-only pedal, the raw material for a model; with the wiring mode,
// also what that mode means for the signal the pedal sees.
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "RuruvavOzed/Capture/CapturePedal.h"

#include <optional>

namespace OxbaneStudio {

// A small capsule with a label: filled in `accentSoft`, or outlined on `surface`.
class CaptureChip : public QWidget {
public:
    CaptureChip(const QString& text, bool filled, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool filled_;
};

class CaptureKindPanel : public CapturePanel {
public:
    explicit CaptureKindPanel(std::optional<RuruvavOzed::CaptureMode> mode, QWidget* parent = nullptr);
    void setMode(std::optional<RuruvavOzed::CaptureMode> mode);

private:
    CaptureChip* modeChip_;
    CaptureNote* note_;
};

} // namespace OxbaneStudio
