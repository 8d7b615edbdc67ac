#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct Folder;
struct FolderCrumb;

// The folder tree of documents.
class FoldersService {
public:
    // The longest folder name, in characters.
    static constexpr int nameMax = 200;
    // The name trimmed, or the refusal ("invalid_name") of one empty or too long.
    static QString checkedName(const QString &name);

    virtual ~FoldersService() = default;

    virtual QCoro::Task<QList<Folder>> list() = 0;
    virtual QCoro::Task<Folder> create(QString name, std::optional<QString> parentID) = 0;
    virtual QCoro::Task<Folder> create(QString name, std::optional<QString> parentID, std::optional<QString> icon);
    virtual QCoro::Task<> rename(QString id, QString name) = 0;
    virtual QCoro::Task<> move(QString id, std::optional<QString> parentID) = 0;
    virtual QCoro::Task<> delete_(QString id) = 0;
    virtual QCoro::Task<QList<FolderCrumb>> crumbs(QString id) = 0;
    virtual QCoro::Task<QList<Folder>> suggested(bool includeAgent) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<Folder> create(QString name);
    QCoro::Task<QList<Folder>> suggested();
};

// Refuses every operation with status 404; creating with an icon goes through the default to the plain create.
class UnavailableFoldersService final : public FoldersService {
public:
    using FoldersService::create;
    using FoldersService::suggested;
    QCoro::Task<QList<Folder>> list() override;
    QCoro::Task<Folder> create(QString name, std::optional<QString> parentID) override;
    QCoro::Task<> rename(QString id, QString name) override;
    QCoro::Task<> move(QString id, std::optional<QString> parentID) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<QList<FolderCrumb>> crumbs(QString id) override;
    QCoro::Task<QList<Folder>> suggested(bool includeAgent) override;
};

} // namespace VornAPIKit
