#pragma once
// The window does not anchor its controls: on every resize it places the
// groups of its pages and sizes their fonts as fractions of the page, so that
// a small laptop screen and a large monitor show the same picture, only
// smaller or larger. Every product is truncated toward zero.
#include <QTabBar>
#include <QTabWidget>

namespace duktron::ui {

class AllmIndataSida;
class FilhanteringSida;
class GranskaSida;
class StrackInmatningSida;

// Truncation toward zero of a fraction of a size.
inline int Trunc(double x) { return static_cast<int>(x); }

// Font sizes in points.
//   tab captions, the calculation and review pages: 0.016 x window height
//   the file and general pages: 0.02 x page height
// A window at its smallest, 490 high, gives 7 and 7.
int FlikarnasTypsnitt(int fonsterHojd);
int SidansTypsnitt(int sidHojd);
// The pages' font in a page W wide: as above, but never more than W / 76
// points. The pages' captions need about 76 pixels of width per point (at
// 784 pixels 10 points fit and 11 do not; at 984, 13 and 14): a window
// narrower than 1.5 times its height would otherwise cut them (800 x 1080
// gives 10 points rather than 19). Wider windows get the font of their height.
inline constexpr double kBreddPerPunkt = 76.0;
int SidansTypsnitt(int sidHojd, int sidBredd);
// Row height of the review grids for their font size: 17/8 of it.
int Radhojd(int typsnitt);

// The view choice "Textstorlek: fast": the letters keep this size whatever
// the window's, so that a larger window shows more rather than larger. The
// system's own size, at least 9 points.
int FastTypsnitt();

// Where the groups of the page "Filhantering" go in a page of W x H. The
// font follows the page unless `typsnitt` (points) is given.
void SkalaFilhantering(FilhanteringSida& sida, int W, int H, int typsnitt = 0);
// Where the groups of the page "Allmänna indata" go in a page of W x H.
void SkalaAllmIndata(AllmIndataSida& sida, int W, int H, int typsnitt = 0);
// The section editor in a page of W x H: the command column on the right,
// the rows of the values, the groups below them.
void SkalaStrackinmatning(StrackInmatningSida& sida, int W, int H, int typsnitt = 0);
// The review page and its grids in `typsnitt` points.
void SkalaGranska(GranskaSida& sida, int typsnitt);

// Tab width of a page control `bredd` wide with `antal` pages: each tab an
// equal share, one pixel narrower.
inline int Flikbredd(int bredd, int antal) { return antal > 0 ? Trunc(double(bredd) / antal) - 1 : 0; }

// A tab row whose tabs may all share one width; 0 lets each tab take what
// its caption needs.
class Flikrad : public QTabBar {
  Q_OBJECT
 public:
  using QTabBar::QTabBar;
  void SattFlikbredd(int bredd);
  int Flikbredden() const { return bredd_; }
  // The width the caption of tab `index` needs in the tab's own font.
  int Behov(int index) const { return QTabBar::tabSizeHint(index).width(); }

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;

 private:
  int bredd_ = 0;
};

// The page control with such a tab row.
class Flikkontroll : public QTabWidget {
  Q_OBJECT
 public:
  explicit Flikkontroll(QWidget* foralder = nullptr);
  Flikrad* Flikar() const { return rad_; }

 private:
  Flikrad* rad_;
};

}  // namespace duktron::ui
