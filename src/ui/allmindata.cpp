/*
 * The general-input page: it builds the fields for plant name, signature, dates, unit, system, end
 * pressure, air data, default roughness, leakage factors with tightness classes, circular-duct
 * make and bend counting, and moves their values to and from the general record and the project
 * settings. Numbers are shown with the system's decimal separator through Df and read back through
 * Tal or Faktor, which throw KonverteringsFel before a record field is set. tillstand_.SkallSparas
 * marks unstored changes, and code that rewrites fields itself clears it afterwards. Leaving a
 * field, seen through the application's focus changes, runs its exit check. Each tightness class
 * box and its factor field keep each other in step through SenastFaktor.
 */
#include "ui/allmindata.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <charconv>
#include <system_error>

#include "data/poster.h"
#include "data/taltext.h"
#include "data/text1252.h"
#include "calc/element.h"
#include "data/enheter.h"
#include "data/fabrikat.h"
#include "data/falttabell.h"
#include "design/tathet.h"

namespace duktron::ui {
namespace {

// A text field's length, as the record holds it.
int Kapacitet(std::string Allmanpost::*falt) { return static_cast<int>(FaltFor(falt).kapacitet); }

// The shortest text that reads back as the same stored float: 20.3 rather
// than the 20.2999992370605 its double shows.
std::string KortFloat(float f) {
  char buf[64];
  // std::to_chars on a float writes the shortest digits that read back as the same float, so 20.3f
  // gives "20.3". LasTal reads them with a point separator, and a failed read falls back to the
  // widened float.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  const auto v = LasTal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), true);
  return Kortform(v.value_or(static_cast<double>(f)));
}

// QString::toStdString yields UTF-8, which Text then checks for what the record can hold.
std::string Utf8(const QLineEdit* falt) { return falt->text().toStdString(); }

// A maxLangd of 0 leaves Qt's default length. A bredd of 0 leaves the width free. For example,
// bredd 100 gives a field 100 to 150 pixels wide.
QLineEdit* Falt(const QString& namn, QWidget* foralder, int maxLangd = 0, int bredd = 0) {
  auto* f = new QLineEdit(foralder);
  f->setObjectName(namn);
  if (maxLangd > 0) f->setMaxLength(maxLangd);
  if (bredd > 0) {
    // Number fields are as wide as their numbers, not as the window.
    f->setMinimumWidth(bredd);
    f->setMaximumWidth(bredd * 3 / 2);
  }
  return f;
}

QGroupBox* Grupp(const QString& rubrik, const QString& namn, QWidget* foralder) {
  auto* g = new QGroupBox(rubrik, foralder);
  g->setObjectName(namn);
  return g;
}

// A label that names its field and passes the keyboard shortcut on to it.
QLabel* Ledtext(const QString& text, QWidget* falt, QWidget* foralder) {
  auto* l = new QLabel(text, foralder);
  l->setBuddy(falt);
  return l;
}

}  // namespace

// Bygg runs first so every widget exists before focus changes arrive. Watching the
// application-wide focusChanged lets FokusAndrad see the page's own fields being left.
AllmIndataSida::AllmIndataSida(Programtillstand& tillstand, Dialoger& dialoger, QWidget* foralder)
    : Flik(foralder), tillstand_(tillstand), dialoger_(dialoger) {
  setObjectName(QStringLiteral("AllmIndata"));
  Bygg();
  connect(qApp, &QApplication::focusChanged, this, &AllmIndataSida::FokusAndrad);
}

void AllmIndataSida::Bygg() {
  // Ten zeros in the page's font: the width every number field is given.
  const int talBredd = fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));

  // Plant name and signature.
  GroupBox1 = Grupp(QStringLiteral("&Anläggning"), QStringLiteral("GroupBox1"), this);
  GroupBox1->setToolTip(
      QStringLiteral("Skriv anläggningsnamn och system för att lätt identifiera vad som beräknats"));
  // The maximum length is the record field's capacity, so a typed line always fits where it is
  // stored.
  Anl = Falt(QStringLiteral("Anl"), GroupBox1, Kapacitet(&Allmanpost::Anl));
  Anl1 = Falt(QStringLiteral("Anl1"), GroupBox1, Kapacitet(&Allmanpost::Anl1));
  Anl->setToolTip(GroupBox1->toolTip());
  Anl1->setToolTip(GroupBox1->toolTip());
  {
    auto* l = new QVBoxLayout(GroupBox1);
    l->addWidget(Anl);
    l->addWidget(Anl1);
  }
  // The captions tell the designer how long the lines may be.
  GroupBox1->setTitle(GroupBox1->title() + QStringLiteral(" - Max antal tecken ") +
                      QString::number(Anl1->maxLength()) + QStringLiteral(" per rad"));

  GroupBox2 = Grupp(QStringLiteral("&Signatur"), QStringLiteral("GroupBox2"), this);
  Sign = Falt(QStringLiteral("Sign"), GroupBox2, Kapacitet(&Allmanpost::Sign));
  (new QVBoxLayout(GroupBox2))->addWidget(Sign);
  GroupBox2->setTitle(GroupBox2->title() + QStringLiteral(" - Max antal tecken ") +
                      QString::number(Sign->maxLength()));

  auto* datumGrupp = Grupp(QStringLiteral("&Datum skapad"), QStringLiteral("DatumGroupBox"), this);
  Datum = Falt(QStringLiteral("Datum"), datumGrupp, Kapacitet(&Allmanpost::Datum));
  (new QVBoxLayout(datumGrupp))->addWidget(Datum);
  auto* revGrupp =
      Grupp(QStringLiteral("Datum &Reviderad"), QStringLiteral("RevDatumGroupBox"), this);
  RevDatum = Falt(QStringLiteral("RevDatum"), revGrupp, Kapacitet(&Allmanpost::RevDatum));
  (new QVBoxLayout(revGrupp))->addWidget(RevDatum);

  // Unit, system and end pressure.
  RadioGroupEnhet = new RadioGrupp(QStringLiteral("Enhetsval"),
                                   {QStringLiteral("&l/s"), QStringLiteral("&m3/h")},
                                   QStringLiteral("RadioGroupEnhet"), this, true);
  // A fresh page starts in l/s.
  RadioGroupEnhet->SattItemIndex(0);
  RadioGroupSystem = new RadioGrupp(QStringLiteral("System"),
                                    {QStringLiteral("&Tilluft"), QStringLiteral("&Frånluft")},
                                    QStringLiteral("RadioGroupSystem"), this, true);
  auto* tryckGrupp =
      Grupp(QStringLiteral("Styrt sluttryck"), QStringLiteral("SlutTryckGroupBox"), this);
  SlutTryck = Falt(QStringLiteral("SlutTryck"), tryckGrupp, 0, talBredd);
  SlutTryck->setToolTip(QStringLiteral("Styr sluttryck till bestämt värde"));
  tryckGrupp->setToolTip(SlutTryck->toolTip());
  SlutTryck->setText(QStringLiteral("0"));
  {
    auto* l = new QHBoxLayout(tryckGrupp);
    l->addWidget(SlutTryck);
    l->addWidget(Ledtext(QStringLiteral("&Pa"), SlutTryck, tryckGrupp));
    l->addStretch();
  }

  // Air data.
  GroupBox4 = Grupp(QStringLiteral("Luftdata"), QStringLiteral("GroupBox4"), this);
  LuftTemp = Falt(QStringLiteral("LuftTemp"), GroupBox4, 0, talBredd);
  LuftTemp->setText(QStringLiteral("20"));
  CheckBoxEgnaData = new QCheckBox(QStringLiteral("&Välj egna data"), GroupBox4);
  CheckBoxEgnaData->setObjectName(QStringLiteral("CheckBoxEgnaData"));
  CheckBoxEgnaData->setToolTip(QStringLiteral("Markera om annat än luft"));
  GroupBoxEgnaData = Grupp(QStringLiteral("Egna data"), QStringLiteral("GroupBoxEgnaData"), GroupBox4);
  GroupBoxEgnaData->setToolTip(QStringLiteral("Fyll i data om - välj egna data - är markerad"));
  // The own-data fields stay disabled until CheckBoxEgnaDataClick sees the box ticked.
  GroupBoxEgnaData->setEnabled(false);
  Densitet = Falt(QStringLiteral("Densitet"), GroupBoxEgnaData, 0, talBredd);
  Viskositet = Falt(QStringLiteral("Viskositet"), GroupBoxEgnaData, 0, talBredd);
  {
    auto* f = new QFormLayout(GroupBoxEgnaData);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    f->addRow(Ledtext(QStringLiteral("De&nsitet kg/m3"), Densitet, GroupBoxEgnaData), Densitet);
    f->addRow(Ledtext(QStringLiteral("Kin.&visk. m2/s*E-5"), Viskositet, GroupBoxEgnaData),
              Viskositet);
    auto* l = new QVBoxLayout(GroupBox4);
    auto* temp = new QHBoxLayout;
    temp->addWidget(LuftTemp);
    temp->addWidget(Ledtext(QStringLiteral("&Grader C"), LuftTemp, GroupBox4));
    temp->addStretch();
    l->addLayout(temp);
    l->addSpacing(6);
    l->addWidget(CheckBoxEgnaData);
    l->addWidget(GroupBoxEgnaData);
    l->addStretch();
  }

  // Default roughness, leakage and make.
  auto* ytGrupp = Grupp(QStringLiteral("Ytråhet om ej annat anges"),
                        QStringLiteral("YtrahetGroupBox"), this);
  YtrahetKanal = Falt(QStringLiteral("YtrahetKanal"), ytGrupp, 0, talBredd);
  YtrahetIsol = Falt(QStringLiteral("YtrahetIsol"), ytGrupp, 0, talBredd);
  {
    auto* f = new QFormLayout(ytGrupp);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    f->addRow(Ledtext(QStringLiteral("&Kanal"), YtrahetKanal, ytGrupp), YtrahetKanal);
    f->addRow(Ledtext(QStringLiteral("&Isolering"), YtrahetIsol, ytGrupp), YtrahetIsol);
  }
  auto* laeckGrupp = Grupp(QStringLiteral("Läckluftfaktor kanaler l/s*m2"),
                           QStringLiteral("LaeckGroupBox"), this);
  LaeckFaktorCirk = Falt(QStringLiteral("LaeckFaktorCirk"), laeckGrupp, 0, talBredd);
  LaeckFaktorRekt = Falt(QStringLiteral("LaeckFaktorRekt"), laeckGrupp, 0, talBredd);
  ByggTathet(laeckGrupp);
  auto* fabGrupp =
      Grupp(QStringLiteral("Fabrikat cirkulär kanal"), QStringLiteral("FabrikatGroupBox"), this);
  Fabrikat = new QComboBox(fabGrupp);
  Fabrikat->setObjectName(QStringLiteral("Fabrikat"));
  // The entries are added in index order, so a combo index is the make number that FabrikatIndex
  // and ValtFabrikat work with.
  for (int i = 0; i < kFabrikatAntal; ++i) Fabrikat->addItem(QString::fromUtf8(Fabrikatnamn(i)));
  Fabrikat->setCurrentIndex(kVeloduct);
  {
    auto* l = new QHBoxLayout(fabGrupp);
    l->addWidget(Fabrikat);
    l->addStretch();
  }
  // Bends counted per angle on the section page, the sums worked out from them.
  auto* mangdGrupp = Grupp(QStringLiteral("Materialmängd"), QStringLiteral("MangdGroupBox"), this);
  BendDetaljVal = new QCheckBox(QStringLiteral("Detaljerad mängdning av böjar"), mangdGrupp);
  BendDetaljVal->setObjectName(QStringLiteral("BendDetaljVal"));
  BendDetaljVal->setToolTip(QStringLiteral(
      "Antal böjar per vinkel (90°, 45°, 30°) på Sträckinmatning; summa böjar räknas fram ur dem"));
  {
    auto* l = new QHBoxLayout(mangdGrupp);
    l->addWidget(BendDetaljVal);
    l->addStretch();
  }

  // The groups are placed as fractions of the page each time the window is
  // resized; their own layouts arrange what is inside them.

  // Defaults of a fresh run. The air data of the default temperature are on
  // the page from the start, so a project created at once stores them.
  YtrahetKanal->setText(Df(std::string("0.025")));
  YtrahetIsol->setText(Df(std::string("0.900")));
  LaeckFaktorCirk->setText(Df(std::string("0.003")));
  LaeckFaktorRekt->setText(Df(std::string("0.009")));

  // Every edit marks the page as holding unstored changes.
  for (QLineEdit* f : {Anl, Anl1, Sign, Datum})
    connect(f, &QLineEdit::textChanged, this, [this] { TextStorlekChange(); });
  for (QLineEdit* f : {SlutTryck, LuftTemp, Densitet, Viskositet, YtrahetKanal, YtrahetIsol,
                       LaeckFaktorCirk, LaeckFaktorRekt})
    connect(f, &QLineEdit::textChanged, this, [this] { LuftTempChange(); });
  connect(RadioGroupEnhet, &RadioGrupp::Click, this, [this] { RadioGroupEnhetClick(); });
  connect(RadioGroupSystem, &RadioGrupp::Click, this, [this] { RadioGroupSystemClick(); });
  connect(CheckBoxEgnaData, &QCheckBox::clicked, this,
          [this] { Utfor(dialoger_, [this] { CheckBoxEgnaDataClick(); }); });
  connect(Fabrikat, &QComboBox::currentIndexChanged, this, [this] { FabrikatChange(); });
  // Toggling detailed bend counting only marks the page unstored; nothing else on this page reacts
  // to it.
  connect(BendDetaljVal, &QCheckBox::clicked, this, [this] { tillstand_.SkallSparas = true; });
}

void AllmIndataSida::Koppla() {
  // The shown make becomes the baseline that FabrikatChange compares against.
  tabellFabrikat_ = ValtFabrikat();
  // The page opens with the air data of its temperature, nothing to store yet.
  LuftDataBer();
  // LuftDataBer rewrites the density and viscosity fields, and their textChanged connections mark
  // the page. The flag is therefore cleared only after that step.
  tillstand_.SkallSparas = false;
}

// Without own data, the air data are recomputed from the temperature. UppfriskaIndata then clears
// the unstored mark those rewrites set.
void AllmIndataSida::Visas() {
  if (!CheckBoxEgnaData->isChecked()) {
    LuftDataBer();
    UppfriskaIndata();
  }
  // Focus moves to the plant name only when ProjektKravs returns true.
  if (!ProjektKravs()) return;
  FokusAnl();
}

void AllmIndataSida::SparaAndringar() { Vard().SparaAllmIndata(); }

QString AllmIndataSida::Df(const std::string& punkttext) const {
  return QString::fromStdString(DecimalFormat(punkttext, tillstand_.DecimalPunkt));
}

void AllmIndataSida::SattText(QLineEdit* falt, const QString& text) {
  // Setting the text a field already holds is no change.
  if (falt->text() != text) falt->setText(text);
}

// Rewrites a field through Df so it shows the separator in use. An unchanged text is left alone.
void AllmIndataSida::Normalisera(QLineEdit* falt) { SattText(falt, Df(Utf8(falt))); }

// With tomBlirNoll an empty field first gets a visible "0". The text goes through DecimalFormat
// and then TextTillTal. Float32Hinder checks that the value fits the float the record stores.
// Viscosity is checked after dividing by kViskositetSkala, because that is the value stored. A
// failure throws KonverteringsFel naming the field and its text.
double AllmIndataSida::Tal(QLineEdit* falt, bool tomBlirNoll) {
  if (tomBlirNoll && falt->text().isEmpty()) falt->setText(QStringLiteral("0"));
  const std::string t = DecimalFormat(Utf8(falt), tillstand_.DecimalPunkt);
  const double v = TextTillTal(t, tillstand_.DecimalPunkt);
  if (const auto hinder = Float32Hinder(falt == Viskositet ? v / kViskositetSkala : v))
    throw KonverteringsFel(falt->objectName().toStdString() + ": '" + Utf8(falt) + "' " +
                           *hinder + ".");
  return v;
}

// Rejects control characters and whatever Cp1252Hinder reports, so the record only receives text
// it can hold.
std::string AllmIndataSida::Text(const QLineEdit* falt) {
  std::string t = Utf8(falt);
  if (HarStyrtecken(t))
    throw KonverteringsFel(falt->objectName().toStdString() +
                           ": styrtecken (tabb, radbrytning, ESC ...) kan inte lagras.");
  if (const auto hinder = Cp1252Hinder(t))
    throw KonverteringsFel(falt->objectName().toStdString() + ": " + *hinder + ".");
  return t;
}

int AllmIndataSida::ValtFabrikat() const {
  // Any index other than kLindab counts as kVeloduct.
  return Fabrikat->currentIndex() == kLindab ? kLindab : kVeloduct;
}

QString AllmIndataSida::YtrahetKanalText() const { return YtrahetKanal->text(); }
QString AllmIndataSida::YtrahetIsolText() const { return YtrahetIsol->text(); }

void AllmIndataSida::FokusAnl() { Anl->setFocus(); }

void AllmIndataSida::SparaIAllman(Allmanpost& a) {
  // Every field is converted and checked before anything is set: a field
  // without a number, or with a control character, leaves the record as it
  // was.
  const double luftTemp = Tal(LuftTemp, true);
  const double slutTryck = Tal(SlutTryck, true);
  const double densitet = Tal(Densitet, true);
  const double viskositet = Tal(Viskositet, true);
  // The array follows the order of the loop list below: plant lines, signature, dates, then the
  // two roughness texts.
  std::string texter[7];
  int i = 0;
  for (const QLineEdit* f : {Anl, Anl1, Sign, Datum, RevDatum, YtrahetKanal, YtrahetIsol})
    texter[i++] = Text(f);
  a.Anl = texter[0];
  a.Anl1 = texter[1];
  a.Sign = texter[2];
  a.Datum = texter[3];
  a.RevDatum = texter[4];
  // The system comes from tillstand_, which RadioGroupSystemClick and VisaAllman keep, rather than
  // from the radio group.
  a.SystemTyp = static_cast<std::uint8_t>(tillstand_.SystemTyp);
  a.YtrahetKanal = texter[5];
  a.YtrahetIsol = texter[6];
  a.LuftTemp = static_cast<float>(luftTemp);
  a.SlutTryck = static_cast<float>(slutTryck);
  a.Densitet = static_cast<float>(densitet);
  // The field shows viscosity multiplied by kViskositetSkala, and the record holds it unscaled.
  a.Viskositet = static_cast<float>(viskositet / kViskositetSkala);
  a.EgnaData = CheckBoxEgnaData->isChecked() ? 1 : 0;
  a.EnhetLs = EnhetLs() ? 1 : 0;
  a.BendDetalj = BendDetaljVal->isChecked() ? 1 : 0;
  // The record's make codes differ from the combo indices: Veloduct is stored as kFabrikatAndra
  // and Lindab as kFabrikatForsta.
  a.Fabrikat = ValtFabrikat() == kVeloduct ? kFabrikatAndra : kFabrikatForsta;
  // Once stored, the shown make is the baseline, so FabrikatChange sees no change.
  tabellFabrikat_ = ValtFabrikat();
}

void AllmIndataSida::VisaInstallningar(const Projektinstallningar& in) {
  VisaTathet(TathetCirk, LaeckFaktorCirk, in.tathetCirk);
  VisaTathet(TathetRekt, LaeckFaktorRekt, in.tathetRekt);
}

void AllmIndataSida::SparaIInstallningar(Projektinstallningar& in) {
  // Read both before either is set: a field without a number changes nothing.
  auto faktor = [this](QLineEdit* falt) {
    const auto v = Faktor(falt);
    // !(*v >= 0.0) also rejects NaN. The accepted range is 0 to 1, both ends included.
    if (!v || !(*v >= 0.0) || *v > 1.0)
      throw KonverteringsFel(falt->objectName().toStdString() + ": '" + Utf8(falt) +
                             "' är ingen läckluftfaktor (0 till 1 l/(s·m²)).");
    return *v;
  };
  const double cirk = faktor(LaeckFaktorCirk);
  const double rekt = faktor(LaeckFaktorRekt);
  // ValdKlass keeps the chosen class only while its factor is the one stored with it.
  in.tathetCirk = {ValdKlass(TathetCirk, cirk), cirk};
  in.tathetRekt = {ValdKlass(TathetRekt, rekt), rekt};
}

// ---------------------------------------------------------------- tightness classes

void AllmIndataSida::ByggTathet(QGroupBox* grupp) {
  // Builds one class box: item data carry the class code, and the last entry "eget värde" has
  // empty data.
  auto klassval = [grupp](const QString& namn) {
    auto* c = new QComboBox(grupp);
    c->setObjectName(namn);
    // From the leakiest to the tightest, each as the designer knows it: the
    // letter of EN 12237 and EN 1507 with its newer ATC name beside it.
    for (const Tathetsklass& k : kTathetsklasser) {
      const QString atc = QStringLiteral("ATC %1").arg(k.atc);
      // A class whose letter is empty shows only its ATC name.
      c->addItem(*k.bokstav ? QString::fromLatin1(k.bokstav) + QStringLiteral(" (") + atc +
                                  QStringLiteral(")")
                            : atc,
                 QString::fromLatin1(k.kod));
    }
    // VisaKlass falls back to this last entry for any code it cannot find.
    c->addItem(QStringLiteral("eget värde"), QString());
    c->setToolTip(QStringLiteral("Täthetsklass: faktorn följer klassen; "
                                 "en inskriven faktor är ett eget värde"));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
  };
  TathetCirk = klassval(QStringLiteral("TathetCirk"));
  TathetRekt = klassval(QStringLiteral("TathetRekt"));
  AmaNot = new QLabel(QString::fromUtf8(kAmaKlassC), grupp);
  AmaNot->setObjectName(QStringLiteral("AmaNot"));
  {
    QPalette p = AmaNot->palette();
    p.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
    AmaNot->setPalette(p);
  }
  // Hidden until VisaAmaNot finds a factor for which UnderKlassC holds.
  AmaNot->hide();

  auto* g = new QGridLayout(grupp);
  g->addWidget(Ledtext(QStringLiteral("&Cirkulära"), LaeckFaktorCirk, grupp), 0, 0);
  g->addWidget(TathetCirk, 0, 1);
  g->addWidget(LaeckFaktorCirk, 0, 2);
  g->addWidget(Ledtext(QStringLiteral("R&ektangulära"), LaeckFaktorRekt, grupp), 1, 0);
  g->addWidget(TathetRekt, 1, 1);
  g->addWidget(LaeckFaktorRekt, 1, 2);
  // The note spans four columns. Column 3 takes the spare width so the fields stay at the left.
  g->addWidget(AmaNot, 2, 0, 1, 4);
  g->setColumnStretch(3, 1);

  for (auto [klass, faktor] : {std::pair{TathetCirk, LaeckFaktorCirk}, std::pair{TathetRekt, LaeckFaktorRekt}}) {
    // QComboBox::activated fires only on a user's choice, so VisaKlass setting the index
    // programmatically never reaches these handlers.
    connect(klass, &QComboBox::activated, this, [this, klass] {
      klass == TathetCirk ? TathetCirkChange() : TathetRektChange();
    });
    // Every edit of a factor may move its class box to the class of the new number.
    connect(faktor, &QLineEdit::textChanged, this, [this, klass, faktor] { FaktorAndrad(klass, faktor); });
  }
}

// Empty when the text, after DecimalFormat, is not a number.
std::optional<double> AllmIndataSida::Faktor(const QLineEdit* falt) const {
  return LasTal(DecimalFormat(Utf8(falt), tillstand_.DecimalPunkt), tillstand_.DecimalPunkt);
}

// The box's code is returned only if KlassFor of the factor gives the same code. If the designer
// chose a class and then typed another number, the result is empty, meaning an own value.
std::string AllmIndataSida::ValdKlass(const QComboBox* klass, double faktor) {
  const std::string kod = klass->currentData().toString().toStdString();
  // The choice counts only while the field holds its class's factor.
  return !kod.empty() && KlassFor(faktor) == kod ? kod : std::string();
}

// Klassfaktor gives no factor for the empty code of "eget värde". SenastFaktor is set before the
// text, so the textChanged that follows reaches FaktorAndrad with an unchanged number and leaves
// the choice as made.
void AllmIndataSida::TathetValt(QComboBox* klass, QLineEdit* faktor) {
  tillstand_.SkallSparas = true;
  const auto k = Klassfaktor(klass->currentData().toString().toStdString());
  if (!k) {
    // "eget värde": the number is the designer's to type.
    faktor->setFocus();
    faktor->selectAll();
    return;
  }
  SenastFaktor(klass) = *k;  // the choice stays as made
  SattText(faktor, Df(Kortform(*k)));
  VisaAmaNot();
}

void AllmIndataSida::FaktorAndrad(QComboBox* klass, QLineEdit* faktor) {
  const auto v = Faktor(faktor);
  // Only a new number moves the choice: the separator put right, or the
  // factor of "eget värde" left as a class's, keep what was chosen.
  if (!v || *v != SenastFaktor(klass)) {
    // -1.0 marks a field without a number.
    SenastFaktor(klass) = v ? *v : -1.0;
    VisaKlass(klass, v ? KlassFor(*v) : std::string());
  }
  VisaAmaNot();
}

// An empty or unknown code selects "eget värde", the last entry. Blocking signals keeps the change
// from counting as the designer's choice.
void AllmIndataSida::VisaKlass(QComboBox* klass, const std::string& kod) {
  const int i = kod.empty() ? -1 : klass->findData(QString::fromStdString(kod));
  const QSignalBlocker stopp(klass);
  klass->setCurrentIndex(i >= 0 ? i : klass->count() - 1);
}

// One remembered factor per box: index 0 for the circular box, index 1 for any other.
double& AllmIndataSida::SenastFaktor(const QComboBox* klass) {
  return tathetSenast_[klass == TathetCirk ? 0 : 1];
}

// SenastFaktor is set before the text, so FaktorAndrad sees no new number and leaves the box to
// VisaKlass below.
void AllmIndataSida::VisaTathet(QComboBox* klass, QLineEdit* faktor, const Tathetsval& val) {
  SenastFaktor(klass) = val.faktor;
  SattText(faktor, Df(Kortform(val.faktor)));
  // The stored choice, when it is the class of the stored factor; a class's
  // factor stored as an own value stays one.
  VisaKlass(klass, KlassFor(val.faktor) == val.klass ? val.klass : std::string());
  VisaAmaNot();
}

// Fields without a number are skipped. The note shows when either readable factor meets
// UnderKlassC.
void AllmIndataSida::VisaAmaNot() {
  bool under = false;
  for (const QLineEdit* f : {LaeckFaktorCirk, LaeckFaktorRekt})
    if (const auto v = Faktor(f)) under = under || UnderKlassC(*v);
  AmaNot->setVisible(under);
}

void AllmIndataSida::VisaAllman(const Allmanpost& a) {
  SattText(Anl, QString::fromStdString(a.Anl));
  SattText(Anl1, QString::fromStdString(a.Anl1));
  SattText(Sign, QString::fromStdString(a.Sign));
  SattText(Datum, QString::fromStdString(a.Datum));
  SattText(RevDatum, QString::fromStdString(a.RevDatum));

  // A project stored before any system was chosen shows none chosen.
  tillstand_.SystemTyp = static_cast<char>(a.SystemTyp);
  RadioGroupSystem->SattItemIndex(a.SystemTyp == 'T' ? 0 : a.SystemTyp == 'F' ? 1 : -1);

  // KortFloat makes a stored 20.3f show as "20.3" rather than its double's long digits.
  SattText(LuftTemp, Df(KortFloat(a.LuftTemp)));
  SattText(SlutTryck, Df(KortFloat(a.SlutTryck)));
  CheckBoxEgnaData->setChecked(a.EgnaData != 0);
  GroupBoxEgnaData->setEnabled(a.EgnaData != 0);
  // Density is shown with two decimals. Viscosity is scaled by kViskositetSkala and also shown
  // with two decimals.
  SattText(Densitet, Df(Fast(static_cast<double>(a.Densitet), 2)));
  SattText(Viskositet, Df(Fast(static_cast<double>(a.Viskositet) * kViskositetSkala, 2)));
  RadioGroupEnhet->SattItemIndex(a.EnhetLs == 1 ? 0 : 1);
  // Listeners follow the stored unit without a click.
  emit EnhetAndrad(EnhetLs());
  BendDetaljVal->setChecked(a.BendDetalj != 0);
  SattText(YtrahetKanal, Df(a.YtrahetKanal));
  SattText(YtrahetIsol, Df(a.YtrahetIsol));
  // The leakage factors are not in this record; only their separator is brought in line.
  Normalisera(LaeckFaktorCirk);
  Normalisera(LaeckFaktorRekt);
  tillstand_.Beraknad = a.BerKlar != 0;  // as the file says

  const int fabrikat = FabrikatIndex(a.Fabrikat);
  if (fabrikat < 0) return;  // asked by FragaFabrikat
  {
    // Blocked so that showing the stored make does not count as a change.
    const QSignalBlocker stopp(Fabrikat);
    Fabrikat->setCurrentIndex(fabrikat);
  }
  tabellFabrikat_ = fabrikat;
}

void AllmIndataSida::FragaFabrikat() {
  // Projects of older versions hold no make; their results were calculated
  // for the first one.
  const bool behall = dialoger_.FragaJaNej(
      QStringLiteral("Tidigare inmatat fabrikat cirkulärt kanalsystem av Lindab SR\n"
                     "Yes = Fortsätt med Lindab SR\n"
                     "No  = Byt till FläktWoods Veloduct"),
      Ikon::Varning);
  // Yes keeps Lindab and No switches to Veloduct. Either way the choice becomes the new baseline.
  const int fabrikat = behall ? kLindab : kVeloduct;
  {
    const QSignalBlocker stopp(Fabrikat);
    Fabrikat->setCurrentIndex(fabrikat);
  }
  tabellFabrikat_ = fabrikat;
}

// The page is marked only when the shown make differs from the baseline, and the baseline then
// moves to it.
void AllmIndataSida::FabrikatChange() {
  const int valt = ValtFabrikat();
  const bool byte = valt != tabellFabrikat_;
  tabellFabrikat_ = valt;
  // Choosing the make shown again changes nothing the calculation reads.
  if (byte) tillstand_.SkallSparas = true;
}

// An empty temperature is not turned into "0" here. Tal may throw for a value a float cannot hold.
// Density is written with two decimals and scaled viscosity with three.
void AllmIndataSida::LuftDataBer() {
  const double t = Tal(LuftTemp, false);
  const Luftdata luft = duktron::LuftDataBer(t);
  SattText(Densitet, Df(Fast(luft.densitet, 2)));
  SattText(Viskositet, Df(Fast(luft.viskositet * kViskositetSkala, 3)));
}

void AllmIndataSida::UppfriskaIndata() {
  // Repaints the page and clears the unstored mark left by code-driven rewrites.
  update();
  tillstand_.SkallSparas = false;
}

// With own data ticked the typed density and viscosity stay. Otherwise they follow the
// temperature.
void AllmIndataSida::GroupBox4Exit() {
  if (!CheckBoxEgnaData->isChecked()) LuftDataBer();
}

void AllmIndataSida::AvslutaRedigering() {
  // Switching pages may not move the focus; the air data still follow the
  // temperature that was being typed.
  QWidget* fokus = QApplication::focusWidget();
  if (fokus != nullptr && GroupBox4->isAncestorOf(fokus)) GroupBox4Exit();
  YtrahetKanalExit();
  YtrahetIsolExit();
  LaeckFaktorCirkExit();
  LaeckFaktorRektExit();
  ViskositetExit();
  DensitetExit();
}

// Brings the four decimal fields to the separator in use. FabrikatChange marks the page only if
// the make shown differs from the baseline.
void AllmIndataSida::Aktiverad() {
  Normalisera(YtrahetKanal);
  Normalisera(YtrahetIsol);
  Normalisera(LaeckFaktorCirk);
  Normalisera(LaeckFaktorRekt);
  FabrikatChange();
}

// The record side of a new project: today's date, no revision, no system chosen (0), and the
// Veloduct make code.
void AllmIndataSida::NyttProjektsAllman(Allmanpost& a, const QString& idag) {
  a.Datum = idag.toStdString();
  a.RevDatum.clear();
  a.SystemTyp = 0;
  a.Fabrikat = kFabrikatAndra;
}

// The screen side of NyttProjektsAllman: the same date, no system selected, and Veloduct as both
// the shown make and the baseline.
void AllmIndataSida::ForberedNyttProjekt(const QString& idag) {
  SattText(Datum, idag);
  SattText(RevDatum, QString());
  RadioGroupSystem->SattItemIndex(-1);
  tillstand_.SystemTyp = 0;
  {
    const QSignalBlocker stopp(Fabrikat);
    Fabrikat->setCurrentIndex(kVeloduct);
  }
  tabellFabrikat_ = kVeloduct;
}

void AllmIndataSida::RadioGroupEnhetClick() {
  emit EnhetAndrad(EnhetLs());
  tillstand_.SkallSparas = true;
}

void AllmIndataSida::RadioGroupSystemClick() {
  // Any index other than 0, the supply-air button, counts as exhaust 'F'.
  tillstand_.SystemTyp = RadioGroupSystem->ItemIndex() == 0 ? 'T' : 'F';
  tillstand_.SkallSparas = true;
}

// Ticking restores the own values kept at the last untick. Unticking keeps the first seven
// characters of each field and recomputes the air data from the temperature.
void AllmIndataSida::CheckBoxEgnaDataClick() {
  tillstand_.SkallSparas = true;
  if (CheckBoxEgnaData->isChecked()) {
    GroupBoxEgnaData->setEnabled(true);
    SattText(Densitet, Df(EgenDensitet.toStdString()));
    SattText(Viskositet, Df(EgenViskositet.toStdString()));
  } else {
    GroupBoxEgnaData->setEnabled(false);
    // The own values wait here until the box is ticked again.
    EgenDensitet = Df(Utf8(Densitet)).left(7);
    EgenViskositet = Df(Utf8(Viskositet)).left(7);
    LuftDataBer();
  }
}

void AllmIndataSida::FokusAndrad(QWidget* fran, QWidget* till) {
  // Focus moving from or to nothing, or into another window, runs no checks.
  if (fran == nullptr || till == nullptr || till->window() != window()) return;
  Utfor(dialoger_, [&] {
    if (fran == Densitet) DensitetExit();
    if (fran == Viskositet) ViskositetExit();
    if (fran == YtrahetKanal) YtrahetKanalExit();
    if (fran == YtrahetIsol) YtrahetIsolExit();
    if (fran == LaeckFaktorCirk) LaeckFaktorCirkExit();
    if (fran == LaeckFaktorRekt) LaeckFaktorRektExit();
    // The air-data check runs only when focus leaves the whole group, so moving between the
    // temperature and the check box recomputes nothing.
    if (GroupBox4->isAncestorOf(fran) && !GroupBox4->isAncestorOf(till)) GroupBox4Exit();
  });
}

}  // namespace duktron::ui
