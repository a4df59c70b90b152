/*
 * Reads and writes one field's value: Text and SattText convert between the stored value and its
 * shown text, Tal and SattTal do the same with plain numbers, and Kopiera moves the raw value from
 * one record to another. Every member but Kopiera refuses reserved bytes, and each setter checks a
 * value before storing it.
 */
#include "data/falttabell.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "data/taltext.h"
#include "data/text1252.h"

namespace duktron {

namespace {

std::string_view Trimma(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// The shortest text that reads back as the same stored float: 20.3 rather
// than the 20.2999992370605 its double shows.
std::string KortFloat(float f) {
  // Infinities and NaN have no shortest digits to find, so they go straight to Kortform.
  if (!std::isfinite(f)) return Kortform(f);
  char buf[64];
  // std::to_chars writes the fewest digits that read back as this float; reading those as a double
  // gives 20.3 rather than the widened float's binary error, and a failed read falls back to the
  // widened value.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  const auto v = LasTal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), true);
  return Kortform(v.value_or(static_cast<double>(f)));
}

template <class Post>
[[noreturn]] void EjHeltal(const Faltbeskrivning<Post>& f, std::string_view t, long long min,
                           long long max) {
  throw KonverteringsFel("Fältet " + std::string(f.namn) + ": '" + std::string(t) +
                         "' är inget heltal mellan " + std::to_string(min) + " och " +
                         std::to_string(max) + ".");
}

template <class Post>
[[noreturn]] void EjTal(const Faltbeskrivning<Post>& f, std::string_view t) {
  throw KonverteringsFel("Fältet " + std::string(f.namn) + ": '" + std::string(t) +
                         "' är inget tal.");
}

// Reserved bytes are no field: nothing reads or sets them as a value.
template <class Post>
void KravFalt(const Faltbeskrivning<Post>& f) {
  if (f.lagring == Lagring::Reserv)
    throw std::logic_error(std::string(f.namn) + " är reserverade byte, inget fält");
}

template <class Post>
std::pair<long long, long long> Omfang(const Faltbeskrivning<Post>& f) {
  // Flags are tested first, so a flag byte takes only 0 and 1, not 0 to 255; a 16-bit field takes
  // the whole int16 range, so 70000 is refused.
  if (f.slag == Faltslag::Flagga) return {0, 1};
  if (f.lagring == Lagring::Byte) return {0, 255};
  return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
}

template <class Post>
void SattHeltal(const Faltbeskrivning<Post>& f, Post& p, long long v) {
  if (f.lagring == Lagring::I16)
    p.*(f.i16) = static_cast<std::int16_t>(v);
  else
    p.*(f.byte) = static_cast<std::uint8_t>(v);
}

}  // namespace

template <class Post>
std::string Faltbeskrivning<Post>::Text(const Post& p) const {
  KravFalt(*this);
  switch (slag) {
    case Faltslag::Text:
      // A one-byte text stores 0 for no character; any other byte is one Windows-1252 character
      // converted by FranCp1252.
      if (lagring == Lagring::Byte)
        return p.*byte == 0 ? std::string() : FranCp1252(std::string(1, static_cast<char>(p.*byte)));
      return p.*text;
    case Faltslag::Heltal:
    case Faltslag::Flagga:
      return std::to_string(lagring == Lagring::I16 ? static_cast<int>(p.*i16)
                                                    : static_cast<int>(p.*byte));
    case Faltslag::Decimal:
      // With no fixed decimals an unscaled float gets KortFloat's shortest text, while a scaled
      // one is multiplied in double and formatted by Kortform.
      if (decimaler < 0) return skala == 1.0 ? KortFloat(p.*f32) : Kortform(p.*f32 * skala);
      return Fast(static_cast<double>(p.*f32) * skala, decimaler);
  }
  return {};
}

template <class Post>
void Faltbeskrivning<Post>::SattText(Post& p, std::string_view t) const {
  KravFalt(*this);
  if (slag == Faltslag::Text) {
    // Text that Cp1252Hinder objects to is refused with its reason before anything is stored.
    if (const auto hinder = Cp1252Hinder(t))
      throw KonverteringsFel("Fältet " + std::string(namn) + ": " + *hinder + ".");
    if (lagring == Lagring::Byte) {
      const std::string b = TillCp1252(std::string(t));
      // Only the first converted byte is kept; an empty text stores 0.
      p.*byte = b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
    } else {
      p.*text = KapadText(std::string(t), kapacitet);
    }
    return;
  }
  const std::string_view tal = Trimma(t);
  if (tal.empty()) {  // an empty number is 0
    SattTal(p, 0.0);
    return;
  }
  if (slag == Faltslag::Decimal) {
    const auto v = LasTal(DecimalFormat(tal, true), true);
    // Finiteness is tested after narrowing to float, so 1e39, finite as a double, is refused.
    if (!v || !std::isfinite(static_cast<float>(*v / skala))) EjTal(*this, t);
    p.*f32 = static_cast<float>(*v / skala);
    return;
  }
  const auto [min, max] = Omfang(*this);
  const auto v = LasHeltal(tal);
  // A missing or out-of-range number names the allowed range in its message, e.g. '256' in a byte
  // field reports 0 to 255.
  if (!v || *v < min || *v > max) EjHeltal(*this, t, min, max);
  SattHeltal(*this, p, *v);
}

template <class Post>
double Faltbeskrivning<Post>::Tal(const Post& p) const {
  KravFalt(*this);
  switch (lagring) {
    case Lagring::Text: {
      const auto v = LasTal(DecimalFormat(p.*text, true), true);
      if (!v) EjTal(*this, p.*text);
      return *v;
    }
    case Lagring::I16: return p.*i16;
    case Lagring::F32: return static_cast<double>(p.*f32);
    case Lagring::Byte: return p.*byte;
    case Lagring::Reserv: break;
  }
  return 0.0;
}

template <class Post>
void Faltbeskrivning<Post>::SattTal(Post& p, double v) const {
  KravFalt(*this);
  switch (lagring) {
    case Lagring::Text:
      p.*text = KapadText(Kortform(v), kapacitet);
      return;
    case Lagring::F32:
      if (!std::isfinite(static_cast<float>(v))) EjTal(*this, Kortform(v));
      p.*f32 = static_cast<float>(v);
      return;
    case Lagring::I16:
    case Lagring::Byte: {
      const auto [min, max] = Omfang(*this);
      // The negated comparison also refuses NaN, and the trunc test refuses fractions such as 2.5,
      // before the cast.
      if (!(v >= static_cast<double>(min) && v <= static_cast<double>(max)) || v != std::trunc(v))
        EjHeltal(*this, Kortform(v), min, max);
      SattHeltal(*this, p, static_cast<long long>(v));
      return;
    }
    case Lagring::Reserv: return;
  }
}

template <class Post>
void Faltbeskrivning<Post>::Kopiera(const Post& fran, Post& till) const {
  // Unlike the other members this accepts reserved bytes, copying raw stored values unchecked.
  switch (lagring) {
    case Lagring::Text: till.*text = fran.*text; break;
    case Lagring::I16: till.*i16 = fran.*i16; break;
    case Lagring::F32: till.*f32 = fran.*f32; break;
    case Lagring::Byte: till.*byte = fran.*byte; break;
    case Lagring::Reserv: {
      const auto f = Reserverade(fran);
      std::copy(f.begin(), f.end(), Reserverade(till).begin());
      break;
    }
  }
}

// The member definitions exist only in this file, so each record kind that uses them is
// instantiated here.
template struct Faltbeskrivning<Sektionspost>;
template struct Faltbeskrivning<Allmanpost>;
template struct Faltbeskrivning<Felpost>;
template struct Faltbeskrivning<Materialpost>;
template struct Faltbeskrivning<Anvandarpost>;

}  // namespace duktron
