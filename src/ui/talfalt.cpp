/*
 * Reads numbers from a dialog's line edits, first converting the trimmed text to the chosen
 * decimal separator and then parsing it, and shows numbers in their shortest form with the same
 * separator; TalInom adds an inclusive range check and throws KonverteringsFel when the check
 * fails.
 */
#include "ui/talfalt.h"

#include <QLabel>
#include <QLineEdit>

#include "data/fel.h"
#include "data/taltext.h"

namespace duktron::ui {

std::optional<double> FaltetsTal(const QLineEdit& falt, bool decimalPunkt) {
  return LasTal(DecimalFormat(falt.text().trimmed().toStdString(), decimalPunkt), decimalPunkt);
}

QString Korttal(double v, bool decimalPunkt) {
  return QString::fromStdString(DecimalFormat(Kortform(v), decimalPunkt));
}

double TalInom(const QLineEdit& falt, double min, double max, bool decimalPunkt) {
  const auto v = FaltetsTal(falt, decimalPunkt);
  // Both limits are allowed: with min 0,1 and max 10, "10" passes and "10,5" throws.
  if (v && *v >= min && *v <= max) return *v;
  // Named as the dialog names it.
  QString namn = falt.objectName();
  // The name falls back to the field's object name when no label has the field as its buddy; the
  // '&' mnemonic marks are dropped, so "Mål-&R" becomes "Mål-R".
  if (const QWidget* dialog = falt.window())
    for (const QLabel* l : dialog->findChildren<QLabel*>())
      if (l->buddy() == &falt) namn = l->text().remove(QLatin1Char('&'));
  throw KonverteringsFel((namn + QStringLiteral(": '") + falt.text() +
                          QStringLiteral("' är inget tal från ") + Korttal(min, decimalPunkt) +
                          QStringLiteral(" till ") + Korttal(max, decimalPunkt) + QStringLiteral("."))
                             .toStdString());
}

}  // namespace duktron::ui
