/*
 * Turns a parsed recipient-picker block into a picker card and keeps that card current. The
 * registry holds two functions, one that builds the view and one that feeds new inputs to an
 * existing view, and both go through pickerProps(), so a fresh card and an updated one get their
 * props the same way.
 */
#include "VornDocKit/Blocks/RecipientPicker/RecipientPickerBlockView.h"

#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornRecipientPicker::Props pickerProps(QString source, const QString& mode, std::optional<QString> onSubmit)
{
    // onSubmit is copied into the third member, not moved, because the next initializer still
    // reads it. Braced initializers run left to right, so a move would hand activation() an
    // emptied string.
    return {std::move(source), VornRecipientModes::from(mode), onSubmit, RecipientPickerBlockView::activation(onSubmit)};
}

std::optional<QString> pickerAction(const block::RecipientPicker& picker)
{
    if (!picker.onSubmit) return std::nullopt;
    return picker.onSubmit->raw;
}

} // namespace

RecipientPickerBlockView::RecipientPickerBlockView(QString source, QString mode, std::optional<QString> onSubmit, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    picker_ = new VornRecipientPicker(pickerProps(std::move(source), mode, std::move(onSubmit)), this);
    layout->addWidget(picker_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void RecipientPickerBlockView::setInputs(QString source, QString mode, std::optional<QString> onSubmit)
{
    picker_->setProps(pickerProps(std::move(source), mode, std::move(onSubmit)));
}

std::function<void()> RecipientPickerBlockView::activation(const std::optional<QString>& onSubmit)
{
    const std::optional<QString> route = VornDocNavigator::route(onSubmit);
    // An empty function means not wired: the picker passes bool(onSubmit) to its style.
    if (!route) return {};
    return [route = *route] { VornDocNavigator::post(route); };
}

void RecipientPickerBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::recipientPicker,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* picker = parsed.get_if<block::RecipientPicker>();
                      return new RecipientPickerBlockView(picker->source, picker->mode, pickerAction(*picker), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* picker = parsed.get_if<block::RecipientPicker>();
                      // The cast holds because the view handed back here is the one the first
                      // function built.
                      static_cast<RecipientPickerBlockView*>(view)->setInputs(picker->source, picker->mode, pickerAction(*picker));
                  }});
}

} // namespace VornDocKit
