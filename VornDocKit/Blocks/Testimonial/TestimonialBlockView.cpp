/*
 * Registers the testimonial view for its block record. The adapter passes the record on whole, and
 * propsOf later picks the card's fields.
 */
#include "VornDocKit/Blocks/Testimonial/TestimonialBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void TestimonialBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Testimonial, TestimonialBlockView>(registry,
                                                                             [](const VorndocRender::block::Testimonial& t) { return t; });
}

} // namespace VornDocKit
