// dotveil-render: stereograms of depth pictures drawn without the menu, as PNG pictures; see
// dotveil-render --help.
#include <iostream>
#include <string>
#include <vector>

#include "hosts/batch/batch_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return dotveil::RunBatch(arguments, std::cout, std::cerr);
}
