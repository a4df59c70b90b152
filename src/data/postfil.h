#pragma once
// Record files: whole files of bytes, records read and written whole or one
// at a time, the section file and the general record. Every function opens
// the file, does its work and closes it; nothing stays open between
// actions. Writing goes through the journaled writer (journal.h).
#include <cstdint>
#include <optional>
#include <vector>

#include "data/poster.h"
#include "data/projektnamn.h"

namespace duktron {

// Whole files of bytes. Only a regular file is read, and none larger than
// kMaxFilstorlek: no project file comes near it (the largest, the error file
// of a thousand sections numbered all alike, stays below 70 MB), so a larger
// one is damaged and refused with IOFel before it fills the memory.
constexpr std::uintmax_t kMaxFilstorlek = 256u << 20;
std::vector<std::uint8_t> LasBytes(const fs::path& fil);

// The bytes of records as a file holds them.
template <class Post>
std::vector<std::uint8_t> KodaPoster(const std::vector<Post>& poster);

// Reads every record of a file. A missing file, a size that is not a multiple
// of the record size or a damaged text field throws IOFel naming the file
// (and the record).
template <class Post>
std::vector<Post> LasPoster(const fs::path& fil);
// The same on bytes already read; `fil` only names them in messages.
template <class Post>
std::vector<Post> AvkodaPoster(const std::vector<std::uint8_t>& bytes, const fs::path& fil);
// Writes the records as the whole new content of the file.
template <class Post>
void SkrivPoster(const fs::path& fil, const std::vector<Post>& poster);

// Records one at a time, for readers whose memory must not grow with the
// file (a listing of a section file of any size). The file is opened once:
// a program that replaces it meanwhile does not change what is read. What
// LasPoster refuses is refused here too: a size that is not a multiple of
// the record size at once, a damaged record when it is read (IOFel naming
// the file and the record). Reading in file order reads each byte once.
template <class Post>
class Poststrom {
 public:
  explicit Poststrom(const fs::path& fil);
  ~Poststrom();
  Poststrom(const Poststrom&) = delete;
  Poststrom& operator=(const Poststrom&) = delete;
  std::size_t Antal() const { return antal_; }
  Post Hamta(std::size_t k);  // record k, k < Antal()

 private:
  fs::path fil_;
  int fd_ = -1;
  std::size_t antal_ = 0;
  std::size_t forsta_ = 0;  // the first record held in buf_
  std::vector<std::uint8_t> buf_;
};

// Section files (".kd2", ".kbl", ".ks").
inline Sektionsfil LasSektionsfil(const fs::path& fil) { return LasPoster<Sektionspost>(fil); }
// One record of a section file, read alone (the editor loads one section
// per step). Nothing when the file holds no record `index`; a file that is
// missing, not a whole number of records, or a record that does not decode
// throws IOFel naming the file.
std::optional<Sektionspost> LasSektionspost(const fs::path& fil, int index);
inline void SkrivSektionsfil(const fs::path& fil, const Sektionsfil& s) { SkrivPoster(fil, s); }

// The most sections a project may hold.
constexpr int kMaxSektioner = 1000;

// The section count of a ".kd2", at least 1 (SistaStracka). The records
// themselves are not read.
int AntalSektioner(const fs::path& fil);

// The general record sits alone at position 0 of ".kd1".
Allmanpost LasAllman(const fs::path& fil);
Allmanpost AvkodaAllman(const std::vector<std::uint8_t>& bytes, const fs::path& fil);
void SkrivAllman(const fs::path& fil, const Allmanpost& a);
// The bytes SkrivAllman would write (for SkrivAtomisktFlera).
std::vector<std::uint8_t> AllmanBytes(const fs::path& fil, const Allmanpost& a);

}  // namespace duktron
