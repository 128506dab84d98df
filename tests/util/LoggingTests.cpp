/*
 * Tests how the logging service, its caller prefixes and the console logger behave under different
 * application states, and how the application facade follows the installed state. Both services
 * are shared by the whole process, so tests swap them freely and rely on the fixture to put them
 * back. The level is taken from the state when a logger is installed, which makes the order of the
 * two installations matter.
 */
#include "tests/util/LogFixture.h"
#include "util/Logger.h"

namespace Brevon::Logging {
namespace {

using Environment::ApplicationState;
using Environment::ApplicationStateService;
using Logs = LogFixture;
using Application = LogFixture;

struct Build : Environment::IdeApplicationState {
  Build(bool editor, bool development) : Editor(editor), Development(development) {}
  bool IsEditor() const override { return Editor; }
  bool IsDevelopment() const override { return Development; }
  bool Editor;
  bool Development;
};

// Sends one message per level, so the lines that arrive show where the level stands.
void LogOneOfEach() {
  LoggingService::LogInformation("i");
  LoggingService::LogWarning("w");
  LoggingService::LogError("e");
}

TEST_F(Logs, TheKindOfBuildSetsTheLevelWhenALoggerIsInstalled) {
  // An editor build logs everything, even when it is a development build too, and with no state at
  // all the logger stays silent instead of throwing.
  const std::pair<std::shared_ptr<Build>, Lines> cases[] = {
      {std::make_shared<Build>(false, true), {"W w", "E e"}},
      {std::make_shared<Build>(false, false), {"E e"}},
      {nullptr, {}},
      {std::make_shared<Build>(true, true), {"I i", "W w", "E e"}},
  };
  Lines before = {"I i", "W w", "E e"};
  for (const auto& [build, expected] : cases) {
    // A new build leaves the level as it was until the logger is installed again.
    ApplicationStateService::UseApplicationState(build);
    LogOneOfEach();
    // The exchange checks against the previous case's lines and stores this case's for the next
    // round. In the second case the first messages still give `W w` and `E e`, and after the
    // reinstallation just `E e`.
    EXPECT_EQ(TakeLog(), std::exchange(before, expected));
    LoggingService::UseLogger(_logger);
    LogOneOfEach();
    EXPECT_EQ(TakeLog(), expected);
  }
}

TEST_F(Logs, PrefixesNameTheCaller) {
  Logger<>::LogInformation("a");
  Logger<>::LogError(typeid(Build), "b", "Run");
  // The template arguments of the caller's own type are left out, giving `vector`, while a second
  // parameter of `Logger` appears in angle brackets, giving `Build<int>`.
  Logger<std::vector<Build>>::LogWarning("c", "Run");
  Logger<Build, int>::LogError("d", "Run");
  EXPECT_EQ(TakeLog(), (Lines{"I []: a", "E [Build::Run]: b", "W [vector::Run]: c", "E [Build<int>::Run]: d"}));
}

TEST_F(Logs, TheConsoleTracesOnlyErrors) {
  LoggingService::UseLogger(std::make_shared<ConsoleLogger>());
  testing::internal::CaptureStdout();
  LogOneOfEach();
  const auto output = testing::internal::GetCapturedStdout();
  // Only the start is compared, since the stack frames after it differ between builds and
  // platforms.
  EXPECT_TRUE(output.starts_with("Information :: i\nWarning :: w\nError :: e: \n   at ")) << output;
  EXPECT_TRUE(output.ends_with('\n'));
}

TEST_F(Logs, ADevelopmentBuildTracesUnlessTheLoggerDeclines) {
  EXPECT_EQ(Logger<>::AddStackTraceIfDevelopment("m"), "m");
  ApplicationStateService::UseApplicationState(std::make_shared<Build>(false, true));
  EXPECT_TRUE(Logger<>::AddStackTraceIfDevelopment("m").starts_with("m: \n"));
  // The flag is asked for at each call, so it works without installing the logger again.
  _logger->DeclinesTraces = true;
  EXPECT_EQ(Logger<>::AddStackTraceIfDevelopment("m"), "m");
}

TEST_F(Logs, AMissingServiceThrows) {
  // Starts as a real pointer, so the null found later can only have come from the event.
  ILogger* announced = _logger.get();
  const auto hook = LoggingService::LoggerSet().Subscribe([&](ILogger* logger) { announced = logger; });
  LoggingService::UseLogger(nullptr);
  ApplicationStateService::UseApplicationState(nullptr);

  EXPECT_EQ(announced, nullptr);
  // Installing null is accepted; the failure comes at the first use.
  EXPECT_EQ(Thrown(LogOneOfEach), "[LoggingService] is null. Use [LoggingService] to set a service.");
  EXPECT_EQ(Thrown(ApplicationState::IsPlaying),
            "[ApplicationState] is null. Use [ApplicationStateService] to set a service.");
}

TEST_F(Application, FocusIsHeardOnceAndOnlyFromTheInstalledState) {
  const auto first = std::make_shared<Build>(true, false);
  const auto second = std::make_shared<Build>(true, false);
  ApplicationStateService::UseApplicationState(first);
  std::vector<bool> heard;
  // The subscription is made on the facade and not on `first`, so it outlives the change of state.
  const auto hook = ApplicationState::FocusChanged().Subscribe([&](bool isFocused) { heard.push_back(isFocused); });

  first->FocusChanged().Raise(true);
  ApplicationStateService::UseApplicationState(second);
  // Installing the same state again must not connect it twice, or the last raise would be heard
  // twice and give {true, false, false}.
  ApplicationStateService::UseApplicationState(second);
  first->FocusChanged().Raise(true);
  second->FocusChanged().Raise(false);
  EXPECT_EQ(heard, (std::vector{true, false}));
}

TEST(ApplicationDeathTest, QuitEndsTheProcessWhichThenReportsQuitting) {
  const auto quit = [] {
    // The handler runs while the process exits, after `Quit` has begun, and writes to stderr
    // because the death test matches its pattern there.
    std::atexit([] { std::fputs(ApplicationState::IsQuitting() ? "quitting" : "playing", stderr); });
    ApplicationState::Quit();
  };
  EXPECT_TRUE(ApplicationState::IsPlaying());
  // The call runs in a child process, so the test runner itself keeps going.
  EXPECT_EXIT(quit(), testing::ExitedWithCode(0), "quitting");
}

}  // namespace
}  // namespace Brevon::Logging
