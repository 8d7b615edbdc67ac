/*
 * Connects the parsed search block to the host. propsHere reads the environment and gives the base
 * class a submit callback if a host listens, or none, which selects the read-only look.
 * Construction, new inputs and environment changes lead back to it. The callback looks the host up
 * again when it runs, so the props need rebuilding just when listening starts or stops.
 */
#include "VornDocKit/Blocks/Search/SearchBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPointer>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base is initialised before the members, so it gets copies, and the parameters are moved from
// only afterwards.
SearchBlockView::SearchBlockView(QString source, std::optional<QString> placeholder, QWidget* parent)
    : VornSearch({source, placeholder, {}}, parent), source_(std::move(source)), placeholder_(std::move(placeholder))
{
    setProps(propsHere());
}

void SearchBlockView::setInputs(QString source, std::optional<QString> placeholder)
{
    if (source == source_ && placeholder == placeholder_) return;
    source_ = std::move(source);
    placeholder_ = std::move(placeholder);
    setProps(propsHere());
}

VornSearch::Props SearchBlockView::propsHere() const
{
    std::function<void(const QString&)> onSubmit;
    if (VornDocEnvironment::of(this).host.searchSubmit)
        // The host is read again when the query goes up, so a host that changed its callback meanwhile gets it.
        onSubmit = [view = QPointer<const QWidget>(this), source = source_](const QString& query) {
            // The callback is reachable through props() and can be copied, so a copy may outlive
            // the view.
            if (!view) return;
            const auto host = VornDocEnvironment::of(view).host.searchSubmit;
            if (host) host(VornDocSearchSubmission{source, query});
        };
    return {source_, placeholder_, std::move(onSubmit)};
}

bool SearchBlockView::event(QEvent* event)
{
    // A host that starts or stops listening turns the well interactive or back.
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const bool listened = bool(VornDocEnvironment::of(this).host.searchSubmit);
        // Only presence is compared: swapping one host callback for another needs no new props.
        if (listened != bool(props().onSubmit)) setProps(propsHere());
    }
    return VornSearch::event(event);
}

void SearchBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::search,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* search = parsed.get_if<block::Search>();
                      return new SearchBlockView(search->source, search->placeholder, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* search = parsed.get_if<block::Search>();
                      // The cast relies on the view having been made by the function registered
                      // above.
                      static_cast<SearchBlockView*>(view)->setInputs(search->source, search->placeholder);
                  }});
}

} // namespace VornDocKit
