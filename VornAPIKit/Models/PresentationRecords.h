#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace VornAPIKit {

struct DocSummary;

// One deck in a list.
struct PresentationSummary {
    QString id;
    QString slug;
    QString title;
    QString theme;
    QString aspect;
    QString status;
    int64_t slideCount = 0;
    QString updatedAt;
    QString url;
    QString presentUrl;
    std::optional<QString> folderId;
    std::optional<QString> folderName; // never empty: an empty name is no name
    bool isImportant = false;
    std::optional<QString> createdByKind;
    Permissions permissions;

    static PresentationSummary make(QString id, QString slug, QString title, QString theme, QString aspect,
                                    QString status, int64_t slideCount, QString updatedAt, QString url,
                                    QString presentUrl, std::optional<QString> folderId,
                                    std::optional<QString> folderName, bool isImportant,
                                    std::optional<QString> createdByKind, Permissions permissions);

    DocKind kind() const { return DocKind::deck; }
    bool isAgentMade() const { return createdByKind == QStringLiteral("agent"); }
    bool isFiled() const { return folderId.has_value(); }
    // The deck as an entry of the doc list.
    DocSummary asDocSummary() const;

    // Only "id" is required; unreadable "permissions" are the default.
    static PresentationSummary decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PresentationSummary &) const = default;
};

// One whole deck, its source text included.
struct PresentationDetail {
    QString id;
    QString slug;
    QString title;
    QString content;
    QString theme;
    QString aspect;
    QString status;
    int64_t slideCount = 0;
    QString updatedAt;
    QString createdAt;
    QString url;
    QString presentUrl;
    std::optional<QString> folderId;
    std::optional<QString> folderName; // never empty
    bool isImportant = false;
    std::optional<QString> createdByKind;
    Permissions permissions;

    // Most characters of a title, counted after trimming, and of a deck's content; the services
    // check them, the records carry any length.
    static constexpr int titleMax = 200;
    static constexpr int contentMax = 262144;
    // The title trimmed, or the refusal ("invalid_title") of one empty or too long.
    static QString checkedTitle(const QString &title);
    // Refuses ("content_too_long") content past the limit.
    static void checkContent(const QString &content);

    static PresentationDetail make(QString id, QString slug, QString title, QString content, QString theme,
                                   QString aspect, QString status, int64_t slideCount, QString updatedAt,
                                   QString createdAt, QString url, QString presentUrl, std::optional<QString> folderId,
                                   std::optional<QString> folderName, bool isImportant,
                                   std::optional<QString> createdByKind, Permissions permissions);

    // A changed copy. Giving a folder in any form drops the old folder's name unless a name comes with it.
    PresentationDetail with(std::optional<QString> title, std::optional<QString> content,
                            std::optional<QString> updatedAt, std::optional<std::optional<QString>> folderId,
                            std::optional<std::optional<QString>> folderName, std::optional<bool> isImportant,
                            std::optional<std::optional<QString>> createdByKind, std::optional<int64_t> slideCount,
                            std::optional<Permissions> permissions) const;
    PresentationSummary summary() const;

    static PresentationDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PresentationDetail &) const = default;
};

// One page of a deck list.
struct PresentationPage {
    QList<PresentationSummary> presentations;
    std::optional<int64_t> total;
    std::optional<bool> hasMore;
    std::optional<QString> nextCursor;

    static PresentationPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PresentationPage &) const = default;
};

// The answer of flagging a deck important or not.
struct PresentationImportant {
    bool ok = true; // a missing "ok" is an accepted change
    QString presentationId;
    bool isImportant = false;

    static PresentationImportant decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PresentationImportant &) const = default;
};

} // namespace VornAPIKit

template<>
struct std::hash<VornAPIKit::PresentationSummary> {
    size_t operator()(const VornAPIKit::PresentationSummary &value) const;
};
