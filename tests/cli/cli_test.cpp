/*
 * Runs the command-line program through KorCli, one argument list per call, and checks its exit
 * code, stdout, stderr and the project files it leaves in a temporary Testkatalog folder. Most
 * tests first build a project with NyttProjekt (new, import from CSV, set) and then run commands
 * one after another on the same base path, so each call sees the files the one before wrote. Exit
 * codes seen here are 0 on success and 1 when findings or bad input stop the work. They are 2 for
 * a damaged, missing, foreign-version or already existing project, and 64 for wrong usage.
 */
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/kor.h"
#include "data/falttabell.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Testkatalog;

namespace {

// Binary mode keeps bytes and line ends exactly as given, which the encoding and CRLF cases depend
// on.
void Skriv(const fs::path& f, const std::string& text) { std::ofstream(f, std::ios::binary) << text; }

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string Las(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The worked three-section supply network.
const char* kExempel =
    "StartNr;SlutNr;Spjall;Dimension;Langd;Flode;Overgkod;CirkBoj;MinStryp;MaxStryp\n"
    "1;3;SPI;160;5;50;2;1;10;60\n"
    "2;3;SPI;200;8;100;1;2;10;60\n"
    "3;4;;250;10;0;0;0;0;0\n";

// Creates project "p" in the folder from csv; new, import and set must each exit 0. Returns the
// base path without extension, from which the commands find p.kd1 and p.kd2.
std::string NyttProjekt(const Testkatalog& k, const std::string& csv) {
  const std::string bas = (k / "p").string();
  Skriv(k / "p.csv", csv);
  EXPECT_EQ(KorCli({"new", bas}).kod, 0);
  const auto imp = KorCli({"import", (k / "p.csv").string(), bas});
  EXPECT_EQ(imp.kod, 0) << imp.fel;
  EXPECT_EQ(KorCli({"set", bas, "SystemTyp=T", "EgnaData=1", "Densitet=1.2019",
                    "Viskositet=0.0000151"})
                .kod,
            0);
  return bas;
}

}  // namespace

// Usage errors all give 64: no arguments, an unknown command, calc without a base, an unknown
// option, and a non-numeric value for a numeric option.
TEST(Cli, UsageAndHelp) {
  const auto hjalp = KorCli({"--help"});
  EXPECT_EQ(hjalp.kod, 0);
  for (const char* k : {"new", "check", "calc", "adapt", "show", "import", "export", "set", "size"})
    EXPECT_NE(hjalp.ut.find(k), std::string::npos) << k;
  EXPECT_EQ(KorCli({}).kod, 64);
  EXPECT_EQ(KorCli({"rita"}).kod, 64);
  EXPECT_EQ(KorCli({"calc"}).kod, 64);
  EXPECT_EQ(KorCli({"calc", "x", "--okant"}).kod, 64);
  EXPECT_EQ(KorCli({"calc", "x", "--leak-circular", "abc"}).kod, 64);
}

// Given a path ending in .kd1, new still writes both the .kd1 and the .kd2 file beside it.
TEST(Cli, NewProjectHasTheWindowProgramsBytes) {
  Testkatalog k;
  EXPECT_EQ(KorCli({"new", (k / "nytt.kd1").string()}).kod, 0);
  EXPECT_EQ(fs::file_size(k / "nytt.kd1"), 289u);
  EXPECT_EQ(fs::file_size(k / "nytt.kd2"), 412u);
  EXPECT_EQ(Las(k / "nytt.kd1").substr(0, 2), std::string("\x02\x00", 2));
}

// In the example, sections 1 and 2 feed section 3, which has no flow of its own and so gets no
// finding. A clean calculation and check both exit 0 and write no p.kf.
TEST(Cli, ExitCodesOnGoodErroneousAndDamagedProjects) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  const auto bra = KorCli({"calc", bas});
  EXPECT_EQ(bra.kod, 0) << bra.ut << bra.fel;
  EXPECT_NE(bra.ut.find("Beräkning klar"), std::string::npos);
  EXPECT_NE(bra.ut.find("2 - 3"), std::string::npos) << bra.ut;  // dimensioning path
  EXPECT_EQ(KorCli({"check", bas}).kod, 0);
  EXPECT_FALSE(fs::exists(k / "p.kf"));

  // A terminal without flow.
  Testkatalog k2;
  const auto fel = NyttProjekt(k2, "StartNr;SlutNr;Dimension;Langd;Flode\n1;2;200;5;0\n");
  const auto f = KorCli({"calc", fel});
  EXPECT_EQ(f.kod, 1);
  EXPECT_NE(f.ut.find("Flöde saknas"), std::string::npos) << f.ut;
  EXPECT_NE(f.ut.find("Fel funna"), std::string::npos);
  // A calculation with findings exits 1 and leaves p.kf behind.
  EXPECT_TRUE(fs::exists(k2 / "p.kf"));
  EXPECT_EQ(KorCli({"check", fel}).kod, 1);

  // A section file whose size is no multiple of the record.
  Skriv(k / "p.kd2", std::string(300, '\0'));
  const auto d = KorCli({"calc", bas});
  EXPECT_EQ(d.kod, 2);
  EXPECT_NE(d.fel.find("p.kd2"), std::string::npos) << d.fel;
  // A base with no files behind it also exits 2.
  EXPECT_EQ(KorCli({"calc", (k / "saknas").string()}).kod, 2);
}

// Setting the first byte of p.kd1 to 1 makes calc refuse the project with exit 2 and the version
// message.
TEST(Cli, RefusesAnotherVersionAndTooManySections) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  std::string kd1 = Las(k / "p.kd1");
  kd1[0] = 1;
  Skriv(k / "p.kd1", kd1);
  const auto v = KorCli({"calc", bas});
  EXPECT_EQ(v.kod, 2);
  EXPECT_NE(v.fel.find("Filen är skapad av programversion 1.x. Denna programversion 2.17 "
                       "öppnar projekt av version 2.x. Projekt av andra versioner kan inte "
                       "konverteras med denna utgåva."),
            std::string::npos)
      << v.fel;

  Testkatalog k2;
  std::string csv = "StartNr;SlutNr;Dimension;Langd;Flode\n";
  // A chain 1>2, 2>3, …, 1000>1001 in which only the terminal, section 1, carries a flow.
  for (int i = 1; i <= 1000; ++i)
    csv += std::to_string(i) + ";" + std::to_string(i + 1) + ";200;1;" + (i == 1 ? "10" : "0") +
           "\n";
  const auto stor = NyttProjekt(k2, csv);
  // 1000 sections calculate; one more is refused and nothing is written.
  EXPECT_EQ(KorCli({"calc", stor}).kod, 0);
  // A copy of the last section renumbered x>y makes 1001 sections. calc must exit 1, explain why
  // in stderr, and leave p.kd2 byte for byte as it was.
  Sektionsfil s = LasSektionsfil(k2 / "p.kd2");
  s.push_back(s.back());
  s.back().StartNr = "x";
  s.back().SlutNr = "y";
  SkrivSektionsfil(k2 / "p.kd2", s);
  const std::string fore = Las(k2 / "p.kd2");
  const auto r = KorCli({"calc", stor});
  EXPECT_EQ(r.kod, 1);
  EXPECT_NE(r.fel.find((k2 / "p.kd2").string() +
                       ": Går ej att beräkna denna fil. Den innehåller för många sträckor"),
            std::string::npos);
  EXPECT_EQ(Las(k2 / "p.kd2"), fore);
}

// With Fabrikat set to 0, the calculation uses the first make and names it in its output, while
// the stored Fabrikat stays 0 and BerKlar becomes 1.
TEST(Cli, UndecidedMakeCalculatesWithTheFirstAndLeavesTheFile) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  Allmanpost a = LasAllman(k / "p.kd1");
  a.Fabrikat = 0;
  SkrivAllman(k / "p.kd1", a);
  const auto r = KorCli({"calc", bas});
  EXPECT_EQ(r.kod, 0) << r.fel;
  EXPECT_NE(r.ut.find("Lindab SR"), std::string::npos);
  EXPECT_EQ(LasAllman(k / "p.kd1").Fabrikat, 0.0f);
  EXPECT_EQ(LasAllman(k / "p.kd1").BerKlar, 1);
}

// The JSON section list leaves out record 0, so index 2 is section 3. Its BerFlode is 50 + 100 =
// 150, taken from the two sections that feed it, although the CSV gave it 0.
TEST(Cli, ShowAsJson) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  ASSERT_EQ(KorCli({"calc", bas}).kod, 0);
  const auto r = KorCli({"show", bas, "--json"});
  ASSERT_EQ(r.kod, 0) << r.fel;
  const auto j = nlohmann::json::parse(r.ut);
  ASSERT_EQ(j["sektioner"].size(), 3u);
  EXPECT_EQ(j["sektioner"][2]["StartNr"], "3");
  EXPECT_NEAR(j["sektioner"][2]["BerFlode"].get<double>(), 150.0, 1e-3);
  // Section 1's damper text comes through as entered.
  EXPECT_EQ(j["sektioner"][0]["Spjall"], "SPI");
  EXPECT_EQ(j["summering"]["dimVag"], "2 - 3");
  EXPECT_TRUE(j["resultatGiltigt"].get<bool>());
  EXPECT_EQ(KorCli({"show", bas, "--kbl"}).kod, 1);  // no adaptation yet
}

// Export, then import into a new base, then export again must give identical CSV bytes; the import
// also keeps section 2's flow of exactly 100.
TEST(Cli, CsvRoundTripAndBadLines) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  ASSERT_EQ(KorCli({"export", bas, (k / "ut.csv").string()}).kod, 0);
  ASSERT_EQ(KorCli({"import", (k / "ut.csv").string(), (k / "q").string()}).kod, 0);
  ASSERT_EQ(KorCli({"export", (k / "q").string(), (k / "ut2.csv").string()}).kod, 0);
  EXPECT_EQ(Las(k / "ut.csv"), Las(k / "ut2.csv"));
  EXPECT_EQ(LasSektionsfil(k / "q.kd2")[2].Flode, 100.0f);

  // Every bad value is named by line and column; nothing is written.
  const std::string fore = Las(k / "p.kd2");
  // Row numbers count the header as row 1, and columns start at 1. Row 2's decimal comma is
  // accepted. The letter in Langd, MinStryp 99999 and the 11-digit StartNr are each rejected. One
  // bad cell anywhere keeps p.kd2 unchanged.
  Skriv(k / "fel.csv",
        "StartNr;SlutNr;Langd;Flode;MinStryp\n"
        "1;2;5,5;10;0\n"
        "2;3;x;10;0\n"
        "3;4;1;10;99999\n"
        "12345678901;4;1;1;1\n");
  const auto r = KorCli({"import", (k / "fel.csv").string(), bas});
  EXPECT_EQ(r.kod, 1);
  EXPECT_NE(r.fel.find("rad 3, kolumn 3 (Langd)"), std::string::npos) << r.fel;
  EXPECT_NE(r.fel.find("rad 4, kolumn 5 (MinStryp)"), std::string::npos) << r.fel;
  EXPECT_NE(r.fel.find("rad 5, kolumn 1 (StartNr)"), std::string::npos) << r.fel;
  EXPECT_EQ(r.fel.find("rad 2"), std::string::npos) << r.fel;  // a decimal comma is fine
  EXPECT_EQ(Las(k / "p.kd2"), fore);
  // A column the program does not know also makes the import exit 1.
  Skriv(k / "okand.csv", "StartNr;SlutNr;Farg\n1;2;röd\n");
  EXPECT_EQ(KorCli({"import", (k / "okand.csv").string(), bas}).kod, 1);
}

TEST(Cli, OfficeExampleAdaptsEndToEnd) {
  Testkatalog k;
  // DUKTRON_KALLKOD names the source tree; the example is copied so the runs never alter the
  // shipped files.
  const fs::path exempel = fs::path(DUKTRON_KALLKOD) / "examples" / "kontor";
  for (const char* ext : {".kd1", ".kd2"})
    fs::copy_file(exempel / (std::string("kontor") + ext), k / (std::string("kontor") + ext));
  const std::string bas = (k / "kontor").string();

  // Adaptation needs current results: an edit of the end pressure makes them
  // stale; storing the value it already had does not.
  ASSERT_EQ(KorCli({"set", bas, "SlutTryck=50"}).kod, 0);
  EXPECT_EQ(KorCli({"show", bas}).kod, 0);
  // The new value 45 makes the stored results stale, so adapt refuses with exit 1 until calc runs
  // again.
  ASSERT_EQ(KorCli({"set", bas, "SlutTryck=45"}).kod, 0);
  EXPECT_EQ(KorCli({"adapt", bas}).kod, 1);
  ASSERT_EQ(KorCli({"set", bas, "SlutTryck=50"}).kod, 0);
  const auto calc = KorCli({"calc", bas});
  ASSERT_EQ(calc.kod, 0) << calc.fel;
  // The calculation still exits 0 although its output holds a "Går ej" message.
  EXPECT_NE(calc.ut.find("Går ej"), std::string::npos);
  const std::string beraknad = Las(k / "kontor.kd2");

  // Twenty iterations are allowed; the result goes to kontor.kbl, not to the section file.
  const auto r = KorCli({"adapt", bas, "--max-iterations", "20"});
  ASSERT_EQ(r.kod, 0) << r.ut << r.fel;
  // Progress only ever goes to a terminal; the results start with the outcome.
  EXPECT_EQ(r.ut.rfind("Balansering klar\n", 0), 0u) << r.ut;
  EXPECT_EQ(r.ut.find("Iteration"), std::string::npos);
  EXPECT_EQ(r.fel.find("pågår"), std::string::npos);
  EXPECT_TRUE(fs::exists(k / "kontor.kbl"));
  EXPECT_EQ(Las(k / "kontor.kd2"), beraknad);  // the project's own network is never changed

  const auto j = nlohmann::json::parse(KorCli({"show", bas, "--kbl", "--json"}).ut);
  const auto& balans = j["flodesbalans"];
  ASSERT_EQ(balans.size(), 28u);
  double projekterat = 0, beraknat = 0;
  bool merLuft = false;
  for (const auto& rad : balans) {
    projekterat += rad["projekterat"].get<double>();
    beraknat += rad["beraknat"].get<double>();
    if (rad["StartNr"] == "111") merLuft = rad["avvikelseProcent"].get<double>() > 0;
  }
  // The room whose damper was short of range gets more air; the total stays.
  EXPECT_TRUE(merLuft);
  // Over 28 rows, the two totals may differ by at most 28, an average of 1 per row.
  EXPECT_NEAR(beraknat, projekterat, 28.0);
  // Zero iterations is a usage error.
  EXPECT_EQ(KorCli({"adapt", bas, "--max-iterations", "0"}).kod, 64);
}

// new on an existing base exits 2 and leaves both files as they were.
TEST(Cli, NewNeverOverwritesAndImportNamesWhatItCannotRead) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  const std::string kd1 = Las(k / "p.kd1");
  const std::string kd2 = Las(k / "p.kd2");
  const auto ny = KorCli({"new", bas});
  EXPECT_EQ(ny.kod, 2);
  EXPECT_NE(ny.fel.find("finns redan"), std::string::npos) << ny.fel;
  EXPECT_EQ(Las(k / "p.kd1"), kd1);
  EXPECT_EQ(Las(k / "p.kd2"), kd2);

  // Two signs, or a value no 64 bits hold, are no whole numbers.
  Skriv(k / "tecken.csv",
        "StartNr;SlutNr;Overgkod;MinStryp\n1;2;--5;0\n2;3;+-5;0\n3;4;0;--9223372036854775808\n");
  // Each offending cell is named by row and column, and the section file is not rewritten.
  const auto t = KorCli({"import", (k / "tecken.csv").string(), bas});
  EXPECT_EQ(t.kod, 1);
  for (const char* plats : {"rad 2, kolumn 3", "rad 3, kolumn 3", "rad 4, kolumn 4"})
    EXPECT_NE(t.fel.find(plats), std::string::npos) << plats << "\n" << t.fel;
  EXPECT_EQ(Las(k / "p.kd2"), kd2);

  // A default roughness that is no number is named where a section needs it.
  ASSERT_EQ(KorCli({"set", bas, "YtrahetKanal=abc"}).kod, 0);
  // set stores the non-numeric default without complaint. The import then fails only on row 3,
  // whose empty Ytrahet falls back to that default, and not on row 2, which gives its own value.
  Skriv(k / "ytr.csv", "StartNr;SlutNr;Ytrahet\n1;2;0.1\n2;3;\n");
  const auto y = KorCli({"import", (k / "ytr.csv").string(), bas});
  EXPECT_EQ(y.kod, 1);
  EXPECT_NE(y.fel.find("rad 3: ingen ytråhet angiven, och standardvärdet duger inte: "
                       "Ytråheten YtrahetKanal 'abc'"),
            std::string::npos)
      << y.fel;
  EXPECT_EQ(y.fel.find("rad 2"), std::string::npos) << y.fel;
}

// What every command owes a Linux user, and the refusals that keep a slip
// from costing a project. One row per command line, run in order on one
// folder.
TEST(Cli, ConventionsAndRefusals) {
  Testkatalog k;
  const auto bas = NyttProjekt(k, kExempel);
  // The import accepts a flow of -40; only the later calc row refuses it and names the value.
  Skriv(k / "neg.csv", "StartNr;SlutNr;Dimension;Langd;Flode;CirkBoj\n1;2;200;5;-40;1\n");
  const std::string negbas = (k / "neg").string();
  ASSERT_EQ(KorCli({"import", (k / "neg.csv").string(), negbas}).kod, 0);
  // One command line per row, with its exit code and the texts expected in stdout and stderr. Rows
  // run in order, so show fails before the calc row and succeeds after it. Option values may
  // follow "=" or come as the next argument, and a decimal comma is accepted. "--" ends options:
  // "show --json -- base" works, while "show base -- --json" takes --json as a second base and is
  // a usage error.
  struct Rad {
    std::vector<std::string> arg;
    int kod;
    const char* ut;   // in stdout, or nullptr
    const char* fel;  // in stderr, or nullptr
  } rader[] = {
      {{"--version"}, 0, "duktron-cli ", nullptr},
      {{"help", "calc"}, 0, "Användning: duktron-cli calc BASE", nullptr},
      {{"import", "--help"}, 0, "Flode (Flöde), l/s", nullptr},
      {{"import", "-h"}, 0, "Övergångskoder", nullptr},
      {{"import", "--help"}, 0, "RedFakt, reduktionsfaktorn", nullptr},
      {{"import", "--help"}, 0, "KSI, engångsmotståndstalet", nullptr},
      {{"export", "--help"}, 0, "--excel", nullptr},
      {{"calc"}, 64, nullptr, "Användning: duktron-cli calc"},
      {{"calc", bas, "--leak-circular"}, 64, nullptr, nullptr},
      {{"calc", bas, "--leak-circular=abc"}, 64, nullptr, nullptr},
      {{"show", bas}, 1, nullptr, "Beräkning ej utförd"},  // not calculated yet
      {{"show", bas, "--material"}, 1, nullptr, "Beräkning ej utförd"},
      {{"calc", bas, "--leak-circular=0.01", "--leak-rectangular", "0,02"}, 0, "Beräkning klar",
       nullptr},
      {{"show", "--json", "--", bas}, 0, "\"BerFlode\": 150", nullptr},
      {{"show", bas, "--", "--json"}, 64, nullptr, "Användning: duktron-cli show"},
      {{"show", bas, "--json"}, 0, "\"Ytrahet\": 0.025,", nullptr},  // the float's shortest text
      {{"show", bas, "--material", "--json"}, 0, "{", nullptr},
      {{"show", bas, "--kbl"}, 1, nullptr, "flödesanpassning"},
      {{"new", bas}, 2, nullptr, "finns redan"},
      {{"calc", negbas}, 1, nullptr, "-40"},  // a section's own value stops the calculation
      {{"new", negbas, "--force"}, 0, nullptr, nullptr},
  };
  // The row's arguments are joined into a heading printed with any failure.
  for (const auto& rad : rader) {
    std::string rubrik;
    for (const auto& a : rad.arg) rubrik += a + " ";
    const auto r = KorCli(rad.arg);
    EXPECT_EQ(r.kod, rad.kod) << rubrik << "\n" << r.ut << r.fel;
    if (rad.ut) {
      EXPECT_NE(r.ut.find(rad.ut), std::string::npos) << rubrik << "\n" << r.ut;
    }
    if (rad.fel) {
      EXPECT_NE(r.fel.find(rad.fel), std::string::npos) << rubrik << "\n" << r.fel;
    }
  }
  // Every command explains itself.
  for (const char* c : {"new", "check", "calc", "adapt", "show", "import", "export", "set",
                        "report", "multi-copy", "copy-in", "size"}) {
    // Each command's help exits 0, starts with its own usage line and lists its exit codes under
    // "Slutkoder:".
    const auto r = KorCli({c, "--help"});
    EXPECT_EQ(r.kod, 0) << c;
    EXPECT_EQ(r.ut.rfind(std::string("Användning: duktron-cli ") + c, 0), 0u) << r.ut;
    EXPECT_NE(r.ut.find("Slutkoder:"), std::string::npos) << c;
  }
  // --force replaced the project: one blank section.
  EXPECT_EQ(LasSektionsfil(k / "neg.kd2").size(), 2u);
}

// CSV files as spreadsheets and editors save them.
TEST(Cli, CsvVariants) {
  // Each case runs in its own folder. A failed import must not create p.kd2; a good one must give
  // section 1 the listed length and info. Trailing empty cells and blank rows are skipped, a short
  // row names the missing column with both counts, and a control character is shown as '?' with
  // its code.
  struct Fall {
    const char* namn;
    std::string csv;
    int kod;
    const char* fel;  // in stderr, or nullptr
    float langd;      // of section 1 when read
    const char* info;
  } fall[] = {
      {"UTF-8 med BOM och CRLF", "\xEF\xBB\xBFStartNr;SlutNr;Langd;Flode;Info\r\n1;2;5,5;10;Kök\r\n",
       0, nullptr, 5.5f, "Kök"},
      {"Windows-1252", "StartNr;SlutNr;L\xE4ngd;Fl\xF6" "de;Info\r\n1;2;5,5;10;K\xF6k\r\n", 0,
       "inte UTF-8, lästes som Windows-1252", 5.5f, "Kök"},
      {"komma", "StartNr,SlutNr,Langd,Flode,Info\n1,2,5.5,10,\"a;b, c\"\n", 0, nullptr, 5.5f,
       "a;b, c"},
      {"tabb", "StartNr\tSlutNr\tLangd\tFlode\tInfo\n1\t2\t5,5\t10\tx y\n", 0, nullptr, 5.5f, "x y"},
      {"svenska rubriker", "startnr;SLUTNR;LÄNGD;flöde;Övergkod;spjäll;Info\n1;2;5,5;10;2;;z\n", 0,
       nullptr, 5.5f, "z"},
      {"tomma celler efter raden", "StartNr;SlutNr;Langd;;\n1;2;5,5;;\n;;;;\n2;3;1;\n", 0, nullptr,
       5.5f, ""},
      {"kort rad", "StartNr;SlutNr;Langd;Flode\n1;2;5,5;10\n2;3;5\n", 1,
       "rad 3, kolumn 4 (Flode): värdet saknas: raden har 3 värden, rubrikraden 4", 0, nullptr},
      {"bara rubrik", "StartNr;SlutNr;Langd\r\n", 1, "inga sträckor", 0, nullptr},
      {"tom", "", 1, "filen är tom", 0, nullptr},
      {"okänd kolumn", "StartNr;SlutNr;Färg\n1;2;röd\n", 1, "rad 1, kolumn 3: okänt fält 'Färg'",
       0, nullptr},
      {"styrtecken", "StartNr;SlutNr;Info\n1;2;a\x1b[31mb\n", 1,
       "rad 2, kolumn 3 (Info): 'a?[31mb' har ett styrtecken (kod 27)", 0, nullptr},
      {"flyttal som blir 0", "StartNr;SlutNr;Flode\n1;2;1e-50\n", 1,
       "rad 2, kolumn 3 (Flode): '1e-50' är för litet", 0, nullptr},
  };
  for (const auto& f : fall) {
    Testkatalog k;
    const std::string bas = (k / "p").string();
    Skriv(k / "in.csv", f.csv);
    const auto r = KorCli({"import", (k / "in.csv").string(), bas});
    EXPECT_EQ(r.kod, f.kod) << f.namn << "\n" << r.fel;
    if (f.fel) {
      EXPECT_NE(r.fel.find(f.fel), std::string::npos) << f.namn << "\n" << r.fel;
    }
    // No raw control byte from the input may reach stderr, whatever the case.
    EXPECT_EQ(r.fel.find('\x1b'), std::string::npos) << f.namn;
    if (f.kod != 0) {
      EXPECT_FALSE(fs::exists(k / "p.kd2")) << f.namn;
      continue;
    }
    const Sektionsfil s = LasSektionsfil(k / "p.kd2");
    ASSERT_GE(s.size(), 2u) << f.namn;
    EXPECT_EQ(s[1].StartNr, "1") << f.namn;
    EXPECT_EQ(s[1].Langd, f.langd) << f.namn;
    EXPECT_EQ(s[1].Info, f.info) << f.namn;
    // A successful import reports how many sections it read.
    EXPECT_NE(r.ut.find(" sträckor lästa"), std::string::npos) << f.namn;
  }
}

// Export, in either form, followed by import gives the very same sections.
TEST(Cli, ExportImportExactOnTheExamples) {
  // For each of three shipped examples, both export forms are imported again into their own bases,
  // and every input field must come back as it was.
  for (const char* namn : {"exempel31", "kontor", "franluft"}) {
    Testkatalog k;
    const fs::path exempel = fs::path(DUKTRON_KALLKOD) / "examples" / namn;
    for (const char* ext : {".kd1", ".kd2"})
      fs::copy_file(exempel / (std::string(namn) + ext), k / (std::string(namn) + ext));
    const std::string bas = (k / namn).string();
    const Sektionsfil original = LasSektionsfil(bas + ".kd2");
    for (const bool excel : {false, true}) {
      const fs::path csv = k / (excel ? "excel.csv" : "ut.csv");
      std::vector<std::string> ut{"export", bas, csv.string()};
      if (excel) ut.push_back("--excel");
      ASSERT_EQ(KorCli(ut).kod, 0) << namn;
      const std::string q = (k / (excel ? "qe" : "q")).string();
      const auto r = KorCli({"import", csv.string(), q});
      ASSERT_EQ(r.kod, 0) << namn << r.fel;
      // Only the Excel form makes the import remark that the file is not UTF-8.
      EXPECT_EQ(r.fel.find("Windows-1252") != std::string::npos, excel) << r.fel;
      const Sektionsfil last = LasSektionsfil(q + ".kd2");
      ASSERT_EQ(last.size(), original.size()) << namn;
      for (std::size_t i = 1; i < last.size(); ++i)
        for (const auto& f : SektionsFalten()) {
          // Only input fields are compared; float fields must also match bit for bit, so the round
          // trip has to reproduce each float exactly.
          if (!f.indata) continue;
          EXPECT_EQ(f.Text(last[i]), f.Text(original[i])) << namn << " " << i << " " << f.namn;
          if (f.f32) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(last[i].*(f.f32)),
                      std::bit_cast<std::uint32_t>(original[i].*(f.f32)));
          }
        }
      if (excel) {
        const std::string t = Las(csv);
        // The Excel form starts with the StartNr;SlutNr header in its single-byte encoding,
        // separates with ";" and ends lines with CRLF.
        EXPECT_EQ(t.rfind("StartNr;SlutNr;Spj\xE4ll;", 0), 0u);
        EXPECT_NE(t.find("\r\n"), std::string::npos);
      }
    }
  }
}
