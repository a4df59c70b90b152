#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <string>

namespace duktron::test {

class Testkatalog {
 public:
  Testkatalog();
  // Inside `under` (a memory file system where syncing costs nothing).
  explicit Testkatalog(const std::filesystem::path& under);
  ~Testkatalog();
  Testkatalog(const Testkatalog&) = delete;
  Testkatalog& operator=(const Testkatalog&) = delete;
  const std::filesystem::path& Sokvag() const { return sokvag_; }
  std::filesystem::path operator/(const std::string& namn) const { return sokvag_ / namn; }

 private:
  std::filesystem::path sokvag_;
};

// The office example's general, section and material files copied to the
// base path `bas` (bas.kd1, bas.kd2, bas.kmd), replacing what is there.
void KopieraKontor(const std::filesystem::path& bas);

}  // namespace duktron::test
