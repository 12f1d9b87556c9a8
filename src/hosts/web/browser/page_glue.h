// The page's side of the web host, written in page_glue.js and linked in as a library: what the
// host asks of the page. The ones marked Asyncify sleep in the browser and resume the program
// later; they are listed as such where the page is linked (src/hosts/web/CMakeLists.txt).
#pragma once

#include <cstdint>

extern "C" {

// Draws width x height canvas pixels (four bytes each) into the canvas, resizing it when the
// screen mode changed.
void page_show_pixels(const std::uint8_t* rgba, int width, int height);
// The stage (the part of the page the canvas stands in), in device pixels.
int page_stage_width();
int page_stage_height();
// Puts the canvas at this rectangle of the stage, given in device pixels.
void page_place_canvas(int x, int y, int width, int height);
// True when the page has gathered something for the program (keys, a new size, added files, a
// click on Save).
int page_has_events();
// Sleeps until the page has something for the program or timeout_ms pass (Asyncify).
void page_wait_for_key(int timeout_ms);
// The oldest key-down event of the page, its key name into key (size bytes at most) and its
// modifiers as bits (1 Ctrl, 2 Alt, 4 Meta); -1 when none waits.
int page_take_key_event(char* key, int size);
// True once after Save was clicked on the page.
int page_take_save_request();
// Hands size bytes to the browser as a downloaded file of this name and MIME type.
void page_download_file(const char* name, const std::uint8_t* bytes, int size, const char* type);
// True once after the page changed its size.
int page_take_resize();
// Lets the page run its own work (drawing the canvas, taking events) and comes back at once:
// a message to itself, which unlike a timer is never held back (Asyncify).
void page_yield();
// One bell: a square-wave tone with soft edges, queued after the tones still sounding, with no
// more than max_queued waiting.
void page_ring_bell(int hz, int duration_ms, int fade_ms, int max_queued);
// The canvas as a PNG file, in memory the caller frees; null when the browser cannot make one.
std::uint8_t* page_canvas_png(int* size);
// Mounts the browser's storage at path and fills it from what was kept (Asyncify).
int page_mount_storage(const char* path);
// The oldest file the user added on the page (file picker or drop), as a name and bytes in memory
// the caller frees; 0 when none waits.
int page_take_added_file(char** name, std::uint8_t** bytes, int* size);
// Each addable kind's largest file, "PCX 16777216,...": the page refuses a larger one before
// it reads it.
void page_set_addable_limits(const char* table);
// Writes the program's folder to the browser's storage.
void page_persist_files();
// Shows text in the page's status line.
void page_show_status(const char* text);
// Tells the page that the program has ended, with text saying how.
void page_show_ended(const char* text);
}
