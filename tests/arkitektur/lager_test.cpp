// The program's layering, read from its own sources: what each folder may
// include, and that only the actions take a project's lock or commit its
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kKalla = fs::path(DUKTRON_KALLKOD) / "src";

std::string Las(const fs::path& fil) {
  std::ifstream in(fil);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> Kallfiler() {
  std::vector<fs::path> ut;
  for (const auto& e : fs::recursive_directory_iterator(kKalla)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) ut.push_back(e.path());
  }
  return ut;
}

// The top folder under src/ a file lives in ("data", "ui", ...).
std::string Lager(const fs::path& fil) {
  return fs::relative(fil, kKalla).begin()->string();
}

TEST(Lager, EachFolderIncludesOnlyTheLayersBelowIt) {
  const std::map<std::string, std::set<std::string>> tillatet = {
      {"data", {"data"}},
      {"check", {"data", "check"}},
      {"calc", {"data", "calc"}},
      {"design", {"data", "calc", "design"}},
      {"actions", {"data", "check", "calc", "design", "actions"}},
      {"reports", {"data", "calc", "design", "reports"}},
  };
  const std::regex inkludering(R"re(#include\s+"([a-z]+)/)re");
  int lasta = 0;
  for (const fs::path& fil : Kallfiler()) {
    const auto regel = tillatet.find(Lager(fil));
    if (regel == tillatet.end()) continue;  // the front ends may include any layer
    ++lasta;
    const std::string text = Las(fil);
    for (std::sregex_iterator it(text.begin(), text.end(), inkludering), slut; it != slut; ++it) {
      const std::string mal = (*it)[1];
      EXPECT_TRUE(regel->second.count(mal))
          << fs::relative(fil, kKalla).string() << " includes " << mal << "/";
    }
  }
  EXPECT_GT(lasta, 50);
}

TEST(Lager, OnlyTheActionsLockAndCommitAProject) {
  // The writer's and the lock's own definitions, and the export of a file
  // for other programs (never a project's: it refuses them).
  const std::set<std::string> egna = {"data/journal.h",   "data/journal.cpp", "data/postfil.h",
                                      "data/postfil.cpp", "data/las.h",       "data/las.cpp",
                                      "data/utfil.cpp",   "data/filer.h"};
  const std::regex anrop(
      R"re(\b(Projektlas|SkrivAtomisktFlera|SkrivAtomiskt|SkrivPoster|SkrivSektionsfil|SkrivAllman|TaBortFil|AterstallSteg|StadaProjekt)\b)re");
  for (const fs::path& fil : Kallfiler()) {
    const std::string namn = fs::relative(fil, kKalla).generic_string();
    if (Lager(fil) == "actions" || egna.count(namn)) continue;
    std::istringstream text(Las(fil));
    std::string rad;
    for (int nr = 1; std::getline(text, rad); ++nr) {
      const auto kommentar = rad.find("//");
      const std::string kod = rad.substr(0, kommentar);
      std::smatch m;
      if (std::regex_search(kod, m, anrop))
        ADD_FAILURE() << namn << ":" << nr << " calls " << m[1] << " outside the actions";
    }
  }
}

}  // namespace
