// The main menu's item table and how the cursor keys move the selection over it.
#pragma once

#include <array>
#include <cstdint>

#include "device/keys.h"

namespace dotveil {

inline constexpr int kMenuItemCount = 9;
// Shown at rows 11 to 19, column 10; selection s stands for the entry at row 11 + s.
inline constexpr std::array<const char*, kMenuItemCount> kMenuItemTexts = {" Process a PCX File",
                                                                           "Load a RDS Data File",
                                                                           "",
                                                                           "   Change Pattern",
                                                                           "",
                                                                           "      Draw RDS",
                                                                           "",
                                                                           "   About this Prog",
                                                                           "        Quit"};

enum MenuItem : std::int16_t {
  kProcessPcxItem = 0,
  kLoadDataSetItem = 1,
  kChangePatternItem = 3,
  kDrawRdsItem = 5,
  kAboutItem = 7,
  kQuitItem = 8,
};

// The selection after one key (already in upper case): cursor up and down step over the empty
// entries and stop at the ends; every other key leaves it.
int SelectionAfterKey(int selection, const Key& key);

}  // namespace dotveil
