#pragma once
// What a host lends to the blocks of a document: callbacks fired by rows, toolbars, forms, searches and
// controls; host views mounted into a panel or a split pane; looks a shell switches on; per-row host data.
// Unset, every block draws its document-only form (the read-only preview). They travel inside the one
// document environment value.
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace VornDocKit {

// An optional host callback. Copies share the one function, and two are equal only when they are copies
// of the same stored value: a callback stored anew always counts as a change.
template <class... Args>
class HostCallback {
public:
    HostCallback() = default;
    HostCallback(std::function<void(Args...)> function)
        : function_(function ? std::make_shared<std::function<void(Args...)>>(std::move(function)) : nullptr)
    {
    }
    explicit operator bool() const { return function_ != nullptr; }
    void operator()(Args... args) const
    {
        // The call holds the host's function itself: the host may drop every copy of it from inside (a new
        // document and new host values), the block's copy included, and still run to its end.
        if (const auto held = function_) (*held)(std::forward<Args>(args)...);
    }
    friend bool operator==(const HostCallback& a, const HostCallback& b) { return a.function_ == b.function_; }

private:
    std::shared_ptr<std::function<void(Args...)>> function_;
};

// A host view: a factory the block calls for a new widget of its own (the block owns what it gets).
class HostViewFactory {
public:
    HostViewFactory() = default;
    HostViewFactory(std::function<QWidget*(QWidget* parent)> make)
        : make_(make ? std::make_shared<std::function<QWidget*(QWidget*)>>(std::move(make)) : nullptr)
    {
    }
    explicit operator bool() const { return make_ != nullptr; }
    QWidget* make(QWidget* parent) const
    {
        const auto held = make_;
        return held ? (*held)(parent) : nullptr;
    }
    friend bool operator==(const HostViewFactory& a, const HostViewFactory& b) { return a.make_ == b.make_; }

private:
    std::shared_ptr<std::function<QWidget*(QWidget*)>> make_;
};

enum class VornDocToolbarStyle { standard, macTopBar, macContent };
enum class VornDocRowStyle { standard, macNavWide, macNavRail, macList };
enum class VornDocReadingStyle { standard, dorIdu };

struct VornDocRowSelection {
    QString title;
    QString icon;
    std::optional<QString> href;
    friend bool operator==(const VornDocRowSelection&, const VornDocRowSelection&) = default;
};

struct VornDocRowActionInvocation {
    QString action;
    QString rowTitle;
    std::optional<QString> href;
    friend bool operator==(const VornDocRowActionInvocation&, const VornDocRowActionInvocation&) = default;
};

struct VornDocFormSubmission {
    QString submitLabel;
    QMap<QString, QString> values;
    friend bool operator==(const VornDocFormSubmission&, const VornDocFormSubmission&) = default;
};

struct VornDocControlSelection {
    QString action;
    QString value;
    friend bool operator==(const VornDocControlSelection&, const VornDocControlSelection&) = default;
};

struct VornDocSearchSubmission {
    QString source;
    QString query;
    friend bool operator==(const VornDocSearchSubmission&, const VornDocSearchSubmission&) = default;
};

struct VornDocTaskBoardMove {
    QString cardTitle;
    QString fromColumn;
    QString toColumn;
    friend bool operator==(const VornDocTaskBoardMove&, const VornDocTaskBoardMove&) = default;
};

// A whole table handed to a host that opens it as a spreadsheet (the data-table block builds it): every
// body row in source order, neither sorted nor cut to the preview.
struct VornDocSpreadsheetRequest {
    std::vector<QString> headers;
    std::vector<std::vector<QString>> rows;
    std::vector<QString> total;
    std::optional<QString> caption;
    friend bool operator==(const VornDocSpreadsheetRequest&, const VornDocSpreadsheetRequest&) = default;
};

struct VornDocMessagesRosterInfo {
    QString kind;
    QString initials;
    QString time;
    friend bool operator==(const VornDocMessagesRosterInfo&, const VornDocMessagesRosterInfo&) = default;
};

struct VornDocReactionPill {
    QString emoji;
    int count = 0;
    bool mine = false;
    friend bool operator==(const VornDocReactionPill&, const VornDocReactionPill&) = default;
};

struct VornDocThreadBubble {
    QString text;
    QString timestamp;
    bool isMine = false;
    std::optional<QString> senderName;
    std::vector<VornDocReactionPill> reactions;
    friend bool operator==(const VornDocThreadBubble&, const VornDocThreadBubble&) = default;
};

// Every host key with its default; compared by value, callbacks and host views by identity.
struct VornDocHostValues {
    HostCallback<const VornDocFormSubmission&> formSubmit;
    HostCallback<const QString&> chatSubmit;
    HostCallback<const VornDocSearchSubmission&> searchSubmit;
    HostCallback<const QString&> toolbarInvoke;
    HostCallback<const VornDocControlSelection&> controlSelect;
    HostCallback<const VornDocRowSelection&> rowSelect;
    HostCallback<const VornDocRowActionInvocation&> rowActionInvoke;
    HostCallback<const VornDocSpreadsheetRequest&> openAsSpreadsheet;
    HostCallback<const VornDocTaskBoardMove&> taskBoardMove;

    bool chatInputEnabled = true;
    bool macComposer = false;
    bool macSpecShell = false;
    bool taskBoard = false;
    bool panelPresented = true;
    HostViewFactory panelBody;
    HostViewFactory splitRightHeader;
    bool splitPaneFills = false;
    double macSidebarTopInset = 0;
    VornDocToolbarStyle toolbarStyle = VornDocToolbarStyle::standard;
    VornDocRowStyle rowStyle = VornDocRowStyle::standard;
    bool rowSelectionCheck = false;
    // Per-row host data, keyed by the row's title.
    QMap<QString, QString> rowPills;
    QMap<QString, int> rowUnread;
    QSet<QString> sidebarUnreadTitles;
    QMap<QString, VornDocMessagesRosterInfo> messagesRoster;
    QMap<QString, VornDocThreadBubble> threadBubbles;

    friend bool operator==(const VornDocHostValues&, const VornDocHostValues&) = default;
};

} // namespace VornDocKit
