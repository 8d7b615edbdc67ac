#pragma once
// How the gallery pages of the cards build their live samples: a view of the card from its props, and an
// example or a named state from a title, the props and what the page prints or lists beside them.
#include "VornDocKit/Catalog/VornBlockEntry.h"

#include <QWidget>

#include <optional>
#include <utility>

namespace VornDocKit::VornBlockCatalog {

// An authored word of a sample.
inline std::optional<QString> sampleText(const char* word) { return QString::fromUtf8(word); }

template <class View>
VornBlockViewBuilder cardView(typename View::Props props)
{
    return [props = std::move(props)](QWidget* parent) -> QWidget* { return new View(props, parent); };
}

// `code` prints the props as the call that builds them.
template <class View, class Code>
VornBlockExample cardExample(QString title, double width, const Code& code, typename View::Props props)
{
    QString text = code(props);
    return {std::move(title), width, std::move(text), cardView<View>(std::move(props))};
}

// `values` lists the style the view resolves for the props.
template <class View, class Values>
VornBlockState cardState(QString name, const Values& values, typename View::Props props)
{
    auto listed = values(props);
    return {std::move(name), std::move(listed), cardView<View>(std::move(props))};
}

} // namespace VornDocKit::VornBlockCatalog
