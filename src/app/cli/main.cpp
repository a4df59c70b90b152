// duktron-cli: the engine without a window.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "data/fel.h"
#include "data/filer.h"

namespace {

constexpr int kOk = 0;
constexpr int kFel = 2;
constexpr int kAnvandning = 64;

void Hjalp(std::ostream& ut) {
  ut << "duktron-cli - kanalberäkning utan fönster\n"
        "\n"
        "Användning: duktron-cli KOMMANDO [ARGUMENT]\n"
        "  new BASE        skapa ett nytt projekt (BASE.kd1, BASE.kd2)\n"
        "  --help          visa denna text\n"
        "\n"
        "BASE är projektets bassökväg, med eller utan .kd1.\n"
        "Slutkoder: 0 klart, 1 fel i indata, 2 fel vid körning, 64 felaktig användning.\n";
}

int Ny(const std::vector<std::string>& arg) {
  if (arg.size() != 1) {
    std::cerr << "Användning: duktron-cli new BASE\n";
    return kAnvandning;
  }
  const auto projekt = duktron::ProjektFran(arg[0]);
  duktron::SkapaProjekt(projekt, duktron::StandardAllman());
  std::cout << "Nytt projekt: " << projekt.Allman().string() << "\n";
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arg(argv + 1, argv + argc);
  if (arg.empty()) {
    Hjalp(std::cerr);
    return kAnvandning;
  }
  const std::string kommando = arg[0];
  arg.erase(arg.begin());
  try {
    if (kommando == "--help" || kommando == "-h" || kommando == "help") {
      Hjalp(std::cout);
      return kOk;
    }
    if (kommando == "new") return Ny(arg);
    std::cerr << "Okänt kommando: " << kommando << "\n";
    Hjalp(std::cerr);
    return kAnvandning;
  } catch (const duktron::DuktronFel& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return kFel;
  } catch (const std::exception& e) {
    std::cerr << "Fel: " << e.what() << "\n";
    return kFel;
  }
}
