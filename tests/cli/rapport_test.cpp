// duktron-cli report: usage, missing files, and a real PDF of the office
// example read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "cli/kor.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

using namespace duktron;
using duktron::test::KorCli;
using duktron::test::Testkatalog;

namespace {

// The report part is built with the window program; without it only the
// checks before it can be tested.
bool HarRapportdel() { return fs::exists(fs::path(DUKTRON_CLI).parent_path() / "duktron-rapport"); }

std::string Kor(const std::string& kommando) {
  std::string ut;
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(kommando.c_str(), "r"), ::pclose);
  if (!p) return ut;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) ut.append(buf, n);
  return ut;
}

// The PDF's text; empty when pdftotext is missing.
std::string PdfText(const fs::path& pdf) {
  return Kor("pdftotext '" + pdf.string() + "' - 2>/dev/null");
}

// The office example in a folder of its own.
std::string Kontor(const Testkatalog& k) {
  test::KopieraKontor(k / "kontor");
  return (k / "kontor").string();
}

}  // namespace

TEST(CliRapport, Usage) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const std::string ut = (k / "r.pdf").string();
  for (const std::vector<std::string>& arg :
       {std::vector<std::string>{"report"},
        {"report", "resultat", bas},                       // no -o
        {"report", "resultat", bas, "-o"},                 // -o without a file
        {"report", "sammanfattning", bas, "-o", ut},       // no such report
        {"report", "material", bas, "--kbl", "-o", ut},    // --kbl is for the listings
        {"report", "fel", bas, "--dim-vag", "-o", ut},
        {"report", "resultat", bas, "--okant", "-o", ut}}) {
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 64) << arg.size() << " " << r.fel;
    EXPECT_NE(r.fel.find("Användning"), std::string::npos) << r.fel;
  }
  EXPECT_FALSE(fs::exists(ut));
  EXPECT_NE(KorCli({"--help"}).ut.find("report"), std::string::npos);
}

TEST(CliRapport, MissingFilesAreNamed) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const std::string ut = (k / "r.pdf").string();
  struct Fall {
    std::vector<std::string> arg;
    std::string text;
    int kod;  // 1: what the report shows does not exist yet; 2: a project file is missing
  };
  fs::remove(k / "kontor.kmd");
  for (const Fall& f : {Fall{{"report", "material", bas, "-o", ut}, "materialfil", 1},
                        Fall{{"report", "flodesbalans", bas, "-o", ut}, "kontor.kbl", 1},
                        Fall{{"report", "indata", bas, "--kbl", "-o", ut}, "kontor.kbl", 1},
                        Fall{{"report", "fel", bas, "-o", ut}, "Inga fel registrerade", 1},
                        Fall{{"report", "resultat", (k / "saknas").string(), "-o", ut},
                             "saknas.kd1", 2}}) {
    const auto r = KorCli(f.arg);
    EXPECT_EQ(r.kod, f.kod) << f.text;
    EXPECT_NE(r.fel.find(f.text), std::string::npos) << r.fel;
  }
  EXPECT_FALSE(fs::exists(ut));
}

TEST(CliRapport, ResultReportAsPdf) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path ut = k / "resultat.pdf";
  const auto r = KorCli({"report", "resultat", bas, "-o", ut.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  EXPECT_EQ(r.fel, "");  // nothing of Qt's on stderr
  std::ifstream in(ut, std::ios::binary);
  std::string borjan(5, '\0');
  in.read(borjan.data(), 5);
  EXPECT_EQ(borjan, "%PDF-");
  const std::string text = PdfText(ut);
  if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
  for (const char* t : {"RESULTAT", "Kontor plan 3", "Sökväg :", "kontor.kd1", "652 - 650",
                        "Flöde = 1285 l/s", "Tryck = 137 Pa", "Fabrikat cirkulär kanal: Veloduct"})
    EXPECT_NE(text.find(t), std::string::npos) << t;

  // Only the dimensioning path: its title, fewer sections.
  const auto v = KorCli({"report", "resultat", bas, "--dim-vag", "-o", ut.string()});
  ASSERT_EQ(v.kod, 0) << v.fel;
  const std::string vag = PdfText(ut);
  EXPECT_NE(vag.find("Dim. väg"), std::string::npos);
  EXPECT_NE(vag.find("652 - 650"), std::string::npos);
  EXPECT_EQ(vag.find("711 - 710"), std::string::npos);
}

TEST(CliRapport, UnwritableOutputLeavesNothing) {
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path ut = k / "finns-inte" / "r.pdf";
  const auto r = KorCli({"report", "material", bas, "-o", ut.string()});
  EXPECT_EQ(r.kod, 2);
  EXPECT_NE(r.fel.find(ut.string()), std::string::npos) << r.fel;
  EXPECT_FALSE(fs::exists(ut));
}

// The schematic of the office example as PDF, spread and on one page, and
// as SVG: every section's numbers can be read back as text.
TEST(CliRapport, SchematicAsPdfAndSvg) {
  Testkatalog k;
  const std::string bas = Kontor(k);
  const fs::path pdf = k / "schema.pdf", svg = k / "schema.svg";
  for (const std::vector<std::string>& arg :
       {std::vector<std::string>{"report", "schema", bas, "--dim-vag", "-o", pdf.string()},
        {"report", "resultat", bas, "--en-sida", "-o", pdf.string()},
        {"report", "indata", bas, "--tryck", "-o", pdf.string()},
        {"report", "resultat", bas, "-o", svg.string()}}) {
    const auto r = KorCli(arg);
    EXPECT_EQ(r.kod, 64) << arg[1] << " " << arg[3] << " " << r.fel;
  }
  const auto saknas = KorCli({"report", "schema", bas, "--kbl", "-o", pdf.string()});
  EXPECT_EQ(saknas.kod, 1);  // no adaptation yet: nothing wrong with the files
  EXPECT_NE(saknas.fel.find("kontor.kbl"), std::string::npos) << saknas.fel;
  if (!HarRapportdel()) GTEST_SKIP() << "duktron-rapport byggs med fönsterprogrammet";

  std::vector<std::string> etiketter;
  const Sektionsfil s = LasSektionsfil(Projekt{bas}.Sektioner());
  for (std::size_t i = 1; i < s.size(); ++i) etiketter.push_back(s[i].StartNr + " - " + s[i].SlutNr);
  ASSERT_EQ(etiketter.size(), 49u);

  for (const bool enSida : {false, true}) {
    std::vector<std::string> arg{"report", "schema", bas, "--tryck", "-o", pdf.string()};
    if (enSida) arg.insert(arg.begin() + 3, "--en-sida");
    const auto r = KorCli(arg);
    ASSERT_EQ(r.kod, 0) << r.fel;
    EXPECT_EQ(r.fel, "");
    const std::string text = PdfText(pdf);
    if (text.empty()) GTEST_SKIP() << "pdftotext saknas (poppler-utils)";
    SCOPED_TRACE(enSida);
    for (const auto& e : etiketter) EXPECT_NE(text.find(e), std::string::npos) << e;
    for (const char* t : {"NÄTSCHEMA", "Kontor plan 3", "Går ej", "TD-160", "137 Pa", "1285 l/s"})
      EXPECT_NE(text.find(t), std::string::npos) << t;
    EXPECT_EQ(Kor("pdfinfo '" + pdf.string() + "' | grep -c '^Pages: *1$'").rfind("1", 0) == 0, enSida);
  }

  const auto r = KorCli({"report", "schema", bas, "-o", svg.string()});
  ASSERT_EQ(r.kod, 0) << r.fel;
  std::ifstream in(svg, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  for (const auto& e : etiketter) EXPECT_NE(text.find(">" + e + "</text>"), std::string::npos) << e;
  EXPECT_NE(text.find(">Går ej</text>"), std::string::npos);
}
