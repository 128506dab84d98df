/*
 * Checks the order in which an engine calls its components, and what becomes of nodes when scenes
 * change, callbacks destroy them or a parent goes inactive. Probes append a line per callback to
 * the fixture's journal, and the tests compare whole journals, so an extra, missing or misplaced
 * call fails. A probe added directly to the tree notes its creation at once, while starts and
 * frame callbacks wait for the next `engine.Frame()`.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace Platform {
namespace {

using Journal = std::vector<std::string>;

/// Writes each of its callbacks into a journal, and runs what a test gives it on its frames.
class Probe final : public Component {
 public:
  Probe(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

  std::function<void(Probe&)> EachFrame;
  // Has an effect only if it is set before `OnCreated` runs, which works inside a template, where
  // that callback is held back.
  std::function<void(Probe&)> WhenCreated;

 private:
  void Note(std::string_view what) { _journal.push_back(_name + ' ' + std::string(what)); }
  void OnCreated() override {
    Note("created");
    if (WhenCreated) WhenCreated(*this);
  }
  void OnStart() override { Note("start"); }
  void OnFrame() override {
    Note("frame");
    if (EachFrame) EachFrame(*this);
  }
  void OnPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }

  Journal& _journal;
  std::string _name;
};

class Scenes : public testing::Test {
 protected:
  /// What was written since the last look.
  Journal Taken() { return std::exchange(journal, {}); }

  // Declared before the engine and so destroyed after it: probes keep a reference to this journal
  // and may still write while the engine goes down.
  Journal journal;
  Engine engine{{.TimeSource = std::make_shared<ManualClock>()}};
  std::vector<LogEntry> logs;
  const Subscription logging = engine.Logged.Subscribe([this](const LogEntry& entry) { logs.push_back(entry); });
};

TEST_F(Scenes, LoadBetweenFramesAndOnlyPersistentNodesOutliveThem) {
  engine.AtStartUp(StartUp::BeforeFirstScene, [&] { journal.push_back("hook before"); });
  engine.AtStartUp(StartUp::AfterFirstScene, [&] { journal.push_back("hook after"); });
  engine.AddScene("Boot", [&](Node& root) { root.AddChild("Title").Add<Probe>(journal, "boot"); });
  engine.AddScene("Menu", [&](Node& root) { root.AddChild("Tabs").Add<Probe>(journal, "menu"); });
  engine.PersistentRoot().AddChild("Keeper").Add<Probe>(journal, "keeper");
  // Merely requests the scene; its name stays empty until the next frame builds it.
  engine.LoadScene("Boot");
  EXPECT_EQ(engine.SceneName(), "");
  engine.Frame();
  // The keeper sits outside the scene, so it is created before the first hook, and it starts and
  // runs ahead of the scene's probes.
  EXPECT_EQ(Taken(), (Journal{"keeper created", "hook before", "boot created", "hook after", "keeper start",
                              "boot start", "keeper frame", "boot frame"}));

  Probe& boot = *engine.Find("Title")->Get<Probe>();
  const Handle<Probe> stale(boot);
  boot.EachFrame = [&](Probe&) {
    // The unknown name logs an error and does not hinder the request after it. "Menu" then waits
    // for the next frame, so the current name is still "Boot".
    engine.LoadScene("Nowhere");
    engine.LoadScene("Menu");
    journal.push_back("still " + engine.SceneName());
  };
  engine.Frame();
  EXPECT_EQ(Taken(), (Journal{"keeper frame", "boot frame", "still Boot"}));
  ASSERT_EQ(logs.size(), 1U);
  EXPECT_EQ(logs[0].Type, LogType::Error);
  EXPECT_EQ(logs[0].Message, "There is no scene named Nowhere.");
  engine.Frame();
  // The swap comes first in the frame: the old scene goes, the new one is built and started, and
  // then frames run. The keeper gets no second start, and the start-up hooks stay silent.
  EXPECT_EQ(Taken(),
            (Journal{"boot disabled", "boot destroyed", "menu created", "menu start", "keeper frame", "menu frame"}));
  EXPECT_EQ(engine.SceneName(), "Menu");
  EXPECT_FALSE(stale);
  // The reference `boot` is dead by now, whereas the handle knows it and throws.
  EXPECT_THROW(*stale, std::logic_error);
  EXPECT_EQ(engine.Find("Title"), nullptr);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
}

TEST_F(Scenes, ACallbackMayDestroyItsOwnNodeAndOthersAheadOfTheirTurn) {
  Node& first = engine.SceneRoot().AddChild("First");
  Node& second = engine.SceneRoot().AddChild("Second");
  Probe& killer = first.Add<Probe>(journal, "first");
  second.Add<Probe>(journal, "second");
  const Handle<Node> secondHandle(second);
  killer.EachFrame = [&](Probe& self) {
    self.GetNode().Destroy();
    second.Destroy();
    // Both are gone from the tree, yet their memory holds until the frame ends.
    journal.push_back(self.GetNode().Name() + " carries on");
    self.GetNode().AddChild("Orphan");
  };
  engine.Frame();
  // The second probe has started but has no "second frame", since it was destroyed before its turn
  // came.
  EXPECT_EQ(Taken(),
            (Journal{"first created", "second created", "first start", "second start", "first frame", "first disabled",
                     "first destroyed", "second disabled", "second destroyed", "First carries on"}));
  EXPECT_FALSE(secondHandle);
  // A child hung on a destroyed node does not join the tree.
  EXPECT_EQ(engine.Find("Orphan"), nullptr);
  engine.Frame();
  EXPECT_TRUE(Taken().empty());
}

TEST_F(Scenes, TemplatesAreBuiltWholeBeforeTheirComponentsHearOfIt) {
  const Template card = [&](Node& parent) -> Node& {
    Node& root = parent.AddChild("Card");
    // Set after `Add` and still in time, because creation callbacks wait until the template has
    // returned. They then run from parent to child.
    root.Add<Probe>(journal, "card").WhenCreated = [&](Probe& self) {
      journal.push_back(self.GetNode().Child("Label") ? "label is there" : "label is missing");
    };
    root.AddChild("Label").Add<Probe>(journal, "label");
    root.SetPosition({10, 0});
    root.SetRotation(90);
    root.SetScale({2, 2});
    return root;
  };
  Node& made = engine.SceneRoot().Instantiate(card);
  EXPECT_EQ(Taken(), (Journal{"card created", "label is there", "label created"}));

  Node& label = *engine.Find("Label");
  label.SetPosition({1, 0});
  // Scale, rotation and position apply in that order: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by 10 to (10, 2). The tolerance covers rounding in the rotation.
  EXPECT_NEAR(label.WorldPosition().X, 10, 1e-4);
  EXPECT_NEAR(label.WorldPosition().Y, 2, 1e-4);

  made.SetActive(false);
  EXPECT_EQ(Taken(), (Journal{"card disabled", "label disabled"}));
  // `Find` passes over inactive nodes, while `Descendant`, asked of a node directly, still reaches
  // them.
  EXPECT_EQ(engine.Find("Label"), nullptr);
  EXPECT_EQ(made.Descendant("Label"), &label);
  EXPECT_FALSE(label.ActiveInTree());
  engine.Frame();
  EXPECT_TRUE(Taken().empty()) << "An inactive node's components neither start nor run.";
}

TEST_F(Scenes, PausesAreNewsOnlyWhenTheyChange) {
  engine.SceneRoot().AddChild("Any").Add<Probe>(journal, "any");
  // Drops "any created", so that the pauses stand alone below.
  Taken();
  for (const bool paused : {true, true, false, false}) engine.SetPaused(paused);
  // Four calls make two changes. The probe hears of them although no frame has run and it has not
  // started.
  EXPECT_EQ(Taken(), (Journal{"any paused", "any resumed"}));
}

}  // namespace
}  // namespace Platform
