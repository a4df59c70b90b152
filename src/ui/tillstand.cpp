/*
 * Converts paths between screen text and std::filesystem, writes today's date for the date fields,
 * and finds companion programs beside the program. On Windows paths go through wide strings.
 * Elsewhere they go through Qt's file-name encoding, so Sokvag and SokvagText undo each other.
 */
#include "ui/tillstand.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>

#include "data/installation.h"
#include "data/taltext.h"

namespace duktron::ui {

std::filesystem::path Sokvag(const QString& s) {
#ifdef _WIN32
  return std::filesystem::path(s.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(s).toStdString());
#endif
}

QString SokvagText(const std::filesystem::path& p) {
#ifdef _WIN32
  return QString::fromStdWString(p.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(p.native()));
#endif
}

QString IdagText() {
  // The date fields hold ten characters; a system whose short form is longer
  // (month names) gets the Swedish standard form instead.
  const QString text = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  // A short form of ten characters or fewer is kept as the system writes it. A longer one is
  // replaced by yyyy-MM-dd, which is exactly ten.
  if (text.size() <= 10) return text;
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

std::string Systemdatum::IdagText() const { return ui::IdagText().toStdString(); }

QString Kompanjonnamn(const QString& namn) {
#ifdef Q_OS_WIN
  return namn + QStringLiteral(".exe");
#else
  return namn;
#endif
}

// On Windows the path is built here as folder plus name plus ".exe". Elsewhere Hjalpprogram is
// asked, with the folder and name turned into engine paths and back.
QString Kompanjon(const QString& programKatalog, const QString& namn) {
#ifdef Q_OS_WIN
  return QDir(programKatalog).filePath(namn + QStringLiteral(".exe"));
#else
  return SokvagText(Hjalpprogram(Sokvag(programKatalog), namn.toStdString()));
#endif
}

}  // namespace duktron::ui
