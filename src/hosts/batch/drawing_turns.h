// Turns at drawing for the threads that work on a batch's inputs: at most so many of them draw
// at once, and one that waits for its picture to reach the disk lends its turn meanwhile, so the
// cores keep drawing while the disk catches up.
#pragma once

#include <semaphore>

namespace dotveil {

class DrawingTurns {
 public:
  explicit DrawingTurns(unsigned drawing) : free_(static_cast<std::ptrdiff_t>(drawing)) {}

  // One thread's turn, held for the whole of one input's work.
  class Turn {
   public:
    explicit Turn(DrawingTurns& turns) : free_(turns.free_) { free_.acquire(); }
    ~Turn() { free_.release(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // Runs wait, which only waits (for the disk), with the turn lent to another thread; the turn
    // is taken back before this returns or throws.
    template <class Wait>
    void Lend(Wait&& wait) {
      free_.release();
      const TakeBack take_back{free_};
      wait();
    }

   private:
    struct TakeBack {
      std::counting_semaphore<>& free;
      ~TakeBack() { free.acquire(); }
    };
    std::counting_semaphore<>& free_;
  };

 private:
  std::counting_semaphore<> free_;
};

}  // namespace dotveil
