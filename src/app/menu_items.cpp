// Moving the main menu's selection with the cursor keys.
#include "app/menu_items.h"

namespace dotveil {

// Moves one entry and, where that lands on an empty one, one more in the same direction: down from
// 1 reaches 2 and ends at 3. Up from 0 gives -1, set back to 0.
int SelectionAfterKey(int selection, const Key& key) {
  if (IsScanKey(key, scan::kUp)) {
    --selection;
    if (selection == -1) selection = 0;
    if (selection == 2) selection = 1;
    if (selection == 4) selection = 3;
    if (selection == 6) selection = 5;
  } else if (IsScanKey(key, scan::kDown)) {
    ++selection;
    if (selection > kMenuItemCount - 1) selection = kMenuItemCount - 1;
    if (selection == 2) selection = 3;
    if (selection == 4) selection = 5;
    if (selection == 6) selection = 7;
  }
  return selection;
}

}  // namespace dotveil
