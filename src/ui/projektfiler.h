#pragma once
// Whole-project file work of the file page, now done by the project store
// (data/projektlager.h); these names remain until the page calls it itself.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/filer.h"

namespace duktron::ui {

// Projektlager::Projektfiler of the project `bas` in `katalog`.
std::vector<std::filesystem::path> Projektfiler(const std::filesystem::path& katalog,
                                                const std::string& bas);

// Projektlager::Radera of the project `bas` in `katalog`.
std::optional<std::filesystem::path> RaderaProjektfiler(const std::filesystem::path& katalog,
                                                       const std::string& bas);

// Projektlager::SparaSom: both files in one step.
void KopieraProjekt(const Projekt& fran, const Projekt& till);

}  // namespace duktron::ui
