#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

// A report as indented JSON, ending in a line break.
void PrintJson(std::ostream& out, const QJsonObject& report);
void PrintJson(std::ostream& out, const QJsonArray& report);

// Replaces a file of the user's (not of the mod) whole: written beside it,
// flushed and renamed over it, so a failure leaves the former file as it was; a
// link is followed to the file it points to. Throws CommandFailure naming the
// file and why.
void WriteUserFile(const std::filesystem::path& file, std::string_view bytes);
// Creates a folder of the user's and those above it; throws CommandFailure when
// it cannot.
void MakeUserFolder(const std::filesystem::path& folder);
// Reads a file of the user's whole. Throws CommandFailure, before reading a
// byte, for what is no regular file (a named pipe or a device would block or
// never end) or is larger than `largestMiB`, and for a file that reads longer
// than that all the same, once one byte more than it has been read.
std::string ReadUserFile(const std::filesystem::path& file, std::size_t largestMiB);

}  // namespace cli
