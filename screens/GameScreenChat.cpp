#include <algorithm>

#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Stack.h"
#include "platform/engine/ui/Ui.h"
#include "platform/runtime/Text.h"
#include "screens/Easing.h"
#include "screens/GameScreen.h"
#include "screens/Session.h"

namespace Mirabo::UI {

using Game::MatchController;
using Platform::Alignment;
using Platform::SizeHint;
using Platform::Ui;

namespace {

/// The letter that the player's chat lines begin with. Someone who plays neither side counts as White.
std::optional<char> OwnLetter(const MatchController& match) {
  if (!Net::ClientSession::Profile()) return std::nullopt;
  return MatchController::SideLetter(MySide(match).value_or(Game::Side::White));
}

bool IsOwn(std::string_view line, std::optional<char> ownLetter) { return !line.empty() && line.front() == ownLetter; }

std::string_view WordsOf(std::string_view line) { return line.empty() ? line : line.substr(1); }

void SetFixedHeight(SizeHint& hint, float height) { hint.Height.Preferred = hint.Height.Least = height; }

/// How many of the lines shown have gone from the front of the chat: the fewest after which the rest begin the chat.
/// All of them when none is left.
std::size_t DroppedFromFront(const std::vector<std::string>& shown, const std::vector<std::string>& lines) {
  std::size_t dropped = 0;
  while (dropped < shown.size() &&
         !(shown.size() - dropped <= lines.size() &&
           std::equal(shown.begin() + static_cast<std::ptrdiff_t>(dropped), shown.end(), lines.begin()))) {
    ++dropped;
  }
  return dropped;
}

}  // namespace

void GameScreen::OpenChat() {
  _chatOpen = true;
  _parts.ChatBox->Focus();
}

void GameScreen::CloseChat() {
  _chatOpen = false;
  _parts.ChatBox->Unfocus();
}

void GameScreen::Say() {
  const std::string text = _parts.ChatBox->Text();
  _parts.ChatBox->SetText({});
  _parts.ChatBox->Focus();
  if (auto* match = MatchController::Current(); match && !Platform::IsBlank(text)) match->Say(text);
}

void GameScreen::UpdateChat(const Match* match) {
  ShowLines(match);
  _parts.Send->SetActive(!_parts.ChatBox->Text().empty());
  CountUnread(match);
  FollowKeys();
  FitBoxRow();
  ShowChat();
}

void GameScreen::ShowLines(const Match* match) {
  if (!match) {
    _parts.ChatLog->SetText({});
    _bubbled.reset();
    return;
  }

  const auto& lines = match->Chat();
  const auto ownLetter = OwnLetter(*match);
  if (_bubbled && std::ranges::equal(lines, *_bubbled) && ownLetter == _ownLetter) return;

  // The chat drops its oldest lines and adds new ones at the end. The lines still there keep their bubbles, and what
  // the player has seen of them stays seen: a full chat keeps its length, so only this tells the new lines apart.
  const std::size_t dropped = _bubbled ? DroppedFromFront(*_bubbled, lines) : 0;
  std::size_t kept = _bubbled ? _bubbled->size() - dropped : 0;
  if (kept > 0) _seen -= std::min(_seen, dropped);
  if (ownLetter != _ownLetter) kept = 0;
  if (kept == 0) {
    _parts.Chat->DestroyChildren();
  } else {
    for (std::size_t bubble = 0; bubble < dropped; ++bubble) _parts.Chat->Children().front()->Destroy();
  }
  _bubbled.emplace(lines.begin(), lines.end());
  _ownLetter = ownLetter;

  std::string log;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const bool own = IsOwn(line, ownLetter);
    if (!log.empty()) log += '\n';
    // Whatever was said stays one literal line, so nobody can pass words off as the other player's.
    log += Platform::AlignedLine(own ? Alignment::End : Alignment::Start, WordsOf(line));
    if (index >= kept) AddBubble(WordsOf(line), own);
  }
  _parts.ChatLog->SetText(log);
  if (auto* scroll = _parts.ChatWindow->GetNode().Get<Platform::ScrollView>()) scroll->ScrollToBottom();
}

void GameScreen::AddBubble(std::string_view text, bool own) {
  Node& made = _parts.Chat->Instantiate(own ? _parts.BubbleMine : _parts.BubbleTheirs);
  made.GetOrAdd<SizeHint>().Width.Flexible = 0;
  Label& label = *made.GetBelow<Label>();
  label.SetText(Platform::SingleLine(text));

  Node& bubble = *label.GetNode().Parent();
  const auto* stack = bubble.Get<Platform::Stack>();
  const float padding = stack ? stack->Style().Padding.Horizontal() : 0;
  bubble.GetOrAdd<SizeHint>().Width.Preferred = std::min(padding + label.PreferredWidth(), _parts.BubbleMax);
}

void GameScreen::CountUnread(const Match* match) {
  if (!match) return _parts.Unread->SetActive(false);

  const auto& lines = match->Chat();
  if (_chatOpen || lines.size() < _seen) _seen = lines.size();
  const auto unread = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(_seen), lines.end(),
                                    [this](const auto& line) { return !line.empty() && !IsOwn(line, _ownLetter); });
  _parts.Unread->SetActive(unread > 0);
  if (unread == 0) return;
  _parts.Unread->GetBelow<Label>()->SetText(std::to_string(unread));
  _parts.Unread->SetScale(Pulse(Time().Now(), 6, 0.12));
}

void GameScreen::FollowKeys() {
  const Ui& ui = Ui::Of(*this);
  TextField& box = *_parts.ChatBox;

  // The first press of the back key drops the keyboard, the second closes the chat. The box hears the key before we
  // do and lets go of the focus, so the last frame must tell which press this is.
  if (_chatOpen && ui.BackPressed()) {
    _chatOpen = _focusedWas || box.IsFocused();
    box.Unfocus();
  }
  if (_chatOpen && _keyboardWas && !ui.Keyboard().Visible) box.Unfocus();

  _keyboardWas = ui.Keyboard().Visible;
  _focusedWas = box.IsFocused();
}

Box& GameScreen::BoxRow() const { return _parts.ChatBox->GetNode().Parent()->GetOrAdd<Box>(); }

float GameScreen::BoxHeight() const {
  const float wanted = _parts.ChatBox->PreferredHeight();
  return std::max(_parts.ChatRowHeight, std::min(wanted, Ui::Of(*this).CanvasSize().Y / 3));
}

void GameScreen::FitBoxRow() {
  Box& row = BoxRow();
  if (_chatOpen && !_home) FloatBoxRow(row);
  if (!_chatOpen && _home) ReturnBoxRow(row);

  const float height = BoxHeight();
  if (auto* hint = (_home ? *_home->Gap : row.GetNode()).Get<SizeHint>()) SetFixedHeight(*hint, height);
  if (!_home) return;

  const Ui& ui = Ui::Of(*this);
  const float room = ui.Keyboard().Visible && ui.Scale() > 0 ? ui.Keyboard().Height / ui.Scale() : 0;
  row.Place(Platform::Placement::At({0.5f, 0}, {0, room + KeyboardMargin}, {row.Size().X, height}));
}

void GameScreen::FloatBoxRow(Box& row) {
  Node& node = row.GetNode();
  const auto* canvas = node.GetAbove<Platform::Canvas>();
  if (!canvas) return;

  Node& gap = node.Parent()->AddChild("ChatBoxGap");
  gap.Add<SizeHint>();
  _home = Home{node.Parent(), node.SiblingIndex(), row.Placed(), &gap};
  node.SetParent(canvas->GetNode());
  gap.SetSiblingIndex(_home->Index);
}

void GameScreen::ReturnBoxRow(Box& row) {
  const Home home = *std::exchange(_home, std::nullopt);
  home.Gap->Destroy();
  row.GetNode().SetParent(*home.Parent);
  row.GetNode().SetSiblingIndex(home.Index);
  row.Place(home.Placed);
}

void GameScreen::ShowChat() {
  if (_parts.ChatBox->IsFocused()) _chatOpen = true;
  _parts.ChatOverlay->SetActive(_chatOpen);

  const Box* parent = _parts.ChatWindow->GetNode().Parent()->Get<Box>();
  if (!_chatOpen || !parent) return;
  const float rowTop = parent->FromCanvas(BoxRow().Bounds().Max()).Y - parent->Area().Y;
  _parts.ChatWindow->SetBottomInset(rowTop + ChatToBoxGap);
}

void SendPress::OnPointerDown(Vec2) {
  if (!_screen) _screen = GetNode().GetAbove<GameScreen>();
  if (!_screen) _screen = GetEngine().SceneRoot().GetBelow<GameScreen>();
  if (_screen) _screen->Say();
}

}  // namespace Mirabo::UI
