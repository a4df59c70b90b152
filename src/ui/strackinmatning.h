#pragma once
// The page "Sträckinmatning": the section editor. Until the editor's own
// fields are built, the page keeps their texts by the record's field names,
// so that blanking, loading and storing a section already work as they will.
#include <QHash>
#include <QString>

#include "ui/flik.h"

class QLabel;

namespace duktron::ui {

class StrackInmatningSida : public Flik {
  Q_OBJECT
 public:
  explicit StrackInmatningSida(bool decimalPunkt, QWidget* foralder = nullptr);

  QString Rubrik() const override { return QStringLiteral("Sträckinmatning"); }
  void Visas() override;
  void ProjektStangt() override;

  // A field's text by its record field name ("StartNr", "Langd").
  QString Falt(const QString& namn) const { return falt_.value(namn); }
  void SattFalt(const QString& namn, const QString& text) { falt_.insert(namn, text); }

  // The blank values of a new section: texts empty, numbers "0", the
  // reduction factor "1" and the roughness `ytrahetKanal`, the project's
  // default for bare ducts.
  void Blanka(const QString& ytrahetKanal);
  // Record -> fields, numbers in the system's decimal form.
  void SattPost(const Sektionspost& s);
  // Fields -> record: texts cut to their capacities, numbers through the
  // system's decimal form; results are 0. Throws KonverteringsFel naming
  // the field that holds no number.
  Sektionspost Post() const;
  // Shows AktStracka in the section number label.
  void Uppfriska();

  QLabel* StrackNr = nullptr;

 private:
  bool decimalPunkt_;
  QHash<QString, QString> falt_;
};

}  // namespace duktron::ui
