#pragma once
// The editor mount: "Editor" with its language and, when declared, "with preview" as chips over the
// document it would open. It mounts, opens and previews nothing; with nothing declared it is an empty
// editor reading "no source".
#include "VornDocKit/Blocks/EditorMount/VornEditorMountStyle.h"

namespace VornDocKit {

class VornEditorMount : public VornDocMountCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        std::optional<QString> lang;
        bool preview = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornEditorMount(QWidget* parent = nullptr) : VornEditorMount(Props{}, parent) {}
    explicit VornEditorMount(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornEditorMountStyle style() const { return VornEditorMountStyle::resolve(props_.source, props_.lang, props_.preview); }

private:
    void refresh();
    Props props_;
};

} // namespace VornDocKit
