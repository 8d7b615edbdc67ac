#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalCalibrateStep.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalNameStep.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalWireStep.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalDryStep.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalGridStep.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalResultStep.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalTruthStep.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {

const char* stepKey(CaptureSession::Step step)
{
    using Step = CaptureSession::Step;
    switch (step) {
    case Step::name: return "name";
    case Step::wire: return "wire";
    case Step::calibrate: return "calibrate";
    case Step::dry: return "dry";
    case Step::grid: return "grid";
    case Step::truth: return "truth";
    case Step::result: return "result";
    }
    return "";
}

} // namespace

CaptureStepView* makeCaptureStepView(CaptureSession& session, QPointer<EffectsRack> host)
{
    CaptureStepView* view = nullptr;
    switch (session.step) {
    case CaptureSession::Step::name: view = new CreatePedalNameStep(session); break;
    case CaptureSession::Step::wire: view = new CreatePedalWireStep(session); break;
    case CaptureSession::Step::calibrate: view = new CreatePedalCalibrateStep(session); break;
    case CaptureSession::Step::dry: view = new CreatePedalDryStep(session, capturePickupPositions()); break;
    case CaptureSession::Step::grid: view = new CreatePedalGridStep(session); break;
    case CaptureSession::Step::truth: view = new CreatePedalTruthStep(session); break;
    case CaptureSession::Step::result: view = new CreatePedalResultStep(session, std::move(host)); break;
    }
    view->setObjectName(QString("step-") + stepKey(session.step));
    return view;
}

}  // namespace OxbaneStudio
