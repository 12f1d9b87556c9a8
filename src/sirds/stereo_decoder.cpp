// Per band of rows and per separation tried: prefix sums along each row of "pixel j equals pixel
// j + s", so that a window's count of equal pairs is a few subtractions; each point keeps the
// separation with the largest share so far.
#include "sirds/stereo_decoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "sirds/row_bands.h"

namespace dotveil {

namespace {

constexpr double kSearchMarginShare = 0.1;
constexpr int kMinSearchMarginPx = 2;
// Every so many rows, for the chance level: plenty of pairs, a small part of the decoding's work.
constexpr int kChanceRowStep = 8;

// The best separation of each point of a band so far, for one window width, as equal pairs
// out of pairs looked at.
struct BandBest {
  int half_width_px = 0;
  std::vector<int> equal;
  std::vector<int> pairs;
  std::vector<int> separation;

  BandBest(int half_width, std::size_t points)
      : half_width_px(half_width), equal(points, 0), pairs(points, 1), separation(points, 0) {}

  bool Found(std::size_t at, double min_equal_share) const {
    return separation[at] != 0 && equal[at] >= min_equal_share * pairs[at];
  }
};

class BandDecoder {
 public:
  // fine_half_width_px < 0: the wide window only.
  BandDecoder(const ColourGrid& picture, int half_width_px, int fine_half_width_px,
              int half_height_px, double min_equal_share, int first_row, int end_row)
      : picture_(picture),
        half_height_px_(half_height_px),
        min_equal_share_(min_equal_share),
        first_row_(first_row),
        end_row_(end_row),
        halo_first_(std::max(0, first_row - half_height_px)),
        halo_end_(std::min(picture.height_px, end_row + half_height_px)) {
    const std::size_t points = static_cast<std::size_t>(end_row - first_row) * Width();
    bests_.emplace_back(half_width_px, points);
    if (fine_half_width_px >= 0) bests_.emplace_back(fine_half_width_px, points);
  }

  void Try(int separation) {
    const int lefts = picture_.width_px - separation;  // left pixels whose partner is in the row
    if (lefts <= 0) return;
    MarkEqualPairs(separation);
    const int half = separation / 2;
    column_rows_first_ = column_rows_end_ = halo_first_;
    column_equal_.assign(Width(), 0);
    for (int y = first_row_; y < end_row_; ++y) {
      const int rows_first = std::max(halo_first_, y - half_height_px_);
      const int rows_end = std::min(halo_end_, y + half_height_px_ + 1);
      SumColumns(rows_first, rows_end, lefts);
      const std::size_t row_at = static_cast<std::size_t>(y - first_row_) * Width() + half;
      for (BandBest& best : bests_)
        KeepBetter(best, row_at, lefts, rows_end - rows_first, separation);
    }
  }

  // The wide window's separation where it finds one, else the fine window's.
  void Finish(SeparationGrid& result) const {
    for (int y = first_row_; y < end_row_; ++y)
      for (int x = 0; x < picture_.width_px; ++x) {
        const std::size_t at = static_cast<std::size_t>(y - first_row_) * Width() + x;
        int found = 0;
        for (const BandBest& best : bests_)
          if (best.Found(at, min_equal_share_)) {
            found = best.separation[at];
            break;
          }
        result.at(x, y) = found;
      }
  }

 private:
  std::size_t Width() const { return static_cast<std::size_t>(picture_.width_px); }
  // The point of each left pixel (row_at + left) keeps this separation where its window's share
  // of equal pairs is larger than the best so far.
  void KeepBetter(BandBest& best, std::size_t row_at, int lefts, int rows, int separation) {
    const int hw = best.half_width_px;
    const int* columns = columns_.data();
    int* equal = best.equal.data() + row_at;
    int* best_pairs = best.pairs.data() + row_at;
    int* best_separation = best.separation.data() + row_at;
    const auto keep = [&](int left, int count, int pairs) {
      // Strictly more: on equal shares the shorter separation, tried first, stays.
      const bool more = count * best_pairs[left] > equal[left] * pairs;
      equal[left] = more ? count : equal[left];
      best_pairs[left] = more ? pairs : best_pairs[left];
      best_separation[left] = more ? separation : best_separation[left];
    };
    // Points whose window is cut by the row's ends, then the others, with whole windows.
    const int inner_first = std::min(lefts, hw);
    const int inner_end = std::max(inner_first, lefts - hw);
    const auto cut = [&](int left) {
      const int first = std::max(0, left - hw);
      const int last = std::min(lefts - 1, left + hw);
      keep(left, columns[last + 1] - columns[first], (last - first + 1) * rows);
    };
    for (int left = 0; left < inner_first; ++left) cut(left);
    for (int left = inner_end; left < lefts; ++left) cut(left);
    const int pairs = (2 * hw + 1) * rows;
    for (int left = inner_first; left < inner_end; ++left)
      keep(left, columns[left + hw + 1] - columns[left - hw], pairs);
  }

  // equal_ row r, pixel j: 1 where pixel j of row r equals pixel j + separation.
  void MarkEqualPairs(int separation) {
    const int lefts = picture_.width_px - separation;
    equal_.resize(static_cast<std::size_t>(halo_end_ - halo_first_) * Width());
    for (int r = halo_first_; r < halo_end_; ++r) {
      std::uint8_t* marks = equal_.data() + static_cast<std::size_t>(r - halo_first_) * Width();
      const std::uint64_t* row = picture_.values.data() + static_cast<std::size_t>(r) * Width();
      for (int j = 0; j < lefts; ++j) marks[j] = row[j] == row[j + separation] ? 1 : 0;
    }
  }

  // Adds (sign 1) or takes away (sign -1) row r's equal pairs from each column's count.
  void ShiftColumnRow(int r, int sign, int lefts) {
    const std::uint8_t* marks = equal_.data() + static_cast<std::size_t>(r - halo_first_) * Width();
    int* counts = column_equal_.data();
    for (int j = 0; j < lefts; ++j) counts[j] += sign * marks[j];
  }

  // columns_[j + 1] - columns_[i]: the equal pairs with left pixels i..j over the window's rows.
  // The rows' counts per column slide down with the window: each row of the band's halo is added
  // once and taken away once.
  void SumColumns(int rows_first, int rows_end, int lefts) {
    for (; column_rows_end_ < rows_end; ++column_rows_end_)
      ShiftColumnRow(column_rows_end_, 1, lefts);
    for (; column_rows_first_ < rows_first; ++column_rows_first_)
      ShiftColumnRow(column_rows_first_, -1, lefts);
    columns_.resize(Width() + 1);
    columns_[0] = 0;
    for (int j = 0; j < lefts; ++j) columns_[j + 1] = columns_[j] + column_equal_[j];
  }

  const ColourGrid& picture_;
  int half_height_px_;
  double min_equal_share_;
  int first_row_;
  int end_row_;
  int halo_first_;
  int halo_end_;
  std::vector<BandBest> bests_;  // the wide window's, then the fine one's
  std::vector<std::uint8_t> equal_;
  // The equal pairs of each column over rows column_rows_first_ .. column_rows_end_ - 1.
  std::vector<int> column_equal_;
  int column_rows_first_ = 0;
  int column_rows_end_ = 0;
  std::vector<int> columns_;
};

}  // namespace

SeparationRange SearchRangeOf(const StereoGeometry& geometry) {
  const int far = geometry.FarSeparation();
  const int margin =
      std::max(kMinSearchMarginPx, static_cast<int>(std::lround(kSearchMarginShare * far)));
  return {std::max(1, geometry.NearSeparation() - margin), far + margin};
}

double NoneFoundShare(const SeparationGrid& separations) {
  if (separations.values.empty()) return 0.0;
  const auto none = std::count(separations.values.begin(), separations.values.end(), 0);
  return static_cast<double>(none) / static_cast<double>(separations.values.size());
}

double ChanceOfEqualPairs(const ColourGrid& picture, SeparationRange range) {
  std::vector<double> shares;
  for (int s = range.shortest; s <= range.longest && s < picture.width_px; ++s) {
    long equal = 0;
    long pairs = 0;
    for (int y = 0; y < picture.height_px; y += kChanceRowStep)
      for (int x = 0; x + s < picture.width_px; ++x) {
        equal += picture.at(x, y) == picture.at(x + s, y) ? 1 : 0;
        ++pairs;
      }
    shares.push_back(static_cast<double>(equal) / static_cast<double>(pairs));
  }
  if (shares.empty()) return 0.0;
  const auto middle = shares.begin() + static_cast<std::ptrdiff_t>(shares.size() / 2);
  std::nth_element(shares.begin(), middle, shares.end());
  return *middle;
}

// The evidence an equal pair gives that a separation is a point's, against chance.
double BitsPerPair(double chance, const DecoderWindow& window) {
  return chance > 0.0 ? -std::log2(chance) : window.min_evidence_bits;
}

bool FineWindowTried(const DecoderWindow& window, double chance, int half_height_px) {
  return window.fine_half_width_px >= 0 && window.fine_half_width_px < window.half_width_px &&
         chance < 1.0 &&
         (2 * window.fine_half_width_px + 1) * (2 * half_height_px + 1) *
                 BitsPerPair(chance, window) >=
             window.min_fine_evidence_bits;
}

int HalfHeightFor(const DecoderWindow& window, double chance) {
  // A picture of one colour: no window is enough; the largest does least harm.
  if (chance >= 1.0) return window.max_half_height_px;
  const double bits_per_pair = BitsPerPair(chance, window);
  const int columns = 2 * window.half_width_px + 1;
  int half_height = window.min_half_height_px;
  while (half_height < window.max_half_height_px &&
         columns * (2 * half_height + 1) * bits_per_pair < window.min_evidence_bits)
    ++half_height;
  return half_height;
}

SeparationGrid DecodeSeparations(const ColourGrid& picture, SeparationRange range,
                                 const DecoderWindow& window, unsigned threads,
                                 const BandDecoded& band_decoded) {
  if (range.shortest < 1 || range.longest < range.shortest)
    throw std::invalid_argument("no separations to try");
  if (window.half_width_px < 0 || window.min_half_height_px < 0 ||
      window.max_half_height_px < window.min_half_height_px)
    throw std::invalid_argument("the decoder's window has no pixels");
  if (!picture.Whole()) throw std::invalid_argument("the picture's colours do not match its size");

  const double chance = ChanceOfEqualPairs(picture, range);
  const double min_equal_share = chance + (1.0 - chance) * window.min_share_above_chance;
  const int half_height = HalfHeightFor(window, chance);
  const int fine_half_width =
      FineWindowTried(window, chance, half_height) ? window.fine_half_width_px : -1;
  SeparationGrid result(picture.width_px, picture.height_px);
  std::atomic<bool> stopped{false};
  std::mutex telling;
  ForEachRowBand(
      picture.height_px,
      [&](int first_row, int end_row) {
        if (stopped) return;
        BandDecoder band(picture, window.half_width_px, fine_half_width, half_height,
                         min_equal_share, first_row, end_row);
        for (int s = range.shortest; s <= range.longest; ++s) band.Try(s);
        band.Finish(result);
        if (!band_decoded) return;
        const std::lock_guard<std::mutex> one_at_a_time(telling);
        if (!stopped && !band_decoded(result, first_row, end_row)) stopped = true;
      },
      threads);
  return result;
}

}  // namespace dotveil
