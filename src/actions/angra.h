#pragma once
// Undo and redo of the changes a session stores in a project.
//
// A change is taken whole: right before it is stored, every file of the
// project is read under the lock the store then holds to its commit, so the
// reading and the store see one and the same project. Undoing restores those
// bytes, every file of the project together (the general record, the
// sections, the settings and what was made from them: errors, flow-adapted
// sections, material, copies), in one journaled commit under the lock; what
// the files held just before is kept for redo. A calculation run between a
// change and its undo is undone with it, so the results on disk always
// belong to the inputs beside them.
//
// Another program that stored in the project since the window last saw it
// (its Projektstampel) makes the history useless: the files it would restore
// are no longer the files it was taken from. Undo and redo then refuse
// (AndratFel) without writing, and the history is emptied.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/filer.h"

namespace duktron {

// The files of a project an undo restores, in a fixed order.
std::vector<fs::path> AngraFiler(const Projekt& p);

// Every such file's bytes, or that it is absent.
struct Projektlage {
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  std::vector<Bytes> filer;  // one per AngraFiler, null: absent
  std::size_t Storlek() const;
};

// The project's files as they are, read under the lock.
Projektlage LasProjektlage(const Projekt& p);

// The bound of the history: the oldest changes go first. A hundred steps
// hold an afternoon's editing; the bytes bound keeps a thousand-section
// project's history (a few hundred kB a step) within reason.
constexpr std::size_t kMaxAngraSteg = 100;
constexpr std::size_t kMaxAngraBytes = std::size_t{128} << 20;

class Angrahistorik {
 public:
  // Runs `andring`, which stores in the project `p`, holding the project's
  // lock from a reading of every file to the end of the change. When the
  // general record, the sections or the settings changed, the change joins
  // the history as `text`, and what was undone can no longer be redone.
  // With `fortsattning` a change that follows another one of the same
  // action (the revision date a store stamps) joins that one instead of
  // making a step of its own. A change of another project empties the
  // history first. What `andring` throws passes through; nothing is kept.
  void Andra(const Projekt& p, const std::string& text, const std::function<void()>& andring,
             bool fortsattning = false);

  bool KanAngra() const { return !angra_.empty(); }
  bool KanGoraOm() const { return !gorOm_.empty(); }
  // The change an undo (a redo) would take back (do again).
  std::string NastaAngra() const;
  std::string NastaGoraOm() const;
  std::size_t AntalSteg() const { return angra_.size(); }

  // Restores the project's files as they were before the latest change, in
  // one commit under the lock, and keeps the files as they were for redo.
  // `sedd` as the stores take it: when another program changed the project
  // since, AndratFel, nothing is written and the history is emptied;
  // afterwards `sedd` describes the files as restored. Returns the text of
  // the change undone; nothing when there is none.
  std::optional<std::string> Angra(const Projekt& p, Projektstampel* sedd = nullptr);
  // The same the other way: the change undone last is made again.
  std::optional<std::string> GorOm(const Projekt& p, Projektstampel* sedd = nullptr);

  // Forgets everything (another project was opened, or this one saved under
  // a new name or deleted).
  void Rensa();

 private:
  struct Steg {
    std::string text;
    Projektlage lage;  // the files to restore
  };
  std::optional<std::string> Aterstall(const Projekt& p, Projektstampel* sedd,
                                       std::vector<Steg>& fran, std::vector<Steg>& till);
  void Begransa();

  fs::path projekt_;  // the base path the history belongs to
  std::vector<Steg> angra_;
  std::vector<Steg> gorOm_;
  int djup_ = 0;  // changes within a change are part of it
};

}  // namespace duktron
