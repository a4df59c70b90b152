/*
 * Tests the binary project files and the code that reads, writes and edits them. All of a
 * project's files share a base path, which is cut from any one of its file names. The section file
 * is a row of 206-byte records with no header; record 0 is a scratch record that AntalSektioner
 * leaves out. Readers refuse missing, damaged, non-regular or oversized files with an IOFel that
 * names the file. A failed write leaves the old file in place, and no write leaves a temporary
 * file behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "data/fel.h"
#include "data/filer.h"
#include "actions/berakning.h"
#include "actions/projektlager.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::Testkatalog;

namespace {

// Reads a file's raw bytes, for comparing files byte for byte.
std::vector<std::uint8_t> Las(const fs::path& f) { return LasBytes(f); }

// Writes the bytes as they are, bypassing every codec, to make damaged or unusual files.
void SkrivRatt(const fs::path& f, const std::vector<std::uint8_t>& b) {
  std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                           static_cast<std::streamsize>(b.size()));
}

// A section with both numbers, a dimension and a flow, on top of the defaults TomSektion gives for
// roughness 0.025.
Sektionspost Sektion(const std::string& start, const std::string& slut) {
  Sektionspost s = TomSektion(0.025f);
  s.StartNr = start;
  s.SlutNr = slut;
  s.Dimension = "200";
  s.Flode = 10;
  return s;
}

// An effective user id of 0 passes folder permission checks, which the failed-write test relies
// on.
bool ArRoot() { return ::geteuid() == 0; }

}  // namespace

TEST(Projekt, BaseIsCutOnlyByAProjectExtension) {
  // Only the extensions kd1, kd2, kbl, kf, kmd, ks and kj are cut, in any letter case. Other dots,
  // as in v2.1, Kv.Kronan, .kdx and .k, belong to the base.
  const std::pair<const char*, const char*> fall[] = {
      {"/a/b/kontor.kd1", "/a/b/kontor"}, {"/a/b/kontor.kd2", "/a/b/kontor"},
      {"/a/b/kontor", "/a/b/kontor"},     {"/a/b/v2.1", "/a/b/v2.1"},
      {"/a/Kv.Kronan", "/a/Kv.Kronan"},   {"/a/Kv.Kronan.kd1", "/a/Kv.Kronan"},
      {"/a/kontor.KD2", "/a/kontor"},     {"/a/x.Kbl", "/a/x"},
      {"/a/x.kf", "/a/x"},                {"/a/x.kmd", "/a/x"},
      {"/a/x.ks", "/a/x"},                {"/a/p.kdx", "/a/p.kdx"},
      {"/a/p.k", "/a/p.k"},               {"/a/p.kj", "/a/p"},
      {"rel.kd1", "rel"},
  };
  for (const auto& [namn, bas] : fall) EXPECT_EQ(ProjektFran(namn).FilBas, bas) << namn;
  EXPECT_EQ(ProjektFran("/a/kontor").Sektioner(), "/a/kontor.kd2");
  EXPECT_EQ(ProjektFran("/a/kontor").Felfil(), "/a/kontor.kf");
  // Without a base the files would be hidden or land beside the folder.
  for (const char* utan : {"", ".kd1", "/a/", "/a/.KD1", ".", "/a/.."})
    EXPECT_THROW(ProjektFran(utan), IOFel) << utan;
}

TEST(Sektionsfil, ThousandSectionsRoundTripByteForByte) {
  Testkatalog k;
  Sektionsfil s(1001);
  for (int i = 1; i <= 1000; ++i) {
    s[i] = Sektion(std::to_string(i), std::to_string(i + 1));
    s[i].Langd = static_cast<float>(i) / 7.0f;
    s[i].Info = "Sträcka " + std::to_string(i);
  }
  // Record 0 is stored and read back like any other record, whatever it holds.
  s[0] = s[17];  // a stale copy in the scratch record
  SkrivSektionsfil(k / "stor.kd2", s);
  const auto bytes = Las(k / "stor.kd2");
  // 1001 records of 206 bytes and nothing else: the file has no header or trailer.
  ASSERT_EQ(bytes.size(), 1001u * 206u);
  EXPECT_EQ(LasSektionsfil(k / "stor.kd2"), s);
  SkrivSektionsfil(k / "igen.kd2", LasSektionsfil(k / "stor.kd2"));
  EXPECT_EQ(Las(k / "igen.kd2"), bytes);
  // The scratch record is not counted.
  EXPECT_EQ(AntalSektioner(k / "stor.kd2"), 1000);
}

TEST(Sektionsfil, EditingOperations) {
  Testkatalog k;
  const Projekt p{k / "p"};
  const Projektlager lager;
  lager.Skapa(p, StandardAllman());
  const auto f = p.Sektioner();
  // A new project holds the scratch record and one blank section.
  EXPECT_EQ(LasSektionsfil(f), (Sektionsfil{Sektionspost{}, TomSektion(0.025f)}));
  // A new section needs both numbers on the last one.
  EXPECT_EQ(lager.NySektion(p, 0.025f), 0);
  auto ett = Sektion("1", "2");
  ett.Hast = 99;  // results are not the editor's to store
  lager.SparaSektion(p, 1, ett);
  EXPECT_EQ(LasSektionsfil(f)[1].Hast, 0.0f);
  EXPECT_EQ(LasSektionsfil(f)[1].StartNr, "1");
  EXPECT_EQ(lager.NySektion(p, 0.025f), 2);
  lager.SparaSektion(p, 2, Sektion("2", "3"));
  EXPECT_EQ(lager.NySektion(p, 0.025f), 3);
  // The blank last section goes before a calculation, the only one never.
  EXPECT_EQ(Berakna(p, {}).sistaStracka, 2);
  EXPECT_EQ(fs::file_size(f), 3u * 206u);
  // Deleting section 1 moves section 2 into its place.
  EXPECT_EQ(lager.TaBortSektion(p, 1), 1);
  EXPECT_EQ(LasSektionsfil(f)[1].StartNr, "2");
  EXPECT_EQ(lager.TaBortSektion(p, 1), 1);  // the last remaining section stays
  EXPECT_EQ(fs::file_size(f), 2u * 206u);
  Sektionsfil tom{Sektionspost{}, TomSektion(0.025f)};
  SkrivSektionsfil(f, tom);
  // When only a blank section is left, nothing is dropped and the file keeps its two records.
  EXPECT_EQ(Berakna(p, {}).sistaStracka, 1);
  EXPECT_EQ(fs::file_size(f), 2u * 206u);
}

TEST(Sektionsfil, NoMoreThanAThousandSections) {
  Testkatalog k;
  const Projekt p{k / "full"};
  Sektionsfil s(1001);
  for (int i = 1; i <= 1000; ++i) s[i] = Sektion(std::to_string(i), "x");
  const Projektlager lager;
  lager.Skapa(p, StandardAllman(), s);
  // At 1000 sections NySektion refuses, and the count stays at 1000.
  EXPECT_EQ(lager.NySektion(p, 0.025f), 0);
  EXPECT_EQ(AntalSektioner(p.Sektioner()), 1000);
}

TEST(SkadadFil, ClearErrorsNamingFileAndRecord) {
  Testkatalog k;
  auto bytes = std::vector<std::uint8_t>(3 * 206, 0);
  bytes[2 * 206 + 33] = 16;  // Dimension length above 15 in record 2
  SkrivRatt(k / "skadad.kd2", bytes);
  try {
    LasSektionsfil(k / "skadad.kd2");
    FAIL();
  } catch (const IOFel& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("skadad.kd2"), std::string::npos) << m;
    EXPECT_NE(m.find("post 2"), std::string::npos) << m;
    EXPECT_NE(m.find("Dimension"), std::string::npos) << m;
  }
  // 300 bytes is not a multiple of 206, so both reading and counting refuse the file.
  SkrivRatt(k / "kort.kd2", std::vector<std::uint8_t>(300, 0));
  EXPECT_THROW(LasSektionsfil(k / "kort.kd2"), IOFel);
  EXPECT_THROW(AntalSektioner(k / "kort.kd2"), IOFel);
  EXPECT_THROW(LasSektionsfil(k / "saknas.kd2"), IOFel);
  SkrivRatt(k / "kort.kd1", std::vector<std::uint8_t>(100, 0));
  // 100 bytes is shorter than the 289-byte general record.
  EXPECT_THROW(LasAllman(k / "kort.kd1"), IOFel);
  EXPECT_THROW(LasPoster<Felpost>(k.Sokvag()), IOFel);  // a folder is no file
}

TEST(SkadadFil, OnlyRegularFilesOfAProjectsSizeAreRead) {
  // A named pipe would block the reader for ever, /dev/zero would fill the
  // memory, and so would a damaged file of gigabytes (here sparse).
  Testkatalog k;
  ASSERT_EQ(::mkfifo((k / "ror.kd2").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", k / "noll.kd2");
  SkrivRatt(k / "stor.kd2", {});
  // A sparse file, just over kMaxFilstorlek in whole records, that takes no real disk space.
  fs::resize_file(k / "stor.kd2", (kMaxFilstorlek / 206 + 1) * 206);
  // Returns true only when the call throws an IOFel whose message holds the file's path; returning
  // normally counts as a failure.
  auto namnger = [&](const std::function<void()>& las, const fs::path& fil) {
    try {
      las();
    } catch (const IOFel& e) {
      return std::string(e.what()).find(fil.string()) != std::string::npos;
    }
    return false;
  };
  for (const char* namn : {"ror.kd2", "noll.kd2", "stor.kd2"}) {
    SCOPED_TRACE(namn);
    const fs::path fil = k / namn;
    EXPECT_TRUE(namnger([&] { LasSektionsfil(fil); }, fil));
    EXPECT_TRUE(namnger([&] { LasAllman(fil); }, fil));
  }
  // Counting only asks for the size.
  EXPECT_TRUE(namnger([&] { AntalSektioner(k / "ror.kd2"); }, k / "ror.kd2"));
  // Counting does not apply the size limit, so the oversized file is counted at more than
  // kMaxSektioner.
  EXPECT_GT(AntalSektioner(k / "stor.kd2"), kMaxSektioner);
}

TEST(SkadadFil, EveryReaderRefusesTheSameFilesAlike) {
  // The whole-file, streaming, one-record and counting readers open a
  // section file the same way: what one refuses, each refuses in the same
  // words, naming the file.
  Testkatalog k;
  // 2 * 206 + 5 = 417 bytes, the size the expected message quotes.
  SkrivRatt(k / "kapad.kd2", std::vector<std::uint8_t>(2 * 206 + 5, 0));
  fs::create_directory(k / "mapp.kd2");
  ASSERT_EQ(::mkfifo((k / "ror.kd2").c_str(), 0644), 0);
  struct Fall {
    const char* namn;
    const char* orsak;
  };
  const Fall fall[] = {{"saknas.kd2", "finns inte."},
                       {"mapp.kd2", "är en mapp, inte en fil."},
                       {"ror.kd2", "kan inte läsas: den är ingen vanlig fil."},
                       {"kapad.kd2", "storleken 417 byte är inte en multipel av postlängden 206."}};
  // Every file is tried with every reader; Poststrom is expected to refuse when it is constructed.
  const std::pair<const char*, std::function<void(const fs::path&)>> lasare[] = {
      {"LasSektionsfil", [](const fs::path& f) { LasSektionsfil(f); }},
      {"Poststrom", [](const fs::path& f) { Poststrom<Sektionspost>{f}; }},
      {"LasSektionspost", [](const fs::path& f) { LasSektionspost(f, 1); }},
      {"AntalSektioner", [](const fs::path& f) { AntalSektioner(f); }},
  };
  for (const Fall& f : fall) {
    for (const auto& [vem, las] : lasare) {
      SCOPED_TRACE(std::string(f.namn) + ", " + vem);
      try {
        las(k / f.namn);
        ADD_FAILURE() << "read";
      } catch (const IOFel& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find((k / f.namn).string()), std::string::npos) << m;
        EXPECT_NE(m.find(f.orsak), std::string::npos) << m;
      }
    }
  }
}

TEST(SkadadFil, NaNIsReadAsStoredAndWrittenBack) {
  Testkatalog k;
  Sektionsfil s{Sektionspost{}, Sektion("1", "2")};
  s[1].Langd = std::numeric_limits<float>::quiet_NaN();
  SkrivSektionsfil(k / "nan.kd2", s);
  const auto tillbaka = LasSektionsfil(k / "nan.kd2");
  EXPECT_TRUE(std::isnan(tillbaka[1].Langd));
  SkrivSektionsfil(k / "nan2.kd2", tillbaka);
  // The NaN's exact bits come back, so the second file matches the first byte for byte.
  EXPECT_EQ(Las(k / "nan.kd2"), Las(k / "nan2.kd2"));
}

TEST(AtomiskSkrivning, AFailedWriteLeavesTheFileAsItWas) {
  if (ArRoot()) GTEST_SKIP() << "root ignores folder permissions";
  Testkatalog k;
  const Projekt p{k / "p"};
  Projektlager().Skapa(p, StandardAllman());
  const auto fore = Las(p.Sektioner());
  // Without write permission on the folder, nothing can be created or renamed in it, so the write
  // must fail.
  fs::permissions(k.Sokvag(), fs::perms::owner_read | fs::perms::owner_exec);
  try {
    SkrivSektionsfil(p.Sektioner(), Sektionsfil{Sektionspost{}, Sektion("1", "2")});
    FAIL();
  } catch (const IOFel& e) {
    EXPECT_NE(std::string(e.what()).find("p.kd2"), std::string::npos) << e.what();
  }
  // Permissions are restored so the file can be read and the test folder removed.
  fs::permissions(k.Sokvag(), fs::perms::owner_all);
  EXPECT_EQ(Las(p.Sektioner()), fore);
  // The folder still holds just two entries, so no temporary file was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(k.Sokvag()), fs::directory_iterator()), 2);
}

TEST(AtomiskSkrivning, KeepsPermissionsAndLeavesNoTemporaryFile) {
  Testkatalog k;
  const auto f = k / "a.kmd";
  SkrivPoster(f, std::vector<Materialpost>{{"Cirk", "200", 12, "m"}});
  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Writing no records leaves an empty file that keeps the permissions set on the old one.
  SkrivPoster(f, std::vector<Materialpost>{});
  EXPECT_EQ(fs::file_size(f), 0u);
  EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(k.Sokvag()), fs::directory_iterator()), 1);
}

TEST(Allmanfil, WritingKeepsWhatFollowsTheRecord) {
  Testkatalog k;
  // A 289-byte general record followed by 10 bytes of 0xAB; writing replaces the record and keeps
  // the tail.
  std::vector<std::uint8_t> b(289 + 10, 0xAB);
  SkrivRatt(k / "lang.kd1", b);
  Allmanpost a = StandardAllman();
  SkrivAllman(k / "lang.kd1", a);
  const auto efter = Las(k / "lang.kd1");
  ASSERT_EQ(efter.size(), 299u);
  EXPECT_EQ(efter[289], 0xAB);
  EXPECT_EQ(LasAllman(k / "lang.kd1"), a);
}
