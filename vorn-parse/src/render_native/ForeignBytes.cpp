#include "vorn-parse/src/render_native/ForeignBytes.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace vorn_parse::render_native {

namespace {

// Large buffers handed back are kept for the next large results. A document parsed again and
// again (a preview following an editor) then reuses the same two blocks for its source and its
// encoding instead of taking them from the allocator and giving them back on every call: glibc
// serves and frees blocks this big through its slow paths, merging every small free block of
// the heap each time, which slows the allocations of whoever reads the result. The two blocks
// handed back last are kept; sizes outside [kShelvedFrom, kShelvedUpTo] go straight to malloc
// and free.
class Shelf {
public:
    static constexpr std::size_t kShelvedFrom = std::size_t{64} << 10;
    static constexpr std::size_t kShelvedUpTo = std::size_t{16} << 20;

    // The smallest kept block of `n` to 2n bytes, or a new one; `capacity` receives its size.
    std::uint8_t* take(std::size_t n, std::size_t& capacity)
    {
        if (n >= kShelvedFrom && n <= kShelvedUpTo) {
            const std::lock_guard lock(mutex_);
            Block* best = nullptr;
            for (Block& b : blocks_)
                if (b.data && b.capacity >= n && b.capacity / 2 <= n && (!best || b.capacity < best->capacity))
                    best = &b;
            if (best) {
                capacity = best->capacity;
                return std::exchange(best->data, nullptr);
            }
        }
        auto* data = static_cast<std::uint8_t*>(std::malloc(n));
        if (!data) throw std::bad_alloc();
        capacity = n;
        return data;
    }

    // Keeps the block in place of the one kept longest (freed), or frees it.
    void give_back(std::uint8_t* data, std::size_t capacity) noexcept
    {
        if (data && capacity >= kShelvedFrom && capacity <= kShelvedUpTo) {
            const std::lock_guard lock(mutex_);
            Block* room = &blocks_[0];
            for (Block& b : blocks_) {
                if (b.data == data) return; // already kept: handed back twice
                if (room->data && (!b.data || b.stamp < room->stamp)) room = &b;
            }
            std::swap(room->data, data);
            std::swap(room->capacity, capacity);
            room->stamp = ++stamps_;
        }
        std::free(data);
    }

private:
    struct Block {
        std::uint8_t* data = nullptr;
        std::size_t capacity = 0;
        std::uint64_t stamp = 0;
    };
    std::mutex mutex_;
    Block blocks_[2];
    std::uint64_t stamps_ = 0;
};

Shelf& shelf()
{
    static Shelf* s = new Shelf; // never destroyed: buffers may be freed during static destruction
    return *s;
}

} // namespace

std::uint8_t* storage_take(std::size_t n, std::size_t& capacity) { return shelf().take(n, capacity); }

void storage_give_back(std::uint8_t* data, std::size_t capacity) noexcept { shelf().give_back(data, capacity); }

std::string buffer_fault(const ForeignBuffer& buf)
{
    if (!buf.data && buf.capacity != 0)
        return "buffer has no data but a capacity of " + std::to_string(buf.capacity);
    if (!buf.data && buf.len != 0) return "buffer has no data but a length of " + std::to_string(buf.len);
    if (buf.len > buf.capacity)
        return "buffer length " + std::to_string(buf.len) + " is above its capacity " + std::to_string(buf.capacity);
    return {};
}

ForeignBuffer buffer_copy(std::string_view bytes)
{
    static std::uint8_t no_bytes[1];
    if (bytes.empty()) return ForeignBuffer{0, 0, no_bytes};
    std::size_t capacity = 0;
    std::uint8_t* data = storage_take(bytes.size(), capacity);
    std::memcpy(data, bytes.data(), bytes.size());
    return ForeignBuffer{capacity, bytes.size(), data};
}

void buffer_release(ForeignBuffer buf) noexcept
{
    if (buf.capacity != 0) storage_give_back(buf.data, buf.capacity);
}

} // namespace vorn_parse::render_native
