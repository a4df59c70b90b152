#include "data/csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "data/falttabell.h"
#include "data/fel.h"
#include "data/overgkod.h"
#include "data/postfil.h"
#include "data/text1252.h"

namespace duktron {

namespace {

using Kolumn = Faltbeskrivning<Sektionspost>;

// The columns a CSV file may hold: the input fields of the section record,
// in record order.
const std::vector<const Kolumn*>& Kolumner() {
  static const std::vector<const Kolumn*> k = [] {
    std::vector<const Kolumn*> v;
    for (const auto& f : SektionsFalten())
      if (f.indata) v.push_back(&f);
    return v;
  }();
  return k;
}

// Lower case of a header name without a detour through the code page: ASCII
// and the Latin-1 capitals (Å, Ä, Ö, ...) in UTF-8, as GemenaCp1252 folds
// them. Short names stay in the string's own buffer: a header of many
// columns costs no allocation per column.
std::string Gemena(std::string_view t) {
  std::string s(t);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') {
      s[i] = static_cast<char>(c + 0x20);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) s[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return s;
}

// Header names in lower case -> index in Kolumner(): the record's name and
// the one with Swedish letters.
const std::unordered_map<std::string, int>& Rubriker() {
  static const std::unordered_map<std::string, int> m = [] {
    std::unordered_map<std::string, int> r;
    for (std::size_t k = 0; k < Kolumner().size(); ++k) {
      r.emplace(Gemena(Kolumner()[k]->namn), static_cast<int>(k));
      if (Kolumner()[k]->svensktNamn)
        r.emplace(Gemena(Kolumner()[k]->svensktNamn), static_cast<int>(k));
    }
    return r;
  }();
  return m;
}

constexpr std::size_t kLangstaRubrik = 40;  // bytes; longer is no field name
constexpr std::size_t kUtdrag = 30;          // characters of a field a message shows

bool GiltigUtf8(std::string_view t) {
  const auto* b = reinterpret_cast<const unsigned char*>(t.data());
  const std::size_t n = t.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    if (i + len > n) return false;
    if (b[i + 1] < lo || b[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if (b[i + k] < 0x80 || b[i + k] > 0xBF) return false;
    i += len;
  }
  return true;
}

// A field as a message shows it: at most kUtdrag characters, control
// characters as '?', so that neither a huge field nor an escape sequence
// reaches the terminal.
std::string Utdrag(std::string_view v) {
  std::string s = ForstaTecken(v, kUtdrag);
  const bool kapad = s.size() < v.size();
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return "'" + s + (kapad ? "...'" : "'");
}

std::string_view Trimma(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// The first control character of a UTF-8 text (C0, DEL or C1), or -1.
int Styrtecken(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c < 0x20 || c == 0x7F) return c;
    if (c == 0xC2 && i + 1 < t.size()) {
      const auto d = static_cast<unsigned char>(t[i + 1]);
      if (d >= 0x80 && d <= 0x9F) return d;
    }
  }
  return -1;
}

// A text survives storing only when it is UTF-8 of characters the
// project files' code page holds.
bool Lagringsbar(std::string_view t) { return FranCp1252(TillCp1252(t)) == t; }

// Texts a spreadsheet would take for a formula get an apostrophe in front;
// the reader takes one away again (see Formelskydd), so both forms read back
// exactly.
bool FormelStart(char c) { return c == '=' || c == '+' || c == '-' || c == '@'; }
bool BehoverSkydd(std::string_view t) {
  return !t.empty() && t[0] == '\'' && t.size() > 1 && (FormelStart(t[1]) || t[1] == '\'');
}
std::string_view Formelskydd(std::string_view t) {
  return BehoverSkydd(t) ? t.substr(1) : t;
}

enum class Talutfall { Ok, EjTal, BlirNoll, BlirOandligt };

// Reads a decimal field straight into a float, so that the shortest text of
// a float reads back as that very float: blanks around, one sign, a point or
// a comma, an exponent. A number that is not zero but would be stored as 0
// or as infinity is refused.
Talutfall LasFloat(std::string_view t, float& ut) {
  t = Trimma(t);
  std::string s;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') s.push_back('-');
    ++i;
  }
  // The decimal order of the first non-zero digit: -1 for 0.5, 1 for 12.
  long long ordning = 0;
  bool nollSkild = false, iDecimaler = false;
  int siffror = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      ++siffror;
      if (c != '0' && !nollSkild) nollSkild = true;
      if (nollSkild && !iDecimaler) ++ordning;
      if (!nollSkild && iDecimaler) --ordning;
      s.push_back(c);
    } else if ((c == '.' || c == ',') && !iDecimaler) {
      iDecimaler = true;
      s.push_back('.');
    } else {
      break;
    }
  }
  if (siffror == 0) return Talutfall::EjTal;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    s.push_back('e');
    ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      neg = t[i] == '-';
      if (neg) s.push_back('-');
      ++i;
    }
    long long exp = 0;
    int expSiffror = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expSiffror) {
      s.push_back(t[i]);
      if (exp < 1000000) exp = exp * 10 + (t[i] - '0');
    }
    if (expSiffror == 0) return Talutfall::EjTal;
    ordning += neg ? -exp : exp;
  }
  if (i != t.size()) return Talutfall::EjTal;
  if (!nollSkild) {
    ut = s[0] == '-' ? -0.0f : 0.0f;  // "-0" reads back as the -0 it was written from
    return Talutfall::Ok;
  }
  // Far outside a float's range the answer is known without converting.
  if (ordning < -60) return Talutfall::BlirNoll;
  if (ordning > 60) return Talutfall::BlirOandligt;
  float f = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), f);
  if (r.ec == std::errc::result_out_of_range) {
    // Tiny numbers may still round to a subnormal float.
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    f = static_cast<float>(d);
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return Talutfall::EjTal;
  }
  if (std::isinf(f)) return Talutfall::BlirOandligt;
  if (f == 0.0f) return Talutfall::BlirNoll;
  ut = f;
  return Talutfall::Ok;
}

// Collects messages; past kCsvMaxFel it only counts them, and a message is
// then never even built.
class Fellista {
 public:
  explicit Fellista(std::vector<std::string>& fel) : fel_(fel) {}
  template <class F>
  void Lagg(F&& text) {
    if (fel_.size() < kCsvMaxFel)
      fel_.push_back(text());
    else
      ++fler_;
  }
  bool Tom() const { return fel_.empty(); }
  void Avsluta() {
    if (fler_ > 0) fel_.push_back("... och " + std::to_string(fler_) + " fel till");
  }

 private:
  std::vector<std::string>& fel_;
  std::size_t fler_ = 0;
};

// Splits the text into records, one pass: fields are separated by `sep`,
// records by LF, CRLF or CR; a field in double quotes may hold separators,
// line breaks and quotes (two in a row are one). A record is handed over one
// field at a time, so a row of a million fields costs no more memory than its
// longest field.
class Postlasare {
 public:
  Postlasare(std::string_view t, char sep) : t_(t), sep_(sep) {}
  bool Slut() const { return p_ >= t_.size(); }
  int Linje() const { return linje_; }  // where the next record begins

  // Reads the next record, calling falt(c, value) for its fields c = 0, 1,
  // ... in order; `buf` holds the value being built. False when a quote
  // never ends (it then took the rest of the text, and that field is not
  // handed over).
  template <class F>
  bool Nasta(std::string& buf, F&& falt) {
    std::size_t c = 0;
    buf.clear();
    const std::size_t n = t_.size();
    while (p_ < n) {
      const char ch = t_[p_];
      if (ch == '"') {
        citatRad = linje_;
        citatKolumn = c + 1;
        ++p_;
        // Up to the closing quote in one step.
        for (;;) {
          const void* q = std::memchr(t_.data() + p_, '"', n - p_);
          const std::size_t e = q ? static_cast<std::size_t>(static_cast<const char*>(q) - t_.data()) : n;
          const std::string_view del = t_.substr(p_, e - p_);
          RaknaLinjer(del);
          buf.append(del);
          p_ = e;
          if (!q) return false;
          ++p_;
          if (p_ < n && t_[p_] == '"') {
            buf.push_back('"');
            ++p_;
            continue;
          }
          break;
        }
      } else if (ch == sep_) {
        falt(c++, std::string_view(buf));
        buf.clear();
        ++p_;
      } else if (ch == '\n' || ch == '\r') {
        ++p_;
        if (ch == '\r' && p_ < n && t_[p_] == '\n') ++p_;
        ++linje_;
        break;
      } else {
        // Plain characters up to the next special one in one step.
        std::size_t e = p_ + 1;
        while (e < n && t_[e] != sep_ && t_[e] != '"' && t_[e] != '\n' && t_[e] != '\r') ++e;
        buf.append(t_.substr(p_, e - p_));
        p_ = e;
      }
    }
    falt(c, std::string_view(buf));
    return true;
  }

  // The same record looked at ahead without moving on (only where the last
  // quote began is kept, for the message of one that never ends).
  template <class F>
  bool Titta(std::string& buf, F&& falt) {
    Postlasare kopia = *this;
    const bool ok = kopia.Nasta(buf, std::forward<F>(falt));
    citatRad = kopia.citatRad;
    citatKolumn = kopia.citatKolumn;
    return ok;
  }

  int citatRad = 0;              // where the last quoted field began
  std::size_t citatKolumn = 0;   // 1-based

 private:
  void RaknaLinjer(std::string_view d) {
    for (std::size_t i = 0; i < d.size(); ++i)
      if (d[i] == '\n' || (d[i] == '\r' && (i + 1 == d.size() || d[i + 1] != '\n'))) ++linje_;
  }

  std::string_view t_;
  char sep_;
  std::size_t p_ = 0;
  int linje_ = 1;
};

// The separator of the header row: the most frequent of ';', tab and ','
// outside quotes, ';' when there is a tie or none.
char HittaAvgransare(std::string_view t) {
  std::size_t semikolon = 0, tabb = 0, komma = 0;
  bool citat = false;
  for (const char c : t) {
    if (c == '"') citat = !citat;
    if (citat) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ';') ++semikolon;
    if (c == '\t') ++tabb;
    if (c == ',') ++komma;
  }
  if (tabb > semikolon && tabb >= komma) return '\t';
  if (komma > semikolon && komma > tabb) return ',';
  return ';';
}

constexpr int kUtanRubrik = -1;  // a column with an empty header: its values must be empty
constexpr int kOkand = -2;
constexpr std::size_t kIngen = static_cast<std::size_t>(-1);

// The shortest text that reads back as the same float, with an exponent
// where that is shorter.
std::string KortFloat(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The same without exponent and with a decimal comma, as a spreadsheet
// shows numbers.
std::string KortFloatKomma(float v) {
  char buf[128];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string Citera(std::string_view t, bool skydda) {
  std::string v(t);
  if (BehoverSkydd(t) || (skydda && !t.empty() && FormelStart(t[0]))) v = "'" + v;
  if (v.find_first_of(";\"\n\r") == std::string::npos) return v;
  std::string ut = "\"";
  for (char c : v) {
    if (c == '"') ut += "\"\"";
    else ut.push_back(c);
  }
  return ut + "\"";
}

}  // namespace

Csvlasning LasSektionerCsv(std::string_view text, const Allmanpost& allman) {
  Csvlasning ut;
  Fellista fel(ut.fel);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte-order mark
  std::string omkodad;
  if (!GiltigUtf8(text)) {
    omkodad = FranCp1252(text);
    text = omkodad;
    ut.windows1252 = true;
  }
  ut.avgransare = HittaAvgransare(text);
  Postlasare lasare(text, ut.avgransare);
  Sektionsfil& sektioner = ut.sektioner;
  sektioner.assign(1, Sektionspost{});

  std::string buf;  // the field being read
  // A look at the next record before reading it: how many fields it has,
  // whether all are blank, and its first non-blank field from column `fran`
  // on. A record is read twice so that its messages come in column order
  // without its fields being kept.
  struct Oversikt {
    std::size_t antal = 0;
    bool blank = true;
    std::size_t forstaFran = kIngen;
  };
  Oversikt o;
  auto titta = [&](std::size_t fran) {
    o = Oversikt{};
    if (lasare.Titta(buf, [&](std::size_t c, std::string_view v) {
          o.antal = c + 1;
          if (!Trimma(v).empty()) {
            o.blank = false;
            if (c >= fran && o.forstaFran == kIngen) o.forstaFran = c;
          }
        }))
      return true;
    fel.Lagg([&] {
      return "rad " + std::to_string(lasare.citatRad) + ", kolumn " +
             std::to_string(lasare.citatKolumn) +
             ": citattecknet avslutas aldrig (resten av filen blev ett enda fält)";
    });
    return false;
  };
  auto hoppa = [&] { lasare.Nasta(buf, [](std::size_t, std::string_view) {}); };

  // The header row: the first that is not blank.
  bool harRubrik = false;
  while (!lasare.Slut()) {
    if (!titta(kIngen)) break;
    if (!o.blank) {
      harRubrik = true;
      break;
    }
    hoppa();
  }
  if (!harRubrik) {
    if (fel.Tom()) fel.Lagg([] { return std::string("filen är tom: rubrikraden saknas"); });
    fel.Avsluta();
    return ut;
  }
  const int rubrikrad = lasare.Linje();
  std::vector<int> kolumnAv;  // CSV column -> index in Kolumner(), or kUtanRubrik, kOkand
  kolumnAv.reserve(o.antal);
  std::vector<std::size_t> sedd(Kolumner().size(), 0);  // column + 1 where a field was found
  lasare.Nasta(buf, [&](std::size_t c, std::string_view v) {
    const std::string_view namn = Trimma(v);
    auto plats = [&] {
      return "rad " + std::to_string(rubrikrad) + ", kolumn " + std::to_string(c + 1) + ": ";
    };
    if (namn.empty()) {
      kolumnAv.push_back(kUtanRubrik);
      return;
    }
    int k = kOkand;
    if (namn.size() <= kLangstaRubrik) {
      const auto it = Rubriker().find(Gemena(namn));
      if (it != Rubriker().end()) k = it->second;
    }
    kolumnAv.push_back(k);
    if (k == kOkand) {
      fel.Lagg([&] { return plats() + "okänt fält " + Utdrag(namn); });
    } else if (sedd[k]) {
      fel.Lagg([&] {
        return plats() + "fältet " + Kolumner()[k]->namn + " finns också i kolumn " +
               std::to_string(sedd[k]);
      });
    } else {
      sedd[k] = c + 1;
    }
  });
  if (!sedd[0] || !sedd[1])
    fel.Lagg([&] {
      return "rad " + std::to_string(rubrikrad) + ": kolumnerna StartNr och SlutNr krävs";
    });
  if (!fel.Tom()) {
    fel.Avsluta();
    return ut;
  }

  const std::size_t bredd = kolumnAv.size();
  std::size_t strackor = 0;
  while (!lasare.Slut()) {
    if (!titta(bredd)) break;
    if (o.blank) {  // blank lines, and rows of separators only
      hoppa();
      continue;
    }
    ++strackor;
    const int radnr = lasare.Linje();
    const std::size_t antal = o.antal;
    auto plats = [&](std::size_t c) {
      std::string p = "rad " + std::to_string(radnr) + ", kolumn " + std::to_string(c + 1);
      if (c < bredd && kolumnAv[c] >= 0) p += std::string(" (") + Kolumner()[kolumnAv[c]]->namn + ")";
      return p + ": ";
    };
    // A row shorter than the header lacks values, unless only columns
    // without a header are missing.
    std::size_t saknas = antal;
    while (saknas < bredd && kolumnAv[saknas] == kUtanRubrik) ++saknas;
    if (saknas < bredd) {
      fel.Lagg([&] {
        return plats(saknas) + "värdet saknas: raden har " + std::to_string(antal) +
               " värden, rubrikraden " + std::to_string(bredd);
      });
      hoppa();
      continue;
    }
    // Spreadsheets end rows with empty cells past the header; values there are lost data.
    if (o.forstaFran != kIngen)
      fel.Lagg([&] {
        return plats(o.forstaFran) + "värde utanför rubrikraden: raden har " +
               std::to_string(antal) + " värden, rubrikraden " + std::to_string(bredd);
      });

    Sektionspost s = TomSektion(0);
    bool harYtrahet = false;
    bool harRed = false;
    lasare.Nasta(buf, [&](std::size_t c, std::string_view v) {
      if (c >= bredd) return;
      if (kolumnAv[c] == kUtanRubrik) {
        if (!Trimma(v).empty())
          fel.Lagg([&] { return plats(c) + Utdrag(v) + " står i en kolumn utan rubrik"; });
        return;
      }
      const Kolumn& k = *Kolumner()[static_cast<std::size_t>(kolumnAv[c])];
      if (k.slag == Faltslag::Text) {
        const std::string_view t = Formelskydd(v);
        if (const int styr = Styrtecken(t); styr >= 0) {
          fel.Lagg([&] {
            return plats(c) + Utdrag(t) + " har ett styrtecken (kod " + std::to_string(styr) +
                   "), som inte får stå i en text";
          });
        } else if (const auto hinder = Cp1252Hinder(t)) {
          fel.Lagg([&] { return plats(c) + Utdrag(t) + ": " + *hinder; });
        } else if (!Lagringsbar(t)) {
          fel.Lagg([&] { return plats(c) + Utdrag(t) + " har tecken som inte kan lagras"; });
        } else if (AntalTecken(t) > k.kapacitet) {
          fel.Lagg([&] {
            return plats(c) + Utdrag(t) + " är för lång (högst " + std::to_string(k.kapacitet) +
                   " tecken)";
          });
        } else {
          k.SattText(s, t);
        }
        return;
      }
      if (Trimma(v).empty()) return;  // an empty number keeps the default
      if (k.slag == Faltslag::Decimal) {
        float f = 0;
        switch (LasFloat(v, f)) {
          case Talutfall::Ok:
            s.*(k.f32) = k.skala == 1.0 ? f : static_cast<float>(f / k.skala);
            if (k.Ar(&Sektionspost::Ytrahet)) harYtrahet = true;
            if (k.Ar(&Sektionspost::RedFakt)) harRed = true;
            break;
          case Talutfall::EjTal: fel.Lagg([&] { return plats(c) + Utdrag(v) + " är inget tal"; }); break;
          case Talutfall::BlirNoll:
            fel.Lagg([&] {
              return plats(c) + Utdrag(v) + " är för litet för att lagras (skulle bli 0)";
            });
            break;
          case Talutfall::BlirOandligt:
            fel.Lagg([&] { return plats(c) + Utdrag(v) + " är för stort för att lagras"; });
            break;
        }
        return;
      }
      try {
        k.SattText(s, v);
      } catch (const KonverteringsFel&) {
        fel.Lagg([&] { return plats(c) + Utdrag(v) + " är inget heltal mellan -32768 och 32767"; });
        return;
      }
      // A code no fitting has would be stored, then refused by the editor.
      if (k.Ar(&Sektionspost::Overgkod) && !GiltigOvergkod(s.Overgkod))
        fel.Lagg([&] {
          return plats(c) + Utdrag(v) + " är ingen övergångskod (0-6 eller 11-16)";
        });
    });
    // An empty roughness takes the general default, the insulated one for
    // insulated ducts; an empty reduction factor is 1.
    if (!harYtrahet) {
      try {
        s.Ytrahet = static_cast<float>(StandardYtrahet(allman, s.Isolering != 0));
      } catch (const KonverteringsFel& e) {
        fel.Lagg([&] {
          return "rad " + std::to_string(radnr) +
                 ": ingen ytråhet angiven, och standardvärdet duger inte: " + e.what();
        });
      }
    }
    if (!harRed) s.RedFakt = 1;
    if (s.Spjall.empty()) s.MinStryp = s.MaxStryp = 0;
    // Past the limit sections are only counted, so memory stays bounded.
    if (strackor <= static_cast<std::size_t>(kMaxSektioner)) sektioner.push_back(std::move(s));
  }
  if (strackor == 0 && fel.Tom())
    fel.Lagg([] { return std::string("filen har inga sträckor, bara rubrikraden"); });
  if (strackor > static_cast<std::size_t>(kMaxSektioner))
    fel.Lagg([&] {
      return "filen har " + std::to_string(strackor) + " sträckor, högst " +
             std::to_string(kMaxSektioner) + " får plats i ett projekt";
    });
  fel.Avsluta();
  return ut;
}

std::string SkrivSektionerCsv(const Sektionsfil& s, Csvform form) {
  const bool excel = form == Csvform::Kalkylprogram;
  const char* radslut = excel ? "\r\n" : "\n";
  std::string ut;
  for (std::size_t k = 0; k < Kolumner().size(); ++k) {
    const Kolumn& c = *Kolumner()[k];
    ut += std::string(k ? ";" : "") + (excel && c.svensktNamn ? c.svensktNamn : c.namn);
  }
  ut += radslut;
  for (std::size_t i = 1; i < s.size(); ++i) {
    for (std::size_t k = 0; k < Kolumner().size(); ++k) {
      const Kolumn& c = *Kolumner()[k];
      if (k) ut += ";";
      switch (c.slag) {
        case Faltslag::Text: ut += Citera(c.Text(s[i]), excel); break;
        case Faltslag::Decimal:
          ut += excel ? KortFloatKomma(s[i].*(c.f32)) : KortFloat(s[i].*(c.f32));
          break;
        case Faltslag::Heltal:
        case Faltslag::Flagga: ut += c.Text(s[i]); break;
      }
    }
    ut += radslut;
  }
  // The header's "Spjäll" is no UTF-8 in Windows-1252, so the reader never
  // takes the spreadsheet form for UTF-8, whatever the texts hold.
  return excel ? TillCp1252(ut) : ut;
}

}  // namespace duktron
