// Waiting for the window to show a finished stereogram like a headless one, and for the bell.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "hosts/png_reader.h"
#include "stereogram_shape.h"
#include "window_session.h"

namespace dotveil::testing {

// Polls until the window shows, in the headless stereogram's palette, the data set SPHERE of its
// own folder drawn over some pattern (IsStereogramOver). The headless stereogram must pass the
// same check.
::testing::AssertionResult WaitForStereogramLike(WindowSession& window, const StoredPng& expected,
                                                 RenderMode rendering);

// Polls until the bell file holds count finished tones (followed by silence) and returns them.
::testing::AssertionResult WaitForTones(const WindowSession& window, std::size_t count);

// The tones in the bell file now.
std::size_t ToneCount(const WindowSession& window);

}  // namespace dotveil::testing
