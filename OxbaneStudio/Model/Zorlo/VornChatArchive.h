#pragma once

#include "OxbaneStudio/Model/Zorlo/VornChat.h"
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include "VornAPIKit/Core/JSONDecoder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace OxbaneStudio {

// The saved form of the user's chats: one compact JSON document {"chats": [...]}, newest first.
// Dates are seconds since 2001-01-01 00:00 UTC; absent members are left out, never null.
struct VornChatArchive {
    static constexpr int chatLimit = 200;

    struct Row {
        QString kind;
        QString text;
        std::optional<QString> title;
        QStringList attachmentNames;
        std::optional<QString> role;
        QStringList versions;
        std::optional<int64_t> version;
        std::optional<VornDeviceToolStep> call;
        std::optional<QString> thought;
        std::optional<int64_t> thoughtSeconds;
        std::optional<VornChatAppRef> app;
        std::optional<VornChatDocRef> doc;
        std::optional<QString> failed;

        static Row of(const VornChatEntry &entry);
        // The entry the row stands for, with a new id; nothing for a kind other than the three.
        std::optional<VornChatEntry> entry() const;
        nlohmann::json json() const;
        static Row decode(const VornAPIKit::JSONDecoder &decoder);
        bool operator==(const Row &) const = default;
    };

    struct Chat {
        QString id;
        QDateTime createdAt;
        QDateTime updatedAt;
        std::optional<QString> conversationID;
        std::optional<QString> title;
        std::vector<Row> rows;
        bool thinks = false;
        std::set<QString> approvedTools;

        static Chat of(const VornChat &chat);
        // The chat with its rows mapped; rows of unknown kinds are left out.
        std::shared_ptr<VornChat> chat(VornMonotonicClock clock = vornSteadyClock()) const;
        nlohmann::json json() const;
        static Chat decode(const VornAPIKit::JSONDecoder &decoder);
        bool operator==(const Chat &) const = default;
    };

    // What a read gave: the chats that decoded, and whether anything of the document did not.
    struct Reading {
        std::vector<Chat> chats;
        bool damaged = false;
    };

    std::vector<Chat> chats;

    // The chats worth keeping: those with rows, newest first (stable), at most chatLimit.
    static std::vector<const VornChat *> kept(const std::vector<std::shared_ptr<VornChat>> &chats);
    static VornChatArchive of(const std::vector<std::shared_ptr<VornChat>> &chats);
    QByteArray data() const;
    // The document of chats each already encoded (Chat::json, compact), in order.
    static QByteArray join(const std::vector<std::shared_ptr<const std::string>> &encoded);
    static std::shared_ptr<const std::string> encoded(const Chat &chat);
    // Chat by chat: a chat that fails to decode is skipped and the reading marked damaged; bytes
    // that are not a document of chats at all give no chats and damaged.
    static Reading read(const QByteArray &bytes);

    static double seconds(const QDateTime &date);
    static QDateTime date(double seconds);
};

// The chats worth keeping, each encoded once for each change of it: a save after a turn encodes the
// chats that changed since the one before and joins the rest as they were. Main thread only; what
// it hands out may be read on any thread.
class VornChatArchiveParts {
public:
    // The kept chats encoded, in the archive's order, for VornChatArchive::join.
    std::vector<std::shared_ptr<const std::string>> of(const std::vector<std::shared_ptr<VornChat>> &chats);

private:
    struct Part {
        uint64_t revision = 0;
        std::optional<QString> conversationID;
        std::shared_ptr<const std::string> encoded;
    };
    std::map<QString, Part> parts_; // by chat id: those of the last save
};

// Where the archive lives: a file of its own beside the settings file, replaced atomically.
class VornChatArchiveFile {
public:
    explicit VornChatArchiveFile(QString path) : path_(std::move(path)) {}
    const QString &path() const { return path_; }

    // Nothing when there is no file; throws std::filesystem::filesystem_error when one cannot be read.
    std::optional<QByteArray> read() const;
    // Throws std::filesystem::filesystem_error; the old file then stays whole.
    void write(const QByteArray &bytes) const;
    // Renames the file to a free "<file>.bad-<time>" beside it, readable by its owner alone like
    // the archive, and returns that path; throws std::filesystem::filesystem_error.
    QString moveAside() const;
    // Removes the temporary files an earlier run left when it was killed while writing the archive.
    void removeLeftovers() const;

private:
    QString path_;
};

} // namespace OxbaneStudio
