// The studio's controls read as dotveil-render's options read them: values, defaults and the
// lines for texts that cannot be taken.
#include "hosts/studio/studio_settings.h"

#include <gtest/gtest.h>

#include <tuple>

namespace dotveil {
namespace {

// Each control arrives as a name and a text. The eye separation is checked in pixels, 2 inches *
// 80 dpi = 160. An empty height leaves the side unset, and the seed is 2^64 - 1, the largest that
// 64 bits hold.
TEST(StudioSettings, ControlsBecomeTheDrawingsSettings) {
  const StudioSettings settings = ReadStudioSettings({{"depth", "0.5"},
                                                      {"eyesep", "2"},
                                                      {"dpi", "80"},
                                                      {"width", "520"},
                                                      {"height", ""},
                                                      {"seed", "18446744073709551615"},
                                                      {"pattern", "squares"},
                                                      {"palette", "3"},
                                                      {"cross-eyed", "true"},
                                                      {"guides", "true"},
                                                      {"reveal", "false"},
                                                      {"text", "Hi"}});
  EXPECT_DOUBLE_EQ(settings.geometry.eye_separation_px(), 160.0);
  EXPECT_DOUBLE_EQ(settings.geometry.depth_of_field(), 0.5);
  EXPECT_TRUE(settings.geometry.cross_eyed());
  EXPECT_EQ(settings.width_px, 520);
  EXPECT_FALSE(settings.height_px.has_value());
  EXPECT_EQ(settings.seed, 18446744073709551615u);
  EXPECT_EQ(settings.pattern_kind, PatternKind::Squares);
  EXPECT_EQ(settings.scheme, PaletteScheme::Grey);
  EXPECT_TRUE(settings.guides);
  EXPECT_FALSE(settings.reveal);
  EXPECT_EQ(settings.text, "Hi");
}

// A control left out differs from one sent empty: without a depth the default stands, while an
// empty depth text is refused in the next test.
TEST(StudioSettings, MissingControlsKeepTheDefaults) {
  const StudioSettings settings = ReadStudioSettings({});
  EXPECT_DOUBLE_EQ(settings.geometry.eye_separation_px(),
                   kDefaultDpi * kDefaultEyeSeparationInches);
  EXPECT_DOUBLE_EQ(settings.geometry.depth_of_field(), kDefaultDepthOfField);
  EXPECT_EQ(settings.pattern_kind, PatternKind::Dots);
  EXPECT_FALSE(settings.width_px.has_value());
}

// Depth excludes both 0 and 1, and 101, 10001, 16385 and 2^64 lie beyond their controls' ranges.
// Texts such as 0.5x and 12.5 begin with a usable number, so they show that the whole text has to
// be read.
TEST(StudioSettings, TextsThatCannotBeTakenAreRefusedWithTheControlsName) {
  const struct {
    const char* control;
    const char* text;
    const char* label;
  } cases[] = {
      {"depth", "1", "Depth"},
      {"depth", "0", "Depth"},
      {"depth", "0.5x", "Depth"},
      {"depth", "", "Depth"},
      {"eyesep", "-1", "Eye separation"},
      {"eyesep", "101", "Eye separation"},
      {"dpi", "nan", "Dots per inch"},
      {"dpi", "10001", "Dots per inch"},
      {"width", "0", "Width"},
      {"height", "16385", "Height"},
      {"width", "12.5", "Width"},
      {"seed", "-1", "Seed"},
      {"seed", "18446744073709551616", "Seed"},
      {"pattern", "stripes", "Pattern"},
      {"palette", "4", "Palette"},
  };
  for (const auto& c : cases) {
    try {
      // One control at a time, the rest at their defaults, so the refusal can come from nothing
      // else.
      ReadStudioSettings({{c.control, c.text}});
      ADD_FAILURE() << c.control << " = \"" << c.text << "\" was taken";
    } catch (const StudioSettingError& failure) {
      // rfind from position 0 compares at the start alone, so the message must begin with the
      // label and the quoted text, such as Depth: "0.5x, and may go on freely.
      EXPECT_EQ(std::string(failure.what()).rfind(std::string(c.label) + ": \"" + c.text, 0), 0u)
          << failure.what();
    }
  }
}

// The upper-case extension still counts as a model, and a pitch of 200 is kept as given, not
// wrapped to -160.
TEST(StudioSettings, YawAndPitchTurnAModelOnly) {
  const StudioSettings model =
      ReadStudioSettings({{"depthFile", "/inputs/depth.STL"}, {"yaw", "-30.5"}, {"pitch", "200"}});
  EXPECT_DOUBLE_EQ(model.model_view.yaw_deg, -30.5);
  EXPECT_DOUBLE_EQ(model.model_view.pitch_deg, 200);
  EXPECT_DOUBLE_EQ(model.model_view.roll_deg, 0);
  EXPECT_FALSE(model.model_view.fov_deg.has_value());

  // A map or a text has no view: the turns are not read.
  for (const char* file : {"/inputs/depth.png", ""}) {
    // Both texts would be refused for a model, so returning at all shows that they were skipped.
    const StudioSettings other =
        ReadStudioSettings({{"depthFile", file}, {"yaw", ""}, {"pitch", "x"}});
    EXPECT_DOUBLE_EQ(other.model_view.yaw_deg, 0) << file;
  }

  // A decimal comma is refused too, rather than read as 1 with the rest dropped.
  for (const auto& [control, text, label] :
       {std::tuple{"yaw", "", "Yaw"}, std::tuple{"yaw", "inf", "Yaw"},
        std::tuple{"pitch", "1,2", "Pitch"}}) {
    try {
      ReadStudioSettings({{"depthFile", "/inputs/depth.obj"}, {control, text}});
      ADD_FAILURE() << control << " = \"" << text << "\" was taken";
    } catch (const StudioSettingError& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind(std::string(label) + ": \"" + text, 0), 0u)
          << failure.what();
    }
  }
}

}  // namespace
}  // namespace dotveil
