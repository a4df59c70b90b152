// Finding the helpers and shared files beside the program (a build tree) or
// in the installed folders next to its bin folder.
#include "data/installation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "stod/testkatalog.h"

namespace fs = std::filesystem;
using namespace duktron;

namespace {

void Skapa(const fs::path& fil) {
  fs::create_directories(fil.parent_path());
  std::ofstream(fil) << "x";
}

}  // namespace

TEST(Installation, BesidesTheProgramFirstThenTheInstalledFolders) {
  struct Fall {
    bool bredvid;
    bool installerad;
    const char* vantat;  // relative to the test folder
  };
  const Fall fall[] = {
      {true, false, "bin/Manualer/Duktron2.pdf"},
      {false, true, "share/duktron/Manualer/Duktron2.pdf"},
      {true, true, "bin/Manualer/Duktron2.pdf"},
      // Neither: where it was looked for first, for the message.
      {false, false, "bin/Manualer/Duktron2.pdf"},
  };
  for (const Fall& f : fall) {
    test::Testkatalog k;
    const fs::path bin = k / "bin";
    fs::create_directories(bin);
    if (f.bredvid) Skapa(bin / "Manualer/Duktron2.pdf");
    if (f.installerad) Skapa(k / "share/duktron/Manualer/Duktron2.pdf");
    EXPECT_EQ(DeladFil(bin, Manualnamn()), k / f.vantat) << f.bredvid << f.installerad;
  }
}

TEST(Installation, HelperProgramInLibexec) {
  test::Testkatalog k;
  const fs::path bin = k / "bin";
  fs::create_directories(bin);
  EXPECT_EQ(Hjalpprogram(bin, "duktron-rapport"), bin / "duktron-rapport");
  Skapa(k / "libexec/duktron/duktron-rapport");
  EXPECT_EQ(Hjalpprogram(bin, "duktron-rapport"), k / "libexec/duktron/duktron-rapport");
  Skapa(bin / "duktron-rapport");
  EXPECT_EQ(Hjalpprogram(bin, "duktron-rapport"), bin / "duktron-rapport");
}
