#pragma once
// The commands of duktron-cli. Each returns the process's exit code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/realflow.h"
#include "data/filer.h"
#include "data/las.h"
#include "data/poster.h"

namespace cli {

constexpr int kOk = 0;
// Findings in the input, a calculation a section's values stop, an
// adaptation that gave up, results asked for before they exist.
constexpr int kIndatafel = 1;
constexpr int kFel = 2;  // a failure of the files or of the program itself
constexpr int kAnvandning = 64;

using Argument = std::vector<std::string>;

int Ny(const Argument& arg);
int Kontrollera(const Argument& arg);
int Berakna(const Argument& arg);
int Visa(const Argument& arg);
int Importera(const Argument& arg);
int Exportera(const Argument& arg);
int Anpassa(const Argument& arg);
int Installningar(const Argument& arg);
// Replaces the process by the report part beside it; returns only by throwing.
int Rapport(const Argument& arg, const char* argv0);
int Multikopiera(const Argument& arg);
int KopieraIn(const Argument& arg);

// Reads the general record through the project store: a damaged file is
// named, a project of another version refused with the program's own
// message (both throw duktron::IOFel).
duktron::Allmanpost LasProjektetsAllman(const duktron::Projekt& p);

// The result listing and the totals, as text on stdout.
void SkrivResultat(const duktron::Projekt& p, bool flodesanpassad);

// The flow balance per terminal as a table.
void SkrivFlodesbalans(const std::vector<duktron::Flodesbalansrad>& rader, bool m3h);

// Throws IOFel when standard output took no more (a full disk, a closed
// pipe): a listing cut short must not pass for a whole one. Cheap enough for
// every row: it flushes nothing itself (main flushes at the end).
void KravStandardut();

// A usage error: message on stderr, exit code 64.
struct Anvandningsfel {
  std::string text;
};

// The project cannot give what was asked for yet (not calculated, not
// adapted): message on stderr, exit code 1.
struct Indatafel {
  std::string text;
};

// "Användning: duktron-cli calc BASE [...]" and where more help is.
std::string Anvandning(std::string_view kommando);
// The whole help of a command; nothing for an unknown one.
std::optional<std::string> Hjalptext(std::string_view kommando);
// The help of duktron-cli itself, and its version line.
std::string Oversikt();
std::string Version();

// Options of the form --name VALUE, --name=VALUE and --flag; everything
// else is positional, and so is everything after "--". An unknown option,
// a value missing or a flag given a value is an Anvandningsfel.
struct Tolkning {
  std::vector<std::string> lage;
  std::vector<std::pair<std::string, std::string>> val;
  bool Har(const std::string& flagga) const {
    for (const auto& v : val)
      if (v.first == flagga) return true;
    return false;
  }
};
Tolkning Tolka(const Argument& arg, const std::vector<std::string>& medVarde,
               const std::vector<std::string>& flaggor, const std::string& anvandning);

// Reads a number given on the command line ("0.003" or "0,003").
double TalArgument(const std::string& namn, const std::string& text);

}  // namespace cli
