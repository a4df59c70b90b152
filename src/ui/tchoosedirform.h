#pragma once
// The folder dialog of the file page: a folder list with the path above it,
// a drive box, a name field and the delete button that removes an empty
// folder.
#include <QDialog>
#include <QString>

#include "ui/dialoger.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace duktron::ui {

class TChooseDirForm : public QDialog {
  Q_OBJECT
 public:
  explicit TChooseDirForm(Dialoger& dialoger, QWidget* foralder = nullptr);

  // The selected folder.
  QString Katalog() const { return katalog_; }
  void SattKatalog(const QString& katalog);
  // Reads the folder list again from the disk.
  void Uppdatera();
  // Removes the selected folder after asking; only an empty folder goes.
  void RaderaButtonClick();

  QLabel* DirLabel = nullptr;
  QListWidget* DirectoryListBox1 = nullptr;
  QComboBox* DriveComboBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* RaderaButton = nullptr;
  QPushButton* AvbrytButton = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FyllEnheter();
  void ValdPost(QListWidgetItem* post);

  Dialoger& dialoger_;
  QString katalog_;
};

}  // namespace duktron::ui
