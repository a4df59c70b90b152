#pragma once
// Runs duktron-cli as a separate process and collects what it printed.
#include <string>
#include <vector>

namespace duktron::test {

struct Korning {
  int kod = -1;
  std::string ut;
  std::string fel;
};

Korning KorCli(const std::vector<std::string>& argument);

}  // namespace duktron::test
