/*
 * Tests AvkodaInstallningar and KodaInstallningar, which turn Projektinstallningar into text and
 * back. Empty text decodes to the defaults, and encoding then decoding gives an equal value. Keys
 * the decoder does not know are kept in okant as compact JSON and written out again. Damaged input
 * throws IOFel, whose message names the file path and the part at fault.
 */
#include "data/installningar.h"

#include <gtest/gtest.h>

#include "data/fel.h"

namespace duktron {
namespace {

TEST(Installningar, NoFileMeansTheDefaults) {
  // The path is passed even for empty text because it only shows up in error messages, as the last
  // test checks.
  const Projektinstallningar in = AvkodaInstallningar("", "p.kin");
  EXPECT_EQ(in, Projektinstallningar{});
  EXPECT_EQ(in.tathetCirk.klass, "C");
  EXPECT_DOUBLE_EQ(in.tathetRekt.faktor, 0.009);
  EXPECT_DOUBLE_EQ(in.flaktverkningsgrad, 0.6);
}

TEST(Installningar, RoundTripKeepsEveryValueAndUnknownKeys) {
  Projektinstallningar in;
  in.tathetCirk = {"A", 0.027};
  in.tathetRekt = {"", 0.005};
  in.byggnadstyp = Byggnadstyp::Industri;
  in.vmaxHuvud = 9.5;
  in.rmax = 1.5;
  in.dimMetod = Dimensioneringsmetod::Statisk;
  in.dimFastHojd = 300;
  in.lastaSektioner = {"12", "A 3"};
  in.anpassningsmetod = Anpassningsmetod::Exakt;
  in.injusteringTolerans = 10;
  const std::string text = KodaInstallningar(in);
  EXPECT_EQ(AvkodaInstallningar(text, "p.kin"), in);

  // A later version's key survives a store by this one, in its place behind ours.
  std::string framtid = text;
  // The key goes right after the opening brace, ahead of the known keys, and the decoder still
  // collects it into okant.
  framtid.insert(framtid.find('{') + 1, "\n  \"ljud\": {\"grans\": 35},");
  const Projektinstallningar last = AvkodaInstallningar(framtid, "p.kin");
  EXPECT_EQ(last.okant, R"({"ljud":{"grans":35}})");
  EXPECT_NE(KodaInstallningar(last).find("\"ljud\""), std::string::npos);
  // The kept key must also survive a second encode and decode without changing the value.
  EXPECT_EQ(AvkodaInstallningar(KodaInstallningar(last), "p.kin"), last);
}

TEST(Installningar, DamagedOrForeignFilesAreNamed) {
  struct Fall {
    const char* text;
    const char* del;
  };
  // Each case pairs bad input with a fragment its message must hold: cut-off text, a non-object,
  // no version, version 2, a wrong type, an out-of-range value, unknown enum text and a list of
  // the wrong element type.
  for (const Fall f : {Fall{"{\"version\": 1", "skadad"}, Fall{"[1,2]", "skadad"},
                       Fall{"{}", "saknar versionsnummer"},
                       Fall{"{\"version\": 2}", "har version 2"},
                       Fall{"{\"version\": 1, \"granser\": {\"Rmax\": \"hög\"}}", "granser.Rmax"},
                       Fall{"{\"version\": 1, \"granser\": {\"Rmax\": -1}}", "utanför"},
                       Fall{"{\"version\": 1, \"byggnadstyp\": \"sjukhus\"}", "sjukhus"},
                       Fall{"{\"version\": 1, \"dimensionering\": {\"lasta\": [1]}}", "lasta"}}) {
    try {
      AvkodaInstallningar(f.text, "/p/kv.kin");
      // This is reached only when no exception was thrown.
      ADD_FAILURE() << f.text;
    } catch (const IOFel& e) {
      EXPECT_NE(std::string(e.what()).find("/p/kv.kin"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(f.del), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace duktron
