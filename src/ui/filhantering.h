#pragma once
// The page "Filhantering": users and work numbers, the project files, delete,
// add-on programs, the print text settings and the screen resolution. The
// project commands behind its buttons belong to the main window (the menu
// has them too); the users, the print settings and the make table are the
// page's own.
#include <QString>

#include "ui/flik.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace duktron::ui {

class FilhanteringSida : public Flik {
  Q_OBJECT
 public:
  explicit FilhanteringSida(QWidget* foralder = nullptr);

  QString Rubrik() const override { return QStringLiteral("Filhantering"); }
  // The print settings travel with the general record.
  void SparaAndringar() override;
  void VisaAllman(const Allmanpost& a) override;
  void SparaIAllman(Allmanpost& a) override;

  // The user file this run works with; its names fill the list.
  void LasAnvandarfil(const QString& fil);
  const QString& Anvandarfil() const { return anvandarfil_; }
  // The name entered in the user field; empty means no user.
  QString Anvandare() const;

  void NyAnvButtonClick();
  void UserComboBoxClick();
  void UserComboBoxDblClick();
  // Stores the chosen project's folder for the current user.
  void UserInfoUpDate();
  void RedigeraUserButtonClick();

  QComboBox* UserComboBox = nullptr;
  QPushButton* NyAnvButton = nullptr;
  QPushButton* RedigeraUserButton = nullptr;
  QPushButton* NyFilButton = nullptr;
  QPushButton* SaveAsButton = nullptr;
  QPushButton* KopieraInFil = nullptr;
  QPushButton* RaderaFilButton = nullptr;
  QPushButton* RaderBiblButton = nullptr;
  QPushButton* KonverteringsButton = nullptr;
  QSpinBox* TextStorlek = nullptr;
  QSpinBox* RadAvst = nullptr;
  QLabel* Pixels = nullptr;
  // The make's additional loss per diameter; filled by the general page.

 protected:
  bool eventFilter(QObject* objekt, QEvent* e) override;

 private:
  QString ProjektKatalog() const;

  QString anvandarfil_;
};

}  // namespace duktron::ui
