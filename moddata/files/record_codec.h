#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>

#include "little_endian.h"

namespace moddata {

// The mod's blocks are little-endian 32-bit words (signed integers and floats)
// with no gaps. A record lists its fields once, in file order, as member
// pointers in a RecordFields specialisation; its size, its encoder and its
// decoder all follow from that list. Arrays of words or records need no list.
template <class Record>
struct RecordFields;

namespace codec_detail {

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Calls visit(word) for every 32-bit word of `value`, in file order.
template <class T, class Visit>
constexpr void ForEachWord(T& value, Visit& visit) {
  using Plain = std::remove_const_t<T>;
  if constexpr (std::is_same_v<Plain, std::int32_t> || std::is_same_v<Plain, float>) {
    visit(value);
  } else if constexpr (IsArray<Plain>::value) {
    for (auto& item : value) ForEachWord(item, visit);
  } else {
    std::apply([&](auto... member) { (ForEachWord(value.*member, visit), ...); },
               RecordFields<Plain>::kMembers);
  }
}

template <class T>
constexpr std::size_t CountBytes() {
  T value{};
  std::size_t size = 0;
  auto count = [&size](auto&) { size += 4; };
  ForEachWord(value, count);
  return size;
}

}  // namespace codec_detail

template <class T>
inline constexpr std::size_t kEncodedSize = codec_detail::CountBytes<T>();

template <class T>
using EncodedBlock = std::array<std::byte, kEncodedSize<T>>;

template <class T>
EncodedBlock<T> Encode(const T& value) {
  EncodedBlock<T> block{};
  std::size_t offset = 0;
  auto store = [&](const auto& word) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(word)>, float>) {
      StoreF32(block, offset, word);
    } else {
      StoreI32(block, offset, word);
    }
    offset += 4;
  };
  codec_detail::ForEachWord(value, store);
  return block;
}

template <class T>
T Decode(std::span<const std::byte, kEncodedSize<T>> block) {
  T value{};
  std::size_t offset = 0;
  auto load = [&](auto& word) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(word)>, float>) {
      word = LoadF32(block, offset);
    } else {
      word = LoadI32(block, offset);
    }
    offset += 4;
  };
  codec_detail::ForEachWord(value, load);
  return value;
}

}  // namespace moddata
