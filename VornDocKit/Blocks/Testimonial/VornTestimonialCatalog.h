#pragma once
// The testimonial's page in the component gallery: its entry, the sample quote, three examples, six named
// states, its parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Testimonial/VornTestimonial.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using TestimonialKnobProps = VornTestimonial::Props;

inline constexpr double testimonialExampleWidth = 460;

const QString& testimonialQuote();
const QString& testimonialAuthor();
const QString& testimonialCompany();

const VornBlockEntry& testimonial();
const QList<VornBlockExample>& testimonialExamples();
const QList<VornBlockState>& testimonialStates();
QList<VornBlockState::Value> testimonialStateValues(const VornTestimonialStyle& style);
const QList<VornBlockProp>& testimonialProps();
const QList<VornBlockMetric>& testimonialMetrics();
const VornBlockKnobs& testimonialKnobs();
TestimonialKnobProps testimonialKnobProps(const VornBlockKnobValues& values);
QString testimonialKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
