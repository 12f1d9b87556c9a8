/*
 * A depth field becomes a picture by linking pixels along each row and colouring them from a
 * texture or a generated pattern. RenderLinkedPicture checks the size, widens field and eye
 * separation by the oversampling, draws, averages back to the picture's width and puts the guide
 * band on last. Pattern colours stay palette numbers unless averaging makes true colour necessary.
 * A tileable picture needs its settings passed through TileableSettings first, as the rendering
 * takes the geometry as it is given.
 */
#include "linked/linked_render.h"

#include <locale>
#include <sstream>
#include <string>
#include <unordered_set>

#include "device/frame.h"
#include "files/input_error.h"
#include "sirds/dot_patterns.h"
#include "sirds/mixed_bits.h"
#include "sirds/tileable_geometry.h"
#include "sirds/wide_dots.h"

namespace dotveil {

namespace {

constexpr Rgb6 kGuideBandLevels{63, 63, 63};
constexpr Rgb6 kGuideMarkLevels{0, 0, 0};

Rgb8 Widened(const Rgb6& levels) {
  return {WidenLevel(levels.red), WidenLevel(levels.green), WidenLevel(levels.blue)};
}

// A texture of no more colours than a palette holds (drawn pixels, a pattern of a few colours)
// keeps its colours exactly; one of more (a photograph, a smooth texture) gets them dithered.
constexpr std::size_t kMostExactTextureColours = 256;

// Whether the texture has more colours than kMostExactTextureColours.
bool HasManyColours(const RgbPicture& texture) {
  std::unordered_set<std::uint32_t> seen;
  for (const Rgb8& colour : texture.pixels) {
    // The three channels packed into one number, so that equal colours count once.
    seen.insert(static_cast<std::uint32_t>(colour.red) << 16 |
                static_cast<std::uint32_t>(colour.green) << 8 | colour.blue);
    // The answer is known at the 257th colour, so a photograph is seldom read to its end.
    if (seen.size() > kMostExactTextureColours) return true;
  }
  return false;
}

// A texture's colour for one chain, each channel's lowest bit turned over where the chain's random
// bits say: a change of one level, too small to see, that leaves neighbouring chains of a smooth
// texture (long runs of equal colours) unequal, so that a decoder comparing colours for equality
// finds the chain's own repeats and not its neighbours'. All pixels of a chain stay equal.
Rgb8 Dithered(Rgb8 colour, std::uint64_t bits) {
  // A set bit turns 200 into 201 and 201 into 200, so no channel can leave its range. Three
  // different bits are used, so the channels change independently.
  const auto low_bit = [bits](int shift) {
    return static_cast<std::uint8_t>((bits >> shift) & 1u);
  };
  return {static_cast<std::uint8_t>(colour.red ^ low_bit(0)),
          static_cast<std::uint8_t>(colour.green ^ low_bit(1)),
          static_cast<std::uint8_t>(colour.blue ^ low_bit(2))};
}

// before: the frame before's colouring and pixels of this kind, or null.
template <class Pixel, class Colours>
std::vector<Pixel> DrawnPixels(const DepthField& field, const StereoGeometry& geometry,
                               const Colours& fresh,
                               const FrameBefore::Colouring<Pixel>* colouring = nullptr,
                               std::vector<Pixel>* before = nullptr) {
  std::vector<Pixel> pixels(static_cast<std::size_t>(field.width_px()) *
                            static_cast<std::size_t>(field.height_px()));
  const unsigned threads = ThreadsWorthFor(pixels.size());
  // The frame before is used only when it has a colouring and its pixels number the same; a first
  // frame, with nothing kept yet, falls to the fresh colours.
  if (colouring && *colouring && before && before->size() == pixels.size()) {
    // Wraps the frame's colouring as one the drawing can call by row: the same row of the frame
    // before, cut out of its pixels, is handed over beside the links.
    const LinkColouring<Pixel> calm{[colouring, before, width = static_cast<std::size_t>(
                                                            field.width_px())](
                                        int y, std::span<const int> same, std::span<Pixel> row) {
      (*colouring)(same, std::span<const Pixel>(*before).subspan(y * width, width), row);
    }};
    DrawLinkedStereogram<Pixel>(field, geometry, calm, pixels, threads);
  } else {
    DrawLinkedStereogram<Pixel>(field, geometry, fresh, pixels, threads);
  }
  // Kept after the drawing, which may still read the old pixels until its last row. The copy is
  // made after a fresh drawing too, so that the next frame has something to start from.
  if (before) *before = pixels;
  return pixels;
}

// Every run of `factor` drawn pixels side by side made one pixel of their average colour.
template <class Pixel, class ColourOf>
RgbPicture Averaged(const std::vector<Pixel>& drawn, const PictureSize& size, int factor,
                    ColourOf colour_of) {
  // The drawn rows are exactly factor times the picture's width, so a run never reaches from one
  // row into the next, and drawn.size() is a multiple of factor.
  RgbPicture picture{size.width_px, size.height_px, {}};
  picture.pixels.reserve(static_cast<std::size_t>(size.width_px) * size.height_px);
  const auto n = static_cast<std::size_t>(factor);
  for (std::size_t start = 0; start < drawn.size(); start += n) {
    int red = 0, green = 0, blue = 0;
    for (std::size_t i = start; i < start + n; ++i) {
      const Rgb8 colour = colour_of(drawn[i]);
      red += colour.red;
      green += colour.green;
      blue += colour.blue;
    }
    // Half the factor is added to round to the nearest: a sum of 500 over 3 pixels gives 501 / 3 =
    // 167, where plain division would give 166.
    const auto mean = [factor](int sum) {
      return static_cast<std::uint8_t>((sum + factor / 2) / factor);
    };
    picture.pixels.push_back({mean(red), mean(green), mean(blue)});
  }
  return picture;
}

// The band's rows: the marks' squares at the far plane's separation.
template <class Pixel>
std::vector<Pixel> GuideBand(int width_px, int separation, Pixel band, Pixel mark) {
  const auto width = static_cast<std::size_t>(width_px);
  std::vector<Pixel> out(width * kGuideBandHeightPx, band);
  // The right mark is placed from the left one, so their distance is the separation exactly, even
  // when it is odd. A width of 1000 and a separation of 138 give centres at 431 and 569.
  const int left_centre = width_px / 2 - separation / 2;
  // Centres the marks in the band's height. In the loops below, the two halves of the mark's width
  // are rounded apart, so an odd size is still covered in full; parts beyond the picture's sides
  // are left out.
  const int top = (kGuideBandHeightPx - kGuideMarkSizePx) / 2;
  for (const int centre : {left_centre, left_centre + separation})
    for (int y = top; y < top + kGuideMarkSizePx; ++y)
      for (int x = centre - kGuideMarkSizePx / 2; x < centre + (kGuideMarkSizePx + 1) / 2; ++x)
        if (x >= 0 && x < width_px) out[static_cast<std::size_t>(y) * width + x] = mark;
  return out;
}

// The band's rows, then the picture's.
template <class Pixel>
std::vector<Pixel> WithGuideBand(const std::vector<Pixel>& pixels, const PictureSize& size,
                                 int separation, Pixel band, Pixel mark) {
  std::vector<Pixel> out = GuideBand(size.width_px, separation, band, mark);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace

void CheckLinkedPictureSize(const PictureSize& size, const LinkedSettings& settings) {
  const StereoGeometry& geometry = settings.geometry;
  // At a width equal to the separation no pixel would have its partner inside the picture, so
  // equality is refused too.
  if (size.width_px <= geometry.FarSeparation())
    throw InputError("the picture is " + std::to_string(size.width_px) +
                     " pixels wide, not wider than the far plane's separation of " +
                     std::to_string(geometry.FarSeparation()) +
                     " pixels: give a wider --size, or a smaller --dpi or --eyesep");
  const int factor = settings.oversampling;
  // The width is made 64-bit before the products, which could overflow an int for the very sizes
  // to be refused. The oversampling counts once, as it widens the rows and adds none.
  if (static_cast<std::int64_t>(size.width_px) * factor * size.height_px > kMaxPicturePixels)
    throw InputError("the picture of " + std::to_string(size.width_px) + " x " +
                     std::to_string(size.height_px) + " pixels" +
                     (factor > 1 ? " oversampled " + std::to_string(factor) + " times" : "") +
                     " is larger than the " + std::to_string(kMaxPicturePixels) +
                     " pixels that can be drawn: give a smaller --size");
}

LinkedSettings TileableSettings(const LinkedSettings& settings, int width_px) {
  if (!settings.tileable) return settings;
  // The geometry depends on the width, so settings made tileable for one width do not serve
  // another.
  const std::optional<StereoGeometry> tile = TileableGeometry(settings.geometry, width_px);
  if (!tile)
    throw InputError("no separation from the background's " +
                     std::to_string(settings.geometry.Separation(0.0)) +
                     " pixels down to half of it divides the width of " + std::to_string(width_px) +
                     " pixels, as --tileable needs: give another --size or --dpi");
  // Only the geometry is exchanged; the other settings go on as they were given.
  LinkedSettings tiled = settings;
  tiled.geometry = *tile;
  return tiled;
}

std::string DescribeTileable(const std::string& input, const LinkedSettings& drawn) {
  std::ostringstream line;
  line.imbue(std::locale::classic());
  // The eye separation is held in pixels, so dividing by the dots per inch gives back the measure
  // that --eyesep takes.
  line << input << ": tileable at a background separation of " << drawn.geometry.Separation(0.0)
       << " pixels, --eyesep " << drawn.geometry.eye_separation_px() / drawn.dpi << " at --dpi "
       << drawn.dpi;
  return line.str();
}

// Rounded up, so the last, partly shown cell is counted: 100 pixels magnified 3 times need 34
// texels, not 33.
PictureSize TextureWindow(const PictureSize& picture, int magnification) {
  const int m = magnification;
  return {(picture.width_px + m - 1) / m, (picture.height_px + m - 1) / m};
}

// Both the palette and the rows of numbers are chosen by this one question. Were they to ask
// differently, the numbers drawn would point into the other kind's palette.
bool DrawsWideDots(const RenderSettings& pattern) {
  return pattern.pattern_kind == PatternKind::Dots && !pattern.palette_chosen;
}

std::vector<Rgb6> LinkedPatternPalette(const RenderSettings& pattern, std::uint64_t seed) {
  return DrawsWideDots(pattern) ? WideDotPalette(seed) : ChosenPatternPalette(pattern, seed);
}

// The function returned fills only the columns asked for. Those columns count drawn pixels,
// oversampled ones included, while the pattern is kept in cells, so each column is divided by the
// factor and then by the magnification.
FreshRow<std::uint8_t> FreshPatternRows(const RenderSettings& pattern, std::uint64_t seed,
                                        const PictureSize& size, int factor, int magnification) {
  const int m = magnification;
  // The pattern is drawn at the size of its cells, each magnification pixels square.
  const PictureSize cells{(size.width_px + m - 1) / m, (size.height_px + m - 1) / m};
  if (DrawsWideDots(pattern))
    return [seed, factor, m, width = static_cast<std::size_t>(cells.width_px)](
               int y, std::span<const int> columns, std::span<std::uint8_t> row) {
      // With one cell per pixel, the dots are made just for the columns asked for; otherwise many
      // columns share a cell and the whole row of cells is drawn first.
      if (factor == 1 && m == 1) {
        DrawWideDotPixels(seed, y, columns, row);
        return;
      }
      // The buffer belongs to the call, so rows drawn on different threads do not write to the
      // same memory.
      std::vector<std::uint8_t> dots(width);
      DrawWideDotRow(seed, y / m, dots);
      for (const int x : columns)
        row[static_cast<std::size_t>(x)] = dots[static_cast<std::size_t>(x / factor / m)];
    };
  const PatternKind kind = pattern.pattern_kind;
  // Dots are drawn row by row as the rows are linked; circles and squares cross rows, so they
  // are drawn whole first.
  std::vector<std::uint8_t> elements =
      kind == PatternKind::Dots ? std::vector<std::uint8_t>()
                                : DrawDotPattern(kind, cells.width_px, cells.height_px, seed);
  const auto width = static_cast<std::size_t>(cells.width_px);
  const int height = cells.height_px;
  // The whole drawing is moved into the function, which therefore outlives this call without
  // leaning on its locals; later calls only read it.
  return [elements = std::move(elements), kind, seed, height, width, factor, m](
             int y, std::span<const int> columns, std::span<std::uint8_t> row) {
    if (factor == 1 && m == 1 && kind == PatternKind::Dots) {
      DrawDotPixels(seed, y, height, columns, row);
      return;
    }
    std::vector<std::uint8_t> dots;
    const int cell_y = y / m;
    const std::uint8_t* pattern_row = elements.data() + static_cast<std::size_t>(cell_y) * width;
    // Dots have no whole drawing to point into, so their row is made here and pattern_row is
    // turned to it before anything is read.
    if (kind == PatternKind::Dots) {
      dots.resize(width);
      DrawDotRow(seed, cell_y, height, dots);
      pattern_row = dots.data();
    }
    // At factor 2 and magnification 3, columns 12 to 17 all take cell 2: 13 / 2 = 6, and 6 / 3 =
    // 2.
    for (const int x : columns)
      row[static_cast<std::size_t>(x)] = pattern_row[static_cast<std::size_t>(x / factor / m)];
  };
}

// These are palette numbers, which show as band and marks only with a palette that AddGuideColours
// has been through.
std::vector<std::uint8_t> GuideBandColours(int width_px, int separation) {
  return GuideBand(width_px, separation, kGuideBandColour, kGuideMarkColour);
}

void AddGuideColours(std::vector<Rgb6>& palette) {
  // A palette that already reaches the mark's number has the two entries written over, and its
  // size stays.
  if (palette.size() > kGuideMarkColour) {
    palette[kGuideBandColour] = kGuideBandLevels;
    palette[kGuideMarkColour] = kGuideMarkLevels;
    return;
  }
  // A shorter palette is brought to the band's number first, so that the two entries pushed land
  // at that number and the next one; the mark's number must therefore follow the band's.
  palette.resize(kGuideBandColour);
  palette.push_back(kGuideBandLevels);
  palette.push_back(kGuideMarkLevels);
}

LinkedPicture RenderLinkedPicture(const DepthField& field, const PictureSize& size,
                                  const LinkedSettings& settings, const RenderSettings& pattern,
                                  FrameBefore* before) {
  const StereoGeometry& geometry = settings.geometry;
  // Checked before anything is scaled or drawn, so a size beyond the limit costs no memory.
  CheckLinkedPictureSize(size, settings);
  const int factor = settings.oversampling;
  // The drawn pixels are factor times narrower, so the eyes are factor times as many of them
  // apart. Depth of field and viewing side do not depend on the pixel's size.
  const StereoGeometry drawn_geometry(geometry.eye_separation_px() * factor,
                                      geometry.depth_of_field(), geometry.cross_eyed());
  // A field of the picture's size is drawn as it is, without a copy.
  const bool same_size =
      field.width_px() == size.width_px * factor && field.height_px() == size.height_px;
  const DepthField resized =
      same_size ? DepthField() : ScaleDepthField(field, size.width_px * factor, size.height_px);
  const DepthField& scaled = same_size ? field : resized;
  // Taken from the picture's own geometry, not the drawn one: the guide band is added after the
  // averaging, in picture pixels.
  const int separation = geometry.FarSeparation();
  LinkedPicture picture{size.width_px, size.height_px, {}, {}, std::nullopt};

  if (settings.texture) {
    const RgbPicture& tile = *settings.texture;
    // The texture continued across the picture outward from the middle, each texture column
    // `factor` drawn pixels wide, and each texel magnification x magnification pixels.
    const auto floor_div = [](std::int64_t a, std::int64_t b) {
      // C++ division rounds towards 0, which would give texel 0 to columns on both sides of the
      // middle. One is taken off where a remainder is left and the signs differ: -1 over 6 gives
      // -1, not 0.
      return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
    };
    OutwardColours<Rgb8> colours;
    // The texture is held by reference and must stay alive through the drawing. Its colours are
    // counted here once, and not again for each row.
    colours.texture = [&tile, factor, floor_div, seed = settings.seed,
                       m = settings.magnification, dithered = HasManyColours(tile)](
                          int y, std::span<const int> columns,
                          std::span<const std::int64_t> texture_columns, std::span<Rgb8> row) {
      // Oversampling leaves the height alone, so rows are divided by the magnification only.
      const int tile_y = y / m % tile.height_px;
      const std::uint64_t row_state = RowState(seed, y);
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::int64_t u = floor_div(texture_columns[i], std::int64_t{factor} * m);
        // Brings the texel into the tile, on the left of the middle too: for a tile 64 wide, u =
        // -1 gives -1 + 64 = 63 and u = 64 gives 0.
        const auto tile_x = static_cast<int>(u - floor_div(u, tile.width_px) * tile.width_px);
        const Rgb8 colour = tile.at(tile_x, tile_y);
        // The random bits come from seed, row and column alone, so a picture drawn again with the
        // same settings is the same, in whatever order its rows are drawn.
        row[static_cast<std::size_t>(columns[i])] =
            dithered ? Dithered(colour, MixedAt(row_state, static_cast<std::uint64_t>(columns[i])))
                     : colour;
      }
    };
    colours.tileable = settings.tileable;
    // What is kept for the next frame is the drawn row at its oversampled width, before averaging,
    // as the links are between drawn pixels.
    const std::vector<Rgb8> drawn =
        DrawnPixels<Rgb8>(scaled, drawn_geometry, colours, before ? &before->true_colours : nullptr,
                          before ? &before->drawn_colours : nullptr);
    picture.true_colour = Averaged(drawn, size, factor, [](const Rgb8& colour) { return colour; });
  } else {
    picture.palette = LinkedPatternPalette(pattern, settings.seed);
    const FreshRow<std::uint8_t> fresh = FreshPatternRows(pattern, settings.seed, size, factor, settings.magnification);
    // Palette numbers and true colours are kept apart in the frame before, and each way of drawing
    // touches its own pair only.
    auto* const numbers = before ? &before->colour_numbers : nullptr;
    auto* const drawn_numbers = before ? &before->drawn_numbers : nullptr;
    // A tileable picture is coloured outward from the middle, its rows wrapping round.
    std::vector<std::uint8_t> drawn =
        settings.tileable
            ? DrawnPixels<std::uint8_t>(scaled, drawn_geometry,
                                        OutwardColours<std::uint8_t>{fresh, {}, true}, numbers,
                                        drawn_numbers)
            : DrawnPixels<std::uint8_t>(scaled, drawn_geometry, fresh, numbers, drawn_numbers);
    // Without oversampling the numbers are the picture. Averages are colours the palette need not
    // hold, so an oversampled pattern leaves as true colour.
    if (factor == 1) {
      picture.pixels = std::move(drawn);
    } else {
      const std::vector<Rgb6>& palette = picture.palette;
      // A number beyond the palette gives a default colour and does not read past the palette's
      // end.
      picture.true_colour = Averaged(drawn, size, factor, [&palette](std::uint8_t colour) {
        return colour < palette.size() ? Widened(palette[colour]) : Rgb8{};
      });
    }
  }

  // The band comes after the averaging, so its marks keep their full size and sharp edges.
  if (settings.guides) {
    if (picture.true_colour) {
      RgbPicture& rgb = *picture.true_colour;
      rgb.pixels = WithGuideBand(rgb.pixels, size, separation, Widened(kGuideBandLevels),
                                 Widened(kGuideMarkLevels));
      // The true-colour picture has a height of its own, which must grow together with the outer
      // one below to match the rows added.
      rgb.height_px += kGuideBandHeightPx;
    } else {
      picture.pixels =
          WithGuideBand(picture.pixels, size, separation, kGuideBandColour, kGuideMarkColour);
      AddGuideColours(picture.palette);
    }
    picture.height_px += kGuideBandHeightPx;
  }
  return picture;
}

}  // namespace dotveil
