#pragma once

#include <ostream>

#include "moddata/races/exchange_problem.h"

namespace moddata {

// A failed expectation shows a problem as "line 7: why (row 4)", not as bytes.
inline void PrintTo(const ExchangeProblem& problem, std::ostream* out) {
  *out << "line " << problem.line << ": " << problem.what;
  if (problem.row) *out << " (row " << *problem.row << ")";
}

}  // namespace moddata
