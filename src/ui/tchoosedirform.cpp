/*
 * A folder browser and remover. katalog_ holds the current folder, and every move goes through
 * SattKatalog, which normalises the path and calls Uppdatera. Uppdatera rebuilds the list, with
 * the path from the root first and the subfolders below it, and then rebuilds the drive box. A
 * list click or a drive choice passes the full path stored in the item back to SattKatalog.
 * Deleting asks first, moves up to the parent and then removes the folder, throwing IOFel with a
 * reason when that fails.
 */
#include "ui/tchoosedirform.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "data/fel.h"
#include "ui/tillstand.h"

namespace duktron::ui {
namespace {

// Each list item and each drive entry keeps its full path under this role, because the visible
// text is indented or shortened.
constexpr int kSokvagRoll = Qt::UserRole;

// rmdir on a non-empty folder may fail with either ENOTEMPTY or EEXIST, so both give the same
// reason; other codes fall back to the system's text.
QString Orsak(int fel) {
  switch (fel) {
    case ENOTEMPTY:
    case EEXIST: return QStringLiteral("biblioteket är inte tomt");
    case EACCES:
    case EPERM: return QStringLiteral("behörighet saknas");
    case EBUSY: return QStringLiteral("biblioteket används");
    case ENOENT: return QStringLiteral("biblioteket finns inte");
    case ENOTDIR: return QStringLiteral("det är inget bibliotek");
    default: return QString::fromLocal8Bit(std::strerror(fel));
  }
}

// The last part of a folder path.
QString SistaDel(const QString& katalog) {
  // A root such as "/" has no file name, so the whole path is returned.
  const QString namn = QFileInfo(katalog).fileName();
  return namn.isEmpty() ? katalog : namn;
}

}  // namespace

TChooseDirForm::TChooseDirForm(Dialoger& dialoger, QWidget* foralder)
    : QDialog(foralder), dialoger_(dialoger) {
  setObjectName(QStringLiteral("ChooseDirForm"));
  setWindowTitle(QStringLiteral("Välj katalog"));
  DirLabel = new QLabel(this);
  DirLabel->setObjectName(QStringLiteral("DirLabel"));
  DirLabel->setFrameShape(QFrame::StyledPanel);
  DirLabel->setFrameShadow(QFrame::Sunken);
  DirLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  DirLabel->setMinimumWidth(260);
  DirectoryListBox1 = new QListWidget(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setMinimumHeight(220);
  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // The field holds at most 8 characters, so a longer folder name set into it is cut to its first
  // 8.
  Edit1->setMaxLength(8);
  RaderaButton = new QPushButton(QStringLiteral("&Radera"), this);
  RaderaButton->setObjectName(QStringLiteral("RaderaButton"));
  // With autoDefault off, Enter in the name field presses neither Radera nor Avbryt.
  RaderaButton->setAutoDefault(false);
  AvbrytButton = new QPushButton(QStringLiteral("Avbryt"), this);
  AvbrytButton->setObjectName(QStringLiteral("AvbrytButton"));
  AvbrytButton->setAutoDefault(false);

  auto* enhetText = new QLabel(QStringLiteral("&Enhet"), this);
  enhetText->setBuddy(DriveComboBox1);
  auto* namnText = new QLabel(QStringLiteral("Katalog&val"), this);
  namnText->setBuddy(Edit1);

  auto* vanster = new QVBoxLayout;
  vanster->addWidget(DirLabel);
  vanster->addWidget(DirectoryListBox1, 1);
  auto* hoger = new QVBoxLayout;
  hoger->addWidget(namnText);
  hoger->addWidget(Edit1);
  hoger->addSpacing(8);
  hoger->addWidget(enhetText);
  hoger->addWidget(DriveComboBox1);
  hoger->addStretch();
  hoger->addWidget(RaderaButton);
  hoger->addWidget(AvbrytButton);
  auto* allt = new QHBoxLayout(this);
  allt->addLayout(vanster, 1);
  allt->addSpacing(8);
  allt->addLayout(hoger);
  resize(520, 340);

  connect(DirectoryListBox1, &QListWidget::itemClicked, this, &TChooseDirForm::ValdPost);
  connect(DirectoryListBox1, &QListWidget::itemActivated, this, &TChooseDirForm::ValdPost);
  connect(DriveComboBox1, &QComboBox::activated, this, [this](int index) {
    SattKatalog(DriveComboBox1->itemData(index).toString());
  });
  connect(RaderaButton, &QPushButton::clicked, this,
          [this] { Utfor(dialoger_, [this] { RaderaButtonClick(); }); });
  connect(AvbrytButton, &QPushButton::clicked, this, &QDialog::reject);

  // Starts in the home folder; the main window moves it to the project's folder once a project is
  // open.
  SattKatalog(QDir::homePath());
}

void TChooseDirForm::showEvent(QShowEvent* e) {
  // Read again on each showing, so that folders made or removed in the meantime appear correctly.
  Uppdatera();
  QDialog::showEvent(e);
}

void TChooseDirForm::ValdPost(QListWidgetItem* post) {
  if (post != nullptr) SattKatalog(post->data(kSokvagRoll).toString());
}

void TChooseDirForm::SattKatalog(const QString& katalog) {
  // Relative paths resolve against the working folder, and cleanPath folds "..": "/a/b/../c/"
  // becomes "/a/c".
  QString ny = QDir::cleanPath(QDir(katalog).absolutePath());
  // A folder that has gone leaves the list at its nearest existing parent.
  while (!QFileInfo(ny).isDir()) {
    const QString upp = QFileInfo(ny).absolutePath();
    // At the root absolutePath returns the path unchanged, which ends the climb even when the root
    // itself is no folder: "/home/x/gone/sub" with "gone" removed becomes "/home/x".
    if (upp == ny) break;
    ny = upp;
  }
  katalog_ = ny;
  Edit1->setText(SistaDel(katalog_));
  Uppdatera();
}

void TChooseDirForm::FyllEnheter() {
  // Keeps the box's signals quiet while it is emptied and refilled.
  const QSignalBlocker stopp(DriveComboBox1);
  DriveComboBox1->clear();
  const QString egen = QStorageInfo(katalog_).rootPath();
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    DriveComboBox1->addItem(QDir::toNativeSeparators(v.rootPath()), v.rootPath());
  }
  const int index = DriveComboBox1->findData(egen);
  if (index >= 0) {
    DriveComboBox1->setCurrentIndex(index);
  } else if (!egen.isEmpty()) {
    DriveComboBox1->addItem(QDir::toNativeSeparators(egen), egen);
    DriveComboBox1->setCurrentIndex(DriveComboBox1->count() - 1);
  }
}

void TChooseDirForm::Uppdatera() {
  DirLabel->setText(QDir::toNativeSeparators(katalog_));
  DirectoryListBox1->clear();
  const QIcon oppen = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon stangd = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // The way down from the root, then the folders of the selected one.
  QStringList vag;
  // Collects the ancestors root first: "/home/x" gives "/", "/home", "/home/x".
  for (QString k = katalog_;;) {
    vag.prepend(k);
    const QString upp = QFileInfo(k).absolutePath();
    if (upp == k || QDir(k).isRoot()) break;
    k = upp;
  }
  int djup = 0;
  QListWidgetItem* vald = nullptr;
  for (const QString& k : vag) {
    // Each level is indented three spaces more, and the subfolders come one step deeper than the
    // current folder ("/", "   home", "      x", then nine spaces).
    auto* post = new QListWidgetItem(oppen, QString(djup * 3, QLatin1Char(' ')) +
                                                QDir::toNativeSeparators(SistaDel(k)),
                                     DirectoryListBox1);
    post->setData(kSokvagRoll, k);
    // The last path item is the current folder, and it is selected at the end.
    vald = post;
    ++djup;
  }
  const QDir dir(katalog_);
  for (const QFileInfo& under :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto* post = new QListWidgetItem(stangd, QString(djup * 3, QLatin1Char(' ')) + under.fileName(),
                                     DirectoryListBox1);
    post->setData(kSokvagRoll, under.absoluteFilePath());
  }
  if (vald != nullptr) DirectoryListBox1->setCurrentItem(vald);
  FyllEnheter();
}

void TChooseDirForm::RaderaButtonClick() {
  // Copied because SattKatalog replaces katalog_ before the removal.
  const QString katalog = katalog_;
  const QString namn = SistaDel(katalog);
  Edit1->setText(namn);
  if (!dialoger_.FragaJaNej(QStringLiteral("Radera ") + namn + QStringLiteral(" ?"))) return;
  // The dialog steps to the parent first, so after a removal the list no longer points into the
  // gone folder.
  SattKatalog(QFileInfo(katalog).absolutePath());
  // rmdir removes only an empty folder and never follows a link.
  if (::rmdir(Sokvag(katalog).c_str()) != 0) {
    // errno is saved at once because Uppdatera's file calls may overwrite it.
    const int fel = errno;
    // The list is redrawn before the throw, so it shows the parent even when the removal fails.
    Uppdatera();
    throw IOFel(("Biblioteket " + QDir::toNativeSeparators(katalog) + " kan inte tas bort: " +
                 Orsak(fel) + ".")
                    .toStdString());
  }
  Uppdatera();
}

}  // namespace duktron::ui
