/*
 * Turns a parsed action record into a widget and keeps it current. The record is copied into
 * Inputs, props() joins these with the bridged host callback, and the VornAction child draws the
 * result. The registry gets one function that builds a view and one that feeds an existing view
 * through setInputs, so the child and its form outlive a new payload.
 */
#include "VornDocKit/Blocks/Action/ActionBlockView.h"

#include "VornDocKit/Blocks/Form/FormBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

ActionBlockView::Inputs inputsOf(const block::Action& action)
{
    return {action.method, action.target, action.label, action.fields, action.confirm};
}

} // namespace

ActionBlockView::ActionBlockView(Inputs inputs, HostSubmit onSubmit, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), onSubmit_(std::move(onSubmit))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // props() reads inputs_ and onSubmit_, so both must be set by the initialiser list before this
    // runs.
    action_ = new VornAction(props(), this);
    layout->addWidget(action_);
}

void ActionBlockView::setInputs(Inputs inputs, HostSubmit onSubmit)
{
    // Both members are stored before props() reads them; the other order would give the child the
    // old payload.
    inputs_ = std::move(inputs);
    onSubmit_ = std::move(onSubmit);
    action_->setProps(props());
}

QString ActionBlockView::submitLabel() const
{
    // Only the label counts here. The words come from the same resolve() that names the button, so
    // the host receives what the user pressed.
    return VornActionStyle::resolve(std::nullopt, QString(), inputs_.label, std::nullopt, 0, false).submitLabel;
}

VornForm::SubmitCallback ActionBlockView::bridge() const
{
    // Wrapping an empty host callback would still give a non-empty function, and the form would
    // turn editable.
    if (!onSubmit_) return {};
    return [host = onSubmit_, label = submitLabel()](const VornForm::Values& values) {
        host(VornDocFormSubmission{label, values});
    };
}

VornAction::Props ActionBlockView::props() const
{
    return {inputs_.method, inputs_.target, inputs_.label, FormBlockView::fields(inputs_.fields), inputs_.confirm, bridge()};
}

void ActionBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::action,
                 {[](const NativeBlock& block, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new ActionBlockView(inputsOf(*block.get_if<block::Action>()), environment.host.formSubmit, parent);
                  },
                  [](QWidget* view, const NativeBlock& block, const VornDocEnvironment& environment) {
                      // The cast relies on the view having been made by the function above.
                      static_cast<ActionBlockView*>(view)->setInputs(inputsOf(*block.get_if<block::Action>()),
                                                                     environment.host.formSubmit);
                  }});
}

} // namespace VornDocKit
