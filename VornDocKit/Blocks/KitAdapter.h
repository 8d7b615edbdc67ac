#pragma once
// The shape most adapters share: the kind's view built from props read off its payload, and a later
// payload of the same kind pushed into the kept view as new props. An adapter that is its view (a
// subclass adding only the payload mapping) registers through here.
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

template <class Payload, class View, class MakeProps>
void registerPropsAdapter(BlockRegistry& registry, MakeProps makeProps)
{
    registry.add(Payload::kCase,
                 {[makeProps](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new View(makeProps(*parsed.get_if<Payload>()), parent);
                  },
                  [makeProps](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<View*>(view)->setProps(makeProps(*parsed.get_if<Payload>()));
                  }});
}

// An adapter that holds its card: built from the props read off the payload, a later payload's props
// pushed into the card it keeps (`setInputs`).
template <class Payload, class Adapter, class MakeProps>
void registerAdapter(BlockRegistry& registry, MakeProps makeProps)
{
    registry.add(Payload::kCase,
                 {[makeProps](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new Adapter(makeProps(*parsed.get_if<Payload>()), parent);
                  },
                  [makeProps](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<Adapter*>(view)->setInputs(makeProps(*parsed.get_if<Payload>()));
                  }});
}

} // namespace VornDocKit
