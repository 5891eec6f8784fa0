#pragma once

#include <string_view>

namespace moddata {

// The text without the UTF-8 byte order mark some editors put at the start of
// a file: the JSON and CSV race formats read past it.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace moddata
