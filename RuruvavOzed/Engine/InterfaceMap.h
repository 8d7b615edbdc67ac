#pragma once
// The inputs of one known interface model: the kinds of its first channels and of all the rest.

#include "RuruvavOzed/Engine/InputKind.h"

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct InterfaceMap {
    std::string model;
    std::vector<InputKind> sockets;
    InputKind rest;

    InputKind kind(int64_t channel) const;

    // The first map whose model text occurs in `model`, ignoring case.
    static std::optional<InterfaceMap> matching(const std::string& model, const std::vector<InterfaceMap>& in);
    static const std::vector<InterfaceMap>& known();

    bool operator==(const InterfaceMap& other) const
    {
        return model == other.model && sockets == other.sockets && rest == other.rest;
    }
};

} // namespace RuruvavOzed
