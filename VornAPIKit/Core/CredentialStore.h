#pragma once

#include "VornAPIKit/Core/VornTokens.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace VornAPIKit {

// The outcome of one save of the sign-in pair.
class CredentialSaveResult {
public:
    static CredentialSaveResult saved() { return CredentialSaveResult(std::nullopt); }
    static CredentialSaveResult failed(int32_t status) { return CredentialSaveResult(status); }

    bool isSaved() const { return !status_; }
    std::optional<int32_t> failureStatus() const { return status_; }

    bool operator==(const CredentialSaveResult &) const = default;

private:
    explicit CredentialSaveResult(std::optional<int32_t> status) : status_(status) {}
    std::optional<int32_t> status_;
};

// Where the sign-in pair lives between runs. Used from several threads at once.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<VornTokens> load() = 0;
    virtual void save(const VornTokens &tokens) = 0;
    virtual CredentialSaveResult saveReporting(const VornTokens &tokens)
    {
        save(tokens);
        return CredentialSaveResult::saved();
    }
    virtual void clear() = 0;
};

// The latest save outcome, read by the sign-in layer from any thread.
class CredentialSaveLog {
public:
    std::optional<CredentialSaveResult> last() const
    {
        std::lock_guard guard(lock_);
        return value_;
    }
    void record(CredentialSaveResult result)
    {
        std::lock_guard guard(lock_);
        value_ = result;
    }
    void reset()
    {
        std::lock_guard guard(lock_);
        value_.reset();
    }

private:
    mutable std::mutex lock_;
    std::optional<CredentialSaveResult> value_;
};

// Keeps the pair in memory only.
class MemoryCredentialStore : public CredentialStore {
public:
    explicit MemoryCredentialStore(std::optional<VornTokens> tokens = std::nullopt) : tokens_(std::move(tokens)) {}

    std::optional<VornTokens> load() override
    {
        std::lock_guard guard(lock_);
        return tokens_;
    }
    void save(const VornTokens &tokens) override
    {
        std::lock_guard guard(lock_);
        tokens_ = tokens;
    }
    void clear() override
    {
        std::lock_guard guard(lock_);
        tokens_.reset();
    }

private:
    std::mutex lock_;
    std::optional<VornTokens> tokens_;
};

} // namespace VornAPIKit
