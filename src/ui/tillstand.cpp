#include "ui/tillstand.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <cmath>

#include "data/taltext.h"

namespace duktron::ui {

int VersionHeltal(bool /*decimalPunkt*/) { return kVersionHeltal; }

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
  if (text.size() <= 10) return text;
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace duktron::ui
