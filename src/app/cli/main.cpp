// duktron-cli: the engine without a window.
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "data/fel.h"
#include "data/las.h"
#include "actions/projektlager.h"
#include "kommandon.h"

namespace {

struct Kommando {
  std::string_view namn;
  std::function<int(const cli::Argument&)> kor;
};

// True when the arguments ask for help: --help or -h before a "--".
bool VillHaHjalp(const cli::Argument& arg) {
  for (const auto& a : arg) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// The exit code of a command whose output did not reach standard output
// whole is that of a failure.
int Utskrivet(int kod) {
  try {
    std::cout.flush();
    cli::KravStandardut();
  } catch (const std::exception& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return cli::kFel;
  }
  return kod;
}

}  // namespace

int main(int argc, char** argv) {
  const char* argv0 = argv[0];
  const Kommando kommandon[] = {
      {"new", cli::Ny},
      {"check", cli::Kontrollera},
      {"calc", cli::Berakna},
      {"adapt", cli::Anpassa},
      {"show", cli::Visa},
      {"import", cli::Importera},
      {"export", cli::Exportera},
      {"set", cli::Installningar},
      {"report", [argv0](const cli::Argument& a) { return cli::Rapport(a, argv0); }},
      {"multi-copy", cli::Multikopiera},
      {"copy-in", cli::KopieraIn},
      {"size", cli::Dimensionera},
  };

  cli::Argument arg(argv + 1, argv + argc);
  // --utan-las, anywhere before "--": where the file system refuses locks
  // the command goes on without one. Said every time, since it is the
  // user's word that no one else works on the project.
  for (auto it = arg.begin(); it != arg.end() && *it != "--"; ++it) {
    if (*it != "--utan-las") continue;
    arg.erase(it);
    duktron::SattUtanLas(true);
    std::cerr << "Varning: --utan-las: där filsystemet inte tillåter lås ändras projektet utan "
                 "lås; ingen annan får arbeta med det samtidigt.\n";
    break;
  }
  if (arg.empty()) {
    std::cerr << cli::Oversikt();
    return cli::kAnvandning;
  }
  const std::string kommando = arg[0];
  arg.erase(arg.begin());
  if (kommando == "--help" || kommando == "-h" || kommando == "help") {
    // "help COMMAND" is the command's own help.
    if (!arg.empty()) {
      if (const auto text = cli::Hjalptext(arg[0])) {
        std::cout << *text;
        return Utskrivet(cli::kOk);
      }
      std::cerr << "Okänt kommando: " << arg[0] << "\n\n" << cli::Oversikt();
      return cli::kAnvandning;
    }
    std::cout << cli::Oversikt();
    return Utskrivet(cli::kOk);
  }
  if (kommando == "--version" || kommando == "-V") {
    std::cout << cli::Version();
    return Utskrivet(cli::kOk);
  }

  const Kommando* k = nullptr;
  for (const auto& c : kommandon)
    if (c.namn == kommando) k = &c;
  if (!k) {
    std::cerr << "Okänt kommando: " << kommando << "\n\n" << cli::Oversikt();
    return cli::kAnvandning;
  }
  if (VillHaHjalp(arg)) {
    std::cout << cli::Hjalptext(kommando).value_or(cli::Anvandning(kommando) + "\n");
    return Utskrivet(cli::kOk);
  }
  try {
    return Utskrivet(k->kor(arg));
  } catch (const cli::Anvandningsfel& e) {
    std::cerr << e.text << "\n";
    return cli::kAnvandning;
  } catch (const cli::Indatafel& e) {
    std::cerr << e.text << "\n";
    return cli::kIndatafel;
  } catch (const duktron::VersionsFel& e) {
    // The window's message, with the file it is about.
    std::cerr << "Fel: " << e.Fil().string() << ": " << e.what() << "\n";
    return cli::kFel;
  } catch (const duktron::IOFel& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return cli::kFel;
  } catch (const duktron::KonverteringsFel& e) {
    // A value of the project's own data stopped the work: the designer
    // corrects the input, nothing is wrong with the files.
    std::cerr << "Fel: " << e.what() << "\n";
    return cli::kIndatafel;
  } catch (const duktron::AritmetikFel& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return cli::kIndatafel;
  } catch (const std::exception& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return cli::kFel;
  }
}
