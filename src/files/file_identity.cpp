/*
 * Reduces a path to two keys, a canonical name and, when stat succeeds, a device and inode pair,
 * and maps both to the caller's tag. Lookups try the name first, then the pair, which finds a
 * second hard link under another name. The path overloads build the keys and hand them to the
 * private ones.
 */
#include "files/file_identity.h"

#include <sys/stat.h>

namespace dotveil {

FileIdentities::Identity FileIdentities::IdentityOf(const std::filesystem::path& path) {
  Identity identity;
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  identity.canonical = (error ? path.lexically_normal() : canonical).string();
  struct stat status {};
  // When stat fails, device and inode both stay unset, so testing inode alone suffices later. A
  // file added before it exists is known by name only.
  if (::stat(path.c_str(), &status) == 0) {
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
  }
  return identity;
}

void FileIdentities::Add(const Identity& identity, std::size_t tag) {
  // emplace leaves an existing entry alone, which keeps the first tag.
  by_name_.emplace(identity.canonical, tag);
  if (identity.inode) by_inode_.emplace(Inode{*identity.device, *identity.inode}, tag);
}

std::optional<std::size_t> FileIdentities::Find(const Identity& identity) const {
  if (const auto named = by_name_.find(identity.canonical); named != by_name_.end())
    return named->second;
  if (identity.inode)
    if (const auto same = by_inode_.find(Inode{*identity.device, *identity.inode});
        same != by_inode_.end())
      return same->second;
  return std::nullopt;
}

void FileIdentities::Add(const std::filesystem::path& path, std::size_t tag) {
  Add(IdentityOf(path), tag);
}

std::optional<std::size_t> FileIdentities::Find(const std::filesystem::path& path) const {
  return Find(IdentityOf(path));
}

std::optional<std::size_t> FileIdentities::FindOrAdd(const std::filesystem::path& path,
                                                     std::size_t tag) {
  const Identity identity = IdentityOf(path);
  const std::optional<std::size_t> known = Find(identity);
  if (!known) Add(identity, tag);
  return known;
}

}  // namespace dotveil
