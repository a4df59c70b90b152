#pragma once
// The projects the designer opened last, newest first, for the file menu's
// "Senaste projekt". Kept in a small text file beside the user file (one
// base path a line, UTF-8), so that an installed program keeps it in the
// user's own folder as it keeps the user file.
#include <QString>
#include <QStringList>

namespace duktron::ui {

// How many the menu offers.
inline constexpr int kMaxSenaste = 8;
inline constexpr char kSenasteNamn[] = "Senaste.txt";

class SenasteProjekt {
 public:
  // The list kept in `fil`; a missing or unreadable file is an empty list.
  explicit SenasteProjekt(QString fil = QString());

  // Newest first, at most kMaxSenaste, each a project's base path.
  const QStringList& Lista() const { return lista_; }
  // `filBas` was opened: it goes first (once), the oldest beyond the
  // limit goes, and the file is written (a file that cannot be written
  // keeps the list for this run only).
  void Oppnad(const QString& filBas);
  const QString& Fil() const { return fil_; }

 private:
  QString fil_;
  QStringList lista_;
};

}  // namespace duktron::ui
