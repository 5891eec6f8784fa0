#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace moddata {

// The mod's files hold little-endian 32-bit words; these read and write them
// byte by byte, whatever the host's byte order.
inline std::uint32_t LoadU32(std::span<const std::byte> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

inline void StoreU32(std::span<std::byte> bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>(value >> (8 * i));
}

inline std::int32_t LoadI32(std::span<const std::byte> bytes, std::size_t offset) {
  return static_cast<std::int32_t>(LoadU32(bytes, offset));
}

inline void StoreI32(std::span<std::byte> bytes, std::size_t offset, std::int32_t value) {
  StoreU32(bytes, offset, static_cast<std::uint32_t>(value));
}

inline float LoadF32(std::span<const std::byte> bytes, std::size_t offset) {
  return std::bit_cast<float>(LoadU32(bytes, offset));
}

inline void StoreF32(std::span<std::byte> bytes, std::size_t offset, float value) {
  StoreU32(bytes, offset, std::bit_cast<std::uint32_t>(value));
}

// A signed 32-bit field at a fixed offset of a block: the one place a record's
// field offset is written down.
struct Int32Field {
  std::size_t offset;
  std::int32_t Get(std::span<const std::byte> block) const { return LoadI32(block, offset); }
  void Set(std::span<std::byte> block, std::int32_t value) const { StoreI32(block, offset, value); }
};

}  // namespace moddata
