/*
 * Builds the about dialog: the program icon at the top left beside a column with the product name,
 * the version line, a short description, a sunken rule and the credit and contact lines, with one
 * OK button below that accepts the dialog.
 */
#include "ui/taboutbox.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/bilder.h"

namespace duktron::ui {

TAboutBox::TAboutBox(QWidget* foralder) : QDialog(foralder) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("Om.."));
  auto* ikon = new QLabel(this);
  ikon->setObjectName(QStringLiteral("ProgramIcon"));
  ikon->setPixmap(Programbild(64));
  ikon->setAlignment(Qt::AlignTop);
  auto* produkt = new QLabel(QStringLiteral("DUKTRON"), this);
  produkt->setObjectName(QStringLiteral("ProductName"));
  QFont stor = produkt->font();
  // The product name is drawn bold at 1.8 times the label's font size, so a 10-point font becomes
  // 18 points.
  stor.setPointSizeF(stor.pointSizeF() * 1.8);
  stor.setBold(true);
  produkt->setFont(stor);
  // Left empty here; the main window fills it with "Version " and the program version each time
  // before it shows the box.
  Version = new QLabel(this);
  Version->setObjectName(QStringLiteral("Version"));
  auto* kommentar = new QLabel(QStringLiteral("Kanalberäkningsprogram "), this);
  kommentar->setObjectName(QStringLiteral("Comments"));
  auto* linje = new QFrame(this);
  linje->setFrameShape(QFrame::HLine);
  linje->setFrameShadow(QFrame::Sunken);
  auto* upphov = new QLabel(QStringLiteral("Utvecklat av Alvro DATA"), this);
  upphov->setObjectName(QStringLiteral("Copyright"));
  auto* kontakt = new QLabel(
      QStringLiteral("Frågor och synpunkter tas emot av er programansvarige.\n"
                     "Manualen finns under Hjälp - Manual (F1)."),
      this);
  kontakt->setObjectName(QStringLiteral("Kontakt"));
  auto* knappar = new QDialogButtonBox(this);
  auto* ok = knappar->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKButton"));
  // As the default button, OK is pressed by Enter.
  ok->setDefault(true);
  connect(knappar, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(produkt);
  text->addWidget(Version);
  text->addWidget(kommentar);
  text->addSpacing(8);
  text->addWidget(linje);
  text->addWidget(upphov);
  text->addWidget(kontakt);
  auto* over = new QHBoxLayout;
  over->addWidget(ikon);
  over->addSpacing(12);
  over->addLayout(text, 1);
  // Given the dialog as parent, this layout is installed on it and takes ownership of the nested
  // layouts added below.
  auto* allt = new QVBoxLayout(this);
  allt->setContentsMargins(18, 18, 18, 12);
  allt->addLayout(over);
  allt->addSpacing(10);
  allt->addWidget(knappar);
  setWindowIcon(Programikon());
}

}  // namespace duktron::ui
