#pragma once
// The feed mount: "Feed" with its mode (streamed or polled) as a chip over the declared source. It opens
// no connection and polls nothing; a blank source is the placard.
#include "VornDocKit/Blocks/Feed/VornFeedStyle.h"

namespace VornDocKit {

class VornFeed : public VornDocMountCard {
    Q_OBJECT
public:
    struct Props {
        QString source;
        bool stream = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornFeed(QWidget* parent = nullptr) : VornFeed(Props{}, parent) {}
    explicit VornFeed(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFeedStyle style() const { return VornFeedStyle::resolve(props_.source, props_.stream); }

private:
    void refresh();
    Props props_;
};

} // namespace VornDocKit
