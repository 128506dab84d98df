/*
 * Checks how the host reads its command line: which arguments it takes for itself, which it steps
 * over together with their values, and which it refuses with a UsageError.
 */
#include <gmock/gmock.h>

#include "app/HostOptions.h"
#include "platform/runtime/CommandLine.h"

namespace Mirabo::App {
namespace {

using Arguments = std::vector<std::string>;
using testing::FieldsAre;
using testing::Optional;

TEST(HostOptions, ReadsItsOwnAndStepsOverTheGamesWithTheirValues) {
  EXPECT_THAT(HostOptions::Read(Arguments{}), FieldsAre(false, 1.0, 450, 900, std::nullopt, ""));
  EXPECT_THAT(HostOptions::Read(Arguments{"-headless", "-time-scale", "2.5", "-window", "1280x800", "-screenshot",
                                          "end.png", "mirabo://add/ann"}),
              FieldsAre(true, 2.5, 1280, 800, Optional(std::string("end.png")), "mirabo://add/ann"));
  // A value of the game's options is never read as one of ours, nor as the link.
  EXPECT_THAT(HostOptions::Read(Arguments{"-server", "-screenshot", "-profile", "bob", "-demo", "wait:1", "-transport",
                                          "stock", "link", "-server"}),
              FieldsAre(false, 1.0, 450, 900, std::nullopt, "link"));
}

TEST(HostOptions, RefusesWhatItCannotObey) {
  // Each case breaks a single rule: a missing value, a number outside its range, a malformed size,
  // or an unknown option.
  const Arguments cases[] = {
      {"-time-scale"},
      {"-time-scale", "0"},
      {"-time-scale", "1001"},
      {"-time-scale", "fast"},
      {"-window", "99x900"},
      {"-window", "450x8193"},
      {"-window", "450"},
      {"-window", "450x900x2"},
      {"-screenshot"},
      {"-sever", "10.0.0.5"},
      {"-headles"},
  };
  for (const Arguments& arguments : cases) {
    EXPECT_THROW(HostOptions::Read(arguments), Platform::UsageError) << arguments.front();
  }
}

}  // namespace
}  // namespace Mirabo::App
