// The test models' writers: plain text and little-endian binary, written byte by byte.
#include "models/model_writers.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

namespace dotveil::testing_models {

namespace {

// Copies the bytes as they lie in memory, so U16, U32 and F32 give little-endian output on a
// little-endian machine, which the binary formats below rely on.
std::string Binary(const void* data, std::size_t size) {
  return std::string(static_cast<const char*>(data), size);
}
// Takes 32 bits so that callers need no cast of their own, and keeps the low 16 of them.
std::string U16(std::uint32_t v) {
  const std::uint16_t value = static_cast<std::uint16_t>(v);
  return Binary(&value, 2);
}
std::string U32(std::uint32_t v) { return Binary(&v, 4); }
std::string F32(float v) { return Binary(&v, 4); }

// Numbers written with the same digits in every locale.
std::ostringstream Text() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // Nine significant digits are enough for a float to read back as exactly the same value, so the
  // text formats lose nothing against the binary ones.
  out.precision(9);
  return out;
}

std::string ObjText(const Shape& s) {
  std::ostringstream out = Text();
  for (const auto& v : s.vertices) out << "v " << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
  // OBJ counts vertices from 1 and Shape from 0, so the face {0, 1, 2} is written as "f 1 2 3".
  for (const auto& f : s.faces)
    out << "f " << f[0] + 1 << ' ' << f[1] + 1 << ' ' << f[2] + 1 << '\n';
  return out.str();
}

// An 80-byte header, a face count, then 50 bytes a face: 12 for the normal, 36 for three corners
// and 2 for the attribute count. A box of 12 faces takes 84 + 600 = 684 bytes. The header is
// blanks, as one that began with "solid" could pass for a text STL.
std::string StlBinary(const Shape& s) {
  std::string out(80, ' ');
  out += U32(static_cast<std::uint32_t>(s.faces.size()));
  for (const auto& f : s.faces) {
    for (int k = 0; k < 3; ++k) out += F32(0);
    // STL has no shared vertices, so the corners are written out in full for each face that uses
    // them.
    for (const std::uint32_t i : f)
      for (const float c : s.vertices[i]) out += F32(c);
    out += U16(0);
  }
  return out;
}

std::string StlText(const Shape& s) {
  std::ostringstream out = Text();
  out << "solid test\n";
  for (const auto& f : s.faces) {
    out << "facet normal 0 0 0\nouter loop\n";
    for (const std::uint32_t i : f)
      out << "vertex " << s.vertices[i][0] << ' ' << s.vertices[i][1] << ' ' << s.vertices[i][2]
          << '\n';
    out << "endloop\nendfacet\n";
  }
  out << "endsolid test\n";
  return out.str();
}

// Serves both PLY writers, so the properties declared here must match both bodies: three floats a
// vertex, then a one-byte count and 32-bit indices for each face.
std::string PlyHeader(const Shape& s, const char* format) {
  std::ostringstream out = Text();
  out << "ply\nformat " << format << " 1.0\nelement vertex " << s.vertices.size()
      << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << s.faces.size()
      << "\nproperty list uchar int vertex_indices\nend_header\n";
  return out.str();
}

std::string PlyText(const Shape& s) {
  std::ostringstream out = Text();
  out << PlyHeader(s, "ascii");
  for (const auto& v : s.vertices) out << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
  for (const auto& f : s.faces) out << "3 " << f[0] << ' ' << f[1] << ' ' << f[2] << '\n';
  return out.str();
}

std::string PlyBinary(const Shape& s) {
  std::string out = PlyHeader(s, "binary_little_endian");
  for (const auto& v : s.vertices)
    for (const float c : v) out += F32(c);
  for (const auto& f : s.faces) {
    // The list's count is declared as uchar, so it is a single byte of value 3 and not the digit.
    out += '\3';
    for (const std::uint32_t i : f) out += U32(i);
  }
  return out;
}

std::string OffText(const Shape& s) {
  std::ostringstream out = Text();
  // The third number is the edge count, which has a place in the line even though no edges are
  // listed.
  out << "OFF\n" << s.vertices.size() << ' ' << s.faces.size() << " 0\n";
  for (const auto& v : s.vertices) out << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
  for (const auto& f : s.faces) out << "3 " << f[0] << ' ' << f[1] << ' ' << f[2] << '\n';
  return out.str();
}

// A glTF's buffer: the positions, then 32-bit indices.
std::string GltfBuffer(const Shape& s) {
  std::string out;
  // Twelve bytes a vertex, so the indices begin at vertices * 12, the offset GltfJson gives for
  // its second buffer view. The order and the widths here must stay in step with that function.
  for (const auto& v : s.vertices)
    for (const float c : v) out += F32(c);
  for (const auto& f : s.faces)
    for (const std::uint32_t i : f) out += U32(i);
  return out;
}

// Takes three bytes at a time as one 24-bit group and writes it as four 6-bit digits, with '=' for
// digits that hold no input. The single byte "M" (77) gives the digits 19 and 16 and so "TQ==".
// Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    // Absent bytes count as zero, so the last group is still shifted into its full 24 bits. The
    // cast to an unsigned byte keeps values above 127 from being sign-extended over the bytes
    // before them.
    for (std::size_t k = 0; k < 3; ++k)
      group = group << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += n > 1 ? kDigits[group >> 6 & 63] : '=';
    out += n > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

// The glTF document; uri empty for a GLB's own buffer.
std::string GltfJson(const Shape& s, const std::string& uri) {
  // The bounds start inside out, so the first vertex replaces both. They are written because glTF
  // requires min and max on a POSITION accessor. Coordinates are taken to lie within 1e30 of zero.
  std::array<float, 3> low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  for (const auto& v : s.vertices)
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], v[k]);
      high[k] = std::max(high[k], v[k]);
    }
  // Three 4-byte values a vertex, and likewise three 4-byte indices a face.
  const std::size_t position_bytes = s.vertices.size() * 12;
  const std::size_t index_bytes = s.faces.size() * 12;
  std::ostringstream out = Text();
  // One scene, node and mesh, whose primitive takes positions from accessor 0 (5126, float) and
  // indices from accessor 1 (5125, unsigned int). Each accessor has its own view of the one
  // buffer. The uri key is left out altogether when uri is empty, which is how a GLB refers to its
  // binary chunk.
  out << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
      << R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
      << R"("buffers":[{"byteLength":)" << position_bytes + index_bytes
      << (uri.empty() ? "" : R"(,"uri":")" + uri + "\"") << "}],"
      << R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" << position_bytes
      << R"(},{"buffer":0,"byteOffset":)" << position_bytes << R"(,"byteLength":)" << index_bytes
      << "}],"
      << R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" << s.vertices.size()
      << R"(,"type":"VEC3","min":[)" << low[0] << ',' << low[1] << ',' << low[2] << R"(],"max":[)"
      << high[0] << ',' << high[1] << ',' << high[2] << "]},"
      << R"({"bufferView":1,"componentType":5125,"count":)" << s.faces.size() * 3
      << R"(,"type":"SCALAR"}]})";
  return out.str();
}

// Fills up to a multiple of four, as GLB chunks must be: 5 bytes become 8, and 8 stay 8.
std::string Padded(std::string bytes, char pad) {
  while (bytes.size() % 4) bytes += pad;
  return bytes;
}

std::string Glb(const Shape& s) {
  // Blanks are legal after a JSON document, where zero bytes would not be. The chunk length
  // written below includes them.
  const std::string json = Padded(GltfJson(s, ""), ' ');
  const std::string bin = Padded(GltfBuffer(s), '\0');
  // The file header of 12 bytes, then a header of 8 before each chunk. With 400 bytes of JSON and
  // 240 of buffer the total is 668.
  const std::uint32_t total = static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size());
  // The explicit length 4 keeps the zero byte that ends the chunk's type; a plain literal would
  // stop before it.
  return "glTF" + U32(2) + U32(total) + U32(static_cast<std::uint32_t>(json.size())) + "JSON" +
         json + U32(static_cast<std::uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
}

std::string ThreeMf(const Shape& s) {
  std::ostringstream model = Text();
  model
      << R"(<?xml version="1.0" encoding="UTF-8"?>)"
      << R"(<model unit="millimeter" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">)"
      << R"(<resources><object id="1" type="model"><mesh><vertices>)";
  for (const auto& v : s.vertices)
    model << "<vertex x=\"" << v[0] << "\" y=\"" << v[1] << "\" z=\"" << v[2] << "\"/>";
  model << "</vertices><triangles>";
  for (const auto& f : s.faces)
    model << "<triangle v1=\"" << f[0] << "\" v2=\"" << f[1] << "\" v3=\"" << f[2] << "\"/>";
  model << R"(</triangles></mesh></object></resources><build><item objectid="1"/></build></model>)";
  // The relationship's target must name the model's entry in the archive, and the content types
  // must cover the extensions of both, so a renamed part has to be changed in each place.
  return StoredZip(
      {{"[Content_Types].xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/></Types>)"},
       {"_rels/.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Target="/3D/3dmodel.model" Id="rel0" Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/></Relationships>)"},
       {"3D/3dmodel.model", model.str()}});
}

}  // namespace

// A sphere of radius 1 about the origin, as stacks + 1 rings of slices vertices from the top pole
// down. Each pole is a whole ring of coinciding vertices. Sphere(8, 4) has 40 vertices and 48
// faces.
Shape Sphere(int slices, int stacks) {
  Shape s;
  for (int i = 0; i <= stacks; ++i) {
    const double polar = std::numbers::pi * i / stacks;
    for (int j = 0; j < slices; ++j) {
      const double around = 2 * std::numbers::pi * j / slices;
      s.vertices.push_back({static_cast<float>(std::sin(polar) * std::cos(around)),
                            static_cast<float>(std::cos(polar)),
                            static_cast<float>(std::sin(polar) * std::sin(around))});
    }
  }
  // The column wraps round, so the last slice joins the first ring column again instead of running
  // into the next ring: with 8 slices, at(1, 8) is at(1, 0), vertex 8.
  const auto at = [&](int i, int j) {
    return static_cast<std::uint32_t>(i * slices + (j % slices));
  };
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // Each cell is two triangles except at the poles, where one of them would have two corners
      // in the same point. The top strip leaves out the first and the bottom strip the second.
      if (i > 0) s.faces.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
      if (i + 1 < stacks) s.faces.push_back({at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
    }
  return s;
}

Shape Box(std::array<float, 3> low, std::array<float, 3> high) {
  Shape s;
  // The corner's bits choose low or high for x, y and z in turn: corner 5 (binary 101) is high x,
  // low y, high z. The table of faces below depends on this numbering.
  for (int corner = 0; corner < 8; ++corner)
    s.vertices.push_back({corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1],
                          corner & 4 ? high[2] : low[2]});
  // Each face by its four corners in turn.
  constexpr std::uint32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                          {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : kFaces) {
    // The four corners are split along the diagonal from the first to the third.
    s.faces.push_back({f[0], f[1], f[2]});
    s.faces.push_back({f[0], f[2], f[3]});
  }
  return s;
}

Shape Joined(const Shape& a, const Shape& b) {
  Shape s = a;
  // The second shape's vertices follow the first's, so its indices move up by that many: after a
  // box of 8 vertices, {0, 1, 2} becomes {8, 9, 10}. Vertices in the same place are not merged.
  const auto offset = static_cast<std::uint32_t>(a.vertices.size());
  s.vertices.insert(s.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const auto& f : b.faces) s.faces.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
  return s;
}

Shape ZUpAxes(const Shape& shape) {
  Shape s = shape;
  // The new triple is complete before it is assigned, so no coordinate is overwritten too early:
  // (1, 2, 3) becomes (1, -3, 2).
  for (auto& v : s.vertices) v = {v[0], -v[2], v[1]};
  return s;
}

std::string NameOf(FileKind kind) {
  // Indexed by the enum's value, so the names must stay in the order of FileKind, and a new kind
  // needs its name at the same position.
  static const char* const kNames[] = {"obj",        "stl_binary", "stl_text",      "ply_text",
                                       "ply_binary", "off",        "gltf_embedded", "gltf_with_bin",
                                       "glb",        "3mf"};
  return kNames[static_cast<int>(kind)];
}

std::filesystem::path WriteModel(const Shape& shape, FileKind kind,
                                 const std::filesystem::path& folder) {
  const Shape z_up = ZUpAxes(shape);
  std::string extension, bytes;
  switch (kind) {
    case FileKind::kObj:
      extension = "obj", bytes = ObjText(shape);
      break;
    case FileKind::kStlBinary:
      extension = "stl", bytes = StlBinary(z_up);
      break;
    case FileKind::kStlText:
      extension = "stl", bytes = StlText(z_up);
      break;
    case FileKind::kPlyText:
      extension = "ply", bytes = PlyText(shape);
      break;
    case FileKind::kPlyBinary:
      extension = "ply", bytes = PlyBinary(shape);
      break;
    case FileKind::kOff:
      extension = "off", bytes = OffText(shape);
      break;
    case FileKind::kGltfEmbedded:
      extension = "gltf";
      bytes = GltfJson(shape, "data:application/octet-stream;base64," + Base64(GltfBuffer(shape)));
      break;
    case FileKind::kGltfWithBin:
      extension = "gltf";
      bytes = GltfJson(shape, "model.bin");
      // The JSON names the buffer by a relative uri, so it has to lie in the model's own folder
      // under this very name.
      WriteBytes(folder / "model.bin", GltfBuffer(shape));
      break;
    case FileKind::kGlb:
      extension = "glb", bytes = Glb(shape);
      break;
    case FileKind::k3mf:
      extension = "3mf", bytes = ThreeMf(z_up);
      break;
  }
  // Kinds with the same extension share a path: a text STL replaces a binary one written to the
  // same folder.
  const std::filesystem::path path = folder / ("model." + extension);
  WriteBytes(path, bytes);
  return path;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps newline bytes from being translated on Windows, which would spoil the binary
  // formats. An existing file is replaced; the folder must already exist.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds the entries and the central directory side by side in one pass, then puts the directory
// after the entries and closes with the end record.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string body, directory;
  for (const auto& [name, data] : files) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto name_size = static_cast<std::uint32_t>(name.size());
    // Taken before the entry is appended, so it is where its local header starts. The first is 0;
    // after a one-letter name with 5 bytes of data the next is 30 + 1 + 5 = 36.
    const auto offset = static_cast<std::uint32_t>(body.size());
    // Version 20, no flags, stored, no time; then the sizes and the name.
    const std::string common = U16(20) + U16(0) + U16(0) + U32(0) + U32(crc) + U32(size) +
                               U32(size) + U16(name_size) + U16(0);
    body += U32(0x04034b50) + common + name + data;
    // The directory record repeats the local header's fields after one more version field, then
    // adds where the entry lies.
    directory +=
        U32(0x02014b50) + U16(20) + common + U16(0) + U16(0) + U16(0) + U32(0) + U32(offset) + name;
  }
  const auto count = static_cast<std::uint32_t>(files.size());
  // The entry count stands twice, for this disk and for the whole archive. The directory's size
  // comes before its offset, which is the length of the entries.
  return body + directory + U32(0x06054b50) + U16(0) + U16(0) + U16(count) + U16(count) +
         U32(static_cast<std::uint32_t>(directory.size())) +
         U32(static_cast<std::uint32_t>(body.size())) + U16(0);
}

}  // namespace dotveil::testing_models
