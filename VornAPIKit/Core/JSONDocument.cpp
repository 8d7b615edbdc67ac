/*
 * Turns JSON bytes into the node block and text pool of a JSONDocument by running nlohmann's SAX
 * parser over them twice. SizeReader first counts what each container holds; JSONDocumentBuilder
 * then takes those counts in opening order and writes each value straight to its final index. Both
 * passes must see the same bytes, since the second relies on the first one's counts. A tree
 * already in nlohmann's form goes through the same builder without counts, growing the block as it
 * walks. The remaining functions read nodes back.
 */
#include "VornAPIKit/Core/JSONDocument.h"

#include "VornAPIKit/Core/JSONDecoder.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

namespace VornAPIKit {

namespace {

using number_integer_t = nlohmann::json::number_integer_t;
using number_unsigned_t = nlohmann::json::number_unsigned_t;
using number_float_t = nlohmann::json::number_float_t;
using string_t = nlohmann::json::string_t;
using binary_t = nlohmann::json::binary_t;

// The SAX callbacks end in this throw instead of returning false, so sax_parse does not come back
// after an error and its result can go unread.
[[noreturn]] void notJSON(const QString &reason)
{
    throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                        QStringLiteral("The given data was not valid JSON. (%1)").arg(reason));
}

// A node keeps its size in the 29 bits above its three type bits, so 2^29 - 1 = 536870911 is the
// largest that fits. A larger one would lose its top bits in the shift and read back as a smaller
// size.
uint32_t checkedSize(size_t size)
{
    if (size > JSONDocument::maximumSize)
        notJSON(QStringLiteral("a text or a container holds more than %1 bytes or values").arg(JSONDocument::maximumSize));
    return uint32_t(size);
}

// Keeps a number's bit pattern, not its value: -1 is stored with all 64 bits set. integer() and
// floating() copy the bits back the same way. T may take at most eight bytes, or the copy would
// write past `bits`.
template<typename T>
uint64_t bitsOf(T value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// The first reading: how many elements or members each container holds, in the order containers
// open, and how many nodes and pooled bytes the whole text needs, so the second reading places
// every value where it stays without growing or moving anything. A count takes one byte; the few
// of 255 or more are kept beside, so a text of empty containers needs little more than its nodes.
struct SizeReader {
    struct Open {
        size_t container;
        bool array;
        uint64_t count;
    };
    // 255 here is a marker: the real number, even when it is exactly 255, is then in
    // `largeCounts`.
    std::vector<uint8_t> counts;
    std::vector<std::pair<size_t, uint32_t>> largeCounts; // sorted by container once read
    std::vector<Open> open;
    size_t nodes = 1;
    size_t poolBytes = 0;

    // Only array elements count here; an object's member was already counted at its key. Returning
    // true tells the parser to go on.
    bool value()
    {
        if (!open.empty() && open.back().array)
            ++open.back().count;
        return true;
    }
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(number_integer_t) { return value(); }
    bool number_unsigned(number_unsigned_t) { return value(); }
    bool number_float(number_float_t, const string_t &) { return value(); }
    bool string(string_t &text)
    {
        poolBytes += checkedSize(text.size());
        return value();
    }
    bool binary(binary_t &) { return value(); }
    bool start(bool array)
    {
        // Runs before the push, so the container counts as an element of its parent and not of
        // itself.
        value();
        open.push_back({counts.size(), array, 0});
        counts.push_back(0);
        return true;
    }
    // The count is known only now, so it is written back to the entry start() made. For
    // `{"a":[1,2]}` the array closes first and adds 2 nodes, then the object adds 2 for its key
    // and member; with the root that makes 5.
    bool end(size_t perItem)
    {
        const Open closed = open.back();
        open.pop_back();
        const uint32_t count = checkedSize(closed.count);
        if (count < 255) {
            counts[closed.container] = uint8_t(count);
        } else {
            counts[closed.container] = 255;
            largeCounts.emplace_back(closed.container, count);
        }
        nodes += perItem * count;
        return true;
    }
    bool start_object(size_t) { return start(false); }
    bool end_object() { return end(2); }
    bool start_array(size_t) { return start(true); }
    bool end_array() { return end(1); }
    bool key(string_t &text)
    {
        poolBytes += checkedSize(text.size());
        ++open.back().count;
        return true;
    }
    bool parse_error(size_t, const std::string &, const nlohmann::json::exception &error)
    {
        notJSON(QString::fromUtf8(error.what()));
    }
};

} // namespace

// The second reading: each value goes to the next free place of its container's block, a
// container's own block taken from the end of what is placed.
class JSONDocumentBuilder {
public:
    // Keeps references into `sizes`, which must outlive the builder. Nodes get their full length
    // at once because they are written by index; the pool is only reserved because texts are
    // appended.
    JSONDocumentBuilder(JSONDocument &document, const SizeReader &sizes)
        : document_(document), counts_(sizes.counts), largeCounts_(sizes.largeCounts)
    {
        document_.nodes_.resize(sizes.nodes);
        document_.pool_.reserve(sizes.poolBytes);
    }

    bool null() { return put({JSONDocument::Type::null, 0, 0}); }
    bool boolean(bool value) { return put({JSONDocument::Type::boolean, 0, value ? 1u : 0u}); }
    bool number_integer(number_integer_t value) { return put({JSONDocument::Type::integer, 0, bitsOf(value)}); }
    bool number_unsigned(number_unsigned_t value) { return put({JSONDocument::Type::unsignedInteger, 0, value}); }
    bool number_float(number_float_t value, const string_t &) { return put({JSONDocument::Type::floating, 0, bitsOf(value)}); }
    bool string(string_t &text) { return put(pooled(text)); }
    bool binary(binary_t &) { return put({}); }
    bool start_object(size_t) { return start(JSONDocument::Type::object, 2); }
    bool end_object() { return end(); }
    bool start_array(size_t) { return start(JSONDocument::Type::array, 1); }
    bool end_array() { return end(); }
    bool key(string_t &text) { return put(pooled(text)); }
    bool parse_error(size_t, const std::string &, const nlohmann::json::exception &error)
    {
        notJSON(QString::fromUtf8(error.what()));
    }

    // The same placing for a value already parsed into nlohmann's tree.
    void place(const nlohmann::json &json)
    {
        switch (json.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            null();
            return;
        case nlohmann::json::value_t::boolean:
            boolean(json.get<bool>());
            return;
        case nlohmann::json::value_t::number_integer:
            number_integer(json.get<number_integer_t>());
            return;
        case nlohmann::json::value_t::number_unsigned:
            number_unsigned(json.get<number_unsigned_t>());
            return;
        case nlohmann::json::value_t::number_float:
            put({JSONDocument::Type::floating, 0, bitsOf(json.get<number_float_t>())});
            return;
        case nlohmann::json::value_t::string:
            put(pooled(json.get_ref<const string_t &>()));
            return;
        case nlohmann::json::value_t::binary:
            put({});
            return;
        case nlohmann::json::value_t::array:
            startSized(JSONDocument::Type::array, json.size(), json.size());
            for (const auto &element : json)
                place(element);
            end();
            return;
        case nlohmann::json::value_t::object:
            startSized(JSONDocument::Type::object, json.size(), 2 * json.size());
            for (const auto &[key, member] : json.items()) {
                put(pooled(key));
                place(member);
            }
            end();
            return;
        }
    }

private:
    JSONDocument::Node pooled(const string_t &text)
    {
        // The offset is read before the append, so it points to the text's first byte.
        JSONDocument::Node node{JSONDocument::Type::string, checkedSize(text.size()), document_.pool_.size()};
        document_.pool_ += text;
        return node;
    }
    // With no container open the value is the root, at index 0. Otherwise it takes the innermost
    // container's next free index.
    size_t slot() { return cursors_.empty() ? 0 : cursors_.back()++; }
    bool put(JSONDocument::Node node)
    {
        document_.nodes_[slot()] = node;
        return true;
    }
    // Containers open in the same order as in SizeReader::start(), so a running index finds each
    // count and a second one steps through the large ones.
    bool start(JSONDocument::Type type, size_t perItem)
    {
        uint32_t count = counts_[opened_++];
        if (count == 255)
            count = largeCounts_[large_++].second;
        startSized(type, count, perItem * count);
        return true;
    }
    // Puts the container's node in its parent's block, then claims the next `nodes` places for its
    // contents. For `{"a":[1,2]}` the object goes to 0 with block 1 to 2, the key to 1, the array
    // to 2 with block 3 to 4, and the numbers to 3 and 4.
    void startSized(JSONDocument::Type type, size_t count, size_t nodes)
    {
        // Must come before the new cursor is pushed, or the container would land in its own block.
        const size_t at = slot();
        // Does nothing after a first reading, which counted every node; of() comes without counts
        // and grows here. Growing may move the nodes, so they are reached by index.
        if (document_.nodes_.size() < used_ + nodes)
            document_.nodes_.resize(used_ + nodes);
        document_.nodes_[at] = {type, checkedSize(count), used_};
        cursors_.push_back(used_);
        used_ += nodes;
    }
    bool end()
    {
        cursors_.pop_back();
        return true;
    }

    JSONDocument &document_;
    const std::vector<uint8_t> &counts_;
    const std::vector<std::pair<size_t, uint32_t>> &largeCounts_;
    size_t opened_ = 0;
    size_t large_ = 0;
    std::vector<size_t> cursors_;
    size_t used_ = 1;
};

// For an array of 300 whose first element is an array of 260, the large counts arrive as (1, 260),
// (0, 300) and must be sorted to (0, 300), (1, 260) before the builder takes them in turn.
std::shared_ptr<const JSONDocument> JSONDocument::parse(const QByteArray &bytes)
{
    SizeReader sizes;
    // Every container takes at least two bytes of the text. Reserving for that many costs address
    // space only, where growing would leave the copies it outgrew resident.
    sizes.counts.reserve(size_t(bytes.size()) / 2 + 1);
    nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &sizes);
    // Counts were kept as containers closed; the second reading takes them as they open.
    std::sort(sizes.largeCounts.begin(), sizes.largeCounts.end());
    auto document = std::make_shared<JSONDocument>();
    JSONDocumentBuilder builder(*document, sizes);
    nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder);
    return document;
}

std::shared_ptr<const JSONDocument> JSONDocument::of(const nlohmann::json &json)
{
    auto document = std::make_shared<JSONDocument>();
    // Has no counts, just the one node for the root. It is a named local because the builder keeps
    // references into it.
    const SizeReader none;
    JSONDocumentBuilder builder(*document, none);
    builder.place(json);
    return document;
}

int64_t JSONDocument::integer(const JSONDocument::Node &node) const
{
    int64_t value = 0;
    const uint64_t bits = node.payload();
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double JSONDocument::floating(const JSONDocument::Node &node) const
{
    double value = 0;
    const uint64_t bits = node.payload();
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const JSONDocument::Node *JSONDocument::member(const JSONDocument::Node &object, std::string_view key) const
{
    // From the end, so a repeated key reads as its last member, as a tree keyed by name keeps it.
    const JSONDocument::Node *members = block(object);
    // Keys sit at even places, each value right after its key. In `{"a":1,"b":2,"a":3}` the search
    // for a starts at index 2, matches members[4] and returns members[5], the 3. Testing before
    // the decrement stops at 0 without wrapping, so an empty object gives null.
    for (size_t index = object.size(); index-- > 0;) {
        if (text(members[2 * index]) == key)
            return &members[2 * index + 1];
    }
    return nullptr;
}

nlohmann::json JSONDocument::toNlohmann(const JSONDocument::Node &node) const
{
    switch (node.type()) {
    case JSONDocument::Type::null:
        return nullptr;
    case JSONDocument::Type::boolean:
        return boolean(node);
    case JSONDocument::Type::integer:
        return integer(node);
    case JSONDocument::Type::unsignedInteger:
        return unsignedInteger(node);
    case JSONDocument::Type::floating:
        return floating(node);
    case JSONDocument::Type::string:
        return std::string(text(node));
    case JSONDocument::Type::array: {
        auto array = nlohmann::json::array();
        const JSONDocument::Node *elements = block(node);
        for (uint32_t index = 0; index < node.size(); ++index)
            array.push_back(toNlohmann(elements[index]));
        return array;
    }
    case JSONDocument::Type::object: {
        auto object = nlohmann::json::object();
        const JSONDocument::Node *members = block(node);
        // Assigning through operator[] lets a later repeat of a key replace the earlier one, in
        // agreement with member().
        for (uint32_t index = 0; index < node.size(); ++index)
            object[std::string(text(members[2 * index]))] = toNlohmann(members[2 * index + 1]);
        return object;
    }
    }
    return nullptr;
}

} // namespace VornAPIKit
