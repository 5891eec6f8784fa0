#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

// A report as indented JSON, ending in a line break.
void PrintJson(std::ostream& out, const QJsonObject& report);
void PrintJson(std::ostream& out, const QJsonArray& report);

// Replaces a file of the user's (not of the mod) whole: written beside it and
// renamed over it, so a failure leaves the former file as it was. Throws
// CommandFailure naming the file and why.
void WriteUserFile(const std::filesystem::path& file, std::string_view bytes);
// Reads a file of the user's whole; throws CommandFailure when it cannot.
std::string ReadUserFile(const std::filesystem::path& file);

}  // namespace cli
