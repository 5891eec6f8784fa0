#pragma once

#include <string>

namespace moddata {

// The text of the standard error box: the message, with a full stop appended
// when its last character comes after "." in character order (letters and
// digits do; ")" does not).
std::string WithFullStop(std::string message);

}  // namespace moddata
