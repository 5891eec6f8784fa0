#pragma once

#include <string>

namespace moddata {

// The system's English description of an errno value. Independent of the
// user's locale, so messages read the same everywhere.
std::string SystemReason(int errorNumber);

}  // namespace moddata
