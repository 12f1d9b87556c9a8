/*
 * Decodes one frame per call and turns it into depths, passing on the reader's end as none.
 */
#include "animation/depth_video.h"

#include "animation/video_frame_pictures.h"

namespace dotveil {

std::optional<DepthField> DepthVideo::Next() {
  const AVFrame* frame = reader_.Next();
  if (!frame) return std::nullopt;
  return DepthOfFrame(*frame);
}

}  // namespace dotveil
