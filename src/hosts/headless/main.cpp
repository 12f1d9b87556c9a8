// dotveil-headless SCRIPT: the program on an in-memory screen, in the current directory, with
// keys and clock from SCRIPT.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/program.h"
#include "hosts/headless/headless_driver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dotveil-headless SCRIPT\n";
    return dotveil::kExitBadScript;
  }
  std::error_code error;
  std::ifstream in;
  if (!std::filesystem::is_directory(argv[1], error)) in.open(argv[1], std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  if (!in.is_open() || in.bad()) {
    std::cerr << "dotveil-headless: cannot read the script " << argv[1] << '\n';
    return dotveil::kExitBadScript;
  }
  try {
    return dotveil::RunHeadless(text, ".", dotveil::RunProgram, std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << "dotveil-headless: " << failure.what() << '\n';
    return dotveil::kExitProgramError;
  }
}
