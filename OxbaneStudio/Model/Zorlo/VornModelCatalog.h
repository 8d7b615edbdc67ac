#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace VornAPIKit {
class JSONDecoder;
}

namespace OxbaneStudio {

// What the assistant can answer with: the platform's model catalogue (its ui-config answer) and
// the models a model server lists. Read leniently: only a malformed model row fails the catalogue.

// One cloud model of the catalogue.
struct VornModelRow {
    QString id;
    QString family;
    QString familyLabel;
    QString label;
    std::optional<QString> lane;
    std::optional<QString> provider;
    std::optional<QString> model;
    bool unlocked = true;
    QString minPlan = QStringLiteral("free");
    int64_t credits = 0;
    bool isDefault = false;
    std::optional<QString> section;
    std::optional<QString> vendor;
    std::optional<QString> reason;

    // The section when present, else the family.
    const QString &filingName() const { return section ? *section : family; }
    bool isPinnable() const { return filingName() == u"other" && unlocked && model.has_value(); }

    static VornModelRow decode(const VornAPIKit::JSONDecoder &decoder);
    bool operator==(const VornModelRow &) const = default;
};

struct VornUIConfig {
    std::map<QString, QString> tools; // platform tool name → the label shown while it runs
    QString plan = QStringLiteral("free");
    QString defaultTier = QStringLiteral("standard");
    std::optional<std::vector<VornModelRow>> models;

    std::vector<VornModelRow> otherRows() const;
    std::optional<VornModelRow> pinnableRow(const QString &id) const;

    static VornUIConfig decode(const VornAPIKit::JSONDecoder &decoder);
    QByteArray data() const;
    bool operator==(const VornUIConfig &) const = default;
};

// One model a model server offers.
struct VornDeviceModel {
    QString id;
    std::optional<QString> slug;
    std::optional<QString> server; // the base address of the server that listed it

    QString displayName() const;
    bool operator==(const VornDeviceModel &) const = default;
};

namespace VornModelChoiceCopy {
// Without spaces and tabs at either end (line breaks stay).
QString trimmedHorizontally(const QString &text);
// A typed model-server address as a base URL: trimmed of spaces and tabs, trailing slashes and
// one trailing "/v1" removed; nothing when no host is left.
std::optional<QUrl> normalizedBase(const std::optional<QString> &text);
} // namespace VornModelChoiceCopy

} // namespace OxbaneStudio
