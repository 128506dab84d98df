/*
 * Checks how ServerOptions::Parse turns command-line words into settings, and which words it
 * refuses with a UsageError.
 */
#include <gmock/gmock.h>

#include "platform/runtime/CommandLine.h"
#include "server/ServerOptions.h"

namespace Mirabo::Server {
namespace {

using Arguments = std::vector<std::string>;

TEST(ServerOptions, ReadsEveryOption) {
  const std::string line = "-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1|0,0|14,14|W||0";
  // FieldsAre matches by position, so these values must keep the order in which the options
  // declare their fields. The leading false is the one field that no argument here sets.
  EXPECT_THAT(
      ServerOptions::Parse(Arguments{"-bind", "::1", "-data", "here", "-transport", "stock", "-turn-seconds", "2.5",
                                     "-start-position", line, "-fixed-dice", "6,1"}),
      testing::FieldsAre(false, "::1", std::filesystem::path("here"), TransportChoice::Stock, 2.5, line, "6,1"));
}

TEST(ServerOptions, RefusesWhatItCannotObey) {
  // The last start position still adds up to 15 for each side, 15 + 0 and 1 + 14, but leaves one
  // side without a checker to play.
  const Arguments cases[] = {
      {"-port", "1"},
      {"-bind"},
      {"-bind", "300.1.1.1"},
      {"-data", ""},
      {"-transport", "pigeon"},
      {"-turn-seconds", "0"},
      {"-turn-seconds", "1e30"},
      {"-turn-seconds", "soon"},
      {"-start-position", "1,2,3"},
      {"-start-position", "-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0|0,0|15,14|W||0"},
      {"-fixed-dice", "6"},
      {"-fixed-dice", "0,7"},
  };
  for (const Arguments& arguments : cases) {
    // The last word names the case that failed.
    EXPECT_THROW(ServerOptions::Parse(arguments), Platform::UsageError) << arguments.back();
  }
}

}  // namespace
}  // namespace Mirabo::Server
