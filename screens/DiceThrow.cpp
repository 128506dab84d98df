/*
 * Animates a roll as a coroutine that the board view starts and can stop. ThrowDice hides the dice
 * beyond the first two and lets Tumble fly those two in with flickering faces. For a double,
 * Spread then moves them apart while the others glow into view. The routines keep pointers to the
 * dice across frames, so the dice must outlive them.
 */
#include "screens/DiceThrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "screens/BoardView.h"
#include "screens/Easing.h"

namespace Mirabo::UI {
namespace {

using Platform::Graphic;
using Platform::Random;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::size_t DiceInHand = 2;

void ForEachGraphic(Node& node, const auto& visit) {
  if (auto* graphic = node.Get<Graphic>()) visit(*graphic);
  for (Node* child : node.Children()) ForEachGraphic(*child, visit);
}

Vec2 InsideUnitCircle(Random& random) {
  // The square root spreads the points evenly over the disc; without it they would crowd the
  // centre. A draw of 0.25 gives a radius of 0.5, which encloses a quarter of the area.
  const float radius = std::sqrt(random.Real());
  const float angle = random.Real(0, 2 * Pi);
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

/// One die's way from the hand to its slot.
class Flight {
 public:
  Flight(Box& die, Vec2 slot, bool fromTheRight, Random& random)
      : _die(die), _slot(slot), _start{fromTheRight ? Reach : -Reach, random.Real(-Scatter, Scatter)} {
    // The turns are drawn before the way round in a statement of their own: within one expression the order is the
    // compiler's, and a seeded engine would spin the dice otherwise on another build.
    const float turns = random.Real(3, 5);
    // Three to five turns make 1080 to 1800 degrees, either way round.
    _spin = turns * 360 * (random.Real() < 0.5f ? -1.0f : 1.0f);
  }

  Node& Die() const { return _die.GetNode(); }

  // Energy falls from 1 to 0, and the hop, rattle and spin shrink with it, so the die comes to
  // rest in its slot. At half way the hop's limit is 45, the rattle's is 7.5, and a quarter of the
  // spin is left.
  void Pose(float progress, Random& random) const {
    const float energy = 1 - progress;
    const Vec2 path = _start + (_slot - _start) * EaseOut(progress, 5);
    const Vec2 hop{0, energy * std::abs(std::sin(Bounces * Pi * progress)) * HopHeight};
    _die.SetPosition(path + hop + InsideUnitCircle(random) * (energy * energy * Rattle));
    Die().SetRotation(energy * energy * _spin);
  }

  // The last posed frame falls short of progress 1, so the die is set exactly in place here.
  void Land() const {
    _die.SetPosition(_slot);
    Die().SetRotation(0);
    Die().SetScale({1, 1});
  }

 private:
  static constexpr float Reach = 700;
  static constexpr float Scatter = 60;
  static constexpr float Bounces = 4;
  static constexpr float HopHeight = 90;
  static constexpr float Rattle = 30;

  Box& _die;
  Vec2 _slot;
  Vec2 _start;
  float _spin = 0;
};

/// Fades dice in through a flash of white.
class Glow {
 public:
  // The tint is remembered as the die's own, so a die must be added before Show first changes it.
  void Add(Node& die) {
    ForEachGraphic(die, [this](Graphic& graphic) { _parts.push_back({&graphic, graphic.Tint()}); });
  }

  void Show(float progress) const {
    // The flash peaks at 0.8 half way. Each tint is mixed from the remembered one and not from the
    // last frame's, so nothing builds up.
    const float flash = progress < 1 ? 0.8f * std::sin(Pi * progress) : 0;
    for (const auto& [graphic, own] : _parts) graphic->SetTint(Mix(own, Colour{}, flash).WithAlpha(progress * own.A));
  }

 private:
  struct Part {
    Graphic* Painted;
    Colour Own;
  };

  std::vector<Part> _parts;
};

/// Tells how far an animation has come since it was made.
class Stopwatch {
 public:
  Stopwatch(const Platform::FrameTime& time, double seconds) : _time(time), _started(time.Now()), _seconds(seconds) {}
  // Not clamped: a late frame can give more than 1.
  float Progress() const { return static_cast<float>((_time.Now() - _started) / _seconds); }

 private:
  const Platform::FrameTime& _time;
  double _started;
  double _seconds;
};

// The vectors are taken by value because the coroutine outlives the call across its waits.
Routine Tumble(Box* holder, std::vector<Box*> dice, std::vector<int> rolled) {
  constexpr float FlickerEvery = 0.04f;
  constexpr float TrueFacesFrom = 0.5f;
  Random& random = holder->GetEngine().Random();

  std::vector<Flight> flights;
  const std::size_t thrown = std::min(dice.size(), DiceInHand);
  for (std::size_t i = 0; i < thrown; ++i) {
    // A holder at or right of the middle throws from the right, and any other from the left.
    flights.emplace_back(*dice[i], DieSlot(i, thrown), holder->Position().X >= 0, random);
  }
  const auto showRolled = [&] {
    for (std::size_t i = 0; i < thrown; ++i) ShowFace(flights[i].Die(), rolled[i]);
  };

  // Starting at -1 makes the first frame flicker at once, as 0 - (-1) exceeds the interval.
  float flickeredAt = -1;
  for (const Stopwatch watch(holder->Time(), BoardView::RollSeconds); watch.Progress() < 1;) {
    const float progress = watch.Progress();
    for (const Flight& flight : flights) flight.Pose(progress, random);
    if (progress >= TrueFacesFrom) {
      showRolled();
    } else if (progress - flickeredAt > FlickerEvery) {
      flickeredAt = progress;
      for (const Flight& flight : flights) ShowFace(flight.Die(), 1 + static_cast<int>(random.Real() * Game::DieFaces));
    }
    co_await Platform::NextFrame();
  }
  for (const Flight& flight : flights) flight.Land();
  showRolled();
}

// The first two dice glide from their places in a row of two to those in the full row. For four
// dice, the first goes from -48.385 to -145.155. The others already stand in their slots and only
// swell, by up to 0.3.
void PoseSpread(const std::vector<Box*>& dice, float progress) {
  const float swell = progress < 1 ? 1 + 0.3f * std::sin(Pi * progress) : 1;
  for (std::size_t i = 0; i < dice.size(); ++i) {
    const Vec2 spread = DieSlot(i, dice.size());
    if (i < DiceInHand) {
      dice[i]->SetPosition(DieSlot(i, DiceInHand) * (1 - progress) + spread * progress);
    } else {
      dice[i]->GetNode().SetScale({swell, swell});
    }
  }
}

Routine Spread(Box* holder, std::vector<Box*> dice) {
  co_await Platform::Seconds(BoardView::DoubleWaits);

  Glow glow;
  for (std::size_t i = DiceInHand; i < dice.size(); ++i) {
    // Each tint is recorded before the die is switched on, and the first Show follows without a
    // wait, so the die does not appear at full strength for a frame.
    glow.Add(dice[i]->GetNode());
    dice[i]->GetNode().SetActive(true);
  }
  const Stopwatch watch(holder->Time(), BoardView::DoubleGlows);
  while (true) {
    const float eased = EaseOut(watch.Progress(), 3);
    PoseSpread(dice, eased);
    glow.Show(eased);
    // Tested after drawing, so that the final pose at progress 1 is shown before the loop ends.
    if (watch.Progress() >= 1) break;
    co_await Platform::NextFrame();
  }
}

}  // namespace

Vec2 DieSlot(std::size_t index, std::size_t count) {
  // For two dice this gives -0.5 and 0.5, so the row is centred on 0. The count must be at least
  // 1, since the subtraction is unsigned.
  const float fromMiddle = static_cast<float>(index) - static_cast<float>(count - 1) / 2;
  return {fromMiddle * (BoardView::DieSize + BoardView::DieGap), 0};
}

void SetDieOpacity(Node& die, float opacity) {
  ForEachGraphic(die, [opacity](Graphic& graphic) { graphic.SetTint(graphic.Tint().WithAlpha(opacity)); });
}

Routine ThrowDice(Box* holder, std::vector<Box*> dice, std::vector<int> rolled) {
  // Hidden before the first wait, so that only two dice are seen tumbling.
  for (std::size_t i = DiceInHand; i < dice.size(); ++i) dice[i]->GetNode().SetActive(false);
  co_await Tumble(holder, dice, rolled);
  if (dice.size() > DiceInHand) co_await Spread(holder, dice);
}

}  // namespace Mirabo::UI
