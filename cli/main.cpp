#include <QStringList>
#include <iostream>

#include "command.h"

// vantorra: the mod's files from a terminal, without a window.
int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return cli::RunVantorra(arguments, std::cout, std::cerr);
}
