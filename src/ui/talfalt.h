#pragma once
// Numbers in a dialog's fields, read and shown with the system's decimal
// separator, as the limits and the sizing dialogs both take them.
#include <QString>
#include <optional>

class QLineEdit;

namespace duktron::ui {

// The number a field holds, or nothing when it holds none.
std::optional<double> FaltetsTal(const QLineEdit& falt, bool decimalPunkt);

// A number in its shortest form: "0,8", "12".
QString Korttal(double v, bool decimalPunkt);

// The field's number when it lies from `min` to `max`; otherwise
// KonverteringsFel naming the field by the label that points at it
// ("Mål-R: '1,2,3' är inget tal från 0,1 till 10.").
double TalInom(const QLineEdit& falt, double min, double max, bool decimalPunkt);

}  // namespace duktron::ui
