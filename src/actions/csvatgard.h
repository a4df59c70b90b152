#pragma once
// A network from a spreadsheet and back: `duktron-cli import`/`export` and
// the window's "Importera CSV..." / "Exportera CSV...".
#include <string>
#include <vector>

#include "data/csv.h"
#include "data/filer.h"

namespace duktron {

struct Import {
  std::vector<std::string> fel;  // "rad L, kolumn C (Fält): ..."; nothing was written
  bool windows1252 = false;      // the file was no UTF-8 and was read as Windows-1252
  bool skapat = false;           // the project did not exist and was created
  int antal = 0;                 // sections read
};

// Reads the CSV file and, when it holds no error, makes its sections the
// project's network: the results and their by-products go in the same step
// (an existing project), or the project is created with it (the general
// data every new project starts with). The general data decide the default
// roughness of sections that give none.
Import Importera(const Projekt& p, const fs::path& csv);

// The project's sections as CSV text, read as one whole commit.
std::string Exportera(const Projekt& p, Csvform form, int* antal = nullptr);

}  // namespace duktron
