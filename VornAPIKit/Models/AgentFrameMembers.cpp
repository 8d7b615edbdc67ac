/*
 * Reads the listed members of one JSON object into typed slots and hands them to a callback. The
 * static read() first tries a single pass over the raw bytes; only when that pass declines does it
 * parse a document and collect the members from there. Both ways fill slots through slotOf() and
 * set(), and wellTyped() must pass before the callback runs, because the accessors rely on it
 * instead of checking kinds themselves. Texts and nodes point into the bytes, the unescaped texts
 * or the parsed document, so what the callback keeps must be copied.
 */
#include "VornAPIKit/Models/AgentFrameMembers.h"

#include "VornAPIKit/Core/JSONDecoder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace VornAPIKit {

namespace {

using Member = AgentFrameMembers::Member;
using Type = AgentFrameMembers::Type;

// Names this short are compared in place: a library call per comparison cost more than the
// comparing.
bool sameMemberName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Reads the members of a parsed object, each once.
void collectMembers(const nlohmann::json &object, AgentFrameMembers &members)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<size_t> slot = members.slotOf(it.key());
        if (!slot)
            continue;
        Member &member = members.set(*slot);
        const nlohmann::json &value = it.value();
        // Slot 0 is "type", which has no entry in keys(), hence the test before the `- 1`. A list
        // member holding something other than an array falls through to its plain kind, which
        // wellTyped() then refuses.
        const bool node = *slot > 0 && !value.is_null() &&
                          (members.keys()[*slot - 1].type == Type::json || (members.keys()[*slot - 1].type == Type::textList && value.is_array()));
        if (node) {
            member.kind = Member::Kind::node;
            member.node = &value;
        } else if (value.is_null()) {
            member.kind = Member::Kind::null;
        } else if (value.is_string()) {
            member.kind = Member::Kind::text;
            member.text = value.get_ref<const std::string &>();
        } else if (value.is_boolean()) {
            member.kind = Member::Kind::boolean;
            member.flag = value.get<bool>();
        } else if (value.is_number_unsigned()) {
            const uint64_t number = value.get<uint64_t>();
            // A value above INT64_MAX does not fit the signed field. Marked `other`, it matches no
            // declared type, so the object is refused instead of yielding a wrapped number.
            member.kind = number > uint64_t(INT64_MAX) ? Member::Kind::other : Member::Kind::integer;
            member.integer = int64_t(number);
        } else if (value.is_number_integer()) {
            member.kind = Member::Kind::integer;
            member.integer = value.get<int64_t>();
        } else if (value.is_number_float()) {
            // An integer written with a fraction of zero still reads as that integer.
            const double number = value.get<double>();
            // The constant rounds to 2^63 as a double, so the strict comparison keeps the cast
            // below in range. 3.0 and 1e3 become 3 and 1000; 1.5 becomes `other`.
            const bool whole = std::trunc(number) == number && std::fabs(number) < 9223372036854775807.0;
            member.kind = whole ? Member::Kind::integer : Member::Kind::other;
            member.integer = whole ? int64_t(number) : 0;
        } else {
            member.kind = Member::Kind::other;
        }
    }
}

// Reads the object the platform sends for nearly every frame without building a document: flat,
// each member's value text, a whole number, true, false or null. Whatever it does not take on
// (a nested value, a fraction or exponent, malformed text, a member that may hold any value) it
// leaves to the document reader, so it only ever has to be right about what it accepts.
class FlatObjectReader {
public:
    FlatObjectReader(const char *begin, const char *end) : at_(begin), end_(end) {}

    // False means "not taken on", not "no object": the caller then starts over with the document
    // reader. Slots may already be filled by that time, so a table from a failed read must be
    // thrown away.
    bool read(AgentFrameMembers &members)
    {
        skipSpace();
        if (!take('{'))
            return false;
        skipSpace();
        if (take('}'))
            return atEnd();
        std::string keyBuffer;
        while (true) {
            std::string_view key;
            // Coming round after a comma, the loop insists on another name, so `{"a":1,}` is
            // declined. An escaped name is unescaped into keyBuffer, which the next escaped name
            // overwrites; `key` is therefore used only until its slot is found.
            if (!take('"') || !string(key, [&]() -> std::string & { return keyBuffer; }))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            const std::optional<size_t> slot = members.slotOf(key);
            // Such a member is handed out as a node of a parsed document, and there is none here,
            // so even a plain text value has to go the other way.
            if (slot && *slot > 0 && members.keys()[*slot - 1].type == Type::json)
                return false;
            // Members that are not listed still have to be read to find where they end; their
            // value lands here and is dropped. One that is nested or has a fraction makes the
            // whole object go to the document reader.
            Member scratch;
            Member &member = slot ? members.set(*slot) : scratch;
            if (!value(member, members))
                return false;
            skipSpace();
            if (take('}'))
                return atEnd();
            if (!take(','))
                return false;
            skipSpace();
        }
    }

private:
    bool atEnd()
    {
        skipSpace();
        return at_ == end_;
    }
    void skipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }
    bool take(char c)
    {
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }
    bool literal(std::string_view word)
    {
        // The length is compared first so that the view never reaches past the end of the bytes.
        if (size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // Picks the kind from the first byte, leaving at_ just past the value. The kind is set before
    // the value is known to be good, which is harmless because a false result discards the table.
    bool value(Member &member, AgentFrameMembers &members)
    {
        if (at_ == end_)
            return false;
        switch (*at_) {
        case '"':
            ++at_;
            member.kind = Member::Kind::text;
            return string(member.text, [&]() -> std::string & { return members.unescapedText(); });
        case 't':
        case 'f':
            member.kind = Member::Kind::boolean;
            member.flag = *at_ == 't';
            return literal(member.flag ? "true" : "false");
        case 'n':
            member.kind = Member::Kind::null;
            return literal("null");
        // Everything else is tried as a number. A `{` or `[` has no digits, so integer() returns
        // false and nested values are declined here.
        default:
            member.kind = Member::Kind::integer;
            return integer(member.integer);
        }
    }

    // -?(0|[1-9][0-9]*), at most 18 digits, so that it cannot overflow.
    bool integer(int64_t &number)
    {
        const bool negative = take('-');
        const char *digits = at_;
        int64_t value = 0;
        // Digits past the eighteenth are only counted: taking them in could overflow.
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
            if (at_ - digits < 18)
                value = value * 10 + (*at_ - '0');
            ++at_;
        }
        // The count is checked after the loop so that long numbers are declined instead of cut
        // short. `-5` gives -5, `007` fails on its leading zero, and a nineteen-digit number is
        // left to the document reader.
        const ptrdiff_t count = at_ - digits;
        if (count == 0 || count > 18 || (count > 1 && *digits == '0'))
            return false;
        // Without this, `1.0` would stop at 1 with the rest unread. Other trailing characters, as
        // in `12x`, are caught by read(), which expects a comma or a closing brace next.
        if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E'))
            return false;
        number = negative ? -value : value;
        return true;
    }

    // After the opening quote: the text as a view into the bytes, or unescaped into the room
    // `room` gives (asked for only when there are escapes).
    template<typename Room>
    bool string(std::string_view &text, Room room)
    {
        const char *start = at_;
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative, and would pass for control characters.
        while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20)
            ++at_;
        if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20)
            return false;
        if (*at_ == '"') {
            text = std::string_view(start, size_t(at_ - start));
            ++at_;
            return true;
        }
        // The first backslash ends the view approach. What was scanned so far is copied, and the
        // loop goes on from the backslash itself.
        std::string &buffer = room();
        buffer.assign(start, size_t(at_ - start));
        while (true) {
            if (at_ == end_)
                return false;
            const char c = *at_++;
            if (c == '"')
                break;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                buffer += c;
                continue;
            }
            if (at_ == end_)
                return false;
            switch (*at_++) {
            case '"': buffer += '"'; break;
            case '\\': buffer += '\\'; break;
            case '/': buffer += '/'; break;
            case 'b': buffer += '\b'; break;
            case 'f': buffer += '\f'; break;
            case 'n': buffer += '\n'; break;
            case 'r': buffer += '\r'; break;
            case 't': buffer += '\t'; break;
            case 'u':
                if (!escapedCodePoint(buffer))
                    return false;
                break;
            default:
                return false;
            }
        }
        // The view stays good because the buffer is not touched again and the list holding
        // unescaped texts never moves its elements. In a vector, growth could move short strings
        // and leave views dangling.
        text = buffer;
        return true;
    }

    // Reads four hex digits of either case, first digit highest: `20AC` gives 0x20AC. On a bad
    // digit at_ has already advanced, which is fine as the failure ends the whole pass.
    std::optional<char32_t> hex4()
    {
        if (end_ - at_ < 4)
            return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= char32_t(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return unit;
    }

    // A \u escape (its "\u" read), a surrogate pair as one; a lone surrogate is no text.
    bool escapedCodePoint(std::string &buffer)
    {
        std::optional<char32_t> unit = hex4();
        // A low surrogate can only follow a high one, so one that comes first is refused.
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF))
            return false;
        char32_t point = *unit;
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (!literal("\\u"))
                return false;
            const std::optional<char32_t> low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                return false;
            point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
        }
        // Writes the code point as UTF-8 in one to four bytes, six bits to each trailing byte.
        // 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
        if (point < 0x80) {
            buffer += char(point);
        } else if (point < 0x800) {
            buffer += char(0xC0 | (point >> 6));
            buffer += char(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            buffer += char(0xE0 | (point >> 12));
            buffer += char(0x80 | ((point >> 6) & 0x3F));
            buffer += char(0x80 | (point & 0x3F));
        } else {
            buffer += char(0xF0 | (point >> 18));
            buffer += char(0x80 | ((point >> 12) & 0x3F));
            buffer += char(0x80 | ((point >> 6) & 0x3F));
            buffer += char(0x80 | (point & 0x3F));
        }
        return true;
    }

    const char *at_;
    const char *end_;
};

} // namespace

// "type" is matched first, so a listed key of that name would never be filled. With two keys of
// the same name, the first gets the value.
std::optional<size_t> AgentFrameMembers::slotOf(std::string_view name) const
{
    if (sameMemberName(name, "type"))
        return 0;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (sameMemberName(keys_[i].name, name))
            return i + 1;
    return std::nullopt;
}

// `slot` must come from slotOf(). With at most maxKeys keys it is 31 at most, which keeps both the
// shift and the array index in range.
Member &AgentFrameMembers::set(size_t slot)
{
    present_ |= 1u << unsigned(slot);
    Member &member = members_[slot];
    // Clears what an earlier member of the same name left, so `"title":"a","title":null` ends up
    // as absent. It is also the first initialisation of the slot.
    member = Member{Member::Kind::null, false, 0, {}, nullptr};
    return member;
}

// The presence bit is tested before the kind because a slot that was never set holds indeterminate
// values. Null and missing members both come back as nullptr, so callers cannot tell them apart.
const Member *AgentFrameMembers::get(size_t slot) const
{
    const Member *member = &members_[slot];
    return (present_ >> unsigned(slot) & 1u) && member->kind != Member::Kind::null ? member : nullptr;
}

// The accessors below read a field without looking at the kind, so this has to succeed before any
// of them is used.
bool AgentFrameMembers::wellTyped() const
{
    const Member *type = get(0);
    if (!type || type->kind != Member::Kind::text)
        return false;
    for (size_t i = 0; i < keys_.size(); ++i) {
        const Member *member = get(i + 1);
        if (!member)
            continue;
        bool typed = false;
        switch (keys_[i].type) {
        case Type::text:
            typed = member->kind == Member::Kind::text;
            break;
        case Type::boolean:
            typed = member->kind == Member::Kind::boolean;
            break;
        case Type::integer:
            typed = member->kind == Member::Kind::integer;
            break;
        // Checking each item here is what lets textsAt() take string references without a type
        // error. An empty list passes.
        case Type::textList:
            typed = member->kind == Member::Kind::node &&
                    std::all_of(member->node->begin(), member->node->end(), [](const nlohmann::json &item) { return item.is_string(); });
            break;
        case Type::json:
            typed = member->kind == Member::Kind::node;
            break;
        }
        if (!typed)
            return false;
    }
    return true;
}

// Dereferences without a check: slot 0 is known to hold text once wellTyped() has passed.
std::string_view AgentFrameMembers::type() const
{
    return get(0)->text;
}

// `key` counts from 0 without "type", hence the `+ 1` to reach its slot. A present but empty text
// yields an empty QString, not nullopt. The copy is what lets the result outlive the bytes.
std::optional<QString> AgentFrameMembers::optionalAt(size_t key) const
{
    const Member *member = get(key + 1);
    if (!member)
        return std::nullopt;
    return QString::fromUtf8(member->text.data(), qsizetype(member->text.size()));
}

std::optional<int64_t> AgentFrameMembers::integerAt(size_t key) const
{
    const Member *member = get(key + 1);
    return member ? std::optional(member->integer) : std::nullopt;
}

bool AgentFrameMembers::flagAt(size_t key) const
{
    const Member *member = get(key + 1);
    return member && member->flag;
}

// Meant for keys declared as textList: only their items are known to be strings, and get_ref
// throws on anything else.
QStringList AgentFrameMembers::textsAt(size_t key) const
{
    QStringList list;
    const Member *member = get(key + 1);
    if (member && member->node) {
        for (const nlohmann::json &item : *member->node)
            list << QString::fromStdString(item.get_ref<const std::string &>());
    }
    return list;
}

std::optional<JSONValue> AgentFrameMembers::jsonAt(size_t key) const
{
    const Member *member = get(key + 1);
    return member && member->node ? std::optional(JSONValue::fromNlohmann(*member->node)) : std::nullopt;
}

bool AgentFrameMembers::read(const QByteArray &bytes, std::span<const Key> keys, const std::function<void(const AgentFrameMembers &)> &build)
{
    // The assertion stops debug builds; the test below also holds in release builds, where more
    // keys would run past the slots.
    Q_ASSERT(keys.size() <= maxKeys);
    // JSON text is UTF-8: ill-formed bytes hold no object (the flat reader does not look at them).
    if (keys.size() > maxKeys || !bytes.isValidUtf8())
        return false;
    {
        AgentFrameMembers members(keys);
        if (FlatObjectReader(bytes.constData(), bytes.constData() + bytes.size()).read(members)) {
            // The pass took in the whole object, so a wrong type is final and parsing a document
            // would not change the answer.
            if (!members.wellTyped())
                return false;
            build(members);
            return true;
        }
    }
    // Declared ahead of the table whose nodes and texts point into it, so that it is destroyed
    // after them.
    nlohmann::json json;
    try {
        json = JSONDecoder::parseBytes(bytes);
    } catch (const std::exception &) {
        // Only parsing is guarded. An exception thrown by `build` goes through to the caller.
        return false;
    }
    if (!json.is_object())
        return false;
    // Starts from a fresh table, as the one the flat pass may have half filled ended with its
    // block.
    AgentFrameMembers members(keys);
    collectMembers(json, members);
    if (!members.wellTyped())
        return false;
    build(members);
    return true;
}

} // namespace VornAPIKit
