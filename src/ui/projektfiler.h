#pragma once
// Whole-project file work of the file page: deleting a project's files and
// copying a project under a new name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/filer.h"

namespace duktron::ui {

// The files of the folder whose names are `bas` followed by ".k" and more
// characters, sorted by name. Only regular files directly in the folder
// count: links are not followed and subfolders are not entered.
std::vector<std::filesystem::path> Projektfiler(const std::filesystem::path& katalog,
                                                const std::string& bas);

// Deletes them in name order. Stops at the first file that cannot be
// deleted and returns it; the rest are left alone.
std::optional<std::filesystem::path> RaderaProjektfiler(const std::filesystem::path& katalog,
                                                       const std::string& bas);

// Saves a project under a new base path: the general record and every whole
// record of the section file, byte for byte. Files made from the old ones
// (errors, flow adaptation, material) are not copied; stale ones of that name
// are removed so they cannot pass for the new project's.
void KopieraProjekt(const Projekt& fran, const Projekt& till);

}  // namespace duktron::ui
