#pragma once
// The `::row` block: one authored list row turned into the universal row (or a host's chat bubble), with
// its time, unread pill, chevron and a strip of action chips. Taps go to the host's row callbacks when it
// lends them; otherwise the row follows its own link through the kit's one link rule.
#include "VornDocKit/Blocks/Row/RowMacLook.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <optional>

#include <QScrollArea>

namespace VornDocKit {

class BlockRegistry;
class ThreadBubbleView;

class RowBlockView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString icon;
        QString title;
        QString description;
        std::optional<QString> href;
        QString state;
        std::optional<QString> avatar;
        std::optional<QString> rtime;
        std::optional<std::uint32_t> unreadCount;
        std::vector<VorndocRender::NativeRowAction> actions;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    // An action the row may follow itself, or one it only draws.
    struct UnboundAction {
        enum class Kind : quint8 { href, inert };
        Kind kind = Kind::inert;
        VornDocHrefActivation activation;
        friend bool operator==(const UnboundAction&, const UnboundAction&) = default;
    };

    RowBlockView(Inputs inputs, VornDocHostValues host, QWidget* parent = nullptr);

    // New block values; the row widget, its hover and its trailing marks are kept when the title stays.
    void setInputs(Inputs inputs, VornDocHostValues host);
    const Inputs& inputs() const { return inputs_; }

    VornRow* row() const { return row_; }
    ThreadBubbleView* bubble() const { return bubble_; }
    RowMacLook* macLook() const { return mac_; }
    QScrollArea* actionStrip() const { return strip_; }

    static Inputs inputsOf(const VorndocRender::NativeBlock& parsed);
    static std::optional<QString> unreadPill(std::optional<std::uint32_t> count);
    static bool avatarIsGroup(const std::optional<QString>& avatar);
    static std::optional<QString> avatarInitials(const std::optional<QString>& avatar);
    static QString adaptedLeadingName(const QString& icon, const std::optional<QString>& avatar, bool isLoading);
    static QString canonicalKey(const QString& icon);
    static UnboundAction unboundAction(const VorndocRender::NativeAction& action);
    static std::optional<QString> macTime(const std::optional<QString>& rosterTime, const std::optional<QString>& rtime);
    static bool macListShowsIconTile(const QString& icon, bool isLoading);
    // What the Mac look of `rowStyle` draws for this row and host.
    RowMacLook::Facts macFacts() const;

    static void registerIn(BlockRegistry& registry);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void showMarks();
    bool isLink() const;
    bool isInteractive() const;
    VornRowLeading adaptedLeading() const;
    VornRow::Props rowProps();
    void tap();
    void invokeAction(int index);

    Inputs inputs_;
    VornDocHostValues host_;
    VornRow* row_ = nullptr;
    ThreadBubbleView* bubble_ = nullptr;
    RowMacLook* mac_ = nullptr;
    QScrollArea* strip_ = nullptr;
};

} // namespace VornDocKit
