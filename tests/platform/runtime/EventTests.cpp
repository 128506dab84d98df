/*
 * Checks what a raise does while its handlers change the list of handlers, destroy the event or
 * return answers. The handlers act from inside Raise, and each test then looks at what was called
 * or returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Event.h"

namespace Platform {
namespace {

TEST(Event, ChangesMadeByAHandlerNeverUpsetTheRaise) {
  Event<> event;
  std::string calls;
  Subscription first, second, late;
  first = event.Subscribe([&] {
    first.Reset();
    second.Reset();
    late = event.Subscribe([&] { calls += 'L'; });
    calls += '1';
  });
  second = event.Subscribe([&] { calls += '2'; });
  const Subscription third = event.Subscribe([&] { calls += '3'; });

  // The first raise gives 1 and 3, since 2 is dropped before its turn and L has to wait; the
  // second gives 3 and L.
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, "133L");
}

TEST(Event, AHandlerMayDestroyTheEventAndSubscriptionsOutliveIt) {
  auto event = std::make_unique<Event<int>>();
  int heard = 0;
  const Subscription destroyer = event->Subscribe([&](int) { event.reset(); });
  const Subscription listener = event->Subscribe([&](int value) { heard = value; });
  event->Raise(7);
  EXPECT_EQ(heard, 7);
}

TEST(Event, TheLastHandlersAnswerCounts) {
  BasicEvent<int, int> event;
  EXPECT_EQ(event.Raise(1), std::nullopt);
  event.Subscribe([](int value) { return value + 1; }).Detach();
  {
    const Subscription later = event.Subscribe([](int value) { return value + 2; });
    EXPECT_EQ(event.Raise(1), 3);
  }
  EXPECT_EQ(event.Raise(1), 2);
}

}  // namespace
}  // namespace Platform
