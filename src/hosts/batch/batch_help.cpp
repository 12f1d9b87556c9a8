// The text of dotveil-render --help, with the rules for reading depth inputs and checking
// stereograms stated from the constants that apply them.
#include <string>

#include "hosts/batch/batch_option_table.h"
#include "hosts/batch/batch_options.h"
#include "classic/depth_check.h"
#include "inputs/depth_field_input.h"
#include "linked/depth_reveal.h"
#include "linked/hidden_text.h"
#include "linked/linked_check.h"
#include "linked/linked_render.h"
#include "pictures/png_depth_map.h"
#include "pictures/stereogram_colours.h"
#include "pictures/stereogram_input.h"

namespace dotveil {

namespace {

// A paragraph of prose, wrapped as the option list is.
std::string Paragraph(const std::string& text) { return WrappedHelp("", text, 0); }

}  // namespace

// The text is one long concatenation, built from left to right. Lines outside Paragraph are broken
// by hand at their \n, so a constant that grows by a digit makes its line longer and nothing
// rewraps it; text inside Paragraph goes through WrappedHelp, so constants there may change length
// freely. The options come from BatchOptionList, so a new row of the option table shows up under
// Options by itself, while the usage lines at the top and the sentences on which options go with
// which method are typed here and have to be edited along with it.
std::string BatchHelpText() {
  // Stands four times in the text: in the grey formula, twice in the palette rule, and as the
  // divisor of the linked drawing's levels. With a deepest level of 15, for example, the text's
  // rules turn an 8-bit grey of 128 into round(128 x 15 / 255) = round(7.53) = 8, and a palette
  // index of 200 into 15. Where the text itself says 15, for PCX values and for the classic depths
  // of --reveal, the number is typed and does not follow the constant.
  const std::string deepest = std::to_string(kDeepestLevel);
  // Width first, as in the other sizes of the text. It is used for the picture that the classic
  // drawing writes and again for the PNG that --check accepts without --method sirds, so the two
  // statements cannot drift apart. std::to_string suits whole numbers only: it writes a double
  // with six decimals, so 95.0 would read 95.000000. That is why the luminance weights and the
  // percentage below go through ShortNumber instead.
  const std::string screen =
      std::to_string(kStereogramWidthPx) + " x " + std::to_string(kStereogramHeightPx);
  // The same two constants are the divisors in the nearest-neighbour rule further down, so the
  // size named and the formula agree. The rule needs no clamping: x is at most columns - 1, so x w
  // / columns stays below w and its floor is a pixel of the map, and likewise for y. A map twice
  // as wide as the plane gives point x = 10 its pixel 20; one half as wide gives points 10 and 11
  // the same pixel 5.
  const std::string picture = std::to_string(kPlaneColumns) + " x " + std::to_string(kPictureRows);
  const std::string linked_default =
      std::to_string(kDefaultLinkedWidthPx) + " x " + std::to_string(kDefaultLinkedHeightPx);
  // Adjacent literals are joined before any + is applied, and each + needs a std::string on one
  // side; two literals with a + between them would not compile. The separation formula gives E / 2
  // at the far plane and less for nearer points: with E = 200 and mu = 1/3, s(0) = 200 / 2 = 100
  // and s(1) = (2/3 x 200) / (5/3) = 80. The grey of --reveal is printed as the far grey plus z
  // times the difference, so z = 1 lands on the near grey itself.
  return "Usage:\n"
         "  dotveil-render DEPTH... -o OUT [--pattern dots|circles|squares] [--mode full|preview]\n"
         "                 [--palette 1|2|3|FILE.PAL] [--clock HH:MM:SS.hh] [--verify] [-j N]\n"
         "  dotveil-render DEPTH... -o OUT --method sirds [--dpi N] [--eyesep INCHES]\n"
         "                 [--depth FRACTION] [--cross-eyed] [--size WxH] [--guides]\n"
         "                 [--pattern KIND] [--palette P] [--texture FILE.png] [--seed N]\n"
         "                 [--oversample N] [--verify]\n"
         "  dotveil-render MODEL... -o OUT [--up y|z] [--view YAW,PITCH[,ROLL]] [--fov DEG]\n"
         "                 [--model-relief F] [--save-depth FILE.png] [the --method sirds options]\n"
         "  dotveil-render --text WORDS -o OUT.png [the options of --method sirds]\n"
         "  dotveil-render --animate MAP...|VIDEO -o OUT.webp|.gif|.webm|.mp4|.mkv [--fps N]\n"
         "                 [--fresh-dots] [--share] [--quiet] [the options of --method sirds]\n"
         "  dotveil-render MODEL --turn DEG --frames N -o OUT.webp [the same]\n"
         "  dotveil-render MAP --stereo side-by-side|anaglyph|wiggle --picture PHOTO.png -o OUT\n"
         "  dotveil-render --check STEREOGRAM.png DEPTH\n"
         "  dotveil-render --check STEREOGRAM.png DEPTH --method sirds [--dpi N] [--eyesep "
         "INCHES]\n"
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
         ShortNumber(kRedLuminance) + " R + " + ShortNumber(kGreenLuminance) + " G + " +
         ShortNumber(kBlueLuminance) +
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
         "  MODEL     a 3-D model, NAME.obj, .stl, .ply, .gltf, .glb, .3mf or .off, drawn by\n"
         "            --method sirds (chosen for it) as seen with --up, --view and --fov.\n"
         "A name without a folder that is not here is taken from the installed samples.\n"
         "\n"
         "Options:\n" +
         BatchOptionList() + "\n" +
         Paragraph("--check decodes an existing " + screen +
                   " PNG with a palette, drawn in full-screen rendering from DEPTH; with "
                   "--method sirds, a linked stereogram PNG of any kind and size, drawn from "
                   "DEPTH scaled to its size with the geometry options given (and --guides when "
                   "it has the guides' band above it).") +
         "\n"
         "The linked drawing (--method sirds), for eyes E = eyesep x dpi pixels apart: a point\n"
         "at depth z (0 far, 1 near) is drawn by two equal pixels s(z) = round((1 - mu z) E /\n"
         "(2 - mu z)) apart, centred on it, where no nearer surface hides it from either eye.\n" +
         Paragraph(
             "Its --pattern and --palette draw the dots, circles or squares at the "
             "picture's size, coloured by the scheme or palette file (8-bit PNG). The depth "
             "map is scaled to the picture's size bilinearly, between its four nearest "
             "pixels: pixel (x, y) takes the map at ((x + 0.5) w / W - 0.5, (y + 0.5) h / "
             "H - 0.5).") +
         "\n" +
         Paragraph(
             "--reveal decodes a linked stereogram, drawn by Dotveil or another tool (a PNG with "
             "a palette, grey or true colour, of any size). At each pixel the separation s at "
             "which the picture repeats (its colours equal over a small window) is found among "
             "those of the geometry's near and far planes, widened by a tenth of the far "
             "plane's, with the geometry of --dpi, --eyesep, --depth and --cross-eyed as the "
             "picture was drawn with. The depth z of s becomes the grey " +
             std::to_string(kRevealedFarGrey) + " + z x " +
             std::to_string(kRevealedNearGrey - kRevealedFarGrey) +
             ", near white, and the pixel is black (" + std::to_string(kRevealedNoneGrey) +
             ") where no separation is found; the share of such pixels is printed. Alpha plays no "
             "part. At most " +
             std::to_string(kMaxStereogramPixels / 1'000'000) +
             " million pixels. Where those separations leave over half of the picture black, "
             "the classic drawing's (" +
             std::to_string(ClassicSeparationRange().shortest) + " to " +
             std::to_string(ClassicSeparationRange().longest) +
             " pixels) are tried too, and its depths 0 to 15 shown over the same greys, if they "
             "decode more of it.") +
         "\n"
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
         ShortNumber(kShowingPercent) +
         "% of all points and\n"
         "at least " +
         ShortNumber(kShowingPercent) +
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
