#pragma once

#include <memory>

namespace VornAPIKit {

class CredentialStore;

// The sign-in check of the in-memory services: an operation on the user's behalf runs only while
// the backend's credential store holds tokens (expired ones count). Made afresh per operation.
struct MemoryGate {
    std::shared_ptr<CredentialStore> credentials;

    // Throws VornError::unauthorized() when no tokens are stored.
    void require() const;
};

} // namespace VornAPIKit
