// The text of dotveil-render --help, with the rules for reading depth inputs and checking
// stereograms stated from the constants that apply them.
#include <string>

#include "hosts/batch/batch_options.h"
#include "hosts/batch/depth_check.h"
#include "hosts/batch/depth_field_input.h"
#include "hosts/batch/depth_reveal.h"
#include "hosts/batch/hidden_text.h"
#include "hosts/batch/linked_check.h"
#include "hosts/batch/linked_render.h"
#include "hosts/batch/png_depth_map.h"
#include "hosts/batch/stereogram_colours.h"
#include "hosts/batch/stereogram_input.h"

namespace dotveil {

namespace {

std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string BatchHelpText() {
  const std::string deepest = std::to_string(kDeepestLevel);
  const std::string screen =
      std::to_string(kStereogramWidthPx) + " x " + std::to_string(kStereogramHeightPx);
  const std::string picture = std::to_string(kPlaneColumns) + " x " + std::to_string(kPictureRows);
  const std::string linked_default =
      std::to_string(kDefaultLinkedWidthPx) + " x " + std::to_string(kDefaultLinkedHeightPx);
  return "Usage:\n"
         "  dotveil-render DEPTH... -o OUT [--pattern dots|circles|squares] [--mode full|preview]\n"
         "                 [--palette 1|2|3|FILE.PAL] [--clock HH:MM:SS.hh] [--verify] [-j N]\n"
         "  dotveil-render DEPTH... -o OUT --method sirds [--dpi N] [--eyesep INCHES]\n"
         "                 [--depth FRACTION] [--cross-eyed] [--size WxH] [--guides]\n"
         "                 [--pattern KIND] [--palette P] [--texture FILE.png] [--seed N]\n"
         "                 [--oversample N] [--verify]\n"
         "  dotveil-render --text WORDS -o OUT.png [the options of --method sirds]\n"
         "  dotveil-render --check STEREOGRAM.png DEPTH\n"
         "  dotveil-render --check STEREOGRAM.png DEPTH --method sirds [--dpi N] [--eyesep INCHES]\n"
         "                 [--depth FRACTION] [--cross-eyed] [--guides]\n"
         "  dotveil-render --reveal STEREOGRAM.png -o DEPTH.png [--dpi N] [--eyesep INCHES]\n"
         "                 [--depth FRACTION] [--cross-eyed]\n"
         "  dotveil-render --help\n"
         "  dotveil-render --version\n"
         "\n"
         "Draws the random-dot stereogram of each depth input as Dotveil's Draw RDS draws it and\n"
         "writes the " +
         screen +
         " screen as an 8-bit PNG with a palette.\n"
         "\n"
         "DEPTH, by its extension (in any case):\n"
         "  NAME.RDS  a data set: the descriptor and the two plane files it names, beside it.\n"
         "  NAME.PCX  a PCX depth picture, read exactly as Process a PCX File reads it; nothing\n"
         "            is written beside it. A header that is not 320 x 200 of one byte per\n"
         "            pixel, and values above 15, are reported on standard error.\n"
         "  NAME.jpg  a JPEG depth map (also NAME.jpeg), read as grey, then as a grey PNG.\n"
         "  NAME.png  a PNG depth map. Grey pictures (1, 2, 4, 8 or 16 bits, any alpha ignored):\n"
         "            depth = round(grey x " +
         deepest +
         " / largest grey). Colour pictures: the\n"
         "            luminance " +
         Number(kRedLuminance) + " R + " + Number(kGreenLuminance) + " G + " +
         Number(kBlueLuminance) +
         " B, then as grey. Pictures with\n"
         "            a palette: the palette index, above " +
         deepest + " taken as " + deepest +
         ".\n"
         "            A map that is not " +
         picture +
         " is scaled to it by nearest neighbour:\n"
         "            point (x, y) takes the map's pixel (floor(x w / " +
         std::to_string(kPlaneColumns) + "), floor(y h / " + std::to_string(kPictureRows) +
         ")).\n"
         "            Picture row 100 is not drawn, as in an imported data set.\n"
         "A name without a folder that is not here is taken from the installed samples.\n"
         "\n"
         "Options:\n"
         "  -o OUT             the picture to write, a name ending in .png; with several inputs,\n"
         "                     or when OUT ends in / or is a folder, the folder: OUT/NAME.png\n"
         "                     for each NAME.EXT\n"
         "  --pattern KIND     dots (the default), circles or squares\n"
         "  --mode MODE        full (full-screen rendering, the default) or preview\n"
         "  --palette P        1 yellow and blue (the default), 2 random colours, 3 grey, as the\n"
         "                     viewer's keys 1, 2 and 3; or a palette file, loaded as the\n"
         "                     viewer's key L loads one\n"
         "  --clock HH:MM:SS.hh  the time of day the clock stands at while drawing; the pattern\n"
         "                     is seeded from it, so the same time gives the same picture, bit "
         "for\n"
         "                     bit, as the program drawing at that time. Default: the real time\n"
         "  --verify           after drawing, decode the depth back out of the picture and tell\n"
         "                     how much of it is recovered (below)\n"
         "  -j N, --jobs N     draw N inputs at once (default: one per processor core); the\n"
         "                     pictures, messages and exit status are the same for every N\n"
         "  --method M         classic (the default): the program's own drawing, as above;\n"
         "                     sirds: the linked drawing with hidden-surface removal (below)\n"
         "  --check STEREOGRAM.png DEPTH\n"
         "                     the same for an existing " +
         screen +
         " PNG with a palette,\n"
         "                     drawn in full-screen rendering from DEPTH; with --method sirds,\n"
         "                     a linked stereogram PNG of any kind and size, drawn from DEPTH\n"
         "                     scaled to its size with the geometry options given (and\n"
         "                     --guides when it has the guides' band above it)\n"
         "\n"
         "The linked drawing (--method sirds), for eyes E = eyesep x dpi pixels apart: a point\n"
         "at depth z (0 far, 1 near) is drawn by two equal pixels s(z) = round((1 - mu z) E /\n"
         "(2 - mu z)) apart, centred on it, where no nearer surface hides it from either eye.\n"
         "  --dpi N            the picture's dots per inch, above 0 and at most 10000 (default " +
         Number(kDefaultDpi) +
         ")\n"
         "  --eyesep INCHES    the eye separation, above 0 and at most 100 (default " +
         Number(kDefaultEyeSeparationInches) +
         ")\n"
         "  --depth FRACTION   mu, the near plane's distance in front of the far plane as a\n"
         "                     fraction of the eyes' distance to it, above 0 and below 1\n"
         "                     (default 1/3); larger is deeper and harder to see\n"
         "  --cross-eyed       for viewers who cross their eyes: the depth turned round (1 - z)\n"
         "  --size WxH         the picture's size in pixels (each side 1 to " +
         std::to_string(kMaxPictureSidePx) + ", at most " + std::to_string(kMaxPicturePixels) +
         "\n"
         "                     pixels, wider than E / 2). Default: a PNG or JPEG map's own size,\n"
         "                     " +
         linked_default +
         " for data sets, PCX pictures and --text. The map is scaled\n"
         "                     to it bilinearly: pixel (x, y) takes the map at ((x + 0.5) w / W -\n"
         "                     0.5, (y + 0.5) h / H - 0.5), between its four nearest pixels\n"
         "  --guides           two square marks E / 2 pixels apart (the far plane's separation)\n"
         "                     in a band " +
         std::to_string(kGuideBandHeightPx) +
         " pixels high added above the picture; fuse them into\n"
         "                     three and the eyes are set for the far plane\n"
         "  --pattern, --palette  as above: the dots, circles or squares drawn at the picture's\n"
         "                     size, coloured by the scheme or palette file (8-bit PNG)\n"
         "  --texture FILE.png  the free pixels take the picture's colours instead, tiled from\n"
         "                     its top left corner; the output is a true-colour PNG\n"
         "  --seed N           the pattern (and palette 2) drawn from N, 0 to 2^64 - 1, so the\n"
         "                     same N gives the same picture. Default: a new random seed\n"
         "  --oversample N     draw each pixel as N (1 to " +
         std::to_string(kMaxOversampling) +
         ") side by side and average them, so\n"
         "                     depth steps finer than a pixel show; the output is true colour.\n"
         "                     Default 1: the two pixels of every linked pair are exactly equal\n"
         "  --text WORDS       no depth input: the words in the program's font, as large as\n"
         "                     the picture allows, raised as a plane at depth " +
         Number(kHiddenTextDepth) +
         "\n"
         "  --reveal STEREOGRAM.png\n"
         "                     decode a linked stereogram, drawn by Dotveil or another tool (a PNG\n"
         "                     with a palette, grey or true colour, of any size) into a grey depth\n"
         "                     picture of its size written to -o (or OUT/STEM.png for a folder).\n"
         "                     At each pixel the separation s at which the picture repeats (its\n"
         "                     colours equal over a small window) is found among those of the\n"
         "                     geometry's near and far planes, widened by a tenth of the far\n"
         "                     plane's; the depth z of s (--dpi, --eyesep, --depth and --cross-eyed\n"
         "                     as the picture was drawn with) becomes the grey " + std::to_string(kRevealedFarGrey) + " + z x " +
         std::to_string(kRevealedNearGrey - kRevealedFarGrey) +
         ",\n"
         "                     near white. Where no separation is found the pixel is black (" +
         std::to_string(kRevealedNoneGrey) +
         "), and the\n"
         "                     share of such pixels is printed. Alpha plays no part. At most " +
         std::to_string(kMaxStereogramPixels / 1'000'000) +
         "\n"
         "                     million pixels. Where those separations leave over half of the\n"
         "                     picture black, the classic drawing's (" +
         std::to_string(ClassicSeparationRange().shortest) + " to " +
         std::to_string(ClassicSeparationRange().longest) +
         " pixels) are tried\n"
         "                     too, and its depths 0 to 15 shown over the same greys, if they\n"
         "                     decode more of it.\n"
         "Depth inputs of the linked drawing keep their precision: grey PNG (any bit depth,\n"
         "white near) as grey / largest grey, colour PNG and palette PNG as their luminance,\n"
         "JPEG (NAME.jpg or NAME.jpeg) as grey / 255, data sets and PCX pictures as level / " +
         deepest +
         "\n"
         "(higher levels nearer, as the classic drawing shows them).\n"
         "--mode and --clock apply to the classic drawing only; --dpi, --eyesep,\n"
         "--depth and --cross-eyed to the linked drawing and --reveal only; --size, --guides,\n"
         "--texture, --seed, --oversample and --text to the linked drawing only.\n"
         "\n"
         "A depth point counts as recovered when the decoded depth is within " +
         std::to_string(kRecoveredWithinLevels) +
         " level of the\n"
         "depth it was drawn with. The shape will show when at least " +
         Number(kShowingPercent) +
         "% of all points and\n"
         "at least " +
         Number(kShowingPercent) +
         "% of the shape's points (those not at depth 0) are recovered.\n"
         "For the linked drawing, the separation at each pixel is decoded as --reveal decodes it,\n"
         "and a point counts as recovered when it is within " +
         std::to_string(kRecoveredWithinPx) +
         " pixel of s(z) of the point's\n"
         "depth; only the points both eyes see, with both of their pixels inside the picture,\n"
         "are judged.\n"
         "\n"
         "Exit status: 0 when every picture was made (for --check: when the shape shows), 1 when\n"
         "some input or output failed (for --check: or the shape does not show), 2 for bad\n"
         "arguments, 3 when every picture was made but --verify found a shape that will not show\n"
         "(a flat depth picture among them).\n";
}

}  // namespace dotveil
