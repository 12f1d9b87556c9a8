/*
 * Reads animation files back into full RGB frames with their timing, so that tests can compare
 * what was written with what was meant. WebP goes through libwebp's animation decoder, which hands
 * over whole canvases; GIF rectangles are painted here onto one canvas kept from frame to frame;
 * video frames come from a reader until it returns null. An unreadable WebP or GIF records a
 * non-fatal test failure and returns no frames, so a caller must check the count before indexing.
 */
#include "decoded_animation.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "animation/video_frame_pictures.h"

namespace dotveil::testing {

namespace {

// A file that cannot be opened gives an empty vector, which the WebP decoder then turns down.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

DecodedAnimation DecodeWebp(const std::filesystem::path& path) {
  DecodedAnimation decoded;
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  // WebPData only points at the bytes, so the vector must outlive the decoder.
  const WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) {
    ADD_FAILURE() << path << " is not an animated WebP";
    return decoded;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  // In WebP a loop count of 0 means endless repetition.
  decoded.loops_for_ever = info.loop_count == 0;
  int previous_ms = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* rgba = nullptr;
    int timestamp_ms = 0;  // the time the frame ends
    WebPAnimDecoderGetNext(decoder, &rgba, &timestamp_ms);
    RgbFrame frame(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
    for (std::size_t i = 0; i < frame.values.size(); ++i) {
      EXPECT_EQ(rgba[4 * i + 3], 255) << "an opaque frame has a transparent pixel";
      // The pixels are copied because the decoder owns the rgba buffer and reuses it for the next
      // frame.
      frame.values[i] = Rgb8{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
    }
    decoded.frames.push_back(std::move(frame));
    // Timestamps are end times, so ends of 40, 80 and 130 ms give durations of 40, 40 and 50.
    decoded.durations.push_back(timestamp_ms - previous_ms);
    previous_ms = timestamp_ms;
  }
  WebPAnimDecoderDelete(decoder);
  return decoded;
}

DecodedAnimation DecodeGif(const std::filesystem::path& path) {
  DecodedAnimation decoded;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) {
    // Without a handle the reason is in error; once the file is open, it is in the handle.
    ADD_FAILURE() << path << " is not a GIF: " << GifErrorString(gif ? gif->Error : error);
    if (gif) DGifCloseFile(gif, nullptr);
    return decoded;
  }
  RgbFrame canvas(gif->SWidth, gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    // A frame's own colour map takes precedence over the file's shared one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
        // The loop count follows in the next block: a 1, then the count, low byte first. 1, 0, 0
        // loops for ever; 1, 5, 0 does not.
        const ExtensionBlock& loop = image.ExtensionBlocks[e + 1];
        decoded.loops_for_ever =
            loop.ByteCount == 3 && loop.Bytes[0] == 1 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
      }
    }
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK) << "frame " << i;
    // Painting over the previous canvas is right only if each frame is left in place.
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT) << "frame " << i;
    // GIF delays are in hundredths of a second, unlike the WebP milliseconds.
    decoded.durations.push_back(control.DelayTime);
    decoded.rects.push_back(PixelRect{desc.Left, desc.Top, desc.Width, desc.Height});
    for (int y = 0; y < desc.Height; ++y)
      for (int x = 0; x < desc.Width; ++x) {
        const GifColorType c = map->Colors[image.RasterBits[y * desc.Width + x]];
        canvas.at(desc.Left + x, desc.Top + y) = Rgb8{c.Red, c.Green, c.Blue};
      }
    // Stores a copy, as the next rectangle changes the canvas.
    decoded.frames.push_back(canvas);
  }
  DGifCloseFile(gif, nullptr);
  return decoded;
}

DecodedAnimation DecodeVideo(const std::filesystem::path& path) {
  DecodedAnimation decoded;
  VideoReader reader(path);
  decoded.rate = reader.frame_rate();
  decoded.pixel_format = reader.pixel_format_name();
  while (const AVFrame* frame = reader.Next()) decoded.frames.push_back(RgbOfFrame(*frame));
  return decoded;
}

}  // namespace dotveil::testing
