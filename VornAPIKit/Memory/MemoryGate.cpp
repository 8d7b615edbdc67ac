/*
 * Refuses an operation when the credential store is missing or its load() yields nothing.
 */
#include "VornAPIKit/Memory/MemoryGate.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornError.h"

namespace VornAPIKit {

void MemoryGate::require() const
{
    if (!credentials || !credentials->load())
        throw VornError::unauthorized();
}

} // namespace VornAPIKit
