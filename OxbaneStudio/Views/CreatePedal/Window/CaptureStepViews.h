#pragma once
// The view of one step of the Create-pedal wizard. Each step view observes the window's session and
// is told to show it again after every change.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include <QPointer>
#include <QWidget>

namespace OxbaneStudio {

class CaptureStepView : public QWidget {
public:
    explicit CaptureStepView(CaptureSession& session, QWidget* parent = nullptr) : QWidget(parent), session_(session) {}
    virtual void refresh() {}

protected:
    CaptureSession& session_;
};

class EffectsRack;

// The view of the session's current step; the result step follows the effects host, when there is one.
CaptureStepView* makeCaptureStepView(CaptureSession& session, QPointer<EffectsRack> host);

}  // namespace OxbaneStudio
