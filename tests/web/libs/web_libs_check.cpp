// The web page's C libraries, as emscripten built them, at work under Node: libpng writes and reads
// back a small picture, libdeflate's zlib stream is read by zlib, libjpeg-turbo's TurboJPEG codes
// and decodes a small gradient, and assimp loads a tiny OBJ and refuses a broken one without
// ending the program. Prints one line per check; the exit status is 1 when any check failed.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <libdeflate.h>
#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 5;
// The largest difference from the original that a quality-100 JPEG of a smooth gradient keeps.
constexpr int kJpegTolerance = 3;

int failures = 0;

void Report(bool ok, std::string_view what) {
  std::printf("%s: %.*s\n", ok ? "ok" : "FAIL", static_cast<int>(what.size()), what.data());
  if (!ok) ++failures;
}

// An RGB picture whose every byte differs from its neighbours', so a swapped or dropped byte
// shows.
std::vector<unsigned char> TestPixels() {
  std::vector<unsigned char> pixels(kWidth * kHeight * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37 + 11);
  return pixels;
}

void CheckPng() {
  const std::vector<unsigned char> pixels = TestPixels();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0;
  std::vector<unsigned char> file(size);
  ok = ok && png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ok = ok && png_image_begin_read_from_memory(&read, file.data(), size);
  read.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> back(PNG_IMAGE_SIZE(read));
  ok = ok && png_image_finish_read(&read, nullptr, back.data(), 0, nullptr);
  Report(ok && read.width == kWidth && read.height == kHeight && back == pixels,
         "libpng reads back the picture it wrote");
}

void CheckDeflate() {
  const std::vector<unsigned char> data = TestPixels();
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
  std::vector<unsigned char> stream(libdeflate_zlib_compress_bound(compressor, data.size()));
  const size_t written =
      libdeflate_zlib_compress(compressor, data.data(), data.size(), stream.data(), stream.size());
  libdeflate_free_compressor(compressor);
  std::vector<unsigned char> back(data.size());
  uLongf back_size = back.size();
  const bool ok =
      written > 0 && uncompress(back.data(), &back_size, stream.data(), written) == Z_OK;
  Report(ok && back_size == data.size() && back == data, "zlib reads libdeflate's stream");
}

void CheckJpeg() {
  std::vector<unsigned char> gray(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) gray[y * kWidth + x] = static_cast<unsigned char>(40 + 20 * x);
  }
  tjhandle coder = tjInitCompress();
  unsigned char* file = nullptr;
  unsigned long size = 0;
  bool ok = coder && tjCompress2(coder, gray.data(), kWidth, 0, kHeight, TJPF_GRAY, &file, &size,
                                 TJSAMP_GRAY, 100, 0) == 0;
  tjDestroy(coder);
  tjhandle decoder = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colours = 0;
  ok = ok && decoder &&
       tjDecompressHeader3(decoder, file, size, &width, &height, &subsampling, &colours) == 0;
  std::vector<unsigned char> back(gray.size());
  ok = ok && width == kWidth && height == kHeight &&
       tjDecompress2(decoder, file, size, back.data(), kWidth, 0, kHeight, TJPF_GRAY, 0) == 0;
  tjDestroy(decoder);
  tjFree(file);
  for (size_t i = 0; ok && i < gray.size(); ++i) ok = std::abs(back[i] - gray[i]) <= kJpegTolerance;
  Report(ok, "libjpeg-turbo decodes the gradient it coded");
}

void CheckModels() {
  // A tetrahedron's two faces over four corners, one of them on each axis.
  const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 2 0\nv 0 0 3\nf 1 2 3\nf 1 3 4\n";
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFileFromMemory(obj.data(), obj.size(), aiProcess_Triangulate, "obj");
  bool ok = scene && scene->mNumMeshes == 1 && scene->mMeshes[0]->mNumFaces == 2;
  aiVector3D high(0, 0, 0);
  for (unsigned i = 0; ok && i < scene->mMeshes[0]->mNumVertices; ++i) {
    const aiVector3D& v = scene->mMeshes[0]->mVertices[i];
    high = aiVector3D(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
  }
  Report(ok && high == aiVector3D(1, 2, 3), "assimp loads an OBJ");

  // A face naming a corner that is not there: the importer throws inside the library, which
  // must come back as no scene and an error, not end the program.
  const std::string broken_obj = "v 1 2 3\nf 1 2 7\n";
  Assimp::Importer refusing;
  const aiScene* broken =
      refusing.ReadFileFromMemory(broken_obj.data(), broken_obj.size(), 0, "obj");
  Report(broken == nullptr && !std::string(refusing.GetErrorString()).empty(),
         "assimp refuses an OBJ whose face names a missing corner");
}

}  // namespace

int main() {
  CheckPng();
  CheckDeflate();
  CheckJpeg();
  CheckModels();
  return failures == 0 ? 0 : 1;
}
