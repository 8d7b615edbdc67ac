#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace VornAPIKit {

// One parsed JSON text, held compactly: every value is one 12-byte node, an array's elements and an
// object's keys and members lie side by side in one block, and every text lies in one pool. A body
// of millions of small values so costs a few times its size instead of the tens of times a tree of
// separately allocated values costs. Immutable once read.
class JSONDocument {
public:
    enum class Type : uint8_t { null, boolean, integer, unsignedInteger, floating, string, array, object };
    // 12 bytes: the kind in the low three bits of the first word, beside the size.
    class Node {
    public:
        Node() = default;
        Node(Type type, uint32_t size, uint64_t payload)
            : head_(size << 3 | uint32_t(type)), low_(uint32_t(payload)), high_(uint32_t(payload >> 32))
        {
        }
        Type type() const { return Type(head_ & 7); }
        // A text's length in bytes, an array's elements, an object's members.
        uint32_t size() const { return head_ >> 3; }
        // The number's or boolean's bits, a text's offset in the pool, a block's first node.
        uint64_t payload() const { return uint64_t(high_) << 32 | low_; }

    private:
        uint32_t head_ = 0;
        uint32_t low_ = 0;
        uint32_t high_ = 0;
    };
    // The most a text's bytes, an array's elements or an object's members can number.
    static constexpr uint32_t maximumSize = (uint32_t(1) << 29) - 1;

    // Throws DecodingError (dataCorrupted) with the reader's reason for text that is not JSON.
    static std::shared_ptr<const JSONDocument> parse(const QByteArray &bytes);
    static std::shared_ptr<const JSONDocument> of(const nlohmann::json &json);

    const Node &root() const { return nodes_.front(); }
    std::string_view text(const Node &node) const { return {pool_.data() + node.payload(), node.size()}; }
    bool boolean(const Node &node) const { return node.payload() != 0; }
    int64_t integer(const Node &node) const;
    uint64_t unsignedInteger(const Node &node) const { return node.payload(); }
    double floating(const Node &node) const;
    // Elements of an array; for an object, its keys and members in turn.
    const Node *block(const Node &node) const { return nodes_.data() + node.payload(); }
    // The member under `key`, the last one where a text repeats a key; null when missing.
    const Node *member(const Node &object, std::string_view key) const;

    nlohmann::json toNlohmann(const Node &node) const;

private:
    friend class JSONDocumentBuilder;
    std::vector<Node> nodes_;
    std::string pool_;
};

} // namespace VornAPIKit
