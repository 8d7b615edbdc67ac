#pragma once
// One visitor made of several lambdas, for std::visit over the field variants.

namespace vorn_parse::render_md {

template <typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace vorn_parse::render_md
