/*
 * Decides where the user file and the starting folder for project dialogs live, and passes the
 * user-file actions through to the data layer. AnvandarfilVid and ArbetskatalogVid both prefer the
 * program's folder and fall back to a folder under the per-user application-data location from
 * ReservKatalog when the program's folder can't be written. Each copies shipped content into the
 * fallback only while the fallback copy does not exist yet. The remaining functions only convert
 * the window's QString path with Sokvag and forward to the function of the same name in duktron.
 */
#include "ui/anvandarfil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/installation.h"
#include "ui/tillstand.h"

namespace duktron::ui {

QString ReservKatalog() {
  // Qt returns an empty string when it cannot determine this location; both callers below take an
  // empty fallback to mean "use the program's folder".
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AnvandarfilVid(const QString& programKatalog, const QString& reservKatalog) {
  const QString bredvid = QDir(programKatalog).filePath(QString::fromLatin1(kAnvandarfilNamn));
  const QFileInfo fil(bredvid);
  // An existing file decides by its own write permission. A missing one decides by the program's
  // folder, since the file would be created there. Example: a read-only Custom.kui in a writable
  // folder still moves to the fallback.
  if (fil.exists() ? fil.isWritable() : QFileInfo(programKatalog).isWritable()) return bredvid;
  // Without a fallback folder, the path beside the program is returned even when it can't be
  // written.
  if (reservKatalog.isEmpty()) return bredvid;
  QDir().mkpath(reservKatalog);
  const QString reserv = QDir(reservKatalog).filePath(QString::fromLatin1(kAnvandarfilNamn));
  // The users registered for the whole installation come along the first time.
  if (!QFileInfo::exists(reserv) && fil.exists()) QFile::copy(bredvid, reserv);
  // Once the fallback holds a copy, later calls return it, and changes to the file beside the
  // program no longer reach it.
  return reserv;
}

QString ArbetskatalogVid(const QString& programKatalog, const QString& reservKatalog) {
  // The same writability test as for the user file, but on the folder itself.
  if (QFileInfo(programKatalog).isWritable() || reservKatalog.isEmpty()) return programKatalog;
  const QString arbete = QDir(reservKatalog).filePath(QStringLiteral("exempel"));
  // An existing "exempel" is reused as it is, so the examples are copied only on the first run and
  // later edits there are kept.
  if (QFileInfo::exists(arbete)) return arbete;
  // The shipped examples are read-only; a project needs a folder it can
  // write its results and lock into.
  const QString exempel = SokvagText(DeladFil(Sokvag(programKatalog), "exempel"));
  // When the folder can't be created, the program's own folder is the start after all.
  if (!QDir().mkpath(arbete)) return programKatalog;
  // Walks every file in the tree; the relative path keeps the layout, so exempel/a/b.dkt becomes
  // <arbete>/a/b.dkt.
  QDirIterator it(exempel, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString fil = it.next();
    const QString mal = QDir(arbete).filePath(QDir(exempel).relativeFilePath(fil));
    QDir().mkpath(QFileInfo(mal).absolutePath());
    // Sets the owner's write bit on each copy, so a project copied from a read-only shipped file
    // can be written. A copy that fails is skipped, and the next run won't retry it because the
    // folder then exists.
    if (QFile::copy(fil, mal))
      QFile(mal).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                QFile::ReadOther);
  }
  return arbete;
}

std::vector<Anvandarpost> LasEllerSkapaAnvandare(const QString& fil) {
  return duktron::LasEllerSkapaAnvandare(Sokvag(fil));
}

std::optional<std::string> SenasteKatalog(const QString& fil, const std::string& namn) {
  return duktron::SenasteKatalog(Sokvag(fil), namn);
}

std::optional<std::string> KatalogForNamn(const QString& fil, const std::string& namn) {
  return duktron::KatalogForNamn(Sokvag(fil), namn);
}

bool SattKatalog(const QString& fil, const std::string& namn, const std::string& katalog) {
  return duktron::SattKatalog(Sokvag(fil), namn, katalog);
}

Anvandarutfall LaggTillAnvandare(const QString& fil, const Anvandarpost& ny) {
  return duktron::LaggTillAnvandare(Sokvag(fil), ny);
}

Anvandarutfall AndraAnvandare(const QString& fil, int plats, const Anvandarpost& fore,
                              const Anvandarpost& efter, bool sattKatalog) {
  return duktron::AndraAnvandare(Sokvag(fil), plats, fore, efter, sattKatalog);
}

Anvandarutfall TaBortAnvandare(const QString& fil, int plats, const Anvandarpost& fore) {
  return duktron::TaBortAnvandare(Sokvag(fil), plats, fore);
}

}  // namespace duktron::ui
