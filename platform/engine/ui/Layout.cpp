/*
 * Walks the view tree twice, settling all widths and then all heights. In each pass a parent's
 * settled box gives the room for its children, while Measure gathers from below what they need.
 * Stacks place their children with LineUp along their run and Align across it, scroll views use
 * Scroll, and other boxes go by their Placement in Anchor. All of these end in Settle, which
 * writes the size and position on the current axis.
 */
#include "platform/engine/ui/Layout.h"

#include <vector>

#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Stack.h"
#include "platform/engine/ui/ViewTree.h"

namespace Platform {
namespace {

/// Whether a stack or a scroll view above the view may place it.
bool Flows(const View& view) { return view.Frame && !(view.Hint && view.Hint->Loose); }

}  // namespace

void Layout::Arrange(const View& root) {
  Layout(&Vec2::X).ArrangeChildren(root, {});
  Layout(&Vec2::Y).ArrangeChildren(root, {});
}

bool Layout::RunsAlong(const View& stack) const {
  // True for a row in the width pass and for a stack that is not a row in the height pass.
  return (stack.Lineup->Style().Runs == Direction::Row) == Horizontal();
}

Layout::Demand Layout::Measure(const View& view) const {
  const LengthHint hint = !view.Hint ? LengthHint{} : Horizontal() ? view.Hint->Width : view.Hint->Height;
  // A preferred length in the hint replaces both the box's own size and its content, which is then
  // not measured. A larger least length still wins: least 50 and preferred 30 give 50 for both.
  if (hint.Preferred) {
    const float least = hint.Least.value_or(*hint.Preferred);
    return {least, std::max(least, *hint.Preferred), hint.Flexible};
  }

  const Placement& placement = view.Frame->Placed();
  const float own = (Horizontal() ? placement.FitsWidth : placement.FitsHeight) ? 0 : placement.Size.*_axis;
  const Demand content = MeasureContent(view);
  // With an own size of 100 and content that needs 40 and prefers 140, the result is least 100,
  // preferred 140. A hint of least 60 lowers only the first.
  const float least = hint.Least.value_or(std::max(own, content.Least));
  return {least, std::max({least, own, content.Preferred}), hint.Flexible};
}

Layout::Demand Layout::MeasureContent(const View& view) const {
  if (view.Lineup) return MeasureStack(view);
  if (!view.Caption) return {};
  // A caption can give up all its width, but none of its height, which follows from the width
  // settled in the first pass.
  if (Horizontal()) return {0, view.Caption->PreferredWidth()};
  const float height = view.Caption->PreferredHeight();
  return {height, height};
}

Layout::Demand Layout::MeasureStack(const View& view) const {
  const StackStyle& style = view.Lineup->Style();
  const bool along = RunsAlong(view);
  Demand total;
  float gap = 0;
  for (const View& child : view.Children) {
    if (!Flows(child)) continue;
    const Demand demand = Measure(child);
    // Lengths add up along the run and the largest counts across it. Children of 100 and 50 with a
    // gap of 10 need 160 along and 100 across, before padding. The gap starts at 0, so none
    // precedes the first child.
    total.Least = along ? total.Least + gap + demand.Least : std::max(total.Least, demand.Least);
    total.Preferred = along ? total.Preferred + gap + demand.Preferred : std::max(total.Preferred, demand.Preferred);
    gap = style.Gap;
  }
  const float padding = Horizontal() ? style.Padding.Horizontal() : style.Padding.Vertical();
  return {total.Least + padding, total.Preferred + padding};
}

void Layout::ArrangeChildren(const View& view, Rect area) const {
  // A view without a box hands its parent's area on to its children.
  if (view.Frame) area = view.Frame->Area();
  if (view.Lineup) {
    const Rect room = view.Lineup->Style().Padding.Inside(area);
    RunsAlong(view) ? LineUp(view, room) : Align(view, room);
  }
  for (const View& child : view.Children) {
    const bool stacked = view.Lineup && Flows(child);
    if (view.Scroller && Flows(child)) {
      Scroll(view, child, area);
    } else if (child.Frame && !stacked) {
      Anchor(child, area);
    }
    ArrangeChildren(child, area);
  }
}

void Layout::Anchor(const View& view, const Rect& parent) const {
  const Placement& placement = view.Frame->Placed();
  const bool fits = Horizontal() ? placement.FitsWidth : placement.FitsHeight;
  // A box that fits its content ignores the size its placement would give it, but keeps the
  // placement's pivot.
  Settle(view, placement.PivotIn(parent).*_axis, fits ? Measure(view).Preferred : placement.SizeIn(parent).*_axis);
}

void Layout::LineUp(const View& view, const Rect& room) const {
  const StackStyle& style = view.Lineup->Style();
  std::vector<std::pair<const View*, Demand>> members;
  members.reserve(view.Children.size());
  // One gap is added because the loop takes one off after every member, the last included. In a
  // room of 300 with a gap of 10, bases of 100 and 50 leave 310 - 110 - 60 = 140.
  float spare = room.Size().*_axis + style.Gap;
  float give = 0;
  float weights = 0;
  for (const View& child : view.Children) {
    if (!Flows(child)) continue;
    const Demand demand = Measure(child);
    members.emplace_back(&child, demand);
    spare -= demand.Base() + style.Gap;
    give += demand.Base() - demand.Least;
    weights += demand.Flexible;
  }

  // At most one of these three is not 0. A shortage of 30 where members can give 60 takes each
  // halfway to its least length; beyond that they overflow the end. A spare 90 with weights 1 and
  // 2 is shared as 30 and 60. Without weights, spare room moves the whole line.
  const float squeeze = spare < 0 && give > 0 ? std::min(1.0f, -spare / give) : 0;
  const float perWeight = spare > 0 && weights > 0 ? spare / weights : 0;
  float lead = spare > 0 && weights == 0 ? spare * LeadingShare(style.Along) : 0;
  for (const auto& [child, demand] : members) {
    const float length = demand.Base() + demand.Flexible * perWeight - (demand.Base() - demand.Least) * squeeze;
    Put(*child, room, lead, length);
    lead += length + style.Gap;
  }
}

void Layout::Align(const View& view, const Rect& room) const {
  const float full = room.Size().*_axis;
  for (const View& child : view.Children) {
    if (!Flows(child)) continue;
    const auto across = child.Hint && child.Hint->Across ? child.Hint->Across : view.Lineup->Style().Across;
    if (!across) {
      Put(child, room, 0, full);
      continue;
    }
    const Demand demand = Measure(child);
    // The preferred length is cut to the room, but never below the least: in a room of 200,
    // preferred 260 gives 200, or 220 if the least is 220.
    const float length = std::max(demand.Least, demand.Flexible > 0 ? full : std::min(full, demand.Preferred));
    Put(child, room, (full - length) * LeadingShare(*across), length);
  }
}

void Layout::Scroll(const View& view, const View& content, const Rect& area) const {
  if (Horizontal()) return Put(content, area, 0, area.Width);
  const float height = std::max(area.Height, Measure(content).Preferred);
  // The scroller is told how far the content exceeds the area, 300 for 800 in 500, and 0 if it
  // fits. A negative lead lifts the content's top above the area's.
  Put(content, area, -view.Scroller->Settle(height - area.Height), height);
}

void Layout::Put(const View& view, const Rect& room, float lead, float length) const {
  // Y runs up, so a lead from the top is taken off the upper edge: in a room from 0 to 100, lead
  // 10 and length 30 put the low edge at 60.
  const float low = Horizontal() ? room.X + lead : room.Max().Y - lead - length;
  Settle(view, low + length * view.Frame->Placed().Pivot.*_axis, length);
}

void Layout::Settle(const View& view, float pivot, float length) const {
  // Room less than the padding can make a length negative. The other axis is left untouched, which
  // keeps the widths intact in the height pass.
  view.Frame->_size.*_axis = std::max(length, 0.0f);
  Vec2 position = view.Owner->Position();
  position.*_axis = pivot;
  view.Owner->SetPosition(position);
}

}  // namespace Platform
