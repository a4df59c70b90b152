// Where output goes and what goes in: an export never lands on a project's
// file and streams to pipes, devices and standard output; a listing that
// does not reach standard output whole fails; damaged and foreign general
// files are named as damaged; numbers a record cannot hold and control
// characters are refused, naming the field.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "actions/projektlager.h"
#include "cli/kor.h"
#include "data/csv.h"
#include "data/falttabell.h"
#include "data/fel.h"
#include "data/filer.h"
#include "robust/robuststod.h"

namespace duktron {
namespace {

using test::KorCli;
using test::Mappbild;
using test::Testkatalog;

using test::Har;

std::string Las(const fs::path& fil) {
  std::ifstream in(fil, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Utdata, ExportNeverWritesOverAProject) {
  Testkatalog k;
  const Projekt p{k / "nat"}, annan{k / "annan"};
  test::KopieraKontor(p.FilBas);
  test::KopieraKontor(annan.FilBas);
  fs::create_symlink(k / "nat.kd2", k / "lank.csv");
  fs::create_directory(k / "mapp.csv");
  const Mappbild fore = test::Bild(k.Sokvag());
  for (const fs::path& mal :
       {k / "nat.kd2", k / "nat.KD1", k / "annan.kbl", k / "ny.kf", k / "nat.kj", k / "lank.csv",
        k / "mapp.csv"}) {
    SCOPED_TRACE(mal.string());
    const auto r = KorCli({"export", p.FilBas.string(), mal.string()});
    EXPECT_EQ(r.kod, 2);
    EXPECT_TRUE(Har(r.fel, mal.string())) << r.fel;
    EXPECT_EQ(r.ut, "");
  }
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
}

TEST(Utdata, ExportStreamsAndReplacesOnlyRegularFiles) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  test::KopieraKontor(p.FilBas);
  const auto tillFil = KorCli({"export", p.FilBas.string(), (k / "ut.csv").string()});
  ASSERT_EQ(tillFil.kod, 0) << tillFil.fel;
  const std::string csv = Las(k / "ut.csv");
  ASSERT_GT(csv.size(), 100u);

  // Standard output holds the CSV and nothing else.
  const auto ut = KorCli({"export", p.FilBas.string(), "-"});
  EXPECT_EQ(ut.kod, 0) << ut.fel;
  EXPECT_EQ(ut.ut, csv);
  EXPECT_EQ(KorCli({"export", p.FilBas.string(), "/dev/null"}).kod, 0);

  // A named pipe is written into, not replaced.
  const fs::path fifo = k / "ror.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string last;
  std::thread lasare([&] { last = Las(fifo); });
  const auto r = KorCli({"export", p.FilBas.string(), fifo.string()});
  lasare.join();
  EXPECT_EQ(r.kod, 0) << r.fel;
  EXPECT_EQ(last, csv);
  EXPECT_TRUE(fs::is_fifo(fifo));

  // Through a link to a regular file: the file gets the CSV, the link stays.
  SkrivAtomiskt(k / "gammal.csv", {'x'});
  fs::create_symlink(k / "gammal.csv", k / "lank.csv");
  ASSERT_EQ(KorCli({"export", p.FilBas.string(), (k / "lank.csv").string()}).kod, 0);
  EXPECT_TRUE(fs::is_symlink(k / "lank.csv"));
  EXPECT_EQ(Las(k / "gammal.csv"), csv);

  // A full device fails, naming it.
  const auto full = KorCli({"export", p.FilBas.string(), "/dev/full"});
  EXPECT_EQ(full.kod, 2);
  EXPECT_TRUE(Har(full.fel, "/dev/full")) << full.fel;
}

// Standard output that takes nothing: the command fails with exit 2 and
// says so, whatever it printed.
TEST(Utdata, WriteErrorOnStandardOutputFails) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  test::KopieraKontor(p.FilBas);
  for (const std::vector<std::string>& kommando :
       {std::vector<std::string>{"show", p.FilBas.string()},
        std::vector<std::string>{"show", p.FilBas.string(), "--json"},
        std::vector<std::string>{"export", p.FilBas.string(), "-"},
        std::vector<std::string>{"--help"}}) {
    SCOPED_TRACE(kommando[0]);
    std::string rad = "'" + std::string(DUKTRON_CLI) + "'";
    for (const auto& a : kommando) rad += " '" + a + "'";
    const int status = std::system((rad + " > /dev/full 2> " + (k / "fel.txt").string()).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(Har(Las(k / "fel.txt"), "kan inte skrivas")) << Las(k / "fel.txt");
  }
}

TEST(Utdata, DamagedOrForeignGeneralFileIsNamedAsDamaged) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  test::KopieraKontor(p.FilBas);
  auto kd1 = LasBytes(p.Allman());
  struct Fall {
    const char* vad;
    std::vector<std::uint8_t> bytes;
    const char* vantat;
  };
  auto stampel = [&](std::uint8_t v) {
    auto b = kd1;
    b[0] = v;
    b[1] = 0;
    return b;
  };
  // A section file linked in place of the general file starts with zeros.
  const auto kd2 = LasBytes(p.Sektioner());
  for (const Fall& f : {Fall{"version 1", stampel(1), "programversion 1.x"},
                        Fall{"stamp 0", stampel(0), "skadad"},
                        Fall{"section file", kd2, "skadad"},
                        Fall{"short", {1, 0, 7}, "skadad"}}) {
    SCOPED_TRACE(f.vad);
    SkrivAtomiskt(p.Allman(), f.bytes);
    const auto r = KorCli({"show", p.FilBas.string()});
    EXPECT_EQ(r.kod, 2);
    EXPECT_TRUE(Har(r.fel, p.Allman().string())) << r.fel;
    EXPECT_TRUE(Har(r.fel, f.vantat)) << r.fel;
    EXPECT_EQ(r.ut, "");
  }
}

TEST(Utdata, SetRefusesWhatTheRecordWouldChange) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  test::KopieraKontor(p.FilBas);
  const Mappbild fore = test::Bild(k.Sokvag());
  for (const std::string& varde :
       {std::string("SlutTryck=1e-50"), std::string("LuftTemp=-1e-46"),
        std::string("Densitet=1e39"), std::string("Anl=Plan\x1b[2J"), std::string("Sign=a\tb"),
        std::string("Anl1=x\xc2\x85y"), std::string("YtrahetKanal=0\n1")}) {
    SCOPED_TRACE(varde);
    const auto r = KorCli({"set", p.FilBas.string(), varde});
    EXPECT_EQ(r.kod, 64);
    EXPECT_TRUE(Har(r.fel, varde.substr(0, varde.find('=')) + ":")) << r.fel;
  }
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  // The smallest and largest a float holds are fine, and so is 0.
  for (const char* varde : {"SlutTryck=1e-44", "SlutTryck=3e38", "SlutTryck=0"})
    EXPECT_EQ(KorCli({"set", p.FilBas.string(), varde}).kod, 0) << varde;
}

// The report part is built with the window program; without it only the
// engine's side of a report's writing can be tried.
bool HarRapportdel() { return fs::exists(fs::path(DUKTRON_CLI).parent_path() / "duktron-rapport"); }

std::string Fel(const std::function<void()>& f) {
  try {
    f();
  } catch (const DuktronFel& e) {
    return e.what();
  }
  return "";
}

std::vector<std::uint8_t> Bytes(const std::string& t) { return {t.begin(), t.end()}; }

TEST(Utdata, AReportNeverWritesOverAProjectOrTheUserFile) {
  Testkatalog k;
  const Projekt p{k / "p"}, annan{k / "f"};
  test::KopieraKontor(p.FilBas);
  test::KopieraKontor(annan.FilBas);
  SkrivAtomiskt(k / "Custom.kui", std::vector<std::uint8_t>(Anvandarpost::kStorlek, 0));
  SkrivAtomiskt(p.Flodesanpassad(), LasBytes(p.Sektioner()));
  fs::create_symlink(p.Sektioner(), k / "lank.pdf");
  fs::create_symlink(k / "Custom.kui", k / "anv.pdf");
  fs::create_symlink(k / "lank.pdf", k / "lank2.svg");
  const Mappbild fore = test::Bild(k.Sokvag());
  const std::vector<std::uint8_t> pdf = Bytes("%PDF-1.4 en rapport");
  for (const char* namn : {"p.kd2", "p.kd1", "p.kmd", "p.KBL", "f.kd2", "p.kj", "p.kin", "p.ks",
                           "p.kf", "Custom.kui", "custom.KUI", "lank.pdf", "anv.pdf", "lank2.svg"}) {
    SCOPED_TRACE(namn);
    const fs::path mal = k / namn;
    const std::string text = Fel([&] { SkrivUtfil(mal, pdf); });
    EXPECT_TRUE(Har(text, mal.string())) << text;
    EXPECT_TRUE(Har(text, "Inget skrevs")) << text;
    if (HarRapportdel()) {
      const bool svg = fs::path(namn).extension() == ".svg";
      const auto r = KorCli({"report", svg ? "schema" : "resultat", p.FilBas.string(), "-o",
                             mal.string()});
      EXPECT_EQ(r.kod, 2) << r.fel;
      EXPECT_TRUE(Har(r.fel, mal.string())) << r.fel;
    }
    EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  }
  // A file of its own beside them is fine.
  EXPECT_EQ(Fel([&] { SkrivUtfil(k / "p.pdf", pdf); }), "");
  if (HarRapportdel()) {
    const auto r = KorCli({"report", "resultat", p.FilBas.string(), "-o", (k / "p.pdf").string()});
    EXPECT_EQ(r.kod, 0) << r.fel;
  }
}

TEST(Utdata, AFailedReportWriteLeavesTheOldFile) {
  // Every step of the write failing in turn, with each cause: the old file
  // stays whole, nothing of the new one is left, and the cause is named.
  Testkatalog k;
  const fs::path mal = k / "r.pdf";
  SkrivAtomiskt(mal, Bytes("gammal"));
  const std::vector<std::uint8_t> ny(300000, 'x');
  int forsok = 0;
  for (const Filsteg steg : {Filsteg::Skriv, Filsteg::Synk, Filsteg::Byt}) {
    for (const int e : {EIO, ENOSPC, EXDEV, EACCES}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(steg)) + " " + std::to_string(e));
      SattFilstegskontroll([=](Filsteg s, const fs::path&) { return s == steg ? e : 0; });
      const std::string text = Fel([&] { SkrivUtfil(mal, ny); });
      SattFilstegskontroll({});
      EXPECT_TRUE(Har(text, mal.string())) << text;
      EXPECT_EQ(LasBytes(mal), Bytes("gammal"));
      EXPECT_EQ(test::Bild(k.Sokvag()).size(), 1u);
      ++forsok;
    }
  }
  EXPECT_EQ(forsok, 12);

  // A disk that fills: the engine's writer, and the report through the program.
  test::Tmpfs tmpfs("128k");
  if (!tmpfs.Monterad()) GTEST_SKIP() << "en egen tmpfs kräver root";
  const fs::path full = tmpfs.Sokvag() / "r.pdf";
  SkrivAtomiskt(full, Bytes("gammal"));
  const fs::path fyllnad = tmpfs.Fyll(4096);
  const std::string text = Fel([&] { SkrivUtfil(full, ny); });
  EXPECT_TRUE(Har(text, full.string()) && Har(text, "disken är full")) << text;
  EXPECT_EQ(LasBytes(full), Bytes("gammal"));
  if (HarRapportdel()) {
    Testkatalog proj;
    const Projekt p{proj / "p"};
    test::KopieraKontor(p.FilBas);
    const auto r = KorCli({"report", "resultat", p.FilBas.string(), "-o", full.string()});
    EXPECT_EQ(r.kod, 2) << r.fel;
    EXPECT_TRUE(Har(r.fel, full.string())) << r.fel;
    EXPECT_EQ(LasBytes(full), Bytes("gammal"));
  }
  fs::remove(fyllnad);
  EXPECT_EQ(test::Bild(tmpfs.Sokvag()).size(), 1u);
}

TEST(Utdata, TextsWindows1252CannotHoldAreRefusedNamingThem) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  test::KopieraKontor(p.FilBas);
  // A CSV of the project's own network, one damper named with a check mark.
  Sektionsfil s = LasSektionsfil(p.Sektioner());
  s[1].Spjall = "SP";
  std::string csv = SkrivSektionerCsv(s);
  csv.replace(csv.find(";SP;"), 4, ";SP✓;");
  SkrivAtomiskt(k / "in.csv", Bytes(csv));
  const Mappbild fore = test::Bild(k.Sokvag());

  const auto set = KorCli({"set", p.FilBas.string(), "Anl=Kontor 日本 ✓"});
  EXPECT_EQ(set.kod, 64);
  EXPECT_TRUE(Har(set.fel, "Anl: tecknen \"日\", \"本\" och \"✓\" finns inte i Windows-1252"))
      << set.fel;
  const auto imp = KorCli({"import", (k / "in.csv").string(), p.FilBas.string()});
  EXPECT_EQ(imp.kod, 1);
  EXPECT_TRUE(Har(imp.fel, "tecknet \"✓\"")) << imp.fel;
  const auto kop = KorCli({"multi-copy", p.FilBas.string(), "--marking", "€ж", "--start", "1",
                           "--end", "2", "--connect", "2"});
  EXPECT_EQ(kop.kod, 64);
  EXPECT_TRUE(Har(kop.fel, "\"ж\"")) << kop.fel;
  // The engine's last door, and the field table the window's fields use.
  const std::string allman = Fel([&] {
    Projektlager().AndraAllman(p, [](Allmanpost& a) { a.Sign = "Åsa 李"; });
  });
  EXPECT_TRUE(Har(allman, "Sign: tecknet \"李\"")) << allman;
  Sektionspost sek;
  const std::string falt = Fel([&] { FaltMedNamn<Sektionspost>("Info")->SattText(sek, "rum 😀"); });
  EXPECT_TRUE(Har(falt, "Info: tecknet \"😀\"")) << falt;
  EXPECT_EQ(test::Bild(k.Sokvag()), fore);
  // What the code page holds is stored as it is, the euro sign and all.
  ASSERT_EQ(KorCli({"set", p.FilBas.string(), "Anl=Kök € „citat“ – Œuvre"}).kod, 0);
  EXPECT_EQ(LasAllman(p.Allman()).Anl, "Kök € „citat“ – Œuvre");
}

}  // namespace
}  // namespace duktron
