#pragma once
// The `::testimonial` block as a document draws it: the body as the quote and the author, role and
// company attributes handed to the card unchanged.
#include "VornDocKit/Blocks/Testimonial/VornTestimonial.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TestimonialBlockView : public VornTestimonial {
    Q_OBJECT
public:
    explicit TestimonialBlockView(const VorndocRender::block::Testimonial& testimonial, QWidget* parent = nullptr)
        : VornTestimonial(propsOf(testimonial), parent)
    {
    }
    static Props propsOf(const VorndocRender::block::Testimonial& t) { return {t.content, t.author, t.role, t.company}; }
    void setInputs(const VorndocRender::block::Testimonial& testimonial) { setProps(propsOf(testimonial)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
