#pragma once
// What the fault tests share: a small file system of their own that can be
// made read-only or full, and pictures of a folder's files to compare.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "calc/natbyggare.h"
#include "data/filer.h"
#include "stod/testkatalog.h"

namespace duktron::test {

// A tmpfs mounted on a fresh folder and unmounted at the end. Only root may
// mount; where that fails Monterad() is false and the test skips.
class Tmpfs {
 public:
  explicit Tmpfs(const char* storlek = "64k");
  ~Tmpfs();
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  bool Monterad() const { return monterad_; }
  const std::filesystem::path& Sokvag() const { return punkt_; }
  // Mounts it again read-only, or writable.
  bool Skrivskydda(bool skyddad);
  // Fills the disk with one file, all but `ledigt` bytes, and returns its
  // name. The file system counts whole pages.
  std::filesystem::path Fyll(long ledigt = 0);

 private:
  Testkatalog katalog_;
  std::filesystem::path punkt_;
  std::string storlek_;
  bool monterad_ = false;
};

bool ArRoot();

bool Har(const std::string& text, const std::string& del);

// A branch with two terminals short of their damper range, entered out of
// flow order: the check sorts it and a calculation offers the adaptation.
Natbyggare KortaSpjallGren();
// That branch as project `p`, checked and calculated.
void SkrivBeraknadGren(const Projekt& p);
// That branch as project `p`, not yet checked, with a terminal without flow:
// the check writes an error file and the sorted sections.
void SkrivGrenUtanFlode(const Projekt& p);

// Locks a file against every change, root's included (the immutable flag),
// or for anyone else takes away its write permission; undone at the end.
class LastFil {
 public:
  explicit LastFil(std::filesystem::path fil);
  ~LastFil();
  LastFil(const LastFil&) = delete;
  LastFil& operator=(const LastFil&) = delete;
  bool Last() const { return last_; }

 private:
  bool Flagga(bool pa);
  std::filesystem::path fil_;
  bool last_ = false;
};

// Every file of a folder (not its subfolders) by name, with its bytes;
// `utom` is left out.
using Mappbild = std::map<std::string, std::vector<std::uint8_t>>;
Mappbild Bild(const std::filesystem::path& mapp, const std::string& utom = "");

}  // namespace duktron::test
