#pragma once
// Finding the program's companions. In a build tree everything lies beside
// the program; installed, the helper programs lie in their own folder under
// libexec and the manual and examples under share. Both places are asked, the
// folder beside the program first.
#include <filesystem>
#include <string>

namespace duktron {

// A helper program by name: beside the program, else in the installed
// helper folder. Where neither holds it, the path beside the program, so
// that a message names where it was looked for.
std::filesystem::path Hjalpprogram(const std::filesystem::path& programKatalog,
                                   const std::string& namn);

// A shared file or folder by its path under the shared folder
// ("Manualer/Duktron2.pdf", "exempel"), found the same way.
std::filesystem::path DeladFil(const std::filesystem::path& programKatalog,
                               const std::filesystem::path& relativ);

// The manual's path under the shared folder: the product name followed by
// the integer part of the version (none for version 1), "Manualer/Duktron2.pdf".
std::filesystem::path Manualnamn();

}  // namespace duktron
