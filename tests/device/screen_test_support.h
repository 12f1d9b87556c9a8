// Small helpers shared by the screen tests.
#pragma once

#include <string>

#include "device/device_error.h"
#include "device/screen.h"
#include "support/error_number_of.h"

namespace dotveil::testing {

// The characters of a text row of the active screen.
inline std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.geometry().text_columns; ++column)
    text += static_cast<char>(screen.CellCharacter(row, column));
  return text;
}

// A text row's characters with the trailing blanks removed.
inline std::string RowTextTrimmed(const Screen& screen, int row) {
  std::string text = RowText(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace dotveil::testing
