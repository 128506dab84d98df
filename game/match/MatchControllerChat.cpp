// The chat, and the computer's part in it.

#include "game/match/MatchController.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Game {
namespace {

constexpr std::array<std::string_view, 5> BotLines{
    "Good luck!", "Nice move.", "Hmm, let me think...", "You are good at this.", "Ha! We will see.",
};

}  // namespace

void MatchController::Said(Side side, std::string_view text) {
  // Trimmed before it is cut, so that leading blanks do not use up the limit.
  const std::string_view message = Platform::CutToUtf16(Platform::Trim(text), ChatLimit);
  int& said = SeatOf(side).Said;
  // A message that is blank after trimming uses up none of the turn's allowance and draws no
  // answer.
  if (_decided || message.empty() || said >= ChatPerTurn) return;
  ++said;
  AddToChat(side, message);

  if (_bot && side != _bot) {
    // The lines go round in order, so the sixth answer is the first line again. Another message
    // before the answer is due replaces the waiting line and restarts the delay.
    _botLine = BotLines[_botLinesSaid++ % BotLines.size()];
    _botSaysAt = Time().Now() + BotAnswersAfter;
  }
}

void MatchController::BotSpeaks() {
  if (!_botLine || Time().Now() < _botSaysAt) return;
  // _botLine is only ever set when there is a bot, so _bot holds a side here. Going round Said
  // keeps the bot's lines out of the count.
  AddToChat(*_bot, *_botLine);
  _botLine.reset();
}

void MatchController::AddToChat(Side side, std::string_view message) {
  _chat.Add(SideLetter(side) + std::string(message));
  while (Chat().size() > ChatLines) _chat.RemoveFirst();
}

}  // namespace Mirabo::Game
