#include "sirds/wrapped_link_order.h"

#include <algorithm>
#include <functional>

#include "sirds/mixed_bits.h"

namespace dotveil {

namespace {

// The length of the stretch of one separation every link lies in, links given along the row.
std::vector<std::size_t> StretchLengths(const std::vector<WrappedLink>& links) {
  std::vector<std::size_t> lengths(links.size());
  for (std::size_t start = 0; start < links.size();) {
    std::size_t end = start;
    while (end < links.size() && links[end].separation == links[start].separation) ++end;
    std::fill(lengths.begin() + static_cast<std::ptrdiff_t>(start),
              lengths.begin() + static_cast<std::ptrdiff_t>(end), end - start);
    start = end;
  }
  return lengths;
}

// The shortest stretch that comes last: the longest stretches, longest first, are taken until
// they hold room links. Each stretch's length is given once for each of its links, so the
// room-th longest of them is the one that fills the room.
std::size_t ShortestLastStretch(std::vector<std::size_t> lengths, std::size_t room) {
  if (lengths.size() <= room) return 1;
  const auto nth = lengths.begin() + static_cast<std::ptrdiff_t>(room - 1);
  std::nth_element(lengths.begin(), nth, lengths.end(), std::greater<>());
  return *nth;
}

}  // namespace

void OrderWrappedLinks(std::vector<WrappedLink>& links, int background_px, int y) {
  const std::vector<std::size_t> lengths = StretchLengths(links);
  const std::size_t shortest_last =
      ShortestLastStretch(lengths, static_cast<std::size_t>(kRoomForFreePairs) *
                                       static_cast<std::size_t>(std::max(background_px, 1)));
  std::vector<WrappedLink> last;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (lengths[i] >= shortest_last)
      last.push_back(links[i]);
    else
      links[kept++] = links[i];
  }
  // Fisher-Yates, from a stream that depends on the row only, so the picture is the same
  // whichever thread draws the row.
  std::uint64_t state = RowState(0, y);
  for (std::size_t i = last.size(); i > 1; --i) std::swap(last[i - 1], last[NextMixed(state) % i]);
  std::copy(last.begin(), last.end(), links.begin() + static_cast<std::ptrdiff_t>(kept));
}

}  // namespace dotveil
