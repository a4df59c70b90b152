// adapt: the flow adaptation of a calculated project.
#include <iostream>

#include "kommandon.h"

namespace cli {

int Anpassa(const Argument&) {
  std::cerr << "Flödesanpassningen finns inte i denna version ännu.\n";
  return kFel;
}

}  // namespace cli
