/*
 * Builds the view for the step the capture session stands on and names the widget after that step.
 * The step is read from the session at the call, so a later step needs another call. Both switches
 * list the steps by hand and have no default, so a new step needs a case in each.
 */
#include "OxbaneStudio/CreatePedalView/CaptureStepViews.h"

#include "OxbaneStudio/CreatePedalView/CapturePanelKit.h"
#include "OxbaneStudio/CreatePedalView/CreatePedalCalibrateStep.h"
#include "OxbaneStudio/CreatePedalView/CreatePedalNameStep.h"
#include "OxbaneStudio/CreatePedalView/CreatePedalWireStep.h"
#include "OxbaneStudio/CreatePedalSteps/CreatePedalDryStep.h"
#include "OxbaneStudio/CreatePedalSteps/CreatePedalGridStep.h"
#include "OxbaneStudio/CreatePedalSteps/CreatePedalResultStep.h"
#include "OxbaneStudio/CreatePedalSteps/CreatePedalTruthStep.h"
#include "OxbaneStudio/CreatePedalView/CreatePedalView.h"

#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {

const char* stepKey(CaptureSession::Step step)
{
    using Step = CaptureSession::Step;
    // These strings become part of the object names, so a lookup by name depends on their
    // spelling.
    switch (step) {
    case Step::name: return "name";
    case Step::wire: return "wire";
    case Step::calibrate: return "calibrate";
    case Step::dry: return "dry";
    case Step::grid: return "grid";
    case Step::truth: return "truth";
    case Step::result: return "result";
    }
    // Reached only by a value that matches no case above.
    return "";
}

} // namespace

CaptureStepView* makeCaptureStepView(CaptureSession& session, QPointer<EffectsRack> host)
{
    CaptureStepView* view = nullptr;
    // A step without a case would leave view null, and the naming after the switch dereferences
    // it.
    switch (session.step) {
    case CaptureSession::Step::name: view = new CreatePedalNameStep(session); break;
    case CaptureSession::Step::wire: view = new CreatePedalWireStep(session); break;
    case CaptureSession::Step::calibrate: view = new CreatePedalCalibrateStep(session); break;
    case CaptureSession::Step::dry: view = new CreatePedalDryStep(session, capturePickupPositions()); break;
    case CaptureSession::Step::grid: view = new CreatePedalGridStep(session); break;
    case CaptureSession::Step::truth: view = new CreatePedalTruthStep(session); break;
    case CaptureSession::Step::result: view = new CreatePedalResultStep(session, std::move(host)); break;
    }
    // The dry step, for example, is named step-dry.
    view->setObjectName(QString("step-") + stepKey(session.step));
    return view;
}

}  // namespace OxbaneStudio
