// Which names name the same file, found in constant time per name: each name is made
// canonical once (the folders' links followed, "." and ".." taken out), and a file that exists
// is also known by its device and inode, which catches hard links and mounts seen twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace dotveil {

class FileIdentities {
 public:
  // Remembers path under tag; a name already known keeps its first tag.
  void Add(const std::filesystem::path& path, std::size_t tag);
  // The tag of a remembered file that path names too.
  std::optional<std::size_t> Find(const std::filesystem::path& path) const;
  // Find, and when path is new, Add it: one look at the file system.
  std::optional<std::size_t> FindOrAdd(const std::filesystem::path& path, std::size_t tag);

 private:
  struct Identity {
    std::string canonical;
    std::optional<std::uint64_t> device, inode;
  };
  static Identity IdentityOf(const std::filesystem::path& path);
  std::optional<std::size_t> Find(const Identity& identity) const;
  void Add(const Identity& identity, std::size_t tag);
  struct Inode {
    std::uint64_t device, inode;
    bool operator==(const Inode&) const = default;
  };
  struct InodeHash {
    std::size_t operator()(const Inode& key) const {
      return std::hash<std::uint64_t>()(key.inode * 0x9E3779B97F4A7C15u ^ key.device);
    }
  };
  std::unordered_map<std::string, std::size_t> by_name_;
  std::unordered_map<Inode, std::size_t, InodeHash> by_inode_;
};

}  // namespace dotveil
