#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace cli {

// A file name is bytes, any but '/' and NUL, while the parser takes text.
// QFile::decodeName turns bytes that are not UTF-8 into U+FFFD, which
// QFile::encodeName cannot turn back, so such a file could be neither read nor
// written under its own name. Instead, an argument is decoded as UTF-8 with each
// byte that is not part of valid UTF-8 kept as a lone surrogate U+DC80..U+DCFF,
// which decoded UTF-8 never holds, and the bytes come back exactly.

// An argument as main() receives it.
QString ArgumentFromBytes(std::string_view bytes);
// The bytes an argument came from, also for showing it in a message.
std::string ArgumentBytes(const QString& argument);
// A file or folder named by an argument.
std::filesystem::path PathArgument(const QString& argument);

}  // namespace cli
