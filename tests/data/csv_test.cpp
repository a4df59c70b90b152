/*
 * Exercises LasSektionerCsv and SkrivSektionerCsv, which read and write section records as
 * semicolon-separated text; StandardAllman gives the general record the reader takes its defaults
 * from. A read returns the records from index 1 onward, plus messages that name the line, column
 * and field. Most checks test only a message's start, with rfind(text, 0) == 0. Both written forms
 * must read back to the same record bytes. Bad numbers, bad codes and hostile files give few,
 * short messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/csv.h"
#include "data/falttabell.h"
#include "data/filer.h"

using namespace duktron;

TEST(Csv, QuotedFieldsHoldSeparatorsAndQuotesButNoLineBreaks) {
  const auto las = LasSektionerCsv(
      "StartNr;SlutNr;Info;Langd\r\n"
      "1;2;\"a; med \"\"citat\"\"\";5\r\n"
      "2;3;\"rad ett\nrad två\";5\r\n"
      "3;4;x;abc\n",
      StandardAllman());
  // Records are named by the line they start on, after a quoted line break too.
  ASSERT_EQ(las.fel.size(), 2u);
  // The line feed shows as '?' in the quoted value and is refused as a control character. The
  // quoted semicolon before it is accepted.
  EXPECT_EQ(las.fel[0].rfind("rad 3, kolumn 3 (Info): 'rad ett?rad två' har ett styrtecken (kod 10)", 0),
            0u)
      << las.fel[0];
  EXPECT_EQ(las.fel[1].rfind("rad 5, kolumn 4 (Langd): 'abc' är inget tal", 0), 0u) << las.fel[1];
  // The first data line lands in sektioner[1], and each doubled quote comes back as one quote.
  EXPECT_EQ(las.sektioner[1].Info, "a; med \"citat\"");
}

// Floats of every size, and texts a spreadsheet would take for formulas,
// read back bit for bit from both forms.
TEST(Csv, BothFormsReadBackExactly) {
  // The container starts with one record at index 0, so the record pushed in round i lands at
  // index i + 1.
  Sektionsfil s(1);
  std::uint32_t bitar = 0x12345678;
  const char* texter[] = {"=SUMMA(A1)", "'=x", "-", "''", "+1", "@a", "'a", "Kök; \"rum\""};
  for (int i = 0; i < 200; ++i) {
    Sektionspost p = TomSektion(0.025f);
    p.StartNr = std::to_string(i);
    p.SlutNr = std::to_string(i + 1);
    p.Info = texter[i % std::size(texter)];
    for (const auto& f : SektionsFalten()) {
      if (!f.indata || f.lagring != Lagring::F32) continue;
      float v;
      do {
        // A fixed-seed linear congruential step gives the same bit patterns on every run. NaN,
        // infinities and zero are drawn again, so odd records get arbitrary finite floats and even
        // ones get i / 7.
        bitar = bitar * 1664525u + 1013904223u;
        std::memcpy(&v, &bitar, 4);
      } while (!std::isfinite(v) || v == 0.0f);
      p.*(f.f32) = i % 2 ? v : static_cast<float>(i) / 7.0f;
    }
    s.push_back(p);
  }
  // A short value, so that the spreadsheet form's decimal comma can be found as ';5,5;' below.
  s[1].Langd = 5.5f;
  for (const Csvform form : {Csvform::Standard, Csvform::Kalkylprogram}) {
    const std::string csv = SkrivSektionerCsv(s, form);
    const auto las = LasSektionerCsv(csv, StandardAllman());
    ASSERT_TRUE(las.fel.empty()) << las.fel[0];
    EXPECT_EQ(KodaPoster(las.sektioner), KodaPoster(s));
    EXPECT_EQ(las.windows1252, form == Csvform::Kalkylprogram);
  }
  const std::string excel = SkrivSektionerCsv(s, Csvform::Kalkylprogram);
  EXPECT_EQ(excel.rfind("StartNr;SlutNr;Spj\xE4ll;", 0), 0u);
  // A text that a spreadsheet would take for a formula is written behind an apostrophe, yet the
  // round trip above still gives the text back unchanged.
  EXPECT_NE(excel.find(";'=SUMMA(A1);"), std::string::npos);
  EXPECT_NE(excel.find(";\"K\xF6k; \"\"rum\"\"\";"), std::string::npos) << excel.substr(0, 400);
  // No exponent after the header, and a decimal comma.
  EXPECT_EQ(excel.find_first_of("eE", excel.find("\r\n")), std::string::npos);
  EXPECT_NE(excel.find(";5,5;"), std::string::npos);
  EXPECT_NE(excel.find("\r\n"), std::string::npos);
}

// Each case is the Flode field of a one-record file. A value that would become 0 or infinity as a
// float is refused, but an exact zero such as 0e-500 is accepted. A comma decimal, padding spaces,
// a leading plus and a trailing point are accepted too.
TEST(Csv, NumbersAStoredFloatWouldLoseAreRefused) {
  struct Fall {
    const char* text;
    const char* fel;  // nullptr: read as `varde`
    float varde;
  } fall[] = {
      {"1e-50", "för litet för att lagras (skulle bli 0)", 0},
      {"-1e-400", "för litet", 0},
      {"0.0000000000000000000000000000000000000000000000000000000000000000001", "för litet", 0},
      {"1e39", "för stort för att lagras", 0},
      {"1e400", "för stort", 0},
      {"0e-500", nullptr, 0.0f},
      {"1e-45", nullptr, 1e-45f},  // the smallest float there is
      {" 2,5 ", nullptr, 2.5f},
      {"+.5", nullptr, 0.5f},
      {"3.", nullptr, 3.0f},
      {"--8", "är inget tal", 0},
      {"1.2.3", "är inget tal", 0},
      {"inf", "är inget tal", 0},
      {"1e", "är inget tal", 0},
  };
  for (const auto& f : fall) {
    const auto las =
        LasSektionerCsv(std::string("StartNr;SlutNr;Flode\n1;2;") + f.text + "\n", StandardAllman());
    if (f.fel) {
      ASSERT_EQ(las.fel.size(), 1u) << f.text;
      EXPECT_EQ(las.fel[0].rfind("rad 2, kolumn 3 (Flode): '", 0), 0u) << las.fel[0];
      EXPECT_NE(las.fel[0].find(f.fel), std::string::npos) << las.fel[0];
    } else {
      ASSERT_TRUE(las.fel.empty()) << f.text << ": " << las.fel[0];
      EXPECT_EQ(las.sektioner[1].Flode, f.varde) << f.text;
    }
  }
  // The sign of a negative zero survives reading.
  const auto noll = LasSektionerCsv("StartNr;SlutNr;Flode\n1;2;-0\n", StandardAllman());
  EXPECT_TRUE(std::signbit(noll.sektioner[1].Flode));
}

// A transition code is one a fitting has: the editor offers no other.
TEST(Csv, TransitionCodesOfTheFittingsOnly) {
  for (int kod : {0, 1, 5, 6, 11, 16}) {
    const auto las = LasSektionerCsv("StartNr;SlutNr;Overgkod\n1;2;" + std::to_string(kod) + "\n",
                                     StandardAllman());
    ASSERT_TRUE(las.fel.empty()) << kod << ": " << las.fel[0];
    EXPECT_EQ(las.sektioner[1].Overgkod, kod);
  }
  for (int kod : {-1, 7, 10, 17, 100}) {
    const auto las = LasSektionerCsv("StartNr;SlutNr;Overgkod\n1;2;" + std::to_string(kod) + "\n",
                                     StandardAllman());
    ASSERT_EQ(las.fel.size(), 1u) << kod;
    EXPECT_EQ(las.fel[0], "rad 2, kolumn 3 (Overgkod): '" + std::to_string(kod) +
                              "' är ingen övergångskod (0-6 eller 11-16)");
  }
}

// Hostile files: messages stay short and few, whatever the file holds.
TEST(Csv, MessagesStayShortOnHostileFiles) {
  // The field holds 1 MiB of digits, yet the message quotes only its first 30 characters and then
  // '...'.
  const std::string lang(1 << 20, '9');
  auto las = LasSektionerCsv("StartNr;SlutNr;Info\n1;2;" + lang + "x\n", StandardAllman());
  ASSERT_EQ(las.fel.size(), 1u);
  EXPECT_LT(las.fel[0].size(), 120u) << las.fel[0];
  EXPECT_NE(las.fel[0].find("'999999999999999999999999999999...' är för lång"), std::string::npos);

  std::string bred = "StartNr;SlutNr";
  // With 100000 unknown header fields, the list stops at kCsvMaxFel messages plus one line that
  // counts the rest. The first unknown field is in column 3.
  for (int i = 0; i < 100000; ++i) bred += ";x" + std::to_string(i);
  las = LasSektionerCsv(bred + "\n1;2\n", StandardAllman());
  ASSERT_EQ(las.fel.size(), kCsvMaxFel + 1);
  EXPECT_EQ(las.fel[0], "rad 1, kolumn 3: okänt fält 'x0'");
  EXPECT_EQ(las.fel.back(), "... och " + std::to_string(100000 - kCsvMaxFel) + " fel till");

  std::string oppet = "StartNr;SlutNr;Info\n1;2;x\n2;3;\"ab\n";
  for (int i = 0; i < 1000; ++i) oppet += "4;5;y\n";
  las = LasSektionerCsv(oppet, StandardAllman());
  ASSERT_EQ(las.fel.size(), 1u);
  EXPECT_EQ(las.fel[0], "rad 3, kolumn 3: citattecknet avslutas aldrig (resten av filen blev ett enda fält)");
}

TEST(Csv, DefaultsForWhatALineLeavesOut) {
  Allmanpost a = StandardAllman();
  // Isolering 0 and 50 pick the bare or the insulated roughness for Ytrahet. The 5 given for
  // MinStryp on the first line is not kept.
  const auto las = LasSektionerCsv("StartNr;SlutNr;Isolering;MinStryp\n1;2;0;5\n3;2;50;\n", a);
  ASSERT_TRUE(las.fel.empty());
  EXPECT_EQ(las.sektioner[1].Ytrahet, 0.025f);  // the bare duct's default
  EXPECT_EQ(las.sektioner[2].Ytrahet, 0.9f);    // the insulated duct's default
  EXPECT_EQ(las.sektioner[1].RedFakt, 1.0f);
  EXPECT_EQ(las.sektioner[1].MinStryp, 0);  // no damper, no throttling range
}
