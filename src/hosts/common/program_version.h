// The version every Dotveil program prints for --version; it comes from the build (the project's
// version in CMakeLists.txt), so the programs and the package never disagree.
#pragma once

#include <ostream>
#include <string_view>

namespace dotveil {

inline constexpr std::string_view kProgramVersion = DOTVEIL_VERSION;

// "NAME VERSION" and a line end, as --version prints it.
inline void PrintVersion(std::ostream& out, std::string_view program_name) {
  out << program_name << ' ' << kProgramVersion << '\n';
}

}  // namespace dotveil
