// duktron-cli report injustering and export --balancing: refused while the
// results are out of date, the CSV in both forms read back, a project's
// file never a target, and the PDF read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "actions/bild.h"
#include "cli/kor.h"
#include "data/filer.h"
#include "data/text1252.h"
#include "reports/injustering.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Testkatalog;

namespace {

// Reads the file in binary, so the CRLF and single-byte text of the spreadsheet form reach the
// checks below byte for byte.
std::string Las(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the project base without an extension; the project's files are this path plus ".kd1",
// ".kd2" and so on.
std::string Kontor(const Testkatalog& k) {
  test::KopieraKontor(k / "kontor");
  return (k / "kontor").string();
}

// The fields of a CSV line without quoted fields (the office example has none).
std::vector<std::string> Falt(const std::string& rad) {
  std::vector<std::string> f;
  std::stringstream s(rad);
  for (std::string t; std::getline(s, t, ';');) f.push_back(t);
  // getline yields nothing after a trailing ';', so the empty last field is added back: "a;b;"
  // gives "a", "b", "", three fields, which the 17-field checks need because the measured flow
  // column is left empty.
  if (!rad.empty() && rad.back() == ';') f.emplace_back();
  return f;
}

// Splits on '\n' only, so it is used on the LF form, where no '\r' is left on a line.
std::vector<std::string> Rader(const std::string& text) {
  std::vector<std::string> r;
  std::stringstream s(text);
  for (std::string t; std::getline(s, t);) r.push_back(t);
  return r;
}

// The PDF test needs the report program built beside the CLI binary; without it the test is
// skipped.
bool HarRapportdel() { return fs::exists(fs::path(DUKTRON_CLI).parent_path() / "duktron-rapport"); }

std::string PdfText(const fs::path& pdf) {
  std::string ut;
  const std::string kommando = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  // pclose is the deleter, so the pipe is closed on every return; a failed popen or a missing
  // pdftotext gives empty text, which the caller turns into a skip.
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(kommando.c_str(), "r"), ::pclose);
  if (!p) return ut;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) ut.append(buf, n);
  return ut;
}

}  // namespace

TEST(CliInjustering, OutOfDateResultsAreRefused) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  // A changed end pressure leaves the copied project's results stale, so all three commands must
  // exit 1 and create neither output file.
  ASSERT_EQ(KorCli({"set", bas, "SlutTryck=40"}).kod, 0);
  const fs::path pdf = k / "p.pdf";
  const fs::path csv = k / "p.csv";
  for (const std::vector<std::string>& arg :
       {std::vector<std::string>{"report", "injustering", bas, "-o", pdf.string()},
        {"export", bas, csv.string(), "--balancing"},
        {"export", bas, csv.string(), "--balancing", "--excel"}}) {
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 1) << arg[0];
    EXPECT_NE(r.fel.find("Beräkning ej utförd efter ändrade indata"), std::string::npos) << r.fel;
  }
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(csv));
}

TEST(CliInjustering, CsvInBothFormsReadBack) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  // Calculating first makes the results current, which both export forms require.
  ASSERT_EQ(KorCli({"calc", bas}).kod, 0);
  const fs::path csv = k / "p.csv";
  const auto r = KorCli({"export", bas, csv.string(), "--balancing"});
  ASSERT_EQ(r.kod, 0) << r.fel;
  const std::string text = Las(csv);
  // What the protocol of the project's snapshot gives, written whole.
  const Projektbild bild = LasBild(Projekt{bas});
  const Injusteringsprotokoll p = rapport::ProjektetsInjustering(bild);
  // The export must equal, in full, what the library writes for the same snapshot.
  EXPECT_EQ(text, SkrivInjusteringCsv(p));
  EXPECT_EQ(r.ut, std::to_string(p.rader.size()) + " rader skrivna till " + csv.string() + "\n");

  const auto rader = Rader(text);
  // One header line plus one line per protocol row.
  ASSERT_EQ(rader.size(), p.rader.size() + 1);
  const auto huvud = Falt(rader[0]);
  ASSERT_EQ(huvud.size(), 17u);
  EXPECT_EQ(huvud[8], "Projekterat flöde (l/s)");
  EXPECT_EQ(huvud[16], "Uppmätt flöde (l/s)");
  int don = 0;
  for (std::size_t i = 1; i < rader.size(); ++i) {
    const auto f = Falt(rader[i]);
    ASSERT_EQ(f.size(), 17u) << rader[i];
    EXPECT_EQ(f[16], "") << rader[i];  // to be measured
    const double projekterat = std::stod(f[8]);
    // Columns 14 and 15 are 85 % and 115 % of the designed flow, to within 0.051: 100 l/s gives
    // about 85 and 115.
    EXPECT_NEAR(std::stod(f[14]), 0.85 * projekterat, 0.051) << rader[i];
    EXPECT_NEAR(std::stod(f[15]), 1.15 * projekterat, 0.051) << rader[i];
    don += f[1] == "Don";
  }
  EXPECT_EQ(Falt(rader.back())[1], "Fläkt");
  int terminaler = 0;
  // Starts at 1, skipping element 0; every section with Andstracka 1 must appear as exactly one
  // "Don" row.
  for (std::size_t i = 1; i < bild.sektioner.size(); ++i) terminaler += bild.sektioner[i].Andstracka == 1;
  EXPECT_EQ(don, terminaler);

  // The spreadsheet form is the same protocol in Windows-1252, with CRLF
  // and decimal commas.
  const fs::path excel = k / "excel.csv";
  ASSERT_EQ(KorCli({"export", bas, excel.string(), "--balancing", "--excel"}).kod, 0);
  const std::string bytes = Las(excel);
  EXPECT_EQ(bytes.rfind("Gren;Typ;Str\xE4" "cka;", 0), 0u);
  std::string tillbaka = FranCp1252(bytes);
  std::string utan;
  // Each CRLF loses its '\r', and a lone '\r' or any decimal point fails the test. Commas become
  // points, so the result must equal the LF form exactly.
  for (std::size_t i = 0; i < tillbaka.size(); ++i) {
    if (tillbaka[i] == '\r' && i + 1 < tillbaka.size() && tillbaka[i + 1] == '\n') continue;
    ASSERT_NE(tillbaka[i], '\r');
    ASSERT_NE(tillbaka[i], '.');  // no decimal point left
    utan.push_back(tillbaka[i] == ',' ? '.' : tillbaka[i]);
  }
  EXPECT_EQ(utan, text);

  // Flows in the project's unit.
  ASSERT_EQ(KorCli({"set", bas, "Enhet=m3/h"}).kod, 0);
  ASSERT_EQ(KorCli({"export", bas, csv.string(), "--balancing"}).kod, 0);
  const auto m3h = Rader(Las(csv));
  EXPECT_EQ(Falt(m3h[0])[8], "Projekterat flöde (m3/h)");
  // The last row is the fan: 1285 l/s × 3.6 = 4626 m3/h.
  EXPECT_EQ(Falt(m3h.back())[8], "4626");  // 1285 l/s
}

TEST(CliInjustering, ProjectFileIsNeverATarget) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const std::string kd2 = Las(bas + ".kd2");
  const std::string kd1 = Las(bas + ".kd1");
  // ".KD1" in upper case is refused as well; each attempt exits 2, names the target, and leaves
  // both project files unchanged.
  for (const std::string& mal : {bas + ".kd2", bas + ".KD1"}) {
    const auto r = KorCli({"export", bas, mal, "--balancing"});
    EXPECT_EQ(r.kod, 2) << mal;
    EXPECT_NE(r.fel.find(mal), std::string::npos) << r.fel;
  }
  EXPECT_EQ(Las(bas + ".kd2"), kd2);
  EXPECT_EQ(Las(bas + ".kd1"), kd1);
}

TEST(CliInjustering, HelpNamesTheProtocol) {
  EXPECT_NE(KorCli({"export", "--help"}).ut.find("--balancing"), std::string::npos);
  EXPECT_NE(KorCli({"report", "--help"}).ut.find("injustering"), std::string::npos);
  Testkatalog k;
  // report injustering takes no --kbl, so this is a usage error, exit 64.
  const auto r = KorCli({"report", "injustering", Kontor(k), "--kbl", "-o", (k / "p.pdf").string()});
  EXPECT_EQ(r.kod, 64) << r.fel;
}

TEST(CliInjustering, ReportAsPdf) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path pdf = k / "injustering.pdf";
  const auto r = KorCli({"report", "injustering", bas, "-o", pdf.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  EXPECT_EQ(r.fel, "");
  // A PDF starts with the bytes "%PDF-"; the text checks need pdftotext and are skipped without
  // it.
  EXPECT_EQ(Las(pdf).substr(0, 5), "%PDF-");
  const std::string text = PdfText(pdf);
  if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
  for (const char* t : {"INJUSTERINGSPROTOKOLL", "Kontor plan 3", "Uppmätt",
                        "Gren 1: grenspjäll", "referens", "Fläkten", "Injusterat av"})
    EXPECT_NE(text.find(t), std::string::npos) << t;
}
