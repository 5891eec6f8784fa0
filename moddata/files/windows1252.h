#pragma once

#include <string>
#include <string_view>

namespace moddata {

// Decodes text of the Windows-1252 code page (the mod's names files) to UTF-8.
// The five bytes the code page leaves undefined map to the C1 controls of the
// same number, as Windows does.
std::string Windows1252ToUtf8(std::string_view text);

// Encodes UTF-8 text to Windows-1252; a character the code page lacks becomes
// "?", as Windows writes it.
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace moddata
