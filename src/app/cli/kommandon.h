#pragma once
// The commands of duktron-cli. Each returns the process's exit code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/realflow.h"
#include "data/filer.h"
#include "data/installningar.h"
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
int Dimensionera(const Argument& arg);

// Reads the general record through the project store: a damaged file is
// named, a project of another version refused with the program's own
// message (both throw duktron::IOFel).
duktron::Allmanpost LasProjektetsAllman(const duktron::Projekt& p);

// The result listing and the totals, as text on stdout; with valid results
// also the tightness of the ducts, the leakage at the test pressure and the
// fan power.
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

// A stored 32-bit float as the double of its shortest decimal text (7.2,
// not the 7.199999809265137 of its double), for JSON.
double Kortast(float v);

// Reads a number given on the command line ("0.003" or "0,003").
double TalArgument(const std::string& namn, const std::string& text);

// The settings keys of `set` (nycklar.cpp). True when `nyckel` is one: its
// value is checked and put into `in`; a value not allowed is an
// Anvandningsfel naming `visatNamn` (an option standing for the key), or
// the key when that is empty.
bool SattInstallning(duktron::Projektinstallningar& in, const std::string& nyckel,
                     const std::string& varde, const std::string& visatNamn = {});
// Puts the key's default back (`set KEY=standard`); true when it is a key.
bool AterstallInstallning(duktron::Projektinstallningar& in, const std::string& nyckel);
// A leakage factor of the designer's own, given as `namn` (a key of `set`
// or an option of `calc`), with the class it is when it is one's factor.
duktron::Tathetsval EgenFaktor(const std::string& namn, const std::string& text);
// The keys with meaning, unit, range and default, for `set --help`, the name
// `indrag` blanks in.
std::string Installningsnycklar(std::size_t indrag);
// The tightness classes with their factors: "ATC6 0.0675, A 0.027, ...".
std::string Tathetsklasser();
// The velocity table of the design checks (recommended band / maximum).
std::string Hastighetstabell();

// A table on standard output, columns padded by characters (not UTF-8
// bytes), trailing blanks cut.
void SkrivTabell(const std::vector<std::vector<std::string>>& rader);

// The findings of the input check, one a line, as `check` lists them.
void SkrivFel(const std::vector<duktron::Felpost>& fel);

// The design checks' warnings of a calculated project, as text or JSON
// (varningar.cpp). The caller has made sure the results are valid.
void SkrivVarningar(const duktron::Projekt& p, bool somJson);

// Breaks a text into lines of at most `bredd` characters after `indrag`.
std::string Radbryt(std::string_view text, std::size_t indrag, std::size_t bredd = 78);

}  // namespace cli
