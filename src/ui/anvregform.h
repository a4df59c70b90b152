#pragma once
// The user-file editor (the separate program Anvreg): lists the users and
// work numbers of the user file and adds, renames, removes them and edits or
// clears the folder each one last worked in. Every change reads the file
// again, changes only the record concerned and writes the file in one step:
// the main window stores folders in the same file while this one is open.
#include <QString>
#include <QWidget>
#include <vector>

#include "data/poster.h"
#include "ui/anvandarfil.h"
#include "ui/dialoger.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace duktron::ui {

class TAnvregForm : public QWidget {
  Q_OBJECT
 public:
  TAnvregForm(const QString& anvandarfil, Dialoger& dialoger, QWidget* foralder = nullptr);

  // Reads the file again and shows it.
  void LasIn();
  void NyButtonClick();
  void SparaButtonClick();
  void TaBortButtonClick();
  void BladdraButtonClick();
  void TomKatalogButtonClick();

  QLabel* FilLabel = nullptr;
  QListWidget* AnvandarLista = nullptr;
  QLineEdit* NamnEdit = nullptr;
  QLineEdit* KatalogEdit = nullptr;
  QPushButton* NyButton = nullptr;
  QPushButton* SparaButton = nullptr;
  QPushButton* TaBortButton = nullptr;
  QPushButton* BladdraButton = nullptr;
  QPushButton* TomKatalogButton = nullptr;
  QPushButton* StangButton = nullptr;

 private:
  void Visa(int vald);
  void ValdAndrad();
  int Vald() const;
  // Shows what a change came to and the file as it now is.
  void Efter(Anvandarutfall utfall, int vald);

  QString fil_;
  Dialoger& dialoger_;
  std::vector<Anvandarpost> poster_;
};

}  // namespace duktron::ui
