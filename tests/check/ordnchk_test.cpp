// The order check: loop reports, and the sorting against a direct, slow
// transcription of the pass/scan/move procedure on many networks.
#include "check/ordnchk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/natbyggare.h"

namespace duktron {
namespace {

using test::Nat;
using test::Ordning;
using test::Strak;
using test::Texter;

// ---------------------------------------------------------------------------
// The reference: tables of numbers, records moved one at a time through
// record 0, every comparison a scan. Quadratic per pass, on purpose.

struct Referensutfall {
  // Set when the forward search finds a closed chain; sorting is then skipped.
  bool loop = false;
  bool avbruten = false;  // the sorting did not end within the pass limit
  std::vector<Felpost> fel;
};

// Works on copies of the start and end numbers that are kept in step with the records. For each i,
// a later section p that starts where i ends opens a chain, which is followed only forward. Each
// later q that starts where the chain's current end ends either closes a loop back to i's start,
// reported as i starts and q ends, or extends the chain. Loops whose sections are not in
// increasing index order go unnoticed here.
Referensutfall OrdnchkReferens(Sektionsfil& s, int maxVarv) {
  Referensutfall u;
  const int n = static_cast<int>(s.size()) - 1;
  // Covers both an empty file (n is -1) and a file holding only record 0.
  if (n < 1) return u;
  std::vector<std::string> start(s.size()), slut(s.size());
  for (int k = 1; k <= n; ++k) {
    start[k] = s[k].StartNr;
    slut[k] = s[k].SlutNr;
  }
  for (int i = 1; i <= n; ++i) {
    for (int p = i + 1; p <= n; ++p) {
      if (start[p] != slut[i]) continue;
      int c = p;
      for (int q = c + 1; q <= n; ++q) {
        if (start[q] != slut[c]) continue;
        if (slut[q] == start[i]) {
          u.loop = true;
          u.fel.push_back(Felpost{static_cast<std::int16_t>(i), s[i].StartNr, s[i].SlutNr,
                                  "Loop startar"});
          u.fel.push_back(Felpost{static_cast<std::int16_t>(q), s[q].StartNr, s[q].SlutNr,
                                  "Loop slutar"});
        } else {
          c = q;
        }
      }
      // Resuming after the chain end skips the sections already taken into i's chain; the loop's
      // ++p then moves on to the next one.
      p = c;  // the scan resumes after the chain end
    }
  }
  // Once any loop is found, nothing is sorted, so the order stays as entered.
  if (u.loop) return u;
  bool flyttat = true;
  // Each pass moves every section j at or after i that ends where i starts into slot i, and shifts
  // slots i..j-1 down by one. Passes repeat until one moves nothing. maxVarv bounds this, because
  // a section that ends at its own start would be moved onto itself in every pass.
  for (int varv = 0; flyttat; ++varv) {
    if (varv == maxVarv) {
      u.avbruten = true;
      return u;
    }
    flyttat = false;
    for (int i = 1; i <= n; ++i) {
      for (int j = i; j <= n; ++j) {
        if (slut[j] != start[i]) continue;
        flyttat = true;
        // Record 0 is the transit slot, so afterwards it holds a copy of the last moved record.
        s[0] = s[j];
        start[0] = start[j];
        slut[0] = slut[j];
        for (int k = j - 1; k >= i; --k) {
          s[k + 1] = s[k];
          start[k + 1] = start[k];
          slut[k + 1] = slut[k];
        }
        // Slot i now holds a section feeding the old one, so the rest of the j scan compares
        // against the new start[i].
        s[i] = s[0];
        start[i] = start[0];
        slut[i] = slut[0];
      }
    }
  }
  return u;
}

// ---------------------------------------------------------------------------

TEST(Ordnchk, SortsTheExampleAndLeavesTheLastMovedInRecord0) {
  // In the first pass, at i = 1, 4>3 ends at start 3 and moves to the front. At i = 2, 5>3 also
  // ends at 3 and moves to slot 2, giving 4>3, 5>3, 3>2, 2>1. The second pass moves nothing.
  Sektionsfil s = Nat({{"3", "2"}, {"2", "1"}, {"4", "3"}, {"5", "3"}});
  s[0].Info = "skräp";
  std::vector<Felpost> fel;
  EXPECT_FALSE(Ordnchk(s, fel));
  EXPECT_TRUE(fel.empty());
  EXPECT_EQ(Ordning(s), (std::vector<std::string>{"4>3", "5>3", "3>2", "2>1"}));
  EXPECT_EQ(s[0], Strak("5", "3"));  // 4>3 moved first, then 5>3
  EXPECT_EQ(s[1], Strak("4", "3"));  // whole records move, not just numbers
}

TEST(Ordnchk, NothingToMoveLeavesEverythingAsItWas) {
  // Empty file, record 0 alone, one section, an already sorted chain, and two unrelated sections:
  // no section ends at the start of a section at or after it, so nothing moves, and even the junk
  // in record 0 survives.
  for (Sektionsfil s : {Sektionsfil{}, Sektionsfil(1), Nat({{"a", "x"}}),
                        Nat({{"4", "3"}, {"5", "3"}, {"3", "2"}, {"2", "1"}}),
                        Nat({{"a", "x"}, {"b", "y"}})}) {
    // The empty file has no record 0 to mark.
    if (!s.empty()) s[0].Info = "skräp";
    const Sektionsfil fore = s;
    std::vector<Felpost> fel;
    EXPECT_FALSE(Ordnchk(s, fel));
    EXPECT_TRUE(fel.empty());
    EXPECT_EQ(s, fore) << s.size();
  }
}

// Each loop gives a start record and an end record, and the network keeps its entered order. When
// some loop lies in flow order, loops in other orders are not reported. Otherwise each loop is
// reported once, where the walk comes back.
TEST(Ordnchk, ReportsLoopsAndKeepsTheOrder) {
  struct Fall {
    const char* namn;
    Sektionsfil nat;
    std::vector<std::string> vantat;
  };
  const std::vector<Fall> fall = {
      {"i flödesordning", Nat({{"a", "b"}, {"b", "c"}, {"c", "a"}}),
       {"1:Loop startar", "3:Loop slutar"}},
      {"i annan ordning: där vandringen kommer tillbaka",
       Nat({{"a", "b"}, {"c", "a"}, {"b", "c"}}), {"1:Loop startar", "2:Loop slutar"}},
      {"vandringen börjar utanför slingan",
       Nat({{"x", "a"}, {"a", "b"}, {"c", "a"}, {"b", "c"}}), {"2:Loop startar", "3:Loop slutar"}},
      {"två sträckor som matar varandra", Nat({{"a", "b"}, {"b", "a"}}),
       {"1:Loop startar", "2:Loop slutar"}},
      {"en sträcka som matar sig själv", Nat({{"t", "a"}, {"a", "a"}}),
       {"2:Loop startar", "2:Loop slutar"}},
      {"slingor i flödesordning i ordning efter första sträckan, fast en gren leder till den "
       "senare först",
       Nat({{"t", "p1"}, {"q1", "q2"}, {"q2", "q3"}, {"q3", "q1"}, {"p1", "p2"}, {"p2", "p3"},
            {"p3", "p1"}}),
       {"2:Loop startar", "4:Loop slutar", "5:Loop startar", "7:Loop slutar"}},
      {"slingor i flödesordning döljer de andra",
       Nat({{"x", "y"}, {"z", "x"}, {"y", "z"}, {"a", "b"}, {"b", "c"}, {"c", "a"}}),
       {"4:Loop startar", "6:Loop slutar"}},
      {"varje slinga i annan ordning en gång",
       Nat({{"x", "y"}, {"z", "x"}, {"y", "z"}, {"t", "b"}, {"a", "c"}, {"b", "a"}, {"c", "b"}}),
       {"1:Loop startar", "2:Loop slutar", "6:Loop startar", "7:Loop slutar"}},
  };
  // Ordnchk must return true, give exactly the listed records, and leave the sections untouched.
  for (const Fall& f : fall) {
    Sektionsfil s = f.nat;
    std::vector<Felpost> fel;
    EXPECT_TRUE(Ordnchk(s, fel)) << f.namn;
    EXPECT_EQ(Texter(fel), f.vantat) << f.namn;
    EXPECT_EQ(s, f.nat) << f.namn;
  }
}

TEST(Ordnchk, LoopRecordNamesItsSection) {
  Sektionsfil s = Nat({{"a", "b"}, {"b", "c"}, {"c", "a"}});
  // An earlier stage's record is already present; the loop records for sections 1 and 3 must
  // follow it.
  std::vector<Felpost> fel{Felpost{7, "p", "q", "tidigare"}};
  Ordnchk(s, fel);
  ASSERT_EQ(fel.size(), 3u);  // appended behind what was there
  EXPECT_EQ(fel[2], (Felpost{3, "c", "a", "Loop slutar"}));
}

// Ordnchk throws std::logic_error on equal start numbers, so it may run only after the duplicate
// check has passed, as KontrolleraSektioner arranges.
TEST(Ordnchk, RefusesDuplicateStartNumbers) {
  Sektionsfil s = Nat({{"a", "x"}, {"a", "y"}});
  std::vector<Felpost> fel;
  EXPECT_THROW(Ordnchk(s, fel), std::logic_error);
}

// ---------------------------------------------------------------------------
// Random networks against the reference.

enum class Form { Slumpat, Smalt, Kedja };
// Entry orders: shuffled; rank order; reversed rank; the last-ranked section, always a fan, moved
// to the front; and rank order with three random swaps.
enum class Inmatning { Slumpad, Flodesordning, Omvand, FlaktenForst, NastanSorterad };

// A forest of n sections: section r (by rank) continues into a section of
// higher rank, or nowhere (a fan). Returned in entry order.
Sektionsfil SlumpNat(int n, Form form, Inmatning inm, std::mt19937& slump) {
  // One number per section, from 100 to 99 + n, so each start number is unique and Ordnchk never
  // throws.
  std::vector<int> nummer(static_cast<std::size_t>(n));
  std::iota(nummer.begin(), nummer.end(), 100);
  std::shuffle(nummer.begin(), nummer.end(), slump);  // node names unrelated to the order
  std::vector<Sektionspost> efterRang;
  for (int r = 0; r < n; ++r) {
    int mal = -1;
    if (r + 1 < n) {
      const int kvar = n - r - 1;
      // Slumpat continues into any higher rank, Smalt into one of at most the next three, and
      // Kedja into the next one. Since targets always rank higher, no network has a loop.
      switch (form) {
        case Form::Slumpat: mal = r + 1 + static_cast<int>(slump() % kvar); break;
        case Form::Smalt: mal = r + 1 + static_cast<int>(slump() % std::min(kvar, 3)); break;
        case Form::Kedja: mal = r + 1; break;
      }
      // Only in Slumpat, on one draw in eight, does a section end early; the last rank is always a
      // fan because no higher rank exists.
      if (form == Form::Slumpat && slump() % 8 == 0) mal = -1;  // a second fan now and then
    }
    const std::string start = std::to_string(nummer[r]);
    // A fan ends at "F" plus its start. No start number is made of anything but digits, so this
    // end never connects.
    const std::string slut = mal < 0 ? "F" + start : std::to_string(nummer[mal]);
    efterRang.push_back(Strak(start, slut));
  }
  Sektionsfil s(1);
  // Junk in record 0 makes the comparison also check that both sortings leave the same record
  // there.
  s[0].Info = "skräp";
  switch (inm) {
    case Inmatning::Slumpad:
      std::shuffle(efterRang.begin(), efterRang.end(), slump);
      break;
    case Inmatning::Flodesordning: break;
    case Inmatning::Omvand: std::reverse(efterRang.begin(), efterRang.end()); break;
    case Inmatning::FlaktenForst:
      std::rotate(efterRang.begin(), efterRang.end() - 1, efterRang.end());
      break;
    case Inmatning::NastanSorterad:
      // The two indices may coincide, so a swap can change nothing.
      for (int k = 0; k < 3; ++k)
        std::swap(efterRang[slump() % n], efterRang[slump() % n]);
      break;
  }
  s.insert(s.end(), efterRang.begin(), efterRang.end());
  return s;
}

TEST(Ordnchk, SortsLikeTheStepByStepProcedure) {
  // A fixed seed gives the same networks on every run, so a failure can be repeated.
  std::mt19937 slump(20240611);
  int jamforda = 0;
  for (const int n : {1, 2, 3, 5, 8, 13, 40, 120}) {
    for (const Form form : {Form::Slumpat, Form::Smalt, Form::Kedja}) {
      for (const Inmatning inm : {Inmatning::Slumpad, Inmatning::Flodesordning, Inmatning::Omvand,
                                  Inmatning::FlaktenForst, Inmatning::NastanSorterad}) {
        // Fifteen form and entry pairs, with 12 variants for each of the six sizes up to 13 and 3
        // for sizes 40 and 120, give 15 × 78 = 1170 comparisons. That is above the 1000 the last
        // check demands.
        const int varianter = n <= 13 ? 12 : 3;
        for (int v = 0; v < varianter; ++v) {
          const Sektionsfil natet = SlumpNat(n, form, inm, slump);
          Sektionsfil snabb = natet, referens = natet;
          std::vector<Felpost> fel;
          EXPECT_FALSE(Ordnchk(snabb, fel));
          // The reference must finish within n + 2 passes; the limit turns a sort that never ends
          // into a failed assertion instead of a hang.
          const auto ref = OrdnchkReferens(referens, n + 2);
          ASSERT_FALSE(ref.avbruten) << n;
          EXPECT_TRUE(fel.empty());
          ASSERT_EQ(snabb, referens) << "n=" << n << " form=" << static_cast<int>(form)
                                     << " inmatning=" << static_cast<int>(inm) << " variant=" << v;
          ++jamforda;
        }
      }
    }
  }
  EXPECT_GT(jamforda, 1000);
}

// Networks where every section may continue into any other: loops of every
// kind. Where the forward search finds them, the reports must be its own;
// where it does not, each loop is reported once; the order is never touched.
TEST(Ordnchk, LoopsLikeTheForwardSearchAndNoneEscape) {
  std::mt19937 slump(77);
  int framat = 0, andra = 0, utan = 0;
  for (int v = 0; v < 3000; ++v) {
    // Between 1 and 12 sections per network.
    const int n = 1 + static_cast<int>(slump() % 12);
    std::vector<int> fort(static_cast<std::size_t>(n) + 1);
    // Zero makes the section end at "ut", which starts nothing. Any other value names the section
    // it feeds, which may be itself.
    for (int i = 1; i <= n; ++i) fort[i] = static_cast<int>(slump() % (n + 1));  // 0: none
    Sektionsfil s(1);
    for (int i = 1; i <= n; ++i)
      s.push_back(Strak("n" + std::to_string(i), fort[i] ? "n" + std::to_string(fort[i]) : "ut"));
    // Loops counted by walking from every section.
    int slingor = 0;
    // Each walk marks the sections it visits with its own starting i. It stops at a fan or at a
    // section already marked. Stopping on its own mark means a new cycle; since every section
    // feeds at most one other, each cycle is counted exactly once.
    std::vector<int> vandring(fort.size(), 0);
    for (int i = 1; i <= n; ++i) {
      int x = i;
      while (x != 0 && vandring[x] == 0) vandring[x] = i, x = fort[x];
      if (x != 0 && vandring[x] == i) ++slingor;
    }

    Sektionsfil snabb = s, referens = s;
    std::vector<Felpost> fel;
    const bool loop = Ordnchk(snabb, fel);
    const auto ref = OrdnchkReferens(referens, n + 2);
    // Three outcomes. If the reference's forward search found loops, Ordnchk's records must equal
    // its records. If loops exist but none lies in forward order, each loop gives two records. If
    // there are no loops, Ordnchk must sort exactly like the reference.
    if (ref.loop) {
      ++framat;
      EXPECT_TRUE(loop);
      EXPECT_EQ(fel, ref.fel);
      EXPECT_EQ(snabb, s);
    } else if (slingor > 0) {
      ++andra;
      EXPECT_TRUE(loop);
      EXPECT_EQ(static_cast<int>(fel.size()), 2 * slingor);
      EXPECT_EQ(snabb, s);
    } else {
      ++utan;
      EXPECT_FALSE(loop);
      ASSERT_FALSE(ref.avbruten);
      EXPECT_EQ(snabb, referens);
    }
  }
  // Each outcome must occur more than 100 times in the 3000 networks, so none goes unexercised.
  EXPECT_GT(framat, 100);
  EXPECT_GT(andra, 100);
  EXPECT_GT(utan, 100);
}

}  // namespace
}  // namespace duktron
