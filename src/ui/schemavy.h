#pragma once
// The network schematic in the window: the same picture as on paper
// (reports/schema.h), drawn at any zoom. The wheel and Ctrl+plus/minus zoom,
// Ctrl+0 and "Anpassa" fit the whole network, dragging pans; a click marks a
// section and reports it, a double click asks for it in the section editor.
//
// Only what is in sight is painted, and texts too small to be read are left
// out, so that a zoom step stays quick on a network of a thousand sections.
#include <QAbstractScrollArea>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "calc/natschema.h"
#include "data/projektbild.h"
#include "reports/schema.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace duktron::ui {

class SchemaYta : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit SchemaYta(QWidget* foralder = nullptr);

  // A new drawing. The zoom and the position stay when the picture keeps
  // its size (the same network drawn again), else the whole is fitted.
  void Visa(Natschema n, bool visaTryck);
  void Tom();
  const Natschema& Natet() const { return natet_; }
  const rapport::Schemabild& Bild() const { return bild_; }

  // Zoom: pixels on screen per pixel of the picture.
  double Skala() const { return skala_; }
  void Anpassa();
  // Zooms by `faktor` keeping the picture's point under `kring` (viewport
  // pixels) where it is.
  void Zooma(double faktor, QPointF kring);
  void ZoomaIn();
  void ZoomaUt();

  // Marks the section of record `index` and brings it to the middle, at a
  // zoom where it can be read. False when the drawing does not hold it.
  bool Centrera(int index);
  int Markerad() const { return markerad_; }

  // The record of the section drawn at a viewport point; 0 where none is.
  int SektionVid(QPoint punkt) const;
  // The viewport point at the middle of a section's line.
  QPoint PunktFor(int index) const;

 signals:
  void Klickad(int index);  // 0: beside every section
  void Dubbelklickad(int index);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void MattOm();
  void SattSkala(double skala);
  void UppdateraRullister();
  // Picture <-> viewport.
  QPointF TillBild(QPointF vy) const;
  QPointF TillVy(QPointF bild) const;
  QPointF Forskjutning() const;  // where the picture's origin lies at no scrolling
  double MinstaSkala() const;

  Natschema natet_;
  rapport::Schemabild bild_;
  std::vector<QString> texter_;  // the picture's texts, converted once
  bool visaTryck_ = false;
  double skala_ = 1.0;
  bool anpassaNar_ = false;  // fit once the viewport has its size
  int markerad_ = 0;
  std::optional<QPoint> tryckt_;  // where the button went down
  QPoint forraDrag_;
  bool drar_ = false;
  QFont font_;
  double ascent_ = 0;
};

class SchemaVy : public QWidget {
  Q_OBJECT
 public:
  explicit SchemaVy(QWidget* foralder = nullptr);

  // The drawing of a project's normal or flow-adapted file. Throws what
  // reading the files throws; the view keeps what it showed then.
  void Ladda(const Projektbild& bild, bool flodesanpassad, bool m3h);
  void Tom();

  bool VisaTryck() const;
  bool EnSida() const;
  // The info text of the section of record `index`.
  QString InfoFor(int index) const;

  SchemaYta* Yta = nullptr;
  QLabel* Noter = nullptr;
  QToolButton* AnpassaButton = nullptr;
  QToolButton* ZoomaInButton = nullptr;
  QToolButton* ZoomaUtButton = nullptr;
  QCheckBox* TryckCheckBox = nullptr;
  QCheckBox* EnSidaCheckBox = nullptr;

 private:
  void VisaNoter();
};

}  // namespace duktron::ui
