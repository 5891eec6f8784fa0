#pragma once

#include <string>

namespace moddata {

// The system's English description of an errno value. Independent of the
// user's locale, so messages read the same everywhere.
std::string SystemReason(int errorNumber);

// What an open of a file asked for; a refusal means something else for each.
enum class Access { Read, ReadWrite };

// Why an open failed, in plain words completing "the file ...": "does not
// exist", "is a folder", "is read-only", or the system's reason.
std::string OpenRefusal(int errorNumber, Access access);

}  // namespace moddata
