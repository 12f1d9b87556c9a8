#include "models/claim_check.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "models/byte_reading.h"
#include "models/model_error.h"
#include "models/zip_parts.h"

namespace dotveil {

namespace {

using Bytes = std::span<const std::uint8_t>;

[[noreturn]] void ClaimsTooMuch(const std::string& claim, std::uint64_t file_bytes) {
  throw ModelError("the header claims " + claim + ", more than the file's " + Decimal(file_bytes) +
                   " bytes can hold");
}

// A binary STL: an 80-byte header, a count, and 50 bytes a triangle. A file that starts with
// "solid" and whose size does not fit its count is taken as ASCII, as assimp takes it.
constexpr std::size_t kStlHeaderBytes = 84;
constexpr std::size_t kStlTriangleBytes = 50;

bool StartsWith(Bytes bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()), text.size()) == text;
}

void CheckStl(Bytes bytes, const ModelLimits& limits) {
  if (bytes.size() < kStlHeaderBytes) return;  // too short for binary: assimp reads it as text
  const std::uint64_t count = ReadUnsigned(bytes, 80, 4);
  const std::uint64_t binary_size = kStlHeaderBytes + kStlTriangleBytes * count;
  if (binary_size != bytes.size() && StartsWith(bytes, "solid")) return;
  if (binary_size > bytes.size()) ClaimsTooMuch(Decimal(count) + " triangles", bytes.size());
  if (count > limits.max_triangles)
    throw ModelError(Decimal(count) + " triangles, more than the limit of " +
                     Decimal(limits.max_triangles));
}

// The whitespace-separated words of a text header, with '#' comments skipped.
class Words {
 public:
  explicit Words(Bytes bytes) : bytes_(bytes) {}
  std::optional<std::string_view> Next() {
    for (;;) {
      while (at_ < bytes_.size() && IsAsciiSpace(bytes_[at_])) ++at_;
      if (at_ < bytes_.size() && bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
        continue;
      }
      break;
    }
    if (at_ >= bytes_.size()) return std::nullopt;
    last_start_ = at_;
    while (at_ < bytes_.size() && !IsAsciiSpace(bytes_[at_]) && bytes_[at_] != '#') ++at_;
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + last_start_,
                            at_ - last_start_);
  }
  // The next word of the current line; nullopt at the line's end or a comment.
  std::optional<std::string_view> NextOnLine() {
    while (at_ < bytes_.size() && bytes_[at_] != '\n' && IsAsciiSpace(bytes_[at_])) ++at_;
    if (at_ >= bytes_.size() || bytes_[at_] == '\n' || bytes_[at_] == '#') return std::nullopt;
    return Next();
  }
  // Skips the rest of the line, its end included.
  void SkipLine() {
    while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
    if (at_ < bytes_.size()) ++at_;
  }
  // Skips blank lines and comments up to the next word.
  void SkipBlank() {
    if (Next()) at_ = last_start_;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
  std::size_t last_start_ = 0;
};

std::optional<std::uint64_t> CountOf(std::optional<std::string_view> word) {
  if (!word || word->empty() || word->size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : *word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// An OFF file: "OFF", the counts of vertices, faces and edges, then a vertex a line (three numbers,
// at least 6 bytes) and a face a line (at least 2 bytes). Counts that are no numbers are left
// to assimp, which refuses them.
constexpr std::uint64_t kOffVertexBytes = 6;
constexpr std::uint64_t kOffFaceBytes = 2;

// assimp takes a face's vertex number past the last vertex as the last vertex, and reads past a
// face's line that holds fewer vertex numbers than it claims; both refused here. The faces start
// after the vertices' lines, a line each; words after a face's vertex numbers (its colour) are
// skipped.
void CheckOffFaces(Words& words, std::uint64_t vertices, std::uint64_t faces) {
  words.SkipLine();  // the rest of the counts' line: the count of edges
  for (std::uint64_t v = 0; v < vertices; ++v) {
    words.SkipBlank();
    words.SkipLine();
  }
  for (std::uint64_t f = 0; f < faces; ++f) {
    const std::optional<std::uint64_t> corners = CountOf(words.Next());
    if (!corners) return;  // assimp says what is wrong with the line
    for (std::uint64_t k = 0; k < *corners; ++k) {
      // assimp reads a face's vertex numbers from its own line and past its end when the line
      // holds fewer than it claims.
      const std::optional<std::string_view> word = words.NextOnLine();
      if (!word)
        throw ModelError("a face claims " + Decimal(*corners) + " corners, but its line holds " +
                         Decimal(k));
      const std::optional<std::uint64_t> index = CountOf(word);
      if (index && *index >= vertices)
        throw ModelError("a face names vertex " + Decimal(*index) + ", but the file has only " +
                         Decimal(vertices) + " vertices");
    }
    words.SkipLine();
  }
}

void CheckOff(Bytes bytes) {
  Words words(bytes);
  const std::optional<std::string_view> magic = words.Next();
  if (!magic || !magic->ends_with("OFF")) return;
  const std::optional<std::uint64_t> vertices = CountOf(words.Next());
  const std::optional<std::uint64_t> faces = CountOf(words.Next());
  if (!vertices || !faces) return;
  // The last line may go without its newline.
  if (*vertices * kOffVertexBytes + *faces * kOffFaceBytes > words.left() + 1)
    ClaimsTooMuch(Decimal(*vertices) + " vertices and " + Decimal(*faces) + " faces", bytes.size());
  CheckOffFaces(words, *vertices, *faces);
}

// A GLB: a 12-byte header with the total length, then chunks of a length, a type and the data.
constexpr std::size_t kGlbHeaderBytes = 12;
constexpr std::size_t kGlbChunkHeaderBytes = 8;

void CheckGlb(Bytes bytes) {
  if (bytes.size() < kGlbHeaderBytes || !StartsWith(bytes, "glTF")) return;
  const std::uint64_t total = ReadUnsigned(bytes, 8, 4);
  if (total > bytes.size()) ClaimsTooMuch(Decimal(total) + " bytes", bytes.size());
  for (std::size_t at = kGlbHeaderBytes; at + kGlbChunkHeaderBytes <= bytes.size();) {
    const std::uint64_t length = ReadUnsigned(bytes, at, 4);
    if (length > bytes.size() - at - kGlbChunkHeaderBytes)
      ClaimsTooMuch("a chunk of " + Decimal(length) + " bytes", bytes.size());
    at += kGlbChunkHeaderBytes + static_cast<std::size_t>(length);
  }
}

// A 3MF package is a ZIP archive: its central directory, found from the record at its end, states
// each part's unpacked size, which is what assimp's unpacking allocates.
constexpr std::uint32_t kZipEndSignature = 0x06054b50;
constexpr std::uint32_t kZipEntrySignature = 0x02014b50;
constexpr std::size_t kZipEndBytes = 22;
constexpr std::size_t kZipEndCommentMax = 0xFFFF;
constexpr std::size_t kZipEntryBytes = 46;
constexpr std::string_view kRootRelationships = "_rels/.rels";
constexpr std::string_view kModelRelationshipType =
    "http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel";

// A part's name as the package's reader looks it up: back slashes as slashes, leading dots and
// slashes taken off.
std::string PartName(Bytes name) {
  std::string text(name.begin(), name.end());
  for (char& c : text)
    if (c == '\\') c = '/';
  const std::size_t first = text.find_first_not_of("./");
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of attribute in the element's text, quoted either way; nullopt when it has none.
std::optional<std::string> AttributeOf(std::string_view element, std::string_view attribute) {
  for (std::size_t at = element.find(attribute); at != std::string_view::npos;
       at = element.find(attribute, at + 1)) {
    if (at == 0 || !IsXmlSpace(element[at - 1])) continue;
    const std::size_t equals = element.find_first_not_of(" \t\r\n", at + attribute.size());
    if (equals == std::string_view::npos || element[equals] != '=') continue;
    const std::size_t quote = element.find_first_not_of(" \t\r\n", equals + 1);
    if (quote == std::string_view::npos || (element[quote] != '"' && element[quote] != '\''))
      continue;
    const std::size_t close = element.find(element[quote], quote + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(element.substr(quote + 1, close - quote - 1));
  }
  return std::nullopt;
}

// The part that the first relationship of the model's type names, as the reader looks it up;
// nullopt when there is none, or when the name climbs out of a folder (the reader's lookup of
// such a name is not one to rely on).
std::optional<std::string> RootModelOf(const std::vector<std::uint8_t>& relationships) {
  const std::string_view text(reinterpret_cast<const char*>(relationships.data()),
                              relationships.size());
  for (std::size_t at = text.find("<Relationship"); at != std::string_view::npos;
       at = text.find("<Relationship", at + 1)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view element = text.substr(at, end - at);
    if (AttributeOf(element, "Type") != std::string(kModelRelationshipType)) continue;
    const std::optional<std::string> target = AttributeOf(element, "Target");
    if (!target || target->find("..") != std::string::npos) return std::nullopt;
    const std::string name =
        PartName(Bytes(reinterpret_cast<const std::uint8_t*>(target->data()), target->size()));
    if (name.empty()) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

void Check3mf(Bytes bytes, const ModelLimits& limits) {
  if (bytes.size() < kZipEndBytes) throw ModelError("the file is too short to be a 3MF package");
  std::optional<std::size_t> end;
  const std::size_t lowest = bytes.size() > kZipEndBytes + kZipEndCommentMax
                                 ? bytes.size() - kZipEndBytes - kZipEndCommentMax
                                 : 0;
  for (std::size_t at = bytes.size() - kZipEndBytes + 1; at-- > lowest;)
    if (ReadUnsigned(bytes, at, 4) == kZipEndSignature) {
      end = at;
      break;
    }
  if (!end) throw ModelError("the file is not a 3MF package (no ZIP directory at its end)");
  const std::uint64_t entries = ReadUnsigned(bytes, *end + 10, 2);
  std::uint64_t at = ReadUnsigned(bytes, *end + 16, 4);
  std::uint64_t unpacked = 0;
  std::set<std::string> parts;  // by the names the package's reader looks them up by
  std::vector<std::uint8_t> relationships;
  bool has_relationships = false;
  for (std::uint64_t entry = 0; entry < entries; ++entry) {
    // Read only below the directory's end, so the position fits a size_t.
    if (at + kZipEntryBytes > *end ||
        ReadUnsigned(bytes, static_cast<std::size_t>(at), 4) != kZipEntrySignature)
      ClaimsTooMuch(Decimal(entries) + " packed parts", bytes.size());
    const std::size_t here = static_cast<std::size_t>(at);
    const std::uint64_t name_bytes = ReadUnsigned(bytes, here + 28, 2);
    if (at + kZipEntryBytes + name_bytes > *end)
      ClaimsTooMuch("a part's name past the package's directory", bytes.size());
    const std::string name =
        PartName(bytes.subspan(here + kZipEntryBytes, static_cast<std::size_t>(name_bytes)));
    const std::uint64_t size = ReadUnsigned(bytes, here + 24, 4);
    unpacked += size;
    if (unpacked > limits.max_unpacked_bytes) break;  // refused below, before any unpacking
    // The package's reader cannot read an empty part: it ends the program on one.
    if (size == 0 && !name.empty() && !name.ends_with('/'))
      throw ModelError("the 3MF package is damaged: its part " + name + " is empty");
    const bool is_relationships = name == kRootRelationships;
    has_relationships = has_relationships || is_relationships;
    CheckZipPart(bytes, here, static_cast<std::size_t>(ReadUnsigned(bytes, *end + 16, 4)),
                 is_relationships ? &relationships : nullptr);
    parts.insert(name);
    at += kZipEntryBytes + name_bytes + ReadUnsigned(bytes, here + 30, 2) +
          ReadUnsigned(bytes, here + 32, 2);
  }
  if (unpacked > limits.max_unpacked_bytes)
    throw ModelError("the 3MF package unpacks to " + Decimal(unpacked) +
                     " bytes, more than the limit of " + Decimal(limits.max_unpacked_bytes));
  // The package's reader opens the model its relationships name and ends the program when that
  // part is not there (or the relationships cannot be read): the model must be there.
  if (has_relationships) {
    const std::optional<std::string> model = RootModelOf(relationships);
    if (!model || !parts.contains(*model))
      throw ModelError("the 3MF package is damaged: its relationships name no model part it has");
  }
}

}  // namespace

void CheckModelClaims(ModelFormat format, Bytes bytes, const ModelLimits& limits) {
  if (bytes.empty()) throw ModelError("the file is empty");
  if (bytes.size() > limits.max_file_bytes)
    throw ModelError("the file has " + Decimal(bytes.size()) + " bytes, more than the limit of " +
                     Decimal(limits.max_file_bytes));
  switch (format) {
    case ModelFormat::kStl:
      CheckStl(bytes, limits);
      break;
    case ModelFormat::kPly:
      CheckPlyClaims(bytes);
      break;
    case ModelFormat::kOff:
      CheckOff(bytes);
      break;
    case ModelFormat::kGlb:
      CheckGlb(bytes);
      break;
    case ModelFormat::k3mf:
      Check3mf(bytes, limits);
      break;
    case ModelFormat::kObj:   // assimp grows its stores line by line and checks face indices
    case ModelFormat::kGltf:  // assimp checks every accessor and buffer against the data
      break;
  }
}

}  // namespace dotveil
