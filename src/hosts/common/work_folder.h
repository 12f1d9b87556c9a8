// A working folder laid out for the program: the data files it reads at start-up and in the
// menus, copied fresh from the data folder every time (so a newer installation takes effect),
// and the sample depth pictures, added only where the folder has none of that name. Nothing else
// in the folder is touched. dotveil --folder, dotveil in ~/Dotveil when it is started where its
// data files are not, dotveil-headless --folder and ./run.sh use it.
#pragma once

#include <filesystem>
#include <string>

namespace dotveil {

// What one lay-out did.
struct WorkFolderLayout {
  int data_files_refreshed = 0;
  int samples_added = 0;
};

// Makes folder (and its parents) when needed, then copies every *.dat of data_folder into it,
// replacing what is there, and every file of data_folder/samples whose name is free in it. Each
// file appears whole or not at all. Throws std::runtime_error naming the file and the reason on
// any failure, and when data_folder holds no data files.
WorkFolderLayout LayOutWorkFolder(const std::filesystem::path& folder,
                                  const std::filesystem::path& data_folder);

// A folder named on a command line: a leading "~" or "~/" stands for home (the desktop entry
// passes "~/Dotveil" without a shell to expand it). Other names are returned as given.
std::filesystem::path ExpandHomeFolder(const std::string& name, const char* home);

}  // namespace dotveil
