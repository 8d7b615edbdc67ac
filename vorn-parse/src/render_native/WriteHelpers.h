#pragma once
// The writers of the encoding's scalar, optional and sequence forms. Every writer takes its value
// over and releases it once its bytes are appended, so an encoded document is never held twice.
#include "vorn-parse/src/diagram_scene/SceneEncoding.h"
#include "vorn-parse/src/render_native/ByteWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn_parse::render_native {

inline void put(ByteWriter& out, std::string&& v) { out.text(std::move(v)); }
inline void put(ByteWriter& out, bool v) { out.boolean(v); }
inline void put(ByteWriter& out, std::uint8_t v) { out.u8(v); }
inline void put(ByteWriter& out, std::uint16_t v) { out.u16(v); }
inline void put(ByteWriter& out, std::uint32_t v) { out.u32(v); }
inline void put(ByteWriter& out, std::int32_t v) { out.i32(v); }
inline void put(ByteWriter& out, double v) { out.f64(v); }
inline void put(ByteWriter& out, diagram_scene::NativeDiagramScene&& v) { diagram_scene::write(out, std::move(v)); }

template <class T>
void put(ByteWriter& out, std::optional<T>&& v)
{
    out.tag(v.has_value());
    if (v) put(out, std::move(*v));
    v.reset();
}

template <class T>
void put(ByteWriter& out, std::vector<T>&& v)
{
    out.count(v.size());
    for (T& item : v) put(out, std::move(item));
    std::vector<T>().swap(v);
}

} // namespace vorn_parse::render_native
