#include "ui/anvandarfil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/filer.h"
#include "data/installation.h"
#include "data/las.h"
#include "data/text1252.h"
#include "ui/tillstand.h"

namespace duktron::ui {

QString ReservKatalog() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AnvandarfilVid(const QString& programKatalog, const QString& reservKatalog) {
  const QString bredvid = QDir(programKatalog).filePath(QString::fromLatin1(kAnvandarfilNamn));
  const QFileInfo fil(bredvid);
  if (fil.exists() ? fil.isWritable() : QFileInfo(programKatalog).isWritable()) return bredvid;
  if (reservKatalog.isEmpty()) return bredvid;
  QDir().mkpath(reservKatalog);
  const QString reserv = QDir(reservKatalog).filePath(QString::fromLatin1(kAnvandarfilNamn));
  // The users registered for the whole installation come along the first time.
  if (!QFileInfo::exists(reserv) && fil.exists()) QFile::copy(bredvid, reserv);
  return reserv;
}

QString ArbetskatalogVid(const QString& programKatalog, const QString& reservKatalog) {
  if (QFileInfo(programKatalog).isWritable() || reservKatalog.isEmpty()) return programKatalog;
  const QString arbete = QDir(reservKatalog).filePath(QStringLiteral("exempel"));
  if (QFileInfo::exists(arbete)) return arbete;
  // The shipped examples are read-only; a project needs a folder it can
  // write its results and lock into.
  const QString exempel = SokvagText(DeladFil(Sokvag(programKatalog), "exempel"));
  if (!QDir().mkpath(arbete)) return programKatalog;
  QDirIterator it(exempel, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString fil = it.next();
    const QString mal = QDir(arbete).filePath(QDir(exempel).relativeFilePath(fil));
    QDir().mkpath(QFileInfo(mal).absolutePath());
    if (QFile::copy(fil, mal))
      QFile(mal).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                QFile::ReadOther);
  }
  return arbete;
}

std::vector<Anvandarpost> LasEllerSkapaAnvandare(const QString& fil) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);  // two windows starting at once make one file
  if (!QFileInfo::exists(fil)) {
    const std::vector<Anvandarpost> ny{Anvandarpost{}};
    SkrivPoster(sokvag, ny);
    return ny;
  }
  return LasPoster<Anvandarpost>(sokvag);
}

std::optional<std::string> SenasteKatalog(const QString& fil, const std::string& namn) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);
  for (const auto& p : LasPoster<Anvandarpost>(sokvag))
    if (p.Namn == namn && !p.Katalog.empty()) return p.Katalog;
  return std::nullopt;
}

std::optional<std::string> KatalogForNamn(const QString& fil, const std::string& namn) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);
  for (const auto& p : LasPoster<Anvandarpost>(sokvag))
    if (p.Namn == namn) return p.Katalog;
  return std::nullopt;
}

bool SattKatalog(const QString& fil, const std::string& namn, const std::string& katalog) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(sokvag);
  for (auto& p : poster) {
    if (p.Namn == namn) {
      // A folder the file cannot hold is not remembered: a wrong one would
      // lead the next opening astray.
      if (Cp1252Hinder(katalog) || p.Katalog == katalog) return true;
      p.Katalog = katalog;
      SkrivPoster(sokvag, poster);
      return true;
    }
  }
  return false;
}

namespace {

// Where the record read as `fore` at `plats` is now; -1 when it is gone.
int Hitta(const std::vector<Anvandarpost>& poster, int plats, const Anvandarpost& fore) {
  if (plats >= 0 && plats < static_cast<int>(poster.size()) &&
      poster[static_cast<std::size_t>(plats)].Namn == fore.Namn)
    return plats;
  for (std::size_t i = 0; i < poster.size(); ++i)
    if (poster[i].Namn == fore.Namn) return static_cast<int>(i);
  return -1;
}

}  // namespace

Anvandarutfall LaggTillAnvandare(const QString& fil, const Anvandarpost& ny) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(sokvag);
  if (NamnFinns(poster, ny.Namn)) return Anvandarutfall::NamnFinns;
  poster.push_back(ny);
  SkrivPoster(sokvag, poster);
  return Anvandarutfall::Klart;
}

Anvandarutfall AndraAnvandare(const QString& fil, int plats, const Anvandarpost& fore,
                              const Anvandarpost& efter, bool sattKatalog) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(sokvag);
  const int i = Hitta(poster, plats, fore);
  if (i < 0) return Anvandarutfall::Saknas;
  if (NamnFinns(poster, efter.Namn, i)) return Anvandarutfall::NamnFinns;
  Anvandarpost& p = poster[static_cast<std::size_t>(i)];
  const bool nyKatalog = sattKatalog || efter.Katalog != fore.Katalog;
  // The folder another program stored since the list was read is not
  // stored over (the name is how the record was found, so it is as read).
  if (nyKatalog && p.Katalog != fore.Katalog) return Anvandarutfall::Andrad;
  if (efter.Namn != fore.Namn) p.Namn = efter.Namn;
  if (nyKatalog) p.Katalog = efter.Katalog;
  SkrivPoster(sokvag, poster);
  return Anvandarutfall::Klart;
}

Anvandarutfall TaBortAnvandare(const QString& fil, int plats, const Anvandarpost& fore) {
  const auto sokvag = Sokvag(fil);
  const Fillas las(sokvag);  // from the read to the write
  auto poster = LasPoster<Anvandarpost>(sokvag);
  const int i = Hitta(poster, plats, fore);
  if (i < 0) return Anvandarutfall::Saknas;
  if (!(poster[static_cast<std::size_t>(i)] == fore)) return Anvandarutfall::Andrad;
  poster.erase(poster.begin() + i);
  SkrivPoster(sokvag, poster);
  return Anvandarutfall::Klart;
}

bool NamnFinns(const std::vector<Anvandarpost>& poster, const std::string& namn, int utom) {
  for (std::size_t i = 0; i < poster.size(); ++i)
    if (static_cast<int>(i) != utom && LikaUtanSkiftlage(poster[i].Namn, namn)) return true;
  return false;
}

}  // namespace duktron::ui
