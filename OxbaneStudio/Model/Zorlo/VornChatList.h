#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"
#include "OxbaneStudio/Model/Zorlo/VornRemoteConversation.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class VornChat;

// The error card made from a refused turn, and the title of its button (nothing without an action).
VornChatFault vornChatFault(const VornAgentRejection &rejection);
std::optional<QString> vornChatFaultActionTitle(const VornChatFault &fault);

// The chat list's day sections, in list order.
enum class VornChatListBucket { today, yesterday, earlier };
QString vornChatListBucketName(VornChatListBucket bucket);
std::optional<VornChatListBucket> vornChatListBucketNamed(const QString &name);
// The bucket of a date against `now`, by the local calendar: no date and future dates are earlier.
VornChatListBucket vornChatListBucket(const std::optional<QDateTime> &date, const QDateTime &now);
// Whether a chat belongs in the list for the search text: a blank filter takes every chat.
bool vornChatListMatches(const QString &title, const std::optional<QString> &firstAsk, const QString &filter);
// Localized case-insensitive containment, as the list's search compares.
bool vornChatListContains(const QString &text, const QString &filter);

struct VornChatListSection {
    VornChatListBucket bucket;
    std::vector<std::shared_ptr<VornChat>> chats;
    std::vector<VornRemoteConversation> history;
};

// A run of consecutive transcript rows drawn as one block; identified by its first row.
struct VornChatGroup {
    enum class Kind { steps, user, assistant, receipt, app, doc };
    Kind kind = Kind::assistant;
    bool collapsed = false; // for steps: the run starts folded
    std::optional<QString> heading;
    std::vector<VornChatEntry> entries;

    // The block's identity: its first row's, kept while rows join it.
    QUuid id() const { return entries.front().id; }
    // The transcript cut into blocks: runs of asks, of one speaker's answers and of tool steps, and
    // one block per receipt, app and doc row; a speaker is named again only after someone else was.
    static std::vector<VornChatGroup> groups(const std::vector<VornChatEntry> &entries);
    bool operator==(const VornChatGroup &) const = default;
};

// One fenced code block of an answer, for its copy button.
struct VornChatCodeFence {
    int64_t index = 0;
    std::optional<QString> language;
    QString code;

    // The closed fences of a text in order; a fence still open at the end is not one yet.
    static std::vector<VornChatCodeFence> fences(const QString &text);
    bool operator==(const VornChatCodeFence &) const = default;
};

// The find bar's matcher: the ids of the rows whose text (else title) holds the trimmed query,
// ignoring case by the user's locale, in transcript order.
namespace VornChatFind {
std::vector<QUuid> matches(const QString &query, const std::vector<VornChatEntry> &entries);
}

// The mark of a conversation starter: an app image, a system symbol or one of the app's emblems.
struct PanelIcon {
    enum class Kind { asset, symbol, emblem };
    Kind kind = Kind::symbol;
    QString name;

    // The platform's picture names drawn as system symbols.
    static const std::map<QString, QString> &symbolsForAssets();
    // The assistant's own mascot pictures, drawn as the studio's emblem.
    static bool isMascot(const QString &asset);
    // The symbol the icon draws; nothing when it draws the emblem.
    std::optional<QString> symbolName() const;
    bool operator==(const PanelIcon &) const = default;
};

// Whether the process runs under the test harness the archive stays off for.
namespace HarnessLaunch {
bool isActive(const std::map<QString, QString> &environment);
}

// A suggested first ask shown on an empty chat.
struct VornChatStarter {
    QString id;
    QString title;
    QString ask;
    PanelIcon mark;
    QColor tint;
    bool operator==(const VornChatStarter &) const = default;
};

namespace VornChatStarters {
const std::vector<VornChatStarter> &plainAsks();
// At most four rows: "Continue: <last>" first when a last title is given, then the plain asks.
std::vector<VornChatStarter> rows(const std::optional<QString> &last);
}

namespace VornChatPaste {
// "Pasted text · 12 KB": the size in decimal units of the text's UTF-8 bytes.
QString chipName(const QString &text);
}

} // namespace OxbaneStudio
