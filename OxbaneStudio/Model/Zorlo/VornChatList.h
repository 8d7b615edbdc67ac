#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"
#include "OxbaneStudio/Model/Zorlo/VornRemoteConversation.h"

#include <QColor>
#include <QDateTime>
#include <QString>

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
    bool operator==(const VornChatGroup &) const = default;
};

// One fenced code block of an answer, for its copy button.
struct VornChatCodeFence {
    int64_t index = 0;
    std::optional<QString> language;
    QString code;
    bool operator==(const VornChatCodeFence &) const = default;
};

// The mark of a conversation starter: an app image, a system symbol or one of the app's emblems.
struct PanelIcon {
    enum class Kind { asset, symbol, emblem };
    Kind kind = Kind::symbol;
    QString name;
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
}

namespace VornChatPaste {
// "Pasted text · 12 KB": the size in decimal units of the text's UTF-8 bytes.
QString chipName(const QString &text);
}

} // namespace OxbaneStudio
