// Faults around a project: a read-only folder, a disk that fills during a
// write, a file gone between two actions, files that do not belong together.
// Every action then names the file in its message, leaves every project file
// as it was (a failed calculation only sets BerKlar 0), and once the fault is
// gone works again and gives what it gives without one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actions/berakning.h"
#include "calc/calcl.h"
#include "calc/natbyggare.h"
#include "calc/realflow.h"
#include "check/kontroll.h"
#include "cli/kor.h"
#include "data/fel.h"
#include "data/listning.h"
#include "robust/robuststod.h"

namespace duktron {
namespace {

using test::Mappbild;
using test::Natbyggare;
using test::Testkatalog;

const char* const kCsv =
    "StartNr;SlutNr;Spjall;Dimension;Langd;Flode;MinStryp;MaxStryp;Specmotst\n"
    "21;1;SPI;125;2;30;0;5;20\n"
    "1;0;;315;10;0;0;0;0\n";

std::string Meddelande(const std::function<void()>& f) {
  try {
    f();
  } catch (const DuktronFel& e) {
    return e.what();
  }
  return "";
}

std::string Cli(const std::vector<std::string>& argument) {
  const test::Korning k = test::KorCli(argument);
  return k.kod == 0 ? "" : k.fel.empty() ? "slutkod " + std::to_string(k.kod) : k.fel;
}

struct Handling {
  const char* namn;
  // Brings a new project to where the action has files to write.
  std::function<void(const Projekt&)> forbered;
  // "" when the action is done, else what the user is told.
  std::function<std::string(const Projekt&)> kor;
  // The files the action cannot do without, and those it reads when there.
  std::vector<std::string> kraver;
  std::vector<std::string> laser;
  bool nollarBerKlar = false;
};

const std::vector<Handling>& Handlingar() {
  static const std::vector<Handling> h = {
      {"check",
       test::SkrivGrenUtanFlode,
       [](const Projekt& p) { return Meddelande([&] { KontrolleraIndata(p); }); },
       {".kd2", ".kd1"},
       {}},
      {"calc",
       [](const Projekt& p) {
         test::KortaSpjallGren().Skriv(p);
         KontrolleraIndata(p);
         Allmanpost a = LasAllman(p.Allman());
         a.BerKlar = 1;
         SkrivAllman(p.Allman(), a);
         fs::copy_file(p.Sektioner(), p.Flodesanpassad());
       },
       [](const Projekt& p) { return Meddelande([&] { BeraknaNat(p, Natslag::Dimensionerat); }); },
       {".kd2", ".kd1"},
       {},
       true},
      {"adapt",
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         fs::copy_file(p.Sektioner(), p.Flodesanpassad());
       },
       [](const Projekt& p) { return Meddelande([&] { FlodesAnpassning(p); }); },
       {".kd2", ".kd1"},
       {}},
      {"cli import",
       [](const Projekt& p) {
         test::SkrivBeraknadGren(p);
         fs::copy_file(p.Sektioner(), p.Flodesanpassad());
         SkrivPoster(p.Felfil(), std::vector<Felpost>{Felpost{1, "a", "b", "gammalt fel"}});
         const std::string csv = kCsv;
         SkrivAtomiskt(p.Fil(".csv"), std::vector<std::uint8_t>(csv.begin(), csv.end()));
       },
       [](const Projekt& p) {
         return Cli({"import", p.Fil(".csv").string(), p.FilBas.string()});
       },
       {".csv"},
       {".kd1"}},
      {"cli set", test::SkrivBeraknadGren,
       [](const Projekt& p) { return Cli({"set", p.FilBas.string(), "SlutTryck=40"}); },
       {".kd1"},
       {}},
      {"cli new", [](const Projekt&) {},
       [](const Projekt& p) { return Cli({"new", p.FilBas.string()}); }, {}, {}},
  };
  return h;
}

// The same action on the same project in a plain folder: what a success
// leaves behind.
Mappbild Facit(const Handling& h) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  h.forbered(p);
  EXPECT_EQ(h.kor(p), "") << h.namn;
  return test::Bild(k.Sokvag());
}

// The files as they were, except that a failed calculation marks its
// results invalid.
void SomFore(const Handling& h, const Mappbild& fore, Mappbild efter) {
  if (h.nollarBerKlar && efter.count("nat.kd1") && fore.count("nat.kd1") &&
      efter["nat.kd1"] != fore.at("nat.kd1")) {
    Allmanpost a = AvkodaAllman(fore.at("nat.kd1"), "nat.kd1");
    a.BerKlar = 0;
    std::vector<std::uint8_t> noll = fore.at("nat.kd1");
    Koda(a, noll.data());
    EXPECT_EQ(efter["nat.kd1"], noll) << "mer än BerKlar ändrat";
    efter["nat.kd1"] = fore.at("nat.kd1");
  }
  EXPECT_EQ(efter, fore);
}

bool Innehaller(const std::string& text, const std::string& del) {
  return text.find(del) != std::string::npos;
}

TEST(Fel, ReadOnlyFolder) {
  // As root only a read-only file system stops a write; as anyone else the
  // folder's permissions do.
  for (const Handling& h : Handlingar()) {
    SCOPED_TRACE(h.namn);
    test::Tmpfs tmpfs;
    Testkatalog vanlig;
    const bool root = test::ArRoot();
    if (root && !tmpfs.Monterad()) GTEST_SKIP() << "tmpfs kan inte monteras";
    const fs::path mapp = root ? tmpfs.Sokvag() : vanlig.Sokvag();
    const Projekt p{mapp / "nat"};
    h.forbered(p);
    const Mappbild facit = Facit(h);

    const Mappbild fore = test::Bild(mapp);
    if (root)
      ASSERT_TRUE(tmpfs.Skrivskydda(true));
    else
      fs::permissions(mapp, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string text = h.kor(p);
    EXPECT_TRUE(Innehaller(text, (mapp / "nat.").string())) << text;
    EXPECT_TRUE(Innehaller(text, root ? "mappen är skrivskyddad" : "behörighet saknas")) << text;
    SomFore(h, fore, test::Bild(mapp));

    if (root)
      ASSERT_TRUE(tmpfs.Skrivskydda(false));
    else
      fs::permissions(mapp, fs::perms::owner_all);
    EXPECT_EQ(h.kor(p), "");
    EXPECT_EQ(test::Bild(mapp), facit);
  }
}

TEST(Fel, DiskFillsDuringTheWrite) {
  // With no room at all every write fails; with room for one file the
  // actions that write more fail half-way, after their first file.
  for (const long ledigt : {0L, 4096L}) {
    for (const Handling& h : Handlingar()) {
      SCOPED_TRACE(std::string(h.namn) + ", ledigt " + std::to_string(ledigt));
      test::Tmpfs tmpfs;
      if (!tmpfs.Monterad()) GTEST_SKIP() << "en egen tmpfs kräver root";
      const Projekt p{tmpfs.Sokvag() / "nat"};
      h.forbered(p);
      const Mappbild facit = Facit(h);

      const Mappbild fore = test::Bild(tmpfs.Sokvag());
      const fs::path fyllnad = tmpfs.Fyll(ledigt);
      const std::string text = h.kor(p);
      if (!text.empty() || ledigt == 0) {
        EXPECT_TRUE(Innehaller(text, (tmpfs.Sokvag() / "nat.").string())) << text;
        EXPECT_TRUE(Innehaller(text, "disken är full")) << text;
        SomFore(h, fore, test::Bild(tmpfs.Sokvag(), "fyllnad"));
        fs::remove(fyllnad);
        EXPECT_EQ(h.kor(p), "");
      }
      fs::remove(fyllnad);
      EXPECT_EQ(test::Bild(tmpfs.Sokvag()), facit);
    }
  }
}

TEST(Fel, LockedFileIsFoundBeforeAnythingIsWritten) {
  // Each file the action would replace or remove, locked in turn: the lock
  // is found before the first file is touched, wherever the file stands in
  // the order of writing.
  for (const Handling& h : Handlingar()) {
    const Mappbild facit = Facit(h);
    Mappbild forst;
    {
      Testkatalog k;
      h.forbered(Projekt{k / "nat"});
      forst = test::Bild(k.Sokvag());
    }
    for (const auto& [namn, bytes] : forst) {
      if (facit.count(namn) && facit.at(namn) == bytes) continue;
      SCOPED_TRACE(std::string(h.namn) + ", " + namn + " låst");
      Testkatalog k;
      const Projekt p{k / "nat"};
      h.forbered(p);
      const Mappbild fore = test::Bild(k.Sokvag());
      {
        test::LastFil las(k / namn);
        if (!las.Last()) GTEST_SKIP() << "filen kan inte låsas här";
        const std::string text = h.kor(p);
        EXPECT_TRUE(Innehaller(text, (k / namn).string())) << text;
        EXPECT_TRUE(Innehaller(text, test::ArRoot() ? "låst" : "behörighet saknas")) << text;
        SomFore(h, fore, test::Bild(k.Sokvag()));
      }
      EXPECT_EQ(h.kor(p), "");
      EXPECT_EQ(test::Bild(k.Sokvag()), facit);
    }
  }
}

TEST(Fel, FileDeletedBetweenActions) {
  for (const Handling& h : Handlingar()) {
    for (const std::string& ext : h.kraver) {
      SCOPED_TRACE(std::string(h.namn) + " utan " + ext);
      Testkatalog k;
      const Projekt p{k / "nat"};
      h.forbered(p);
      const Mappbild facit = Facit(h);

      const auto bytes = LasBytes(p.Fil(ext.c_str()));
      fs::remove(p.Fil(ext.c_str()));
      const Mappbild fore = test::Bild(k.Sokvag());
      const std::string text = h.kor(p);
      EXPECT_TRUE(Innehaller(text, p.Fil(ext.c_str()).string())) << text;
      SomFore(h, fore, test::Bild(k.Sokvag()));

      SkrivAtomiskt(p.Fil(ext.c_str()), bytes);
      EXPECT_EQ(h.kor(p), "");
      EXPECT_EQ(test::Bild(k.Sokvag()), facit);
    }
  }
}

TEST(Fel, DamagedFilesAreNamedAndLeftAlone) {
  struct Skada {
    const char* namn;
    const char* ext;
    std::function<void(const fs::path&)> gor;
    const char* orsak;
  };
  auto kapa = [](std::uintmax_t langd) {
    return [langd](const fs::path& f) { fs::resize_file(f, langd); };
  };
  const Skada skador[] = {
      {"section file cut inside a record", ".kd2", kapa(206 * 3 + 100), "skadad"},
      {"general record cut short", ".kd1", kapa(200), "skadad"},
      {"empty general file", ".kd1", kapa(0), "skadad"},
      // A reader would wait for a writer for ever.
      {"section file replaced by a named pipe", ".kd2",
       [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       },
       "ingen vanlig fil"},
  };
  for (const Skada& s : skador) {
    for (const Handling& h : Handlingar()) {
      auto har = [&](const std::vector<std::string>& v) {
        return std::find(v.begin(), v.end(), s.ext) != v.end();
      };
      if (!har(h.kraver) && !har(h.laser)) continue;
      SCOPED_TRACE(std::string(h.namn) + ", " + s.namn);
      Testkatalog k;
      const Projekt p{k / "nat"};
      h.forbered(p);
      const auto hel = LasBytes(p.Fil(s.ext));
      s.gor(p.Fil(s.ext));
      const Mappbild fore = test::Bild(k.Sokvag());
      const std::string text = h.kor(p);
      EXPECT_TRUE(Innehaller(text, p.Fil(s.ext).string())) << text;
      EXPECT_TRUE(Innehaller(text, s.orsak)) << text;
      SomFore(h, fore, test::Bild(k.Sokvag()));
      fs::remove(p.Fil(s.ext));  // a pipe is never written over
      SkrivAtomiskt(p.Fil(s.ext), hel);
      EXPECT_EQ(h.kor(p), "");
    }
  }
}

TEST(Fel, DimensioningPathPastTheEnd) {
  // The path's index belongs to an earlier, longer network: nothing reads
  // past the sections, and the next calculation sets it anew.
  for (const std::int16_t nr : {std::int16_t{999}, std::int16_t{-3}}) {
    Testkatalog k;
    const Projekt p{k / "nat"};
    test::SkrivBeraknadGren(p);
    const Allmanpost riktig = LasAllman(p.Allman());
    Allmanpost a = riktig;
    a.DimVagNr = nr;
    SkrivAllman(p.Allman(), a);
    EXPECT_TRUE(DimVagIndex(LasSektionsfil(p.Sektioner()), nr).empty());
    EXPECT_EQ(Cli({"show", p.FilBas.string()}), "");
    EXPECT_EQ(Meddelande([&] { KontrolleraIndata(p); }), "");
    EXPECT_EQ(Meddelande([&] { BeraknaNat(p, Natslag::Dimensionerat); }), "");
    EXPECT_EQ(LasAllman(p.Allman()).DimVagNr, riktig.DimVagNr);
    EXPECT_EQ(Meddelande([&] { FlodesAnpassning(p); }), "");
  }
}

TEST(Fel, FlowAdaptedFileShorterThanTheSectionFile) {
  Testkatalog k;
  const Projekt p{k / "nat"};
  test::SkrivBeraknadGren(p);
  ASSERT_EQ(Meddelande([&] { FlodesAnpassning(p); }), "");
  const auto kbl = LasBytes(p.Flodesanpassad());
  fs::resize_file(p.Flodesanpassad(), 2 * Sektionspost::kStorlek);

  // What shows the flow balance names both files.
  const std::string text = Meddelande([&] { Flodesbalans(p); });
  EXPECT_TRUE(Innehaller(text, p.Flodesanpassad().string())) << text;
  EXPECT_TRUE(Innehaller(text, p.Sektioner().string())) << text;
  const std::string cli = Cli({"show", p.FilBas.string(), "--kbl"});
  EXPECT_TRUE(Innehaller(cli, p.Flodesanpassad().string())) << cli;

  // A new adaptation makes the file anew; a calculation removes it.
  EXPECT_EQ(Meddelande([&] { FlodesAnpassning(p); }), "");
  EXPECT_EQ(LasBytes(p.Flodesanpassad()), kbl);
  fs::resize_file(p.Flodesanpassad(), 2 * Sektionspost::kStorlek);
  EXPECT_EQ(Meddelande([&] { BeraknaNat(p, Natslag::Dimensionerat); }), "");
  EXPECT_FALSE(fs::exists(p.Flodesanpassad()));
}

TEST(Fel, RemovingAMissingFileOnAReadOnlyDisk) {
  // A read-only file system refuses to unlink before it looks whether the
  // file is there; a clean check of a read-only project must still pass.
  test::Tmpfs tmpfs;
  if (!tmpfs.Monterad()) GTEST_SKIP() << "en egen tmpfs kräver root";
  const Projekt p{tmpfs.Sokvag() / "nat"};
  test::SkrivBeraknadGren(p);
  const Mappbild fore = test::Bild(tmpfs.Sokvag());
  ASSERT_TRUE(tmpfs.Skrivskydda(true));
  EXPECT_NO_THROW(TaBortFil(p.Felfil()));
  EXPECT_EQ(Meddelande([&] { KontrolleraIndata(p); }), "");
  EXPECT_EQ(test::Bild(tmpfs.Sokvag()), fore);
  ASSERT_TRUE(tmpfs.Skrivskydda(false));
}

}  // namespace
}  // namespace duktron
