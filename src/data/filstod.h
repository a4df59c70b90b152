#pragma once
// What the file modules of data/ share among themselves; not for callers
// outside data/.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/projektnamn.h"

namespace duktron::filstod {

inline std::string Namn(const fs::path& fil) { return fil.string(); }

// The causes a designer meets, in words of the program's own; anything
// rarer in the system's words.
std::string Orsak(int fel);

// The folder a file is in ("." for a bare name).
fs::path Mapp(const fs::path& fil);

// Where the bytes of `fil` go: the file itself, or the file a symbolic
// link leads to (followed to its end, the path made canonical), so that the
// link stays a link. A link whose target is missing leads to where that
// file is to be made. Links that lead round in a circle, or more than
// kMaxLankar links in a row, throw IOFel naming `fil`.
constexpr int kMaxLankar = 40;  // the system's own limit (ELOOP) is 40 too
fs::path Verklig(const fs::path& fil);

// FNV-1a, 64 bits: names of temporary files and the commit record's sum.
std::uint64_t Fnv(std::string_view text, std::uint64_t h = 14695981039346656037ull);
// `v` as `siffror` lower-case hex digits (the lowest ones).
std::string Hex(std::uint64_t v, int siffror);

// A name for the temporary and lock files of `namn`: from its file name in
// small letters alone (a folder that ignores letter case holds one file for
// "Kv" and "kv"), not from the folder, so that what a copied folder holds
// is known there too. `slag` keeps projects apart from plain files.
std::string Nyckel(const char* slag, const fs::path& namn);

// The project (Verkligt) of files that each carry a project extension and
// reach one project, through links or not; nothing for any other list.
std::optional<Projekt> GemensamtProjekt(const std::vector<fs::path>& filer);

}  // namespace duktron::filstod
