/*
 * Reads and writes a credit balance record and works out the state word for a balance; the state
 * in a decoded record comes from the wire and is not recomputed.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

// The zero test comes first, so a spent balance is capped whatever the threshold. With a threshold
// of 100, 101 is OK, 100 throttles and 0 is capped.
QString BillingCredits::stateFor(int64_t balance, int64_t throttleThreshold)
{
    if (balance <= 0)
        return stateHardCap;
    return balance > throttleThreshold ? stateOK : stateThrottle;
}

BillingCredits BillingCredits::decode(const JSONDecoder &decoder)
{
    // Nothing is filled in: a balance that did not come is no balance to show.
    const WireReader r(decoder);
    return {r.integer("balance"), r.integer("allotment"), r.text("reset_at"),
            r.integer("throttle_threshold"), r.text("state"), r.text("plan")};
}

nlohmann::ordered_json BillingCredits::toWire() const
{
    return WireWriter()
        .integer("balance", balance)
        .integer("allotment", allotment)
        .text("state", state)
        .text("plan", plan)
        .text("reset_at", resetAt)
        .integer("throttle_threshold", throttleThreshold)
        .done();
}

} // namespace VornAPIKit
