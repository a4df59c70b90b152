/*
 * Prepares the fault tests' conditions: a small duct branch written as a project, a private tmpfs
 * that can be remounted read-only or filled to the brim, a file locked against writes, and a byte
 * snapshot of a folder. Tmpfs and LastFil set up in their constructors and undo in their
 * destructors, and each records whether setup worked so tests can skip.
 */
#include "actions/berakning.h"
#include "robust/robuststod.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "calc/calcl.h"
#include "check/kontroll.h"
#include "data/filer.h"

namespace duktron::test {

bool Har(const std::string& text, const std::string& del) {
  return text.find(del) != std::string::npos;
}

Natbyggare KortaSpjallGren() {
  Natbyggare b;
  b.Strak("10", "1", "250", 6).Overgkod = 1;
  Natbyggare::Spjall(b.Strak("11", "10", "160", 4, 40), "SPI", 0, 10).Specmotst = 30;
  Natbyggare::Spjall(b.Strak("12", "10", "160", 3, 50), "SPI", 0, 80).Specmotst = 60;
  Natbyggare::Spjall(b.Strak("21", "1", "125", 2, 30), "SPI", 0, 5).Specmotst = 20;
  b.Strak("1", "0", "315", 10).CirkBoj = 2;
  return b;
}

void SkrivGrenUtanFlode(const Projekt& p) {
  const Natbyggare b = KortaSpjallGren();
  Sektionsfil s = b.Sektioner();
  // Index 4 of the unchecked sections gets zero flow, so a later check has an input error to
  // report.
  s[4].Flode = 0;
  SkrivAllman(p.Allman(), b.allman);
  SkrivSektionsfil(p.Sektioner(), s);
}

void SkrivBeraknadGren(const Projekt& p) {
  KortaSpjallGren().Skriv(p);
  KontrolleraIndata(p);
  BeraknaNat(p, Natslag::Dimensionerat);
}

Tmpfs::Tmpfs(const char* storlek) : storlek_(std::string("size=") + storlek) {
  punkt_ = katalog_ / "tmpfs";
  std::filesystem::create_directory(punkt_);
  // Mounting is attempted only as root; otherwise monterad_ stays false.
  if (ArRoot()) monterad_ = ::mount("duktron", punkt_.c_str(), "tmpfs", 0, storlek_.c_str()) == 0;
}

Tmpfs::~Tmpfs() {
  // MNT_DETACH detaches even while files inside are still open.
  if (monterad_) ::umount2(punkt_.c_str(), MNT_DETACH);
}

bool Tmpfs::Skrivskydda(bool skyddad) {
  const unsigned long flaggor = MS_REMOUNT | (skyddad ? MS_RDONLY : 0);
  // Without MS_RDONLY the same remount makes it writable again; the size option is passed each
  // time.
  return ::mount("duktron", punkt_.c_str(), "tmpfs", flaggor, storlek_.c_str()) == 0;
}

std::filesystem::path Tmpfs::Fyll(long ledigt) {
  const auto fil = punkt_ / "fyllnad";
  const int fd = ::open(fil.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fil;
  const std::vector<char> block(4096, 'x');
  // Whole pages first, then single bytes into whatever is left.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Once a whole page no longer fits, single bytes use up the partial remainder until write
  // returns 0 or -1.
  while (::write(fd, block.data(), 1) > 0) {
  }
  const off_t storlek = ::lseek(fd, 0, SEEK_END);
  // Frees `ledigt` bytes: a 65536-byte file with ledigt 4096 is cut to 61440; if the file is no
  // larger than `ledigt`, nothing is freed.
  if (ledigt > 0 && storlek > ledigt) (void)::ftruncate(fd, storlek - ledigt);
  ::close(fd);
  return fil;
}

bool ArRoot() { return ::geteuid() == 0; }

LastFil::LastFil(std::filesystem::path fil) : fil_(std::move(fil)) {
  if (ArRoot()) {
    // Root ignores permission bits, so only the immutable flag stops its writes.
    last_ = Flagga(true);
  } else {
    std::error_code ec;
    std::filesystem::permissions(fil_, std::filesystem::perms::owner_read, ec);
    last_ = !ec;
  }
}

LastFil::~LastFil() {
  if (!last_) return;
  if (ArRoot()) {
    Flagga(false);
  } else {
    std::error_code ec;
    std::filesystem::permissions(
        fil_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  }
}

bool LastFil::Flagga(bool pa) {
  const int fd = ::open(fil_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flaggor = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flaggor) == 0;
  if (ok) {
    // Read, modify, write keeps the inode's other flags as they were.
    flaggor = pa ? flaggor | FS_IMMUTABLE_FL : flaggor & ~FS_IMMUTABLE_FL;
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flaggor) == 0;
  }
  ::close(fd);
  return ok;
}

Mappbild Bild(const std::filesystem::path& mapp, const std::string& utom) {
  Mappbild bild;
  for (const auto& f : std::filesystem::directory_iterator(mapp)) {
    const std::string namn = f.path().filename().string();
    // Subfolders and other non-regular entries are skipped, not descended into.
    if (namn == utom || !f.is_regular_file()) continue;
    bild[namn] = LasBytes(f.path());
  }
  return bild;
}

}  // namespace duktron::test
