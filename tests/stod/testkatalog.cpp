/*
 * Gives each test a fresh folder, removed with its contents afterwards, and copies the office
 * example to a project path. Folder names join the process id, a process-wide counter and a random
 * number, so concurrent tests get distinct folders.
 */
#include "stod/testkatalog.h"

#include <atomic>
#include <random>
#include <string>
#include <unistd.h>

namespace duktron::test {

Testkatalog::Testkatalog() : Testkatalog(std::filesystem::temp_directory_path()) {}

Testkatalog::Testkatalog(const std::filesystem::path& under) {
  static std::atomic<int> nummer{0};
  std::random_device slump;
  sokvag_ = under /
            ("duktron-test-" + std::to_string(::getpid()) + "-" + std::to_string(nummer++) + "-" +
             std::to_string(slump()));
  std::filesystem::create_directories(sokvag_);
}

Testkatalog::~Testkatalog() {
  std::error_code ec;
  // Owner rights go back onto the folder first, so one a test made read-only can still be emptied;
  // errors are collected in ec instead of thrown.
  std::filesystem::permissions(sokvag_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(sokvag_, ec);
}

void KopieraKontor(const std::filesystem::path& bas) {
  const auto fran = std::filesystem::path(DUKTRON_KALLKOD) / "examples" / "kontor" / "kontor";
  for (const std::string ext : {".kd1", ".kd2", ".kmd"})
    std::filesystem::copy_file(fran.string() + ext, bas.string() + ext,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace duktron::test
