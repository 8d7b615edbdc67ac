// The grammars of the containers family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/containers/ContainerBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> containers_grammars();

// The context carries how deeply a container is nested: it is taken one level deeper before the
// children in the body are read with it. A caller already inside a container must therefore pass
// its own context on. The default is a fresh temporary that dies at the end of the calling
// expression, so it suits a top-level block and no result may hold a reference to it.
Page parse_page(const AttrMap& attrs, std::string_view body, const Span& span,
           const ResolveContext& context = {});
Section parse_section(const AttrMap& attrs, std::string_view body, const Span& span,
              const ResolveContext& context = {});
Panel parse_panel(const AttrMap& attrs, std::string_view body, const Span& span,
            const ResolveContext& context = {});
PanelSlot parse_panel_slot(const AttrMap& attrs, std::string_view body, const Span& span,
                 const ResolveContext& context = {});
// Without a body parameter, text between the opener and closer cannot reach the result, and
// without nested directives no context is needed.
Preset parse_preset(const AttrMap& attrs, const Span& span);
Sidebar parse_sidebar(const AttrMap& attrs, std::string_view body, const Span& span,
              const ResolveContext& context = {});
SplitPane parse_split_pane(const AttrMap& attrs, std::string_view body, const Span& span,
                 const ResolveContext& context = {});
Modal parse_modal(const AttrMap& attrs, std::string_view body, const Span& span,
            const ResolveContext& context = {});
TabContent parse_tab_content(const AttrMap& attrs, std::string_view body, const Span& span,
                  const ResolveContext& context = {});
AppShell parse_app_shell(const AttrMap& attrs, std::string_view body, const Span& span,
                const ResolveContext& context = {});
Drawer parse_drawer(const AttrMap& attrs, std::string_view body, const Span& span,
             const ResolveContext& context = {});
// Attributes written on the block cannot influence the result, since only the body and the span
// are passed in.
Columns parse_columns(std::string_view body, const Span& span);

}  // namespace blocks

}  // namespace vorn_parse
