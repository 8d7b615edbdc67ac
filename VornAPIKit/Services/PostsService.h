/*
 * Declares the life of a social post as asynchronous operations, with an implementation that
 * refuses them all. A post is created from a draft, then changed or moved on by its id and a
 * version. These steps yield the post's detail, so a caller can go on from the result without a
 * separate get.
 */
#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct PostPage;
struct VornPostDetail;
// Draft and patch are passed by value, so callers and implementations need their full definitions,
// while these declarations do not.
struct VornPostDraft;
struct VornPostPatch;
struct VornPostsAccounts;

// Social posts that pass an approval before they go out.
class PostsService {
public:
    virtual ~PostsService() = default;

    // Limit and offset are both int, in that order; swapping them compiles.
    virtual QCoro::Task<PostPage> list(std::optional<VornPostStatus> status, int limit, int offset) = 0;
    virtual QCoro::Task<VornPostDetail> get(QString id) = 0;
    virtual QCoro::Task<VornPostDetail> create(VornPostDraft draft, VornPostAction action) = 0;
    virtual QCoro::Task<VornPostDetail> update(QString id, int version, VornPostPatch patch) = 0;
    virtual QCoro::Task<VornPostDetail> submit(QString id, int version) = 0;
    virtual QCoro::Task<VornPostDetail> approve(QString id, int version) = 0;
    // The one step that takes a reason, and it may be left out.
    virtual QCoro::Task<VornPostDetail> reject(QString id, int version, std::optional<QString> reason) = 0;
    virtual QCoro::Task<VornPostDetail> cancel(QString id, int version) = 0;
    virtual QCoro::Task<VornPostDetail> retry(QString id, int version) = 0;
    virtual QCoro::Task<VornPostsAccounts> accounts() = 0;
    // Takes an account, not a post id, and so has no version.
    virtual QCoro::Task<> disconnect(QString account) = 0;
};

// Refuses every operation with status 404.
class UnavailablePostsService final : public PostsService {
public:
    QCoro::Task<PostPage> list(std::optional<VornPostStatus> status, int limit, int offset) override;
    QCoro::Task<VornPostDetail> get(QString id) override;
    QCoro::Task<VornPostDetail> create(VornPostDraft draft, VornPostAction action) override;
    QCoro::Task<VornPostDetail> update(QString id, int version, VornPostPatch patch) override;
    QCoro::Task<VornPostDetail> submit(QString id, int version) override;
    QCoro::Task<VornPostDetail> approve(QString id, int version) override;
    QCoro::Task<VornPostDetail> reject(QString id, int version, std::optional<QString> reason) override;
    QCoro::Task<VornPostDetail> cancel(QString id, int version) override;
    QCoro::Task<VornPostDetail> retry(QString id, int version) override;
    QCoro::Task<VornPostsAccounts> accounts() override;
    QCoro::Task<> disconnect(QString account) override;
};

} // namespace VornAPIKit
