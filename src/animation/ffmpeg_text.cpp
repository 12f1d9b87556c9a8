/*
 * Wraps FFmpeg's log level, error texts, file names and option dictionary, the last owned from
 * constructor to destructor.
 */
#include "animation/ffmpeg_text.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace dotveil {

namespace {

// Whom the file protocol is for: FFmpeg reads this as the list of protocols it may open.
constexpr char kFileProtocolOnly[] = "file";

}  // namespace

void QuietFfmpeg() {
  static std::once_flag once;
  // The log level is global to the process, so one call suffices however many threads ask.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string FfmpegReason(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(error, text, sizeof text) < 0) return "error " + std::to_string(error);
  return text;
}

std::string FfmpegFileUrl(const std::string& path) { return "file:" + path; }

FfmpegOptions::FfmpegOptions(const std::vector<std::pair<std::string, std::string>>& options) {
  for (const auto& [name, value] : options)
    av_dict_set(&dictionary_, name.c_str(), value.c_str(), 0);
  // Set after the caller's options, because av_dict_set with flags 0 replaces an existing entry: a
  // whitelist among them cannot widen this one.
  av_dict_set(&dictionary_, "protocol_whitelist", kFileProtocolOnly, 0);
}

FfmpegOptions::~FfmpegOptions() { av_dict_free(&dictionary_); }

std::string FfmpegOptions::Unused() const {
  std::string names;
  const AVDictionaryEntry* entry = nullptr;
  // Passing the previous entry back resumes the walk after it; null ends it.
  while ((entry = av_dict_get(dictionary_, "", entry, AV_DICT_IGNORE_SUFFIX))) {
    // The constructor added this entry itself, so it is not reported as an option the caller gave
    // in vain.
    if (std::string(entry->key) == "protocol_whitelist") continue;
    names += names.empty() ? "" : ", ";
    names += entry->key;
  }
  return names;
}

}  // namespace dotveil
