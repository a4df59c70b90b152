// Turns the manual's Markdown chapters into one PDF with Qt's own text
// layout and PDF writer: a title page, a table of contents with page numbers,
// every chapter on a new page, a running foot on every page, a numbered
// caption under every picture, the head row of a table repeated on every
// page it runs over, and Swedish quotation marks (”…”) in the running text.
//
//   duktron-manualpdf UT.pdf VERSION BILDKATALOG[:BILDKATALOG...] KAPITEL.md...
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

constexpr int kDpi = 300;
constexpr double kMarginalMm = 20.0;
// A screenshot is shown as if the screen had this many pixels per inch, at
// most as wide as the text.
constexpr double kBildDpi = 120.0;
// Picture sizes and tab stops are given in pixels of a 96 dpi screen; the
// layout scales them to the device.
constexpr double kSkarm = kDpi / 96.0;

double Mm(double mm) { return mm / 25.4 * kDpi; }
// Vertical margins, cell paddings and picture sizes in the formats are taken
// as pixels of a 96 dpi screen and scaled to the device by the layout.
double Px(double mm) { return Mm(mm) / kSkarm; }

// Code keeps its columns: one monospaced font that holds every sign the
// formulas use (sub- and superscript digits, Greek letters), small enough for
// about 88 characters on a line.
QFont Kodfont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(9);
  return f;
}

// Qt's Markdown reader marks every line of a code block with its language,
// empty for an indented block.
bool ArKod(const QTextBlock& b) {
  return b.blockFormat().nonBreakableLines() || b.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage) ||
         b.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

bool ArKodfragment(const QTextCharFormat& cf) {
  return cf.fontFixedPitch() || cf.fontFamilies().toStringList().contains(QStringLiteral("monospace"));
}

struct Rubrik {
  int niva;
  QString text;
  int block;  // block number in the finished document
};

QString LasText(const QString& fil) {
  QFile f(fil);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "manualpdf: kan inte läsa %s\n", qPrintable(fil));
    std::exit(2);
  }
  return QString::fromUtf8(f.readAll());
}

// Loads every picture the text names and sizes it for the page.
int LaddaBilder(QTextDocument& doc, const QStringList& kataloger, double textbredd) {
  struct Bild {
    int position;
    int langd;
    QTextImageFormat format;
  };
  // Collected first: changing a format splits the fragments being walked.
  std::vector<Bild> bilder;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        bilder.push_back({it.fragment().position(), it.fragment().length(),
                          it.fragment().charFormat().toImageFormat()});
  int saknas = 0;
  for (Bild& b : bilder) {
    // "sida.png#60": a picture of paper, set at 60 % of the text's width
    // whatever its pixels.
    QString fil = b.format.name();
    double andel = 0;
    if (const auto i = fil.lastIndexOf(QLatin1Char('#')); i > 0) {
      andel = fil.mid(i + 1).toDouble() / 100.0;
      fil = fil.left(i);
    }
    QImage bild;
    for (const QString& k : kataloger)
      if (bild.load(QDir(k).filePath(fil))) break;
    if (bild.isNull()) {
      std::fprintf(stderr, "manualpdf: bilden %s saknas\n", qPrintable(fil));
      ++saknas;
      continue;
    }
    doc.addResource(QTextDocument::ImageResource, QUrl(b.format.name()), bild);
    const double bredd =
        andel > 0 ? textbredd * std::min(andel, 1.0) : std::min(textbredd, bild.width() * kDpi / kBildDpi);
    b.format.setWidth(bredd / kSkarm);
    b.format.setHeight(bredd / kSkarm * bild.height() / bild.width());
    QTextCursor c(&doc);
    c.setPosition(b.position);
    c.setPosition(b.position + b.langd, QTextCursor::KeepAnchor);
    c.setCharFormat(b.format);
    if (andel > 0) {
      // A page of paper stands in the middle, as its caption does.
      QTextBlockFormat bf = c.blockFormat();
      bf.setAlignment(Qt::AlignHCenter);
      c.setBlockFormat(bf);
    }
  }
  return saknas;
}

void FormaTabeller(QTextDocument& doc) {
  for (QTextFrame* ram : doc.rootFrame()->childFrames()) {
    auto* tabell = qobject_cast<QTextTable*>(ram);
    if (!tabell) continue;
    QTextTableFormat f = tabell->format();
    f.setBorder(1);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(QColor(150, 163, 176));
    f.setBorderCollapse(true);
    f.setCellPadding(Px(1.3));
    f.setCellSpacing(0);
    f.setTopMargin(Px(2));
    f.setBottomMargin(Px(3.5));
    // A table split over pages keeps its heads on each.
    f.setHeaderRowCount(1);
    tabell->setFormat(f);
    for (int k = 0; k < tabell->columns(); ++k) {
      QTextTableCell cell = tabell->cellAt(0, k);
      QTextCharFormat cf = cell.format();
      cf.setBackground(QColor(222, 230, 240));
      cell.setFormat(cf);
    }
  }
}

// Code blocks in the code font, each line unbroken; a line wider than the
// text is an error of the chapter, not something to wrap. Inline code gets
// the same face, a little larger to match the text's x-height.
int FormaKod(QTextDocument& doc, QPaintDevice* enhet, double textB) {
  const QFont kod = Kodfont();
  QFont iText = kod;
  iText.setPointSizeF(9.4);
  const QFontMetricsF matt(kod, enhet);
  int fel = 0;
  QTextBlock b = doc.begin();
  while (b.isValid()) {
    if (b.blockFormat().headingLevel() == 0 && ArKod(b)) {
      const QTextBlock forsta = b;
      QTextBlock sista = b;
      for (; b.isValid() && ArKod(b); b = b.next()) sista = b;
      for (QTextBlock k = forsta;; k = k.next()) {
        QTextCursor c(k);
        QTextBlockFormat bf = k.blockFormat();
        bf.setNonBreakableLines(true);
        bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        bf.setTopMargin(k == forsta ? Px(1) : 0);
        bf.setBottomMargin(k == sista ? Px(2) : 0);
        c.setBlockFormat(bf);
        QTextCharFormat cf;
        cf.setFont(kod, QTextCharFormat::FontPropertiesAll);
        c.setBlockCharFormat(cf);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.mergeCharFormat(cf);
        if (matt.horizontalAdvance(k.text()) > textB) {
          std::fprintf(stderr, "manualpdf: kodraden är bredare än sidan: %s\n", qPrintable(k.text()));
          ++fel;
        }
        if (k == sista) break;
      }
      continue;
    }
    struct Del {
      int position, langd;
    };
    std::vector<Del> delar;
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (ArKodfragment(it.fragment().charFormat()))
        delar.push_back({it.fragment().position(), it.fragment().length()});
    for (const Del& d : delar) {
      QTextCursor c(&doc);
      c.setPosition(d.position);
      c.setPosition(d.position + d.langd, QTextCursor::KeepAnchor);
      QTextCharFormat cf;
      cf.setFont(iText, QTextCharFormat::FontPropertiesSpecifiedOnly);
      cf.setFontFamilies({iText.family()});
      cf.setFontPointSize(iText.pointSizeF());
      c.mergeCharFormat(cf);
    }
    b = b.next();
  }
  return fel;
}

// An option or a name in running text is not broken at its hyphens
// ("--leak-" at a line's end, "circular" on the next): the line ends before
// it instead. Needs the layout, so it runs once the page width is set.
void HallKodHel(QTextDocument& doc) {
  const QString familj = Kodfont().family();
  for (int varv = 0; varv < 500; ++varv) {
    doc.documentLayout()->documentSize();
    bool andrat = false;
    for (QTextBlock b = doc.begin(); b.isValid() && !andrat; b = b.next()) {
      const QTextLayout* l = b.layout();
      if (b.blockFormat().nonBreakableLines() || !l || l->lineCount() < 2) continue;
      const QString text = b.text();
      for (auto it = b.begin(); !it.atEnd() && !andrat; ++it) {
        const QTextFragment f = it.fragment();
        if (!f.charFormat().fontFamilies().toStringList().contains(familj)) continue;
        const int fs = f.position() - b.position();
        const int fe = fs + f.length();
        for (int i = 0; i + 1 < l->lineCount(); ++i) {
          const QTextLine rad = l->lineAt(i);
          const int slut = rad.textStart() + rad.textLength();
          if (slut <= fs || slut >= fe || text.at(slut - 1) != QLatin1Char('-')) continue;
          int fran = slut - 1;
          while (fran > fs && !text.at(fran - 1).isSpace()) --fran;
          // A word that fills a line alone breaks where it must.
          if (fran <= rad.textStart()) continue;
          QTextCursor c(&doc);
          c.setPosition(b.position() + fran);
          c.insertText(QString(QChar::LineSeparator));
          andrat = true;
          break;
        }
      }
    }
    if (!andrat) return;
  }
}

// The narrowest and widest a paragraph can be set: its widest unbreakable
// piece, and all of it on one line (device units).
std::pair<double, double> Bredder(const QTextBlock& b, QPaintDevice* enhet) {
  const QString text = b.text();
  std::vector<double> x(text.size() + 1, 0.0);
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    const QFontMetricsF fm(f.charFormat().font(), enhet);
    const int start = f.position() - b.position();
    for (int i = start; i < start + f.length() && i < text.size(); ++i)
      x[i + 1] = fm.horizontalAdvance(text.at(i));
  }
  for (size_t i = 1; i < x.size(); ++i) x[i] += x[i - 1];
  double minst = 0;
  QTextBoundaryFinder brytning(QTextBoundaryFinder::Line, text);
  int fran = 0;
  for (int till = brytning.toNextBoundary(); till > 0; till = brytning.toNextBoundary()) {
    int slut = till;
    while (slut > fran && text.at(slut - 1).isSpace()) --slut;
    minst = std::max(minst, x[slut] - x[fran]);
    fran = till;
  }
  return {minst, x.back()};
}

// A table wider than the text gets its columns as a browser would: each at
// least as wide as its widest word, the rest shared out by how much text a
// column holds. Qt's own choice would cut words in the middle.
void BreddaKolumner(QTextDocument& doc, QPaintDevice* enhet, double textB) {
  for (QTextFrame* ram : doc.rootFrame()->childFrames()) {
    auto* tabell = qobject_cast<QTextTable*>(ram);
    if (!tabell) continue;
    const int n = tabell->columns();
    QTextTableFormat f = tabell->format();
    // Padding on both sides, the border and a little air against rounding.
    const double extra = 2 * f.cellPadding() * kSkarm + f.border() * kSkarm + Mm(0.8);
    std::vector<double> minst(n, extra), storst(n, extra);
    for (int r = 0; r < tabell->rows(); ++r)
      for (int k = 0; k < n; ++k) {
        const QTextTableCell cell = tabell->cellAt(r, k);
        if (cell.row() != r || cell.column() != k || cell.columnSpan() != 1) continue;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
          const QTextBlock b = it.currentBlock();
          if (!b.isValid()) continue;
          const auto [mn, mx] = Bredder(b, enhet);
          minst[k] = std::max(minst[k], mn + extra);
          storst[k] = std::max(storst[k], mx + extra);
        }
      }
    double summaMin = 0, summaMax = 0;
    for (int k = 0; k < n; ++k) summaMin += minst[k], summaMax += storst[k];
    if (summaMax <= textB) continue;
    // Narrow columns (numbers, units, short names) are set whole first,
    // as long as the others keep room for their widest words; the rest share
    // what is left by how much text they hold.
    std::vector<int> ordning(n);
    for (int k = 0; k < n; ++k) ordning[k] = k;
    std::sort(ordning.begin(), ordning.end(), [&](int a, int b) { return storst[a] < storst[b]; });
    std::vector<double> bredd(minst);
    std::vector<bool> hel(n, false);
    double kvar = textB - summaMin;
    for (int k : ordning) {
      if (storst[k] > 0.3 * textB || storst[k] - minst[k] > kvar) break;
      kvar -= storst[k] - minst[k];
      bredd[k] = storst[k];
      hel[k] = true;
    }
    double spann = 0;
    for (int k = 0; k < n; ++k)
      if (!hel[k]) spann += storst[k] - minst[k];
    for (int k = 0; k < n; ++k)
      if (!hel[k] && spann > 0 && kvar > 0) bredd[k] += kvar * (storst[k] - minst[k]) / spann;
    double summa = 0;
    for (double w : bredd) summa += w;
    QList<QTextLength> krav;
    for (int k = 0; k < n; ++k) krav << QTextLength(QTextLength::PercentageLength, 100.0 * bredd[k] / summa);
    f.setColumnWidthConstraints(krav);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tabell->setFormat(f);
  }
}

// Headings: the chapters start on a new page and carry the colour of the
// program's art.
std::vector<Rubrik> FormaRubriker(QTextDocument& doc) {
  std::vector<Rubrik> ut;
  bool forsta = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const int niva = b.blockFormat().headingLevel();
    if (niva == 0) continue;
    QTextCursor c(b);
    QTextBlockFormat bf = b.blockFormat();
    QTextCharFormat cf;
    cf.setForeground(QColor(21, 64, 112));
    cf.setFontWeight(QFont::Bold);
    if (niva == 1) {
      if (!forsta) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      forsta = false;
      bf.setBottomMargin(Px(7));
      cf.setFontPointSize(20);
    } else if (niva == 2) {
      bf.setTopMargin(Px(8));
      bf.setBottomMargin(Px(2.5));
      cf.setFontPointSize(14);
    } else {
      bf.setTopMargin(Px(5));
      bf.setBottomMargin(Px(1.5));
      cf.setFontPointSize(11.5);
    }
    c.setBlockFormat(bf);
    c.select(QTextCursor::BlockUnderCursor);
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(cf);
    if (niva <= 2) ut.push_back({niva, b.text(), b.blockNumber()});
  }
  return ut;
}

// Marks of the contents lines, characters no chapter uses.
const QString kRad1 = QStringLiteral("⟦1⟧");
const QString kRad2 = QStringLiteral("⟦2⟧");
const QString kTabb = QStringLiteral("⟦T⟧");
const QString kBildtext = QStringLiteral("⟦B⟧");

// A picture that stands alone on its line gets a caption below it: "Bild N."
// and its alternative text.
QString Bildtexter(const QString& markdown) {
  static const QRegularExpression bild(QStringLiteral(R"(^!\[([^\]]+)\]\(([^)]+)\)\s*$)"));
  QStringList rader = markdown.split(QLatin1Char('\n'));
  QStringList ut;
  bool kod = false;
  int nr = 0;
  for (const QString& r : rader) {
    ut << r;
    if (r.startsWith(QLatin1String("```"))) kod = !kod;
    if (kod) continue;
    const auto m = bild.match(r);
    // The title page's picture is the program's, no figure of the text.
    if (!m.hasMatch() || m.captured(2) == QLatin1String("startbild.png")) continue;
    ut << QString() << kBildtext + QStringLiteral("Bild %1. ").arg(++nr) + m.captured(1) << QString();
  }
  return ut.join(QLatin1Char('\n'));
}

// The captions set small and centred under their pictures; returns the
// captions' block numbers.
std::set<int> FormaBildtexter(QTextDocument& doc) {
  std::set<int> ut;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (!b.text().startsWith(kBildtext)) continue;
    ut.insert(b.blockNumber());
    QTextCursor c(b);
    QTextBlockFormat bf = b.blockFormat();
    bf.setAlignment(Qt::AlignHCenter);
    bf.setTopMargin(Px(1));
    bf.setBottomMargin(Px(4));
    c.setBlockFormat(bf);
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, static_cast<int>(kBildtext.size()));
    c.removeSelectedText();
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat cf;
    cf.setFontItalic(true);
    cf.setFontPointSize(9);
    cf.setForeground(QColor(60, 70, 80));
    c.mergeCharFormat(cf);
  }
  return ut;
}

// Straight double quotes of the running text become the Swedish ”…”; code
// keeps its own.
void SvenskaCitattecken(QTextDocument& doc) {
  std::vector<int> platser;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (ArKod(b)) continue;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (ArKodfragment(f.charFormat()) || f.charFormat().isImageFormat()) continue;
      const QString t = f.text();
      for (int i = 0; i < t.size(); ++i)
        if (t.at(i) == QLatin1Char('"')) platser.push_back(f.position() + i);
    }
  }
  // One character for one: the positions found stay valid.
  for (const int p : platser) {
    QTextCursor c(&doc);
    c.setPosition(p);
    c.setPosition(p + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat cf = c.charFormat();
    c.insertText(QStringLiteral("”"), cf);
  }
}

// Writes the contents into the text before its second chapter: one marked
// paragraph per chapter and section heading that follows.
QString Innehall(const QString& markdown) {
  QStringList rader = markdown.split(QLatin1Char('\n'));
  QStringList lista;
  int andraKapitel = -1;
  int kapitel = 0;
  bool kod = false;
  for (int i = 0; i < rader.size(); ++i) {
    const QString& r = rader[i];
    if (r.startsWith(QLatin1String("```"))) kod = !kod;
    if (kod) continue;
    const bool h1 = r.startsWith(QLatin1String("# "));
    const bool h2 = r.startsWith(QLatin1String("## "));
    if (h1 && ++kapitel == 2) andraKapitel = i;
    if (kapitel < 2 || !(h1 || h2)) continue;
    const QString text = r.mid(h1 ? 2 : 3).trimmed();
    lista << (h1 ? kRad1 : kRad2) + text + kTabb + QStringLiteral("000")
          << QString();
  }
  if (andraKapitel < 0) return markdown;
  QStringList innehall{QStringLiteral("# Innehåll"), QString()};
  innehall += lista;
  for (int i = innehall.size() - 1; i >= 0; --i) rader.insert(andraKapitel, innehall[i]);
  return rader.join(QLatin1Char('\n'));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 5) {
    std::fputs("Användning: duktron-manualpdf UT.pdf VERSION BILDKATALOG[:...] KAPITEL.md...\n",
               stderr);
    return 64;
  }
  const QString ut = QString::fromLocal8Bit(argv[1]);
  const QString version = QString::fromLocal8Bit(argv[2]);
  const QStringList bildkataloger = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(':'));
  QString markdown;
  for (int i = 4; i < argc; ++i) markdown += LasText(QString::fromLocal8Bit(argv[i])) + QStringLiteral("\n\n");
  markdown.replace(QStringLiteral("@VERSION@"), version);
  markdown = Innehall(markdown);
  markdown = Bildtexter(markdown);

  QDir().mkpath(QFileInfo(ut).absolutePath());
  const QString tillfallig = ut + QStringLiteral(".tmp");
  QPdfWriter pdf(tillfallig);
  pdf.setResolution(kDpi);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setTitle(QStringLiteral("DUKTRON %1 – Användarmanual").arg(version));
  pdf.setCreator(QStringLiteral("DUKTRON"));

  const double sidB = pdf.width();
  const double sidH = pdf.height();
  const double textB = sidB - 2 * Mm(kMarginalMm);
  const double textH = sidH - 2 * Mm(kMarginalMm) - Mm(8);

  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&pdf);
  QFont grund(QStringLiteral("Liberation Sans"));
  grund.setPointSizeF(10.5);
  doc.setDefaultFont(grund);
  doc.setDocumentMargin(0);
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  int fel = LaddaBilder(doc, bildkataloger, textB);
  FormaTabeller(doc);
  const std::set<int> bildtexter = FormaBildtexter(doc);
  std::vector<Rubrik> rubriker = FormaRubriker(doc);
  fel += FormaKod(doc, &pdf, textB);
  SvenskaCitattecken(doc);
  const double radhojd = QFontMetricsF(grund, &pdf).lineSpacing() * 1.12 / kSkarm;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 0 || b.blockFormat().nonBreakableLines()) continue;
    QTextBlockFormat bf = b.blockFormat();
    if (QTextCursor(b).currentTable()) {
      // A cell's padding is its margin.
      bf.setTopMargin(0);
      bf.setBottomMargin(b.next().isValid() && QTextCursor(b.next()).currentTable() &&
                                 QTextCursor(b.next()).currentTable()->cellAt(b.next().position()) ==
                                     QTextCursor(b).currentTable()->cellAt(b.position())
                             ? Px(1.2)
                             : 0);
      // Every line of a table as high as a line of text, whatever its font:
      // Qt moves a row to the next page only when none of its cells' first
      // lines fits, and a lower line of code would keep half the row behind.
      bf.setLineHeight(radhojd, QTextBlockFormat::FixedHeight);
    } else {
      if (bf.bottomMargin() == 0) bf.setBottomMargin(Px(1.8));
      bf.setLineHeight(112, QTextBlockFormat::ProportionalHeight);
    }
    QTextCursor(b).setBlockFormat(bf);
  }
  BreddaKolumner(doc, &pdf, textB);

  // The table of contents: its lines were written into the text as
  // marked paragraphs (see Innehall); here they get their tab stop, and
  // their numbers once the pages are known. A placeholder of the same width
  // keeps the page breaks where they fall.
  std::vector<int> innehallsrader;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QString t = b.text();
    const bool n1 = t.startsWith(kRad1);
    if (!n1 && !t.startsWith(kRad2)) continue;
    QTextCursor c(b);
    QTextBlockFormat rad = b.blockFormat();
    rad.setTabPositions({QTextOption::Tab((textB - Mm(n1 ? 1 : 7)) / kSkarm, QTextOption::RightTab)});
    rad.setLeftMargin(n1 ? 0 : Mm(6));
    rad.setTopMargin(n1 ? Px(6.9) : 0);
    rad.setBottomMargin(Px(1.25));
    c.setBlockFormat(rad);
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat radC;
    radC.setFontPointSize(n1 ? 11 : 10);
    radC.setFontWeight(n1 ? QFont::Bold : QFont::Normal);
    c.setCharFormat(radC);
    const QString ny = t.mid(kRad1.size()).replace(kTabb, QStringLiteral("\t"));
    c.insertText(ny, radC);
    innehallsrader.push_back(b.blockNumber());
  }
  // The headings listed are those after the contents.
  std::vector<int> listade;
  if (!innehallsrader.empty())
    for (const Rubrik& r : rubriker)
      if (r.block > innehallsrader.back()) listade.push_back(r.block);
  if (listade.size() != innehallsrader.size()) {
    std::fprintf(stderr, "manualpdf: innehållet har %zu rader men %zu rubriker\n",
                 innehallsrader.size(), listade.size());
    ++fel;
  }

  doc.setPageSize(QSizeF(textB, textH));
  HallKodHel(doc);
  // Where a block's first line is set (a line that did not fit is moved to
  // the next page inside its block), and on which page (from 0).
  auto forstaRad = [&](const QTextBlock& b) {
    const QRectF r = doc.documentLayout()->blockBoundingRect(b);
    const QTextLayout* l = b.layout();
    return r.top() + (l && l->lineCount() > 0 ? l->lineAt(0).y() : 0.0);
  };
  auto sida = [&](double y) { return static_cast<int>(std::floor((y + 1) / textH)); };
  // A heading stays with what follows it, the lines of a code block stay
  // together, and so does a paragraph that ends in a colon with what it
  // introduces. Qt knows no such rule; a page break before the group does it.
  // A picture stays with its caption too.
  auto hallerIhop = [&bildtexter](const QTextBlock& b) {
    const QTextBlock n = b.next();
    if (!n.isValid()) return false;
    if (b.blockFormat().headingLevel() > 0 || bildtexter.count(n.blockNumber())) return true;
    if (b.blockFormat().nonBreakableLines()) return n.blockFormat().nonBreakableLines();
    return !QTextCursor(b).currentTable() && b.text().trimmed().endsWith(QLatin1Char(':'));
  };
  for (int varv = 0; varv < 500; ++varv) {
    // The layout is lazy; the page numbers need all of it.
    doc.documentLayout()->documentSize();
    bool flyttat = false;
    for (QTextBlock b = doc.begin(); b.isValid() && !flyttat; b = b.next()) {
      if (!hallerIhop(b)) continue;
      // A heading over a table goes with the table's first row of data, not
      // only its header.
      QTextBlock foljer = b.next();
      if (QTextTable* t = QTextCursor(foljer).currentTable();
          t && t->rows() > 1 && b.blockFormat().headingLevel() > 0 && !QTextCursor(b).currentTable())
        foljer = t->cellAt(1, 0).firstCursorPosition().block();
      if (sida(forstaRad(b)) == sida(forstaRad(foljer))) continue;
      QTextBlock start = b;
      while (start.previous().isValid() && hallerIhop(start.previous())) start = start.previous();
      QTextBlockFormat bf = start.blockFormat();
      // A group longer than a page, or one already at a page's top, stays.
      const double y = forstaRad(start);
      if ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) || y - sida(y) * textH < Mm(15))
        continue;
      bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(start).setBlockFormat(bf);
      flyttat = true;
    }
    if (!flyttat) break;
  }
  auto sidaFor = [&](int blocknummer) { return sida(forstaRad(doc.findBlockByNumber(blocknummer))) + 1; };
  for (size_t i = 0; i < innehallsrader.size() && i < listade.size(); ++i) {
    QTextCursor c(doc.findBlockByNumber(innehallsrader[i]));
    c.movePosition(QTextCursor::EndOfBlock);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
    c.insertText(QString::number(sidaFor(listade[i])));
  }

  doc.documentLayout()->documentSize();
  const int sidor = doc.pageCount();
  QPainter p(&pdf);
  // Screenshots blur as JPEG.
  p.setRenderHint(QPainter::LosslessImageRendering);
  QFont fot(QStringLiteral("Liberation Sans"));
  fot.setPointSizeF(8.5);
  for (int s = 0; s < sidor; ++s) {
    if (s > 0) pdf.newPage();
    p.save();
    p.translate(Mm(kMarginalMm), Mm(kMarginalMm));
    // Short of the page's end: the top row of a picture set at the top of the
    // next page would show here as a hairline.
    p.setClipRect(QRectF(0, 0, textB, textH - 2));
    p.translate(0, -s * textH);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // Lines the layout set a hair above the page's edge (rounding) belong to
    // the next page; with the full page as clip they were drawn, hidden, on
    // both, and text taken from the PDF held them twice. (Qt still draws the
    // one line above the clip of a paragraph running over from the page
    // before, hidden by the painter's clip.)
    ctx.clip = QRectF(0, s * textH + 0.5, textB, textH - 1);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
    if (s == 0) continue;
    p.setFont(fot);
    p.setPen(QColor(90, 100, 110));
    const double y = sidH - Mm(kMarginalMm) + Mm(2);
    p.drawLine(QPointF(Mm(kMarginalMm), y), QPointF(sidB - Mm(kMarginalMm), y));
    const QRectF fotrad(Mm(kMarginalMm), y + Mm(1), textB, Mm(6));
    p.drawText(fotrad, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("DUKTRON %1 – Användarmanual").arg(version));
    p.drawText(fotrad, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Sida %1").arg(s + 1));
  }
  p.end();
  QFile::remove(ut);
  if (!QFile::rename(tillfallig, ut)) {
    std::fprintf(stderr, "manualpdf: kan inte skriva %s\n", qPrintable(ut));
    return 2;
  }
  std::printf("manualpdf: %d sidor\n", sidor);
  return fel == 0 ? 0 : 1;
}
