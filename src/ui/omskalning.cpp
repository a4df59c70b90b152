#include "ui/omskalning.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "ui/allmindata.h"
#include "ui/filhantering.h"
#include "ui/granska.h"
#include "ui/radiogrupp.h"
#include "ui/strackinmatning.h"

namespace duktron::ui {
namespace {

// Below this a font is no longer drawn; the window's smallest size stays far above it.
constexpr int kMinstaTypsnitt = 1;

// Left edge and top of the groups that keep their place however large the
// window is: the page's left margin and the top of its first row.
constexpr int kFilVanster = 18;
constexpr int kFilTopp = 4;
constexpr int kAllmVanster = 10;
constexpr int kAllmTopp = 8;
// A label sits this far to the right of its field, at the field's top.
constexpr int kLedtextAvstand = 5;

// Only the size is set, so that a bold caption stays bold and everything
// else still comes from the parent.
void SattStorlek(QWidget* w, int punkter) {
  if (w->font().pointSize() == punkter && w->testAttribute(Qt::WA_SetFont)) return;
  QFont f;
  f.setPointSize(std::max(kMinstaTypsnitt, punkter));
  w->setFont(f);
}

template <class T>
T* Barn(const QWidget& sida, const char* namn) {
  T* w = sida.findChild<T*>(QString::fromLatin1(namn));
  Q_ASSERT(w != nullptr);
  return w;
}

// The label that names `falt`, placed to its right at its top.
void LedtextHoger(QWidget* falt) {
  for (QLabel* l : falt->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (l->buddy() != falt) continue;
    l->adjustSize();
    l->move(falt->x() + falt->width() + kLedtextAvstand, falt->y());
    l->resize(l->width(), falt->height());
  }
}

// The choices of a group side by side where its width holds them, else one
// below the other: the width follows the window's width, the text its height.
void SidaVidSidaOmDetRyms(QGroupBox* g, int marg) {
  auto* l = qobject_cast<QBoxLayout*>(g->layout());
  if (l == nullptr) return;
  l->setDirection(QBoxLayout::LeftToRight);
  l->setSpacing(2 * marg);
  l->invalidate();
  if (l->sizeHint().width() > g->contentsRect().width()) {
    l->setDirection(QBoxLayout::TopToBottom);
    l->setSpacing(0);
  }
  l->activate();
}

}  // namespace

int FlikarnasTypsnitt(int fonsterHojd) { return Trunc(0.016 * fonsterHojd); }
int FastTypsnitt() { return std::max(9, QApplication::font().pointSize()); }
int SidansTypsnitt(int sidHojd) { return Trunc(0.02 * sidHojd); }
namespace {
// A fixed size, or the page's own; either no larger than the width allows.
int Typsnitt(int fast, int W, int H) {
  return fast > 0 ? std::min(fast, Trunc(W / kBreddPerPunkt)) : SidansTypsnitt(H, W);
}
}  // namespace

int SidansTypsnitt(int sidHojd, int sidBredd) {
  return std::min(SidansTypsnitt(sidHojd), Trunc(sidBredd / kBreddPerPunkt));
}
int Radhojd(int typsnitt) { return Trunc(typsnitt * 17.0 / 8.0); }

void SkalaFilhantering(FilhanteringSida& s, int W, int H, int fast) {
  SattStorlek(&s, Typsnitt(fast, W, H));
  const int G = Trunc(0.06 * H);
  const int band = Trunc(0.12 * H);

  auto* anv = Barn<QGroupBox>(s, "UserGroupBox");
  anv->setGeometry(kFilVanster + Trunc(0.45 * W) + G, kFilTopp, Trunc(0.35 * W), band);
  {
    const int bw = anv->width();
    const int rad = s.UserComboBox->sizeHint().height();
    const int topp = Trunc(0.36 * anv->height());
    const int mellan = Trunc(0.02 * bw);
    s.UserComboBox->setGeometry(Trunc(0.03 * bw), topp, Trunc(0.48 * bw), rad);
    s.NyAnvButton->setGeometry(s.UserComboBox->geometry().right() + 1 + mellan, topp, Trunc(0.15 * bw), rad);
    s.RedigeraUserButton->setGeometry(s.NyAnvButton->geometry().right() + 1 + mellan, topp,
                                      Trunc(0.26 * bw), rad);
  }

  auto* fil = Barn<QGroupBox>(s, "FilGroupBox");
  fil->setGeometry(kFilVanster, band + G, Trunc(0.2 * W), Trunc(0.43 * H));
  const int fh = fil->height();
  const int knappHojd = Trunc(0.2 * fh);
  const int rader[] = {Trunc(0.17 * fh), Trunc(0.44 * fh), Trunc(0.71 * fh)};
  // Buttons 24 pixels narrower than their box, in its middle.
  auto knappar = [&](QGroupBox* box, std::initializer_list<QPushButton*> lista) {
    int k = 0;
    for (QPushButton* b : lista) {
      b->setGeometry(12, rader[k], box->width() - 24, knappHojd);
      ++k;
    }
  };
  knappar(fil, {s.NyFilButton, s.SaveAsButton, s.KopieraInFil});

  auto* radera = Barn<QGroupBox>(s, "RaderaGroupBox");
  radera->setGeometry(fil->geometry().right() + 1 + G, fil->y(), fil->width(), Trunc(0.33 * H));
  knappar(radera, {s.RaderaFilButton, s.RaderBiblButton});
  auto* till = Barn<QGroupBox>(s, "TillGroupBox");
  till->setGeometry(radera->geometry().right() + 1 + G, fil->y(), fil->width(), Trunc(0.33 * H));
  knappar(till, {s.KonverteringsButton, Barn<QPushButton>(s, "MaterialdataButton")});

  auto* text = Barn<QGroupBox>(s, "TextGroupBox");
  text->setGeometry(fil->x(), fil->geometry().bottom() + 1 + G, fil->width(), Trunc(0.23 * H));
  {
    const int th = text->height();
    const int tw = text->width();
    const int rad = s.TextStorlek->sizeHint().height();
    s.TextStorlek->setGeometry(Trunc(0.08 * tw), Trunc(0.25 * th), Trunc(0.3 * tw), rad);
    s.RadAvst->setGeometry(Trunc(0.08 * tw), Trunc(0.6 * th), Trunc(0.3 * tw), rad);
    LedtextHoger(s.TextStorlek);
    LedtextHoger(s.RadAvst);
  }

  s.Pixels->adjustSize();
  s.Pixels->move(kFilVanster, Trunc(0.94 * H));
}

void SkalaAllmIndata(AllmIndataSida& s, int W, int H, int fast) {
  const int typsnitt = Typsnitt(fast, W, H);
  SattStorlek(&s, typsnitt);
  // The layouts inside the groups keep their margins in step with the font,
  // so that a small window does not spend its groups on empty borders.
  const int marg = std::max(2, Trunc(typsnitt * 0.6));
  for (QGroupBox* g : s.findChildren<QGroupBox*>()) {
    if (QLayout* l = g->layout()) {
      l->setContentsMargins(marg + 2, marg / 2, marg + 2, marg / 2);
      l->setSpacing(marg / 2 + 1);
    }
  }
  const int G = Trunc(0.03 * H);
  auto under = [G](const QWidget* w) { return w->geometry().bottom() + 1 + G; };

  s.GroupBox1->setGeometry(Trunc(0.014 * W), kAllmTopp, Trunc(0.95 * W), Trunc(0.19 * H));
  s.GroupBox2->setGeometry(s.GroupBox1->x(), under(s.GroupBox1), Trunc(0.5 * W), Trunc(0.13 * H));
  auto* datum = Barn<QGroupBox>(s, "DatumGroupBox");
  datum->setGeometry(Trunc(0.59 * W), s.GroupBox2->y(), Trunc(0.18 * W), s.GroupBox2->height());
  auto* rev = Barn<QGroupBox>(s, "RevDatumGroupBox");
  rev->setGeometry(datum->geometry().right() + 1 + G, s.GroupBox2->y(), Trunc(0.18 * W),
                   s.GroupBox2->height());

  const int vanster = Trunc(0.16 * W);
  s.RadioGroupEnhet->setGeometry(kAllmVanster, Trunc(0.39 * H), vanster, Trunc(0.15 * H));
  s.RadioGroupSystem->setGeometry(kAllmVanster, Trunc(0.55 * H), vanster, Trunc(0.15 * H));
  for (RadioGrupp* g : {s.RadioGroupEnhet, s.RadioGroupSystem}) SidaVidSidaOmDetRyms(g, marg);
  Barn<QGroupBox>(s, "SlutTryckGroupBox")
      ->setGeometry(kAllmVanster, Trunc(0.72 * H), vanster, Trunc(0.13 * H));

  s.GroupBox4->setGeometry(Trunc(0.2 * W), s.RadioGroupEnhet->y(), Trunc(0.31 * W), Trunc(0.46 * H));
  auto* yta = Barn<QGroupBox>(s, "YtrahetGroupBox");
  yta->setGeometry(datum->x(), s.RadioGroupEnhet->y(), Trunc(0.37 * W), Trunc(0.21 * H));
  auto* laeck = Barn<QGroupBox>(s, "LaeckGroupBox");
  const int laeckHojd = Trunc(0.2 * H);
  laeck->setGeometry(yta->x(), s.GroupBox4->geometry().bottom() + 1 - laeckHojd, yta->width(), laeckHojd);
  // The make keeps its own height, which its font decides, below the
  // leakage group (at a fixed top it would lie over that group as soon as
  // the window grows), and closer to it where the page ends first.
  auto* fabrikat = Barn<QGroupBox>(s, "FabrikatGroupBox");
  const int fh = fabrikat->sizeHint().height();
  fabrikat->setGeometry(laeck->x(), std::min(under(laeck), H - fh - std::max(4, Trunc(0.01 * H))),
                        laeck->width(), fh);
  // Detailed bend counting below the end pressure and the air data, as high
  // as its font needs, never past the page's end.
  auto* mangd = Barn<QGroupBox>(s, "MangdGroupBox");
  const int mh = mangd->sizeHint().height();
  const QWidget* tryck = Barn<QGroupBox>(s, "SlutTryckGroupBox");
  mangd->setGeometry(kAllmVanster, std::min(under(tryck) - G + std::max(2, G / 3), H - mh - 2),
                     s.GroupBox4->geometry().right() + 1 - kAllmVanster, mh);
}

namespace {

// The layout among the items of `l` that holds `w` directly.
QBoxLayout* LayoutMed(QLayout* l, QWidget* w) {
  if (l == nullptr) return nullptr;
  if (l->indexOf(w) >= 0) return qobject_cast<QBoxLayout*>(l);
  for (int i = 0; i < l->count(); ++i)
    if (QBoxLayout* b = LayoutMed(l->itemAt(i)->layout(), w)) return b;
  return nullptr;
}

// Margins and spacing of the layouts inside `w` in step with the font.
void Marginaler(QWidget* w, int marg) {
  for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
    if (QLayout* l = g->layout()) {
      l->setContentsMargins(marg + 2, marg / 2, marg + 2, marg / 2);
      l->setSpacing(marg / 2 + 1);
    }
  }
}

}  // namespace

void SkalaStrackinmatning(StrackInmatningSida& s, int W, int H, int fast) {
  // The input panel is as high as the page, so its font follows the page.
  const int f = Typsnitt(fast, W, H);
  SattStorlek(&s, f);
  {
    QFont stor;
    stor.setBold(true);
    stor.setPointSize(std::max(kMinstaTypsnitt, Trunc(f * 1.8)));
    s.StrackNr->setFont(stor);
  }
  const int marg = std::max(2, Trunc(f * 0.6));
  Marginaler(&s, marg);

  // The command column on the right, the input panel the rest, both the
  // page's height.
  if (QLayout* l = s.layout()) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
  }
  const int kol = Trunc(0.2 * W);
  s.Panel2->setFixedWidth(kol);
  const int p5b = W - kol;
  const int p5h = H;
  const int kolh = H;
  // Rows of a fixed font are as high as its letters need, not the page's share.
  const int textHojd = QFontMetrics(s.font()).height();
  const int r = fast > 0 ? std::clamp(Trunc(0.055 * kolh), textHojd + 6, textHojd + 12)
                         : Trunc(0.055 * kolh);
  const int g = Trunc(0.013 * H);
  const int m = Trunc(0.01 * p5b);
  const int c = Trunc(f * 95.0 / 8.0);

  // Number fields as wide as their numbers in the page's font.
  const int tal = QFontMetrics(s.font()).horizontalAdvance(QStringLiteral("0000000"));
  for (QLineEdit* e : s.Panel5->findChildren<QLineEdit*>()) {
    if (e->maximumWidth() >= QWIDGETSIZE_MAX || e == s.InfoEdit) continue;
    e->setMinimumWidth(tal);
    e->setMaximumWidth(tal * 3 / 2);
  }

  auto* p5 = qobject_cast<QBoxLayout*>(s.Panel5->layout());
  if (p5 != nullptr) {
    p5->setContentsMargins(m, Trunc(0.013 * p5h), m, 0);
    p5->setSpacing(g);
  }
  // The rows of the values: r high, g apart, the fields after a label column c wide.
  if (auto* rader = p5 != nullptr ? qobject_cast<QGridLayout*>(p5->itemAt(0)->layout()) : nullptr) {
    rader->setVerticalSpacing(g);
    rader->setHorizontalSpacing(5);
    rader->setColumnMinimumWidth(0, std::max(0, c - m));
    rader->setColumnMinimumWidth(2, 4 * g - 5);
  }
  for (QLineEdit* e : {s.StartNr, s.SlutNr, s.Overgkod, s.Dimension, s.Langd, s.Flode, s.Spjall,
                       s.Isolering, s.RedFakt, s.Ytrahet, s.MaskEditMinStryp, s.MaskEditMaxStryp})
    e->setFixedHeight(r);
  for (QLineEdit* e : {s.StartNr, s.SlutNr, s.Dimension, s.Spjall}) e->setFixedWidth(5 * r);
  for (QLineEdit* e : {s.Overgkod, s.Langd, s.Isolering, s.RedFakt}) e->setFixedWidth(Trunc(1.5 * r));
  s.Flode->setFixedWidth(Trunc(2.5 * r));
  // Bend counts hold a few digits, like the code.
  for (QLineEdit* e : {s.CrdBoj90, s.CrdBoj45, s.CrdBoj30, s.RektHard90, s.RektHard45, s.RektHard30,
                       s.RektMjuk90, s.RektMjuk45, s.RektMjuk30})
    e->setFixedWidth(Trunc(1.5 * r));
  s.Ytrahet->setFixedWidth(Trunc(0.11 * p5b));
  // The throttling panel: its captions whole ("Max strypning" was cut
  // short), the rest of its share for the fields.
  for (QLabel* l : s.PanelMinMaxStryp->findChildren<QLabel*>()) l->setMinimumWidth(l->sizeHint().width());
  for (QLineEdit* e : {s.MaskEditMinStryp, s.MaskEditMaxStryp})
    e->setFixedWidth(std::max(Trunc(0.14 * Trunc(0.38 * p5b)), tal * 3 / 4));
  s.PanelMinMaxStryp->layout()->invalidate();
  const int strypBehov = s.PanelMinMaxStryp->layout()->minimumSize().width();
  s.PanelMinMaxStryp->setFixedWidth(std::max(Trunc(0.38 * p5b), strypBehov));

  if (p5 != nullptr) {
    // A window narrower than the page was drawn for (fonts follow its height,
    // widths its width): the wide fields give up width before the rows would
    // leave the panel, down to what a number needs.
    for (int varv = 0; varv < 4; ++varv) {
      p5->invalidate();
      const int over = p5->minimumSize().width() - p5b;
      if (over <= 0) break;
      const int smal = std::max(tal * 3 / 2, s.StartNr->minimumWidth() - (over + 1) / 2);
      for (QLineEdit* e : {s.StartNr, s.SlutNr, s.Dimension, s.Spjall}) e->setFixedWidth(smal);
      s.PanelMinMaxStryp->setFixedWidth(
          std::max({s.PanelMinMaxStryp->minimumWidth() - over, Trunc(0.3 * p5b), strypBehov}));
      // Tall rows in a narrow window: the short fields too, down to a number's width.
      if (varv >= 2) {
        for (QLineEdit* e : {s.Overgkod, s.Langd, s.Isolering, s.RedFakt, s.Flode, s.Ytrahet})
          e->setFixedWidth(std::min(e->minimumWidth(), tal * 5 / 4));
      }
    }
  }

  s.BojarGroupBox->setFixedHeight(Trunc(0.31 * p5h));
  s.MotstandGroupBox->setFixedHeight(Trunc(0.17 * p5h));
  // The calculator keeps its fields whole: never lower than they need.
  s.KalkKSIGroupBox->setFixedSize(Trunc(0.59 * p5b),
                                  std::max(Trunc(0.11 * p5h), s.KalkKSIGroupBox->minimumSizeHint().height()));
  if (QBoxLayout* rad = LayoutMed(p5, s.KalkKSIGroupBox)) {
    rad->setSpacing(g);
    rad->setAlignment(s.KalkKSIGroupBox, Qt::AlignBottom);
  }
  // The rows and groups above take 0.93 of the page with their gaps; the
  // info line has what is left, at most 0.08.
  s.PanelInfo->setMinimumHeight(0);
  s.PanelInfo->setMaximumHeight(Trunc(0.08 * p5h));
  if (auto* info = qobject_cast<QBoxLayout*>(s.PanelInfo->layout())) {
    // The caption on the left, the text from 22 % of the panel to 4 pixels before its edge.
    info->setDirection(QBoxLayout::LeftToRight);
    info->setContentsMargins(0, 0, 4, 0);
    info->setSpacing(0);
    s.InfoStracka->setFixedWidth(Trunc(0.22 * (p5b - 2 * m)));
    // A tall, narrow window gives the caption two lines.
    s.InfoStracka->setWordWrap(true);
  }

  // The command column: its groups 0.9 of its width, one below the other.
  if (auto* kolumn = qobject_cast<QBoxLayout*>(s.Panel2->layout())) {
    const int sidmarg = (kol - Trunc(0.9 * kol)) / 2;
    const int nyTopp = Trunc(0.88 * kolh);
    const int nyHojd = Trunc(0.11 * kolh);
    kolumn->setContentsMargins(sidmarg, Trunc(0.016 * kolh), sidmarg, std::max(0, kolh - nyTopp - nyHojd));
    kolumn->setSpacing(g);
    const struct {
      const char* namn;
      double andel;
    } grupper[] = {{"StrackNrGroupBox", 0.18}, {"BlaeddraGroupBox", 0.16}, {"KopieraGroupBox", 0.2},
                   {"RaderaGroupBox", 0.13}, {"NyStrackaPanel", 0.11}};
    for (const auto& gr : grupper)
      if (auto* w = s.Panel2->findChild<QWidget*>(QString::fromLatin1(gr.namn), Qt::FindDirectChildrenOnly))
        w->setFixedHeight(Trunc(gr.andel * kolh));
    if (QLayout* ny = s.NyStracka->parentWidget()->layout()) ny->setContentsMargins(marg, marg / 2, marg, marg / 2);
    // The buttons share what their group has; 1 and not 0, which would bring
    // back the style's own minimum.
    QWidget* knappar[] = {s.NyStracka, s.BlaeddraUp, s.BlaeddraDown};
    for (QWidget* k : knappar) k->setMinimumHeight(1);
    for (QToolButton* k : {s.BlaeddraUp, s.BlaeddraDown})
      k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
}

void SkalaGranska(GranskaSida& s, int typsnitt) {
  SattStorlek(&s, typsnitt);
  const int rad = Radhojd(typsnitt);
  for (QTableView* g : {s.StringGrid1, s.StringGrid2}) {
    SattStorlek(g, typsnitt);
    g->verticalHeader()->setDefaultSectionSize(rad);
  }
  // The status memo keeps its lines whole in the new font.
  s.AnpassaMemo();
}

// ---------------------------------------------------------------- tabs

void Flikrad::SattFlikbredd(int bredd) {
  if (bredd == bredd_) return;
  bredd_ = bredd;
  // The tab row lays its tabs out again only when something it knows of changes.
  setIconSize(iconSize());
}

QSize Flikrad::tabSizeHint(int index) const {
  QSize s = QTabBar::tabSizeHint(index);
  if (bredd_ > 0) s.setWidth(bredd_);
  return s;
}

QSize Flikrad::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

Flikkontroll::Flikkontroll(QWidget* foralder) : QTabWidget(foralder), rad_(new Flikrad(this)) {
  setTabBar(rad_);
}

}  // namespace duktron::ui
