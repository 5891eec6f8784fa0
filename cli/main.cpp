#include <QStringList>
#include <iostream>

#include "argument_bytes.h"
#include "command.h"
#include "moddata/files/disk_steps.h"

// vantorra: the mod's files from a terminal, without a window.
int main(int argc, char* argv[]) {
  moddata::TreatFileSizeLimitAsError();
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(cli::ArgumentFromBytes(argv[i]));
  return cli::RunVantorra(arguments, std::cout, std::cerr);
}
