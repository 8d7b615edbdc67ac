#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VornAPIKit {

// The members of one agent frame object that a frame reader knows, read from the object's bytes.
// Every reader of agent frames (the kit's and any client's own frame set) reads through this one
// table, so the frames of every client follow the same rules: "type" is required text, a member
// the reader lists must hold its type when present (null counts as absent, and one member of the
// wrong type makes the whole object no frame, even one the frame's type does not use), members it
// does not list are ignored, and a repeated member reads as its last value.
class AgentFrameMembers {
public:
    enum class Type : uint8_t {
        text,
        boolean,
        integer, // 64-bit; a whole number written with a zero fraction counts
        textList,
        json, // any value
    };
    struct Key {
        std::string_view name;
        Type type;
    };
    static constexpr size_t maxKeys = 31;

    // Calls `build` with the members of the JSON object `bytes` holds, `keys` naming the members
    // besides "type" (indices into `keys` name them below), and answers whether it did: not when
    // the bytes are no object, ill-formed UTF-8, or the members are not well typed. Nearly every
    // frame is a flat object of texts, whole numbers and flags, read in one pass over its bytes
    // without building a document.
    static bool read(const QByteArray &bytes, std::span<const Key> keys, const std::function<void(const AgentFrameMembers &)> &build);
    // The frame `frameOf` makes of the members, or none.
    template<typename Frame, typename FrameOf>
    static std::optional<Frame> frame(const QByteArray &bytes, std::span<const Key> keys, FrameOf frameOf)
    {
        std::optional<Frame> frame;
        read(bytes, keys, [&](const AgentFrameMembers &members) { frame = frameOf(members); });
        return frame;
    }

    std::string_view type() const;
    // Each by its index in the keys (a number or an enumerator), when present and not null.
    template<typename Index>
    std::optional<QString> optional(Index key) const { return optionalAt(size_t(key)); }
    template<typename Index>
    QString text(Index key, const QString &fallback = {}) const { return optionalAt(size_t(key)).value_or(fallback); }
    template<typename Index>
    std::optional<int64_t> integer(Index key) const { return integerAt(size_t(key)); }
    // False when absent.
    template<typename Index>
    bool flag(Index key) const { return flagAt(size_t(key)); }
    // Empty when absent.
    template<typename Index>
    QStringList texts(Index key) const { return textsAt(size_t(key)); }
    template<typename Index>
    std::optional<JSONValue> json(Index key) const { return jsonAt(size_t(key)); }

    // Reading the members (not for callers).
    struct Member {
        enum class Kind : uint8_t { null, text, boolean, integer, node, other } kind;
        bool flag;
        int64_t integer;
        // UTF-8, pointing into the object's bytes, its parsed document or the members' unescaped texts.
        std::string_view text;
        // A list or any value, in the parsed document.
        const nlohmann::json *node;
    };
    explicit AgentFrameMembers(std::span<const Key> keys) : keys_(keys) {}
    std::span<const Key> keys() const { return keys_; }
    // The slot of a member's name: 0 for "type", 1 + its index for a listed key.
    std::optional<size_t> slotOf(std::string_view name) const;
    // The member to fill in, present from now on.
    Member &set(size_t slot);
    // Room for a text that held escapes, kept while the members are: most frames have none.
    std::string &unescapedText() { return unescaped_.emplace_front(); }
    bool wellTyped() const;

private:
    const Member *get(size_t slot) const;
    std::optional<QString> optionalAt(size_t key) const;
    std::optional<int64_t> integerAt(size_t key) const;
    bool flagAt(size_t key) const;
    QStringList textsAt(size_t key) const;
    std::optional<JSONValue> jsonAt(size_t key) const;

    std::span<const Key> keys_;
    // Only the members present are ever written or read: clearing room for all of them took
    // longer than reading a small frame.
    std::array<Member, maxKeys + 1> members_;
    uint32_t present_ = 0; // one bit per slot
    static_assert(maxKeys + 1 <= 32);
    std::forward_list<std::string> unescaped_;
};

} // namespace VornAPIKit
